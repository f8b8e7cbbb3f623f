// EventSystem. Sections: set-up and statics; canvases and hit tests; the pointer's events;
// taps from code; drawing; paths.
#include "platform/ui/EventSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/InsertionSort.h"
#include "platform/input/Pointer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenBatch.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasWalk.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>

namespace engine {

// ---- Set-up and statics -----------------------------------------------------------------------

EventSystem::EventSystem(World& world) : world_(world) {
  // Only a first try: PollInput calls this again every time, so a render or gesture system added
  // later is still picked up.
  EnsureUiPass();
}

// The render system may already be gone (systems die in the order they were added) and never
// calls a pass after that, so the pass is left registered.
EventSystem::~EventSystem() = default;

// Creates the system on the first call for a world; later calls return the same one.
EventSystem& EventSystem::Of(World& world) {
  if (EventSystem* existing = world.GetSystem<EventSystem>()) return *existing;
  return world.AddSystem<EventSystem>(world);
}

EventSystem* EventSystem::Current() {
  return World::HasCurrent() ? World::Current().GetSystem<EventSystem>() : nullptr;
}

// Gives the answer stored by the last PollInput and does no hit test of its own; false when there
// is no current world or event system.
bool EventSystem::IsPointerOverUI() {
  const EventSystem* events = Current();
  return events && events->overUi_;
}

// Text that arrives while no field has the focus is dropped, and keys are treated the same way
// below.
void EventSystem::ForwardTextInput(std::string_view utf8) {
  if (EventSystem* events = Current())
    if (InputField* field = events->focusedField()) field->OnTextInput(utf8);
}

void EventSystem::ForwardKey(TextEditKey key) {
  if (EventSystem* events = Current())
    if (InputField* field = events->focusedField()) field->OnKey(key);
}

bool EventSystem::WantsTextInput() {
  const EventSystem* events = Current();
  return events && events->focusedField();
}

InputField* EventSystem::focusedField() const {
  return focused_.get();
}

void EventSystem::SetFocus(InputField* field) {
  InputField* old = focused_.get();
  if (old == field) return;
  // The old field is closed while focused_ still names it. The assignment comes last, so the new
  // field holds the focus whatever closing the old one did to it. A null field just clears the
  // focus.
  if (old) old->DeactivateInputField();
  focused_ = field;
}

void EventSystem::EnsureUiPass() {
  // The gesture library asks the UI whether a touch began over it.
  if (GestureSystem* gestures = world_.GetSystem<GestureSystem>();
      gestures && !gestures->hasUiProbe())
    gestures->SetUiProbe([this](glm::vec2 screen) { return RaycastAt(screen) != nullptr; });
  RenderSystem* render = world_.GetSystem<RenderSystem>();
  // Remembering the owner keeps repeated calls from registering the passes twice with one render
  // system.
  if (!render || render == passOwner_) return;
  passOwner_ = render;
  passToken_ = render->AddUiPass([this](ScreenBatch& batch) {
    // Headless frames resolve and hit-test like any other; they only skip the drawing.
    if (passOwner_ && passOwner_->drawsPixels()) DrawUi(batch, false);
  });
  // The two passes share DrawUi and split the canvases between them: this one draws those behind
  // the world, the one above all the others.
  render->AddBackdropPass([this](ScreenBatch& batch) {
    if (passOwner_ && passOwner_->drawsPixels()) DrawUi(batch, true);
  });
}

// ---- Canvases and hit tests ---------------------------------------------------------------------

void EventSystem::AddCanvas(Canvas& canvas) {
  // Adding a canvas twice keeps one entry, so it is not walked or drawn twice.
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
    canvases_.push_back(&canvas);
}

void EventSystem::RemoveCanvas(Canvas& canvas) {
  std::erase(canvases_, &canvas);
}

// Builds the back-to-front order used for both drawing and hit tests. The result refers to
// sorted_, which the next call rebuilds, so code looping over it must not call this again.
const std::vector<Canvas*>& EventSystem::SortedCanvases() {
  sorted_.clear();
  for (Canvas* canvas : canvases_)
    if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) sorted_.push_back(canvas);
  // Backdrops come first, then world-space canvases, then the other overlays. The sorting order
  // counts only within a kind: a world-space canvas of order 10 still lies under an overlay of
  // order 0.
  InsertionSort(sorted_.begin(), sorted_.end(), [](const Canvas* a, const Canvas* b) {
    const bool overlayA = a->renderMode() == RenderMode::ScreenSpaceOverlay;
    const bool overlayB = b->renderMode() == RenderMode::ScreenSpaceOverlay;
    if (a->drawsBehindWorld() != b->drawsBehindWorld()) return a->drawsBehindWorld();
    if (overlayA != overlayB) return overlayB;  // world-space canvases first (below)
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return a->enableSerial() < b->enableSerial();
  });
  return sorted_;
}

