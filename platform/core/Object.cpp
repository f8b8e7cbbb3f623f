/*
 * Numbers objects from 1 upward and marks their shared liveness block dead on destruction.
 */
#include "platform/core/Object.h"

namespace engine {

namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : life_(std::make_shared<detail::Life>()), instanceId_(nextInstanceId++) {}

Object::~Object() {
  // Runs after the derived destructors, so Refs still read as alive during those.
  life_->alive = false;
}

}  // namespace engine
