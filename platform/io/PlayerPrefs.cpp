#include "platform/io/PlayerPrefs.h"

#include "platform/core/World.h"
#include "platform/io/PreferenceStore.h"

namespace engine {

namespace {

// GetSystem scans the systems with dynamic_cast, too slow for a read in every frame, so the
// store found for the current World is remembered. A World's store dies with it and calls
// Forget, so a new World built at the same address never sees a stale pointer.
struct Cache {
  const World* world = nullptr;
  PreferenceStore* store = nullptr;
};
Cache cache;

}  // namespace

PreferenceStore& PlayerPrefs::Store() {
  World& world = World::Current();
  if (cache.world != &world || !cache.store) {
    PreferenceStore* store = world.GetSystem<PreferenceStore>();
    if (!store) store = &world.AddSystem<PreferenceStore>();
    cache = {&world, store};
  }
  return *cache.store;
}

void PlayerPrefs::Forget(const PreferenceStore* store) {
  if (cache.store == store) cache = {};
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return Store().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, const std::string& defaultValue) {
  return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
  Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
  Store().SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Store().SetString(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
  return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
  Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
  Store().DeleteAll();
}

}  // namespace engine
