/*
 * Runs a game world: one call to Frame polls input, runs due fixed steps, starts new components,
 * updates them, advances routines and tweens, renders, and only then carries out queued destroys
 * and scene requests. A component passes through Wake, Enable and a pending Start before Register
 * puts it in the per-phase lists that RunPhase walks; Disable takes it out again. Callbacks may
 * change the world while it is being walked, so lists are looped by index, removed entries become
 * null, and queues are swapped out before they are processed. Batches hold back Awake and OnEnable
 * until a whole scene or template is built.
 */
#include "platform/core/World.h"

#include "platform/core/Log.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <cassert>

namespace engine {

World* World::current_ = nullptr;

// The scheduler and tween engine are built before the body runs, so during their construction
// current_ still names the earlier world. That world is kept in previous_ and becomes current
// again when this one ends.
World::World(WorldConfig config)
    : random_(config.seed),
      app_(std::move(config.app)),
      routines_(std::make_unique<RoutineScheduler>(*this)),
      tweens_(std::make_unique<TweenEngine>(*this)) {
  previous_ = current_;
  current_ = this;
  persistent_.reset(new Scene("DontDestroyOnLoad", 0));
  activeScene_ = &NewScene("Untitled");
}

World::~World() {
  // Objects go first: their OnDestroy may still talk to systems, routines and tweens.
  World* saved = current_;
  // Callbacks that ask for World::Current() during teardown must reach this world, even when
  // another one is current. At the end that other world is put back, or previous_ if this one was
  // current.
  current_ = this;
  for (auto& scene : scenes_) UnloadScene(*scene);
  UnloadScene(*persistent_);
  tweens_.reset();
  routines_.reset();
  systemsClosing_ = true;
  systemLookup_.clear();
  systems_.clear();
  current_ = saved == this ? previous_ : saved;
}

World& World::Current() {
  assert(current_ && "no engine World exists");
  return *current_;
}

Scene& World::NewScene(const std::string& name) {
  scenes_.push_back(std::unique_ptr<Scene>(new Scene(name, nextSceneHandle_++)));
  return *scenes_.back();
}

// The persistent scene is not in this list; only scenes_ is copied, in load order.
std::vector<Scene*> World::loadedScenes() const {
  std::vector<Scene*> loaded;
  loaded.reserve(scenes_.size());
  for (const auto& scene : scenes_) loaded.push_back(scene.get());
  return loaded;
}

// With duplicate names the earliest loaded scene wins, and the persistent scene is tried last.
// Null means no match.
Scene* World::GetSceneByName(std::string_view name) const {
  for (const auto& scene : scenes_)
    if (scene->name() == name) return scene.get();
  return persistent_->name() == name ? persistent_.get() : nullptr;
}

// ---- Frame -------------------------------------------------------------------------------

void World::Frame(double realDelta) {
  clock_.BeginFrame(realDelta);
  // Index loops: a report handler may add a system on first use.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PollInput();

  // Components join the fixed list only after their Start, so pending ones are started before the
  // first step of the frame. One created inside a step waits for the next RunPendingStarts call,
  // after all the steps.
  if (clock_.FixedStepDue()) RunPendingStarts();
  while (clock_.FixedStepDue()) {
    clock_.BeginFixedStep();
    RunPhase(kFixed);
    for (size_t i = 0; i < systems_.size(); ++i)
      systems_[i]->FixedStep(static_cast<float>(Clock::kFixedDeltaTime));
    clock_.EndFixedStep();
  }

  RunPendingStarts();
  RunPhase(kUpdate);
  routines_->ResumeFrame();
  tweens_->Advance(static_cast<float>(clock_.deltaTime()),
                   static_cast<float>(clock_.unscaledDeltaTime()));
  routines_->AdvanceInvokes();
  RunPhase(kLate);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
  routines_->ResumeEndOfFrame();
  // Destroyed objects stay in place until here, so the updates, rendering and end-of-frame
  // routines above can still reach them. A Destroy made while scene requests are processed waits
  // for the next frame.
  RunDeferredDestroys();
  ProcessSceneRequests();
}

void World::RunPendingStarts() {
  // Index loop: a Start may create components that start in this same pass.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i].get();
    if (!c) continue;
    // Cleared before the checks, so a component disabled before its Start leaves the queue
    // unstarted and can be queued again by a later Enable.
    c->pendingStart_ = false;
    if (!c->live_ || c->started_) continue;
    c->started_ = true;
    c->Start();
    // Start may have disabled its own component, which then must stay out of the lists. If it was
    // also enabled again, Enable has already registered it and Register skips the slots it holds.
    if (c->live_) Register(*c);
  }
  pendingStarts_.clear();
}

