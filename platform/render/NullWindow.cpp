/*
 * Polling passes the fixed size to the pointer and returns default events.
 */
#include "platform/render/NullWindow.h"

#include "platform/input/Pointer.h"

namespace engine {

WindowEvents NullWindow::PollEvents(Pointer& pointer) {
  pointer.SetScreenSize(size_);
  return {};
}

}  // namespace engine