class EventSystem::HitCollector final : public UiVisitor {
 public:
  explicit HitCollector(std::vector<Hit>& hits) : hits_(hits) {}
  void VisitGraphic(const UiVisit& visit) override {
    if (!visit.blocksRaycasts || !visit.graphic->raycastTarget()) return;
    Hit hit{visit.graphic, {}, visit.clipped, visit.clip};
    std::copy(visit.corners, visit.corners + 4, hit.corners);
    hits_.push_back(hit);
  }

 private:
  std::vector<Hit>& hits_;
};

// Refills hits_ in drawing order, the topmost graphic last. The walk also resolves each canvas it
// visits, so the corners match the current layout.
void EventSystem::CollectHits() {
  hits_.clear();
  HitCollector collector(hits_);
  for (Canvas* canvas : SortedCanvases()) WalkCanvas(*canvas, false, collector);
}

namespace {
// Inside (or on the edge of) a convex quad of either winding; a flat quad holds nothing.
bool InsideQuad(glm::vec2 p, const glm::vec2 c[4]) {
  // Sums to twice the signed area. It is needed because on a flat quad a point along its line has
  // side 0 for each edge and would otherwise count as inside.
  float area = 0.0f;
  int positive = 0, negative = 0;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 a = c[i], b = c[(i + 1) % 4];
    area += a.x * b.y - b.x * a.y;
    // The sign tells on which side of the edge p lies. For the square (0,0), (0,10), (10,10),
    // (10,0), the point (5,5) gives -50 four times, so it is inside; (15,5) gives +50 on the third
    // edge and negative values on others, so it is outside. A point on an edge gives 0 and counts
    // for neither sign.
    const float side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (side > 0.0f) ++positive;
    if (side < 0.0f) ++negative;
  }
  return std::abs(area) > 1e-6f && (positive == 0 || negative == 0);
}
}  // namespace

GameObject* EventSystem::TopmostAt(glm::vec2 screen) const {
  // Goes backwards because the last graphic drawn is on top. One whose clip does not contain the
  // point is passed over, so a graphic beneath it can still be hit.
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    if (it->clipped && !it->clip.Contains(screen)) continue;
    if (InsideQuad(screen, it->corners)) return &it->graphic->gameObject();
  }
  return nullptr;
}

GameObject* EventSystem::RaycastAt(glm::vec2 screen) {
  // Walks the canvases anew, so the answer holds for the current tree and not for the last poll.
  CollectHits();
  return TopmostAt(screen);
}

// Climbs from the hit graphic to the nearest object with an active handler, so a press on a label
// inside a button reaches the button. With drag set, handlers that do not take drags are passed
// over and the climb goes on.
Component* EventSystem::FindHandler(GameObject* object, bool drag) {
  for (GameObject* go = object; go; go = go->parent()) {
    for (const auto& component : go->components()) {
      if (!component->isActiveAndEnabled()) continue;
      auto* handler = ComponentCast<PointerHandler>(component.get());
      if (handler && (!drag || handler->HandlesDrag())) return component.get();
    }
  }
  return nullptr;
}