void World::RunPhase(Phase phase) {
  auto& list = phases_[phase];
  ++phaseDepth_[phase];
  // The count is fixed before the loop, so a component registered during this pass gets its first
  // call in the next one. The raised depth keeps CompactPhase from shifting entries under the
  // index.
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!c) continue;
    switch (phase) {
      case kFixed:
        c->FixedUpdate();
        break;
      case kUpdate:
        c->Update();
        break;
      case kLate:
        c->LateUpdate();
        break;
    }
  }
  --phaseDepth_[phase];
  CompactPhase(phase);
}

// Closes the gaps left by Unregister while keeping call order, and does nothing while any RunPhase
// is walking the list. For example [A, null, C] becomes [A, C], and C's slot goes from 2 to 1; a
// stale slot would make Unregister blank the wrong component.
void World::CompactPhase(Phase phase) {
  if (phaseDepth_[phase] > 0 || !phaseDirty_[phase]) return;
  auto& list = phases_[phase];
  size_t out = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i]) continue;
    list[i]->slots_[phase] = static_cast<int32_t>(out);
    list[out++] = list[i];
  }
  list.resize(out);
  phaseDirty_[phase] = false;
}

// A slot of -1 means not registered, so repeated calls add nothing. The bits array shares its
// index with phases_, so its order must match the Phase values.
void World::Register(Component& c) {
  static constexpr uint8_t bits[3] = {detail::kFixedUpdate, detail::kUpdate, detail::kLateUpdate};
  for (int p = 0; p < 3; ++p) {
    if (!(c.callbackMask_ & bits[p]) || c.slots_[p] >= 0) continue;
    c.slots_[p] = static_cast<int32_t>(phases_[p].size());
    phases_[p].push_back(&c);
  }
}

void World::Unregister(Component& c) {
  for (int p = 0; p < 3; ++p) {
    if (c.slots_[p] < 0) continue;
    // Blanked rather than erased, because a RunPhase may be partway through this list. When none
    // is, CompactPhase closes the gap at once.
    phases_[p][c.slots_[p]] = nullptr;
    c.slots_[p] = -1;
    phaseDirty_[p] = true;
    CompactPhase(static_cast<Phase>(p));
  }
}

// ---- Lifecycle ---------------------------------------------------------------------------

void World::Wake(Component& c) {
  if (c.awoken_) return;
  // Set before the call so that a nested Wake does not run Awake twice. The flag also decides
  // whether OnDestroy runs: a component that never woke gets none.
  c.awoken_ = true;
  c.Awake();
}

// Does not look at enabled_ or the object's active state; callers check those first. A component
// marked for destruction can no longer go live.
void World::Enable(Component& c) {
  if (c.live_ || c.destroyRequested_) return;
  c.live_ = true;
  ++sceneVersion_;
  c.OnEnable();
  if (!c.live_) return;  // disabled again from inside OnEnable
  if (c.started_) {
    Register(c);
  } else if (!c.pendingStart_) {
    c.pendingStart_ = true;
    pendingStarts_.emplace_back(&c);
  }
}

void World::Disable(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  ++sceneVersion_;
  Unregister(c);
  c.OnDisable();
}

void World::OnComponentAttached(Component& c) {
  if (batchDepth_ > 0) {
    c.queued_ = true;
    batched_.emplace_back(&c);
    return;
  }
  GameObject& go = c.gameObject();
  if (!go.activeInHierarchy()) return;
  Wake(c);
  // Checked again because Awake may have disabled the component or deactivated its object.
  if (c.enabled_ && go.activeInHierarchy()) Enable(c);
}

void World::EndBatch() {
  assert(batchDepth_ > 0 && "EndBatch without BeginBatch");
  if (--batchDepth_ > 0) return;
  std::vector<Ref<Component>> queued;
  // Swapped out so that a batch opened by an Awake below fills a fresh list, not the one being
  // walked.
  queued.swap(batched_);
  // All flags are cleared before anything wakes, so an Awake that activates or enables a later
  // member of the batch takes effect immediately. The loop below then finds that member already
  // awake and live, and does nothing more to it.
  for (auto& ref : queued)
    if (ref) ref->queued_ = false;
  for (auto& ref : queued) {
    Component* c = ref.get();
    if (!c || !c->gameObject().activeInHierarchy() || c->gameObject().isDestroyRequested())
      continue;
    Wake(*c);
    if (c->enabled_ && c->gameObject().activeInHierarchy()) Enable(*c);
  }
}

