#include "platform/input/ObjectPool.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

constexpr const char* kPoolRootName = "ObjectPool";

// Templates are usually copied around by value, so the name is the stable identity; a nameless
// template falls back to its address.
std::string KeyOf(const Template& source) {
  if (!source.name.empty()) return source.name;
  return "@" + std::to_string(reinterpret_cast<uintptr_t>(&source));
}

// Bookkeeping on the root object of every instance the pool made.
class PooledInstance final : public Component {
 public:
  PooledInstance(std::string key, glm::vec3 templateScale)
      : key(std::move(key)), templateScale(templateScale) {}

  std::string key;
  glm::vec3 templateScale;
  bool spawned = true;
  // Bumped on every spawn and despawn so a delayed despawn meant for an earlier use is ignored.
  uint32_t generation = 0;
};

// The pool of one scene, on its root object; parked instances are its (inactive) children.
class PoolRoot final : public Component {
 public:
  void Update() override;

  std::unordered_map<std::string, std::vector<Ref<GameObject>>> parked;
  struct Pending {
    Ref<GameObject> object;
    uint32_t generation;
    double due;  // scaled time
  };
  std::vector<Pending> pending;
};

// Pools of every live scene. Refs: a pool dies with its scene and then simply drops out.
std::vector<Ref<PoolRoot>>& Pools() {
  static std::vector<Ref<PoolRoot>> pools;
  return pools;
}

PoolRoot* FindPool(const Scene& scene) {
  auto& pools = Pools();
  std::erase_if(pools, [](const Ref<PoolRoot>& p) { return !p || p->isDestroyRequested(); });
  for (const auto& pool : pools)
    if (pool->gameObject().scene() == &scene) return pool.get();
  return nullptr;
}

PoolRoot& PoolOf(World& world, Scene& scene) {
  if (PoolRoot* existing = FindPool(scene)) return *existing;
  // GameObject::Create makes roots in the active scene; borrow that to build in `scene`.
  Scene& active = world.activeScene();
  world.SetActiveScene(scene);
  GameObject* root = GameObject::Create(kPoolRootName);
  world.SetActiveScene(active);
  PoolRoot* pool = root->AddComponent<PoolRoot>();
  Pools().emplace_back(pool);
  return *pool;
}

template <class F>
void ForEachPoolable(GameObject& object, F&& call) {
  object.ForEachInHierarchy([&](GameObject& go) {
    // Index loop: a callback may add components.
    for (size_t i = 0; i < go.components().size(); ++i)
      if (auto* poolable = dynamic_cast<IPoolable*>(go.components()[i].get())) call(*poolable);
  });
}

// A parked instance of `key` that is still fit to hand out, taken out of the pool; null if none.
GameObject* TakeParked(PoolRoot& pool, const std::string& key) {
  auto found = pool.parked.find(key);
  if (found == pool.parked.end()) return nullptr;
  auto& list = found->second;
  while (!list.empty()) {
    GameObject* candidate = list.back().get();
    list.pop_back();
    // Something else may have destroyed or moved a parked instance; such an instance is left be.
    if (!candidate || candidate->isDestroyRequested()) continue;
    if (candidate->parent() != &pool.gameObject()) continue;
    auto* instance = candidate->GetComponent<PooledInstance>();
    if (!instance || instance->spawned) continue;
    return candidate;
  }
  return nullptr;
}

void PlaceAt(GameObject& object, glm::vec3 position, glm::quat rotation) {
  object.transform().SetPosition(position);
  object.transform().SetRotation(rotation);
}

void PoolRoot::Update() {
  const double now = gameObject().world().clock().time();
  // Index loop: an OnDespawned may ask for more delayed despawns.
  for (size_t i = 0; i < pending.size(); ++i) {
    if (pending[i].due > now + Clock::kEpsilon) continue;
    GameObject* object = pending[i].object.get();
    const uint32_t generation = pending[i].generation;
    pending[i].object.reset();
    if (!object) continue;
    auto* instance = object->GetComponent<PooledInstance>();
    // Not made by the pool: Despawn destroys it, as it would have at once.
    if (!instance || instance->generation == generation) ObjectPool::Despawn(object);
  }
  std::erase_if(pending, [](const Pending& p) { return !p.object; });
}

}  // namespace

GameObject* ObjectPool::Spawn(const Template& source, glm::vec3 position, glm::quat rotation,
                              GameObject* parent) {
  World& world = World::Current();
  Scene& scene = parent ? *parent->scene() : world.activeScene();
  const std::string key = KeyOf(source);

  if (PoolRoot* pool = FindPool(scene)) {
    if (GameObject* reused = TakeParked(*pool, key)) {
      auto* instance = reused->GetComponent<PooledInstance>();
      // Null parent: a root of the scene it is parked in, which is `scene`.
      reused->SetParent(parent, /*worldPositionStays=*/false);
      reused->transform().SetLocalScale(instance->templateScale);
      PlaceAt(*reused, position, rotation);
      instance->spawned = true;
      ++instance->generation;
      reused->SetActive(true);
      ForEachPoolable(*reused, [](IPoolable& p) { p.OnSpawned(); });
      return reused;
    }
  }

  // A new instance, placed before its lifecycle runs so Awake and OnEnable see the final pose.
  world.BeginBatch();
  GameObject* created = Instantiate(source, parent);
  PlaceAt(*created, position, rotation);
  created->AddComponent<PooledInstance>(key, created->transform().localScale());
  world.EndBatch();
  if (created->isDestroyRequested()) return created;
  ForEachPoolable(*created, [](IPoolable& p) { p.OnSpawned(); });
  return created;
}

void ObjectPool::Despawn(GameObject* object) {
  if (!object || object->isDestroyRequested()) return;
  auto* instance = object->GetComponent<PooledInstance>();
  if (!instance) {
    LogWarning("ObjectPool",
               "\"" + object->name() + "\" was not spawned by the pool; destroying it instead");
    Destroy(object);
    return;
  }
  if (!instance->spawned) return;
  instance->spawned = false;
  ++instance->generation;
  ForEachPoolable(*object, [](IPoolable& p) { p.OnDespawned(); });
  // A callback may have destroyed it or spawned it again; then it is no longer ours to park.
  if (object->isDestroyRequested() || instance->spawned) return;
  object->SetActive(false);
  PoolRoot& pool = PoolOf(object->world(), *object->scene());
  object->SetParent(&pool.gameObject(), /*worldPositionStays=*/false);
  pool.parked[instance->key].emplace_back(object);
}

void ObjectPool::Despawn(GameObject* object, float delaySeconds) {
  if (delaySeconds <= 0.0f) {
    Despawn(object);
    return;
  }
  if (!object || object->isDestroyRequested()) return;
  auto* instance = object->GetComponent<PooledInstance>();
  if (instance && !instance->spawned) return;
  PoolRoot& pool = PoolOf(object->world(), *object->scene());
  const double due = object->world().clock().time() + delaySeconds;
  pool.pending.push_back({Ref<GameObject>(object), instance ? instance->generation : 0u, due});
}

bool ObjectPool::IsSpawned(const GameObject* object) {
  if (!object) return false;
  const auto* instance = object->GetComponent<PooledInstance>();
  return instance && instance->spawned;
}

}  // namespace engine
