#pragma once
// Shared set-up for the UI toolkit tests: a headless world with the pointer (added first, as
// the app does), a null-renderer render system whose screen is the 1080 x 1920 reference (so
// canvas units are pixels unless a test resizes it), and builders for canvases and elements.

#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/input/Pointer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <glm/vec2.hpp>

#include <string>

namespace test {

class UiTest : public EngineTest {
 protected:
  engine::Pointer& pointer = world.AddSystem<engine::Pointer>(glm::ivec2(1080, 1920));
  engine::RenderSystem& render = world.AddSystem<engine::RenderSystem>();

  void SetUp() override { SetScreen({1080, 1920}); }

  void SetScreen(glm::ivec2 size) {
    render.SetScreenSize(size);
    pointer.SetScreenSize(size);
  }
  engine::EventSystem& events() { return engine::EventSystem::Of(world); }

  engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
    engine::GameObject* root = engine::GameObject::Create(name);
    engine::Canvas* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return *canvas;
  }
  // A UI object under `parent`, anchored at the parent's centre, at `position` with `size`.
  engine::RectTransform& MakeRect(engine::GameObject& parent, const std::string& name,
                                  glm::vec2 position = glm::vec2(0.0f),
                                  glm::vec2 size = glm::vec2(100.0f)) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    engine::RectTransform& rt = engine::RectTransform::Of(*go);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
  }
  engine::Image& MakeImage(engine::GameObject& parent, const std::string& name,
                           glm::vec2 position = glm::vec2(0.0f),
                           glm::vec2 size = glm::vec2(100.0f)) {
    return *MakeRect(parent, name, position, size).gameObject().AddComponent<engine::Image>();
  }
  engine::Button& MakeButton(engine::GameObject& parent, const std::string& name,
                             glm::vec2 position = glm::vec2(0.0f),
                             glm::vec2 size = glm::vec2(200.0f, 100.0f)) {
    engine::Image& image = MakeImage(parent, name, position, size);
    return *image.gameObject().AddComponent<engine::Button>();
  }

  // Screen point of a canvas-centred position while the screen is the reference size.
  static glm::vec2 At(glm::vec2 fromCentre) { return glm::vec2(540.0f, 960.0f) + fromCentre; }

  // One frame each: the pointer goes down, moves, comes up.
  void Press(glm::vec2 screen) {
    pointer.QueuePress(screen, engine::PointerSource::Touch);
    StepFrames(1);
  }
  void MoveTo(glm::vec2 screen) {
    pointer.QueueMove(screen);
    StepFrames(1);
  }
  void Release(glm::vec2 screen) {
    pointer.QueueRelease(screen, engine::PointerSource::Touch);
    StepFrames(1);
  }
  void Tap(glm::vec2 screen) {
    Press(screen);
    Release(screen);
  }
};

}  // namespace test