void World::OnActivated(GameObject& object) {
  object.ForEachInHierarchy(
      [&](GameObject& go) {
        for (size_t i = 0; i < go.components_.size(); ++i) {
          Component& c = *go.components_[i];
          // A queued component belongs to an open batch, and EndBatch will wake it.
          if (c.queued_) continue;
          if (!go.activeInHierarchy()) return;
          Wake(c);
          if (c.enabled_ && go.activeInHierarchy()) Enable(c);
        }
      },
      /*includeInactive=*/false);
}

void World::OnDeactivated(GameObject& object) {
  object.ForEachInHierarchy([&](GameObject& go) {
    for (size_t i = 0; i < go.components_.size(); ++i) {
      Component& c = *go.components_[i];
      // Disable comes before StopAll, so routines that OnDisable starts are stopped too.
      // CancelInvokes is called only on the destroy paths, not here.
      Disable(c);
      routines_->StopAll(c);
    }
  });
}

void World::SetComponentEnabled(Component& c, bool enabled) {
  // Nothing to do yet for a batched component: EndBatch reads enabled_ when it wakes it. Outside a
  // batch, disabling leaves routines alone, unlike deactivating the object.
  if (c.queued_) return;
  GameObject& go = c.gameObject();
  if (enabled) {
    if (!go.activeInHierarchy()) return;
    Wake(c);
    Enable(c);
  } else {
    Disable(c);
  }
}

void World::ApplicationPause(bool paused) {
  ForEachRoot([&](GameObject& root) {
    root.ForEachInHierarchy(
        [&](GameObject& go) {
          for (size_t i = 0; i < go.components_.size(); ++i)
            if (go.components_[i]->live_) go.components_[i]->OnApplicationPause(paused);
        },
        false);
  });
}

void World::ApplicationQuit() {
  ForEachRoot([&](GameObject& root) {
    root.ForEachInHierarchy(
        [&](GameObject& go) {
          for (size_t i = 0; i < go.components_.size(); ++i)
            if (go.components_[i]->live_) go.components_[i]->OnApplicationQuit();
        },
        false);
  });
}

// ---- Destroy -----------------------------------------------------------------------------

void World::Destroy(GameObject& object) {
  // The whole subtree is marked at once but only its top is queued, so destroying a child
  // afterwards adds nothing. If the child was queued first, both are in the queue and the child
  // goes first.
  if (object.destroyRequested_) return;
  object.ForEachInHierarchy([](GameObject& go) {
    go.destroyRequested_ = true;
    for (auto& c : go.components_) c->destroyRequested_ = true;
  });
  destroyQueue_.emplace_back(&object);
}

void World::Destroy(Component& component) {
  if (component.destroyRequested_) return;
  component.destroyRequested_ = true;
  componentDestroyQueue_.emplace_back(&component);
}

// Components go before objects in each pass. Whatever is still queued after the eighth pass waits
// for the next frame.
void World::RunDeferredDestroys() {
  // An OnDestroy may destroy more; those go in the same pass, within reason.
  for (int pass = 0; pass < 8 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty());
       ++pass) {
    std::vector<Ref<Component>> components;
    components.swap(componentDestroyQueue_);
    for (auto& ref : components)
      if (ref) DestroyComponentNow(*ref);
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyQueue_);
    for (auto& ref : objects)
      if (ref) DestroyNow(*ref);
  }
}

// Takes two walks, so every component in the subtree is disabled before the first OnDestroy runs,
// while the objects are all still in place. The marks are set again here because UnloadScene calls
// this without going through Destroy.
void World::DestroyNow(GameObject& object) {
  object.ForEachInHierarchy([&](GameObject& go) {
    go.destroyRequested_ = true;
    for (size_t i = 0; i < go.components_.size(); ++i) {
      Component& c = *go.components_[i];
      c.destroyRequested_ = true;
      Disable(c);
      routines_->StopAll(c);
      routines_->CancelInvokes(c);
    }
  });
  object.ForEachInHierarchy([&](GameObject& go) {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnObjectDestroyed(go);
    for (size_t i = 0; i < go.components_.size(); ++i) {
      Component& c = *go.components_[i];
      if (c.awoken_) {
        c.awoken_ = false;
        c.OnDestroy();
      }
    }
  });
  auto& siblings = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
  // Looked up only after the callbacks, since they may have changed the sibling list.
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [&](const auto& p) { return p.get() == &object; });
  if (it == siblings.end()) return;
  // Ownership moves to a local so the object is freed at the end of the function, once the list no
  // longer holds it.
  std::unique_ptr<GameObject> doomed = std::move(*it);
  siblings.erase(it);
  ++sceneVersion_;
}

void World::DestroyComponentNow(Component& c) {
  c.destroyRequested_ = true;
  Disable(c);
  routines_->StopAll(c);
  routines_->CancelInvokes(c);
  if (c.awoken_) {
    c.awoken_ = false;
    c.OnDestroy();
  }
  auto& list = c.gameObject().components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it == list.end()) return;
  std::unique_ptr<Component> doomed = std::move(*it);
  list.erase(it);
}

