#pragma once
// PlayerPrefs: the static face of the preference store that game code calls, with the
// component engine's defaults (0, 0.0f, ""). It uses the PreferenceStore registered on the
// current World; a World without one gets an in-memory store on first use, which is what tests
// want. Main thread only.

#include <string>
#include <string_view>

namespace engine {

class PreferenceStore;

class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, const std::string& defaultValue = "");
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Every write is already committed when it returns, so there is nothing left to flush.
  static void Save() {}

  // The store the facade uses: the current World's first PreferenceStore, added if missing.
  static PreferenceStore& Store();

 private:
  friend class PreferenceStore;
  // Called by a store as it goes, so a cached pointer never outlives its store.
  static void Forget(const PreferenceStore* store);
};

}  // namespace engine
