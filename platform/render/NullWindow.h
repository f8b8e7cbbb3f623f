#pragma once
// NullWindow: the headless stand-in for a window. It shows nothing, reports no events and
// keeps a fixed screen size, so headless runs need no display and no SDL video. Text input is
// only remembered: there is no keyboard to read.

#include "platform/render/Window.h"

namespace engine {

class NullWindow : public Window {
 public:
  explicit NullWindow(glm::ivec2 size) : size_(size) {}

  WindowEvents PollEvents(Pointer& pointer) override;
  void BeginFrame() override {}
  void EndFrame() override {}
  glm::ivec2 size() const override { return size_; }
  bool visible() const override { return false; }
  void SetTextInput(bool enabled) override { textInput_ = enabled; }
  bool textInputEnabled() const override { return textInput_; }

 private:
  glm::ivec2 size_;
  bool textInput_ = false;
};

}  // namespace engine