// ---- Scenes ------------------------------------------------------------------------------

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
  builders_[name] = std::move(builder);
}

// Only queues the request; the scene is built at the end of a Frame. The caller and the queue
// share the operation, so the caller may drop its pointer.
AsyncOperationPtr World::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  sceneRequests_.push_back({true, name, mode, op});
  return op;
}

AsyncOperationPtr World::UnloadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  sceneRequests_.push_back({false, name, LoadSceneMode::Additive, op});
  return op;
}

void World::DontDestroyOnLoad(GameObject& root) {
  if (root.parent_) {
    LogWarning("Scene", "DontDestroyOnLoad only works for root objects: " + root.name());
    return;
  }
  if (root.scene_ == persistent_.get()) return;
  auto& roots = root.scene_->roots_;
  auto it =
      std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == &root; });
  assert(it != roots.end());
  std::unique_ptr<GameObject> moved = std::move(*it);
  roots.erase(it);
  Scene* target = persistent_.get();
  // DestroyNow finds a root's owning list through scene_, so it must name the new scene throughout
  // the subtree. The objects keep their addresses; only ownership moves.
  moved->ForEachInHierarchy([&](GameObject& go) { go.scene_ = target; });
  persistent_->roots_.push_back(std::move(moved));
}

void World::UnloadScene(Scene& scene) {
  while (!scene.roots_.empty()) DestroyNow(*scene.roots_.back());
  scene.loaded_ = false;
}

// Requests made by a builder or an event handler land in a fresh queue and wait for the next
// frame. A failed request is still marked done and still raises completed, so listeners have to
// check failed().
void World::ProcessSceneRequests() {
  std::vector<SceneRequest> requests;
  requests.swap(sceneRequests_);
  for (auto& request : requests) {
    AsyncOperation& op = *request.op;
    if (request.load) {
      auto builder = builders_.find(request.name);
      if (builder == builders_.end()) {
        LogError("Scene", "no scene is registered under the name " + request.name);
        op.failed_ = true;
      } else {
        if (request.mode == LoadSceneMode::Single) {
          // Unload back to front so later scenes (which may use earlier ones) go first.
          while (!scenes_.empty()) {
            // Taken out of scenes_ first, so lookups made by its OnDestroy calls no longer find
            // it, yet kept alive until the sceneUnloaded handlers return.
            std::unique_ptr<Scene> old = std::move(scenes_.back());
            scenes_.pop_back();
            UnloadScene(*old);
            sceneUnloaded.Invoke(*old);
          }
          clock_.ResetSceneTime();
        }
        Scene* previousActive = request.mode == LoadSceneMode::Single ? nullptr : activeScene_;
        Scene& scene = NewScene(request.name);
        // The new scene is active while it is built and its components wake. With A active,
        // loading B additively makes B active up to EndBatch, then A again before sceneLoaded is
        // raised.
        activeScene_ = &scene;
        // Holds back every Awake until the builder has finished, so an Awake can find objects the
        // builder made after its own.
        BeginBatch();
        builder->second(scene);
        EndBatch();
        if (previousActive) activeScene_ = previousActive;
        sceneLoaded.Invoke(scene, request.mode);
      }
    } else {
      auto it = std::find_if(scenes_.begin(), scenes_.end(),
                             [&](const auto& s) { return s->name() == request.name; });
      if (it == scenes_.end()) {
        LogError("Scene", "cannot unload " + request.name + ": it is not loaded");
        op.failed_ = true;
      } else if (scenes_.size() == 1) {
        LogError("Scene", "cannot unload " + request.name + ": it is the only loaded scene");
        op.failed_ = true;
      } else {
        std::unique_ptr<Scene> old = std::move(*it);
        scenes_.erase(it);
        UnloadScene(*old);
        if (activeScene_ == old.get()) activeScene_ = scenes_.front().get();
        sceneUnloaded.Invoke(*old);
      }
    }
    op.done_ = true;
    op.completed.Invoke(op);
  }
}

// ---- Free functions ----------------------------------------------------------------------

GameObject* Instantiate(const Template& source, GameObject* parent) {
  World& world = World::Current();
  world.BeginBatch();
  GameObject* root = GameObject::Create(source.name, parent);
  if (source.build) source.build(*root);
  world.EndBatch();
  return root;
}

// Null is ignored. The request goes to the object's own world, which need not be the current one.
void Destroy(GameObject* object) {
  if (object) object->world().Destroy(*object);
}

void Destroy(Component* component) {
  if (component) component->gameObject().world().Destroy(*component);
}

}  // namespace engine