// Callers ask again before each event instead of keeping the pointer, since an earlier handler may
// have run code that removed the target.
PointerHandler* EventSystem::AsHandler(const Ref<Component>& component) {
  Component* c = component.get();
  return c ? ComponentCast<PointerHandler>(c) : nullptr;
}

// ---- The pointer's events -----------------------------------------------------------------------

void EventSystem::ResolveIfChanged(glm::ivec2 screen) {
  // Layouts and rect transforms follow their fields on every frame they may have changed: after
  // a reported change, a new screen or canvas size, or always while a layout group is live
  // (its fields and its children's sizes change unreported).
  const std::vector<Canvas*>& canvases = SortedCanvases();
  // Sizes are kept by place in the sorted order, so two canvases of different size that swap
  // places also count as a change. A canvas added or removed shows up in the count.
  bool sizesSame = canvasSizes_.size() == canvases.size();
  for (size_t i = 0; i < canvases.size(); ++i) {
    const glm::vec2 size = canvases[i]->size();
    if (i < canvasSizes_.size() && canvasSizes_[i] == size) continue;
    sizesSame = false;
    if (i >= canvasSizes_.size()) canvasSizes_.resize(i + 1);
    canvasSizes_[i] = size;
  }
  canvasSizes_.resize(canvases.size());
  if (!resolvedLayouts_ && sizesSame && resolvedVersion_ == world_.sceneVersion() &&
      resolvedScreen_ == screen)
    return;
  // Stored before resolving, so if the resolve itself moves the scene version, the next check sees
  // a difference and resolves again.
  resolvedVersion_ = world_.sceneVersion();
  resolvedScreen_ = screen;
  resolvedLayouts_ = false;
  // ResolveCanvas stands left of the || so that it runs for every canvas; the other way round, the
  // first live layout would leave the remaining canvases unresolved.
  for (Canvas* canvas : canvases) resolvedLayouts_ = ResolveCanvas(*canvas) || resolvedLayouts_;
}

// Turns one frame of pointer state into events, in the order hover, then press or move, then
// release.
void EventSystem::PollInput() {
  EnsureUiPass();
  const Pointer* pointer = world_.GetSystem<Pointer>();
  if (!pointer) {
    overUi_ = false;
    hovered_.reset();
    return;
  }
  const glm::vec2 position = pointer->position();
  const bool overlay = pointer->overlayUp();
  const glm::ivec2 screen{Screen::width(), Screen::height()};
  // The UI is hit-tested again only when the pointer did something or the UI reported a change
  // under it; a still pointer over an unchanged UI keeps the last answer, so an idle frame
  // walks nothing.
  const bool pointerEvent = !polled_ || position != lastPosition_ || pointer->pressedThisFrame() ||
                            pointer->releasedThisFrame() || overlay != polledOverlay_;
  const bool uiChanged = world_.sceneVersion() != polledVersion_ || screen != polledScreen_;
  if (!pointerEvent && !uiChanged) {
    // Layout fields can change without a report, so this check runs even on a frame that skips the
    // hit test.
    ResolveIfChanged(screen);
    return;
  }
  polled_ = true;
  polledOverlay_ = overlay;
  polledScreen_ = screen;
  polledVersion_ = world_.sceneVersion();
  CollectHits();
  // A full-window ad covers every canvas: nothing under it is hovered or hit.
  GameObject* hit = overlay ? nullptr : TopmostAt(position);
  overUi_ = hit != nullptr;
  hovered_ = hit;
  // Built before lastPosition_ is overwritten, or the delta would be zero: moving from (100, 50)
  // to (110, 50) gives (10, 0).
  const PointerEventData data{position, pressPosition_, position - lastPosition_};
  lastPosition_ = position;
  // Hover goes first, so a control hears of the pointer entering before it hears of the press.
  // Under a full-window ad the hit is null, which sends the old target its exit.
  UpdateHover(FindHandler(hit, false), data);
  if (pointer->pressedThisFrame()) {
    Press(hit, data);
  } else if (pointer->held() && pressing_) {
    Move(data);
  }
  // Not part of the else chain: a press and release within one frame must send both, so a very
  // quick tap still clicks.
  if (pointer->releasedThisFrame()) Release(hit, data);
}

