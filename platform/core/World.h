#pragma once
// World: one running engine instance. It owns the scenes, the clocks, the shared random generator,
// the routine scheduler and the tween engine, and runs the frame in this fixed order:
//   1. systems poll input
//   2. fixed steps of 0.02 s while scaled time has accumulated (catch-up capped at 0.333 s):
//      FixedUpdate, then each system's fixed step (physics and its contact events)
//   3. Start for components that have not started, then Update
//   4. routines waiting for a frame, seconds or a condition resume
//   5. tweens and delayed calls advance; timed calls by name fire
//   6. LateUpdate, systems render, end-of-frame waits resume, deferred destroys run, then
//      queued scene loads and unloads are carried out
// Constructing a World makes it the current one (the static facades read it); tests build one
// per case.

#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/ComponentType.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;
class RoutineScheduler;
class TweenEngine;

// A service that takes part in the frame (input, physics, rendering, audio...). Owned by the world.
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void PollInput() {}
  virtual void FixedStep(float /*dt*/) {}
  virtual void Render() {}
  // Called when an object leaves the world for good, before its components are destroyed.
  virtual void OnObjectDestroyed(GameObject& /*object*/) {}
};

// Builds the contents of a named scene into `scene` (the new active scene while it runs).
using SceneBuilder = std::function<void(Scene& scene)>;

struct WorldConfig {
  uint32_t seed = 0;
  ApplicationInfo app{};
};

class World {
 public:
  explicit World(WorldConfig config = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static bool HasCurrent() { return current_ != nullptr; }

  // Runs one whole frame; `realDelta` is the wall-clock time since the previous frame
  // (exactly 1/60 s in headless runs).
  void Frame(double realDelta);

  Clock& clock() { return clock_; }
  RandomGenerator& random() { return random_; }
  LayerTable& layers() { return layers_; }
  ApplicationInfo& app() { return app_; }
  RoutineScheduler& routines() { return *routines_; }
  TweenEngine& tweens() { return *tweens_; }

  // Bumped by whatever changes what a walk of the hierarchy would find: objects created,
  // destroyed, activated or moved in it, components going live or not, and components that
  // report their own changes (the UI's targets, groups, canvases and rects).
  // Systems that cache such a walk compare it to know when to walk again.
  uint64_t sceneVersion() const { return sceneVersion_; }
  void NoteSceneChanged() { ++sceneVersion_; }

  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    systems_.push_back(std::move(system));
    systemLookup_.clear();
    return ref;
  }
  // Asked many times a frame: the answer for each class is kept until a system is added, so
  // only the first ask walks the systems with dynamic_casts.
  template <class T>
  T* GetSystem() const {
    const uint32_t id = detail::ClassId<T>();
    if (id < systemLookup_.size() && systemLookup_[id].known)
      return static_cast<T*>(systemLookup_[id].system);
    T* found = nullptr;
    for (const auto& s : systems_)
      if ((found = dynamic_cast<T*>(s.get()))) break;
    if (!systemsClosing_) {
      if (id >= systemLookup_.size()) systemLookup_.resize(id + 1);
      systemLookup_[id] = {true, found};
    }
    return found;
  }

  // Scenes.
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return builders_.count(name) != 0; }
  AsyncOperationPtr LoadSceneAsync(const std::string& name, LoadSceneMode mode);
  AsyncOperationPtr UnloadSceneAsync(const std::string& name);
  Scene& activeScene() { return *activeScene_; }
  void SetActiveScene(Scene& scene) { activeScene_ = &scene; }
  Scene& persistentScene() { return *persistent_; }
  // Loaded scenes in load order, without the persistent one.
  std::vector<Scene*> loadedScenes() const;
  Scene* GetSceneByName(std::string_view name) const;
  void DontDestroyOnLoad(GameObject& root);
  Event<Scene&, LoadSceneMode> sceneLoaded;
  Event<Scene&> sceneUnloaded;

  // Every loaded scene's roots, then the persistent scene's.
  template <class F>
  void ForEachRoot(F&& visit) const {
    for (Scene* scene : loadedScenes())
      for (size_t i = 0; i < scene->roots_.size(); ++i) visit(*scene->roots_[i]);
    for (size_t i = 0; i < persistent_->roots_.size(); ++i) visit(*persistent_->roots_[i]);
  }

  // Destroy at the end of the frame (objects with their subtree).
  void Destroy(GameObject& object);
  void Destroy(Component& component);

  // While a batch is open, added components wait; closing the outermost batch runs Awake and
  // OnEnable for all of them, so builders can set every field and child first.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();

  // Engine internals used by GameObject and Component.
  void OnComponentAttached(Component& component);
  void OnActivated(GameObject& object);
  void OnDeactivated(GameObject& object);
  void SetComponentEnabled(Component& component, bool enabled);
  void ApplicationPause(bool paused);
  void ApplicationQuit();

 private:
  enum Phase { kFixed = 0, kUpdate = 1, kLate = 2 };

  void Wake(Component& component);
  void Enable(Component& component);
  void Disable(Component& component);
  void Register(Component& component);
  void Unregister(Component& component);
  void RunPendingStarts();
  void RunPhase(Phase phase);
  void CompactPhase(Phase phase);
  void RunDeferredDestroys();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void ProcessSceneRequests();
  void UnloadScene(Scene& scene);
  Scene& NewScene(const std::string& name);

  static World* current_;
  World* previous_ = nullptr;

  Clock clock_;
  RandomGenerator random_;
  LayerTable layers_;
  ApplicationInfo app_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<TweenEngine> tweens_;
  std::vector<std::unique_ptr<FrameSystem>> systems_;
  struct SystemLookup {
    bool known = false;
    void* system = nullptr;  // the T* of the class this entry's index is the id of
  };
  mutable std::vector<SystemLookup> systemLookup_;
  bool systemsClosing_ = false;  // systems are being destroyed: nothing is kept

  std::vector<Component*> phases_[3];
  bool phaseDirty_[3] = {false, false, false};
  int phaseDepth_[3] = {0, 0, 0};
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Component>> batched_;
  int batchDepth_ = 0;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;

  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* activeScene_ = nullptr;
  int nextSceneHandle_ = 1;
  uint64_t sceneVersion_ = 0;
  struct SceneRequest {
    bool load;
    std::string name;
    LoadSceneMode mode;
    AsyncOperationPtr op;
  };
  std::vector<SceneRequest> sceneRequests_;
};

// Instantiates a template under `parent` (or as a root of the active scene): a new object named
// after the template, built with lifecycle calls held until the whole tree is ready.
struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;
};
GameObject* Instantiate(const Template& source, GameObject* parent = nullptr);

// Deferred destroy through the current world; null does nothing.
void Destroy(GameObject* object);
void Destroy(Component* component);

// The first component of type T on an object active in the loaded scenes.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace engine

#include "platform/core/GameObject.h"

namespace engine {

template <class T>
T* FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  World::Current().ForEachRoot([&](GameObject& root) {
    if (!found) found = root.GetComponentInChildren<T>(includeInactive);
  });
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> found;
  World::Current().ForEachRoot([&](GameObject& root) {
    auto more = root.GetComponentsInChildren<T>(includeInactive);
    found.insert(found.end(), more.begin(), more.end());
  });
  return found;
}

}  // namespace engine
