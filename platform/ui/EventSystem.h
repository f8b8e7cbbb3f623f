#pragma once
// EventSystem: the UI's frame system, added to a world by its first canvas. Each frame, after
// the pointer has been polled and before any Update, it resolves the canvases (layouts, rect
// transforms), finds the topmost raycast target under the primary pointer and delivers enter,
// exit, press, release, click and drag to the handlers (PointerHandler.h) of what was hit. It
// also draws every canvas in the render system's UI pass when frames become pixels (headless
// runs resolve and hit-test the same way and draw nothing).
//
// Idle frames cost next to nothing: the pointer is hit-tested again only when it moved, pressed
// or released, a full-window overlay came or went, or the world reported a change that may put
// something else under it (World::sceneVersion: objects and components coming and going,
// reparenting, sibling order, raycast targets, canvas groups, canvas order, rect fields, the
// screen size). A Transform moved directly under a still pointer is seen at its next action.
// The canvases are resolved again only after such a change, a new canvas size, or while a
// layout group is live.
//
// Hit order: overlay canvases above world-space ones, a higher sorting order above a lower one,
// and inside a canvas later siblings above earlier ones (the order they are drawn in). Only
// graphics with raycastTarget under canvas groups that block raycasts are hit; inactive objects
// and disabled graphics never are. Something hit but not interactable still takes the pointer.
//
// The keyboard focus (one input field at a time) lives here too; the window forwards typed text
// and editing keys through the static Forward functions.
//
// Add the Pointer to the world before the first canvas: systems poll in the order they were
// added, and the UI reads the pointer's state of the same frame.

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/input/TextEditKey.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class InputField;
class RenderSystem;
class ScreenBatch;

class EventSystem final : public FrameSystem {
 public:
  explicit EventSystem(World& world);
  ~EventSystem() override;

  // The world's event system, added on first use.
  static EventSystem& Of(World& world);
  // The current world's event system, or null.
  static EventSystem* Current();
  // True when the primary pointer was over a raycast target of the UI at this frame's input
  // step (false without an event system or a pointer).
  static bool IsPointerOverUI();
  // Keyboard input for the focused input field (nothing without one).
  static void ForwardTextInput(std::string_view utf8);
  static void ForwardKey(TextEditKey key);
  // True while an input field has the focus: the window should deliver text input then.
  static bool WantsTextInput();

  // Pixels the pointer must move from the press before a drag begins (handlers that ask for
  // immediate drags, like sliders, start at once).
  float dragThreshold = 10.0f;

  void PollInput() override;

  // The object of the topmost raycast target at `screen` (null: none), the canvases resolved
  // first.
  GameObject* RaycastAt(glm::vec2 screen);
  // A whole tap at `screen` now (enter, press, release, click), outside the pointer's own
  // state; returns the object whose handler got the press (null: nothing was there to take it).
  GameObject* ClickAt(glm::vec2 screen);
  // ClickAt the centre of the object's rect on the screen; null when it has none.
  GameObject* ClickObject(GameObject& object);
  // Resolves the canvases and draws them, lowest first, into `batch`: the backdrop canvases
  // (drawn behind the world) or all the others. The render passes call it when frames become
  // pixels; tests call it directly.
  void DrawUi(ScreenBatch& batch, bool backdrops);

  bool pointerOverUi() const { return overUi_; }
  // What the pointer was over at this frame's input step.
  GameObject* hoveredObject() const { return hovered_.get(); }
  InputField* focusedField() const;
  // Moves the focus, ending the edit of the field that had it.
  void SetFocus(InputField* field);
  // Engine internal: drops the focus without telling anyone (the field ends its own edit).
  void ClearFocus() { focused_.reset(); }

  // Canvases register themselves while enabled.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

 private:
  struct Hit {
    Graphic* graphic;
    glm::vec2 corners[4];
    bool clipped;
    Rect clip;
  };
  class HitCollector;
  class Drawer;

  void EnsureUiPass();
  // Root canvases in drawing order (lowest first).
  const std::vector<Canvas*>& SortedCanvases();
  void CollectHits();
  void ResolveIfChanged(glm::ivec2 screen);
  GameObject* TopmostAt(glm::vec2 screen) const;
  // The first live handler on `object` or above it (drag: one that handles drags).
  static Component* FindHandler(GameObject* object, bool drag);
  static PointerHandler* AsHandler(const Ref<Component>& component);
  void UpdateHover(Component* handler, const PointerEventData& data);
  void Press(GameObject* hit, const PointerEventData& data);
  void Move(const PointerEventData& data);
  void Release(GameObject* hit, const PointerEventData& data);

  World& world_;
  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> sorted_;
  std::vector<Hit> hits_;
  RenderSystem* passOwner_ = nullptr;
  EventToken passToken_ = 0;

  // What the last hit test of the pointer was made against (PollInput).
  bool polled_ = false;
  bool polledOverlay_ = false;
  glm::ivec2 polledScreen_{0, 0};
  uint64_t polledVersion_ = 0;
  // What the last resolve-only walk was made against.
  uint64_t resolvedVersion_ = ~uint64_t{0};
  glm::ivec2 resolvedScreen_{0, 0};
  bool resolvedLayouts_ = true;
  std::vector<glm::vec2> canvasSizes_;

  bool overUi_ = false;
  Ref<GameObject> hovered_;
  Ref<Component> hoverTarget_;
  Ref<Component> pressTarget_;
  Ref<Component> dragTarget_;
  bool pressing_ = false;
  bool dragging_ = false;
  glm::vec2 pressPosition_{0.0f};
  glm::vec2 lastPosition_{0.0f};
  Ref<InputField> focused_;
};

// The object's path from its root, names joined by '/': "Root/child/grandchild".
std::string UiPath(const GameObject& object);
// The object at such a path in the loaded scenes (roots must be active; null when absent).
GameObject* FindUiObject(std::string_view path);

}  // namespace engine
