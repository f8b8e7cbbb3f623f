/*
 * Forwards to the current world's AudioSystem, which is created silent if there is none yet.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

namespace engine {

AudioClipPtr AudioClip::Load(std::string_view resourceName) {
  return AudioSystem::Of(World::Current()).LoadClip(resourceName);
}

}  // namespace engine