void EventSystem::UpdateHover(Component* handler, const PointerEventData& data) {
  // Compares handlers, not graphics, so moving between two children of one control sends no exit
  // or enter.
  if (hoverTarget_.get() == handler) return;
  if (PointerHandler* old = AsHandler(hoverTarget_)) old->OnPointerExit(data);
  hoverTarget_ = handler;
  if (PointerHandler* now = AsHandler(hoverTarget_)) now->OnPointerEnter(data);
}

void EventSystem::Press(GameObject* hit, const PointerEventData& data) {
  pressing_ = true;
  dragging_ = false;
  pressPosition_ = data.position;
  PointerEventData event = data;
  event.pressPosition = data.position;
  Component* target = FindHandler(hit, false);
  // A press anywhere but on the focused field ends its edit (before the press is handled).
  if (InputField* field = focused_.get(); field && static_cast<Component*>(field) != target)
    field->DeactivateInputField();
  pressTarget_ = target;
  // Looked up apart from the press target, as the two can differ: on a button inside a draggable
  // strip the button takes the press and the strip may take the drag.
  dragTarget_ = FindHandler(hit, true);
  if (PointerHandler* handler = AsHandler(pressTarget_)) handler->OnPointerDown(event);
}

void EventSystem::Move(const PointerEventData& data) {
  PointerHandler* handler = AsHandler(dragTarget_);
  if (!handler) return;
  PointerEventData event = data;
  event.pressPosition = pressPosition_;
  if (dragging_) {
    if (data.delta != glm::vec2(0.0f)) handler->OnDrag(event);
    return;
  }
  const glm::vec2 travel = data.position - pressPosition_;
  if (travel == glm::vec2(0.0f)) return;
  // Compares squares to avoid a root. With a threshold of 10, a travel of (6, 7) gives 85 < 100
  // and waits, while (6, 8) gives 100 and starts the drag.
  if (handler->UsesDragThreshold() && glm::dot(travel, travel) < dragThreshold * dragThreshold)
    return;
  dragging_ = true;
  // A drag taken by something other than the pressed control (a strip around a button) ends
  // that press without a click.
  if (dragTarget_ != pressTarget_) {
    if (PointerHandler* pressed = AsHandler(pressTarget_)) pressed->OnPointerUp(event);
    // Cleared so that Release later finds no pressed control and sends it neither a second up nor
    // a click.
    pressTarget_.reset();
  }
  handler->OnBeginDrag(event);
  // The first drag event follows in the same frame, so this frame's movement is not lost. Its
  // delta covers one frame only; the whole travel is position minus pressPosition.
  handler->OnDrag(event);
}

void EventSystem::Release(GameObject* hit, const PointerEventData& data) {
  // A release without a press recorded here sends nothing.
  if (!pressing_) return;
  pressing_ = false;
  PointerEventData event = data;
  event.pressPosition = pressPosition_;
  Component* releaseTarget = FindHandler(hit, false);
  // Copied and cleared before any handler runs, so code called from the events below finds no
  // press in progress.
  const Ref<Component> pressed = pressTarget_;
  pressTarget_.reset();
  if (PointerHandler* handler = AsHandler(pressed)) {
    handler->OnPointerUp(event);
    // A click needs the release to land on the control that was pressed. The handler is looked up
    // again because OnPointerUp may have removed it. A control that took its own drag can still be
    // clicked, before its OnEndDrag.
    if (pressed.get() == releaseTarget && AsHandler(pressed)) handler->OnPointerClick(event);
  }
  if (dragging_)
    if (PointerHandler* handler = AsHandler(dragTarget_)) handler->OnEndDrag(event);
  dragging_ = false;
  dragTarget_.reset();
}

