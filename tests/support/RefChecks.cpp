// The test program stops at a dead Ref's dereference, as a debug build does: a test that
// dereferences one has found a real bug, even where the shipped game would read null and go on.
#include "platform/core/Ref.h"

namespace {

const bool kRefChecksOn = [] {
  engine::SetRefChecks(true);
  return true;
}();

}  // namespace