// ---- Taps from code -----------------------------------------------------------------------------

GameObject* EventSystem::ClickAt(glm::vec2 screen) {
  CollectHits();
  // Uses the same hit test as the real pointer, so whatever covers the point gets the tap. The
  // pointer's own press, drag and hover state is left alone.
  Component* target = FindHandler(TopmostAt(screen), false);
  if (InputField* field = focused_.get(); field && static_cast<Component*>(field) != target)
    field->DeactivateInputField();
  // Null also when a graphic was hit but neither it nor an object above it has a handler. By then
  // the focused field has already been closed.
  if (!target) return nullptr;
  const PointerEventData event{screen, screen, glm::vec2(0.0f)};
  const Ref<Component> keep = target;
  GameObject* object = &target->gameObject();
  if (PointerHandler* handler = AsHandler(keep)) handler->OnPointerDown(event);
  if (PointerHandler* handler = AsHandler(keep)) handler->OnPointerUp(event);
  if (PointerHandler* handler = AsHandler(keep)) handler->OnPointerClick(event);
  return object;
}

GameObject* EventSystem::ClickObject(GameObject& object) {
  const RectTransform* rt = object.GetComponent<RectTransform>();
  glm::vec2 corners[4];
  if (!rt || !rt->GetScreenCorners(corners)) return nullptr;
  // The mean of the corners is the centre: (0,0), (0,40), (100,40), (100,0) give (50, 20). The tap
  // goes through the normal hit test, so the object returned may be an ancestor, or another
  // control lying on top.
  return ClickAt((corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f);
}

// ---- Drawing ------------------------------------------------------------------------------------

class EventSystem::Drawer final : public UiVisitor {
 public:
  explicit Drawer(ScreenBatch& batch) : batch_(batch) {}
  void VisitGraphic(const UiVisit& visit) override {
    UiDrawContext context;
    context.batch = &batch_;
    context.matrix = visit.matrix;
    context.rect = visit.rect;
    context.projection = visit.projection;
    context.alpha = visit.alpha;
    visit.graphic->DrawWithEffects(context);
  }
  void PushClip(const Rect& screen) override {
    // The walker has already cut this rect to the outer masks. Clips live in the batch, which is
    // why the draw context carries none.
    batch_.PushClipRect({screen.x, screen.y, screen.width, screen.height});
  }
  void PopClip() override { batch_.PopClipRect(); }

 private:
  ScreenBatch& batch_;
};

void EventSystem::DrawUi(ScreenBatch& batch, bool backdrops) {
  Drawer drawer(batch);
  for (Canvas* canvas : SortedCanvases())
    if (canvas->drawsBehindWorld() == backdrops) WalkCanvas(*canvas, true, drawer);
}

// ---- Paths
// ----------------------------------------------------------------------------------------

std::string UiPath(const GameObject& object) {
  // Built from the object upwards, each parent's name put in front, giving for example
  // "Menu/Panel/Play".
  std::string path = object.name();
  for (const GameObject* go = object.parent(); go; go = go->parent())
    path = go->name() + "/" + path;
  return path;
}

GameObject* FindUiObject(std::string_view path) {
  if (!World::HasCurrent() || path.empty()) return nullptr;
  // "Menu/Panel/Play" splits into the root "Menu" and the rest "Panel/Play". Without a slash the
  // whole path is the root name and the rest is empty, so the root itself is returned.
  const size_t slash = path.find('/');
  const std::string_view root = path.substr(0, slash);
  const std::string_view rest =
      slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  GameObject* found = nullptr;
  World::Current().ForEachRoot([&](GameObject& candidate) {
    // Inactive roots are skipped. When several active roots share the name, one without the wanted
    // child does not end the search; the first that has it wins.
    if (found || !candidate.activeSelf() || candidate.name() != root) return;
    found = rest.empty() ? &candidate : candidate.FindChild(rest);
  });
  return found;
}

}  // namespace engine
