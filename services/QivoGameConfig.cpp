/*
 * Turns the packaged settings text into a QivoGameConfig. LoadPackaged finds and reads the file,
 * then passes its text to FromJson, which parses it without exceptions and has ReadFields walk a
 * FieldReader over the object. Failures come in two sizes: trouble with the file or the document
 * as a whole ends in one error line and nullopt, while trouble with a single member ends in a
 * warning and leaves that field alone. This relies on the fields holding their defaults before
 * reading starts.
 */
#include "services/QivoGameConfig.h"

#include "platform/io/JsonNesting.h"
#include "platform/io/Resources.h"
#include "services/QivoLog.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <sstream>

namespace Qivo {

namespace {

// Messages carry the start-up component's tag, not this class's name, so search for that tag when
// settings fail to load.
constexpr std::string_view kTag = "QivoBehaviour";

using Json = nlohmann::json;

// Reads the members of one JSON object into fields, warning once for each malformed member.
// `path` prefixes member names in warnings ("Mopub.iOSAdUnits.BannerAdUnit").
class FieldReader {
 public:
  // Keeps a reference to the JSON object, so the parsed document must outlive the reader; the path
  // is the reader's own copy.
  FieldReader(const Json& object, std::string path) : object_(object), path_(std::move(path)) {}

  // The Read overloads share one pattern: a null from Member means nothing to do, a value of the
  // right type is stored, and anything else is reported with `out` untouched. `out` then still
  // holds the default, so it also supplies the fallback text of the warning.
  void Read(const char* name, std::string& out) {
    if (const Json* value = Member(name)) {
      if (value->is_string()) {
        out = value->get<std::string>();
      } else {
        Malformed(name, "text", "\"" + out + "\"");
      }
    }
  }

  void Read(const char* name, bool& out) {
    if (const Json* value = Member(name)) {
      if (value->is_boolean()) {
        out = value->get<bool>();
      } else {
        Malformed(name, "true or false", out ? "true" : "false");
      }
    }
  }

  void Read(const char* name, int& out) {
    if (const Json* value = Member(name)) {
      // The range check must come before the conversion, because get<int> would narrow a larger
      // number without complaint. 86400 is stored, while 3000000000, 5.0 and "5" are reported and
      // keep the default.
      if (value->is_number_integer() && FitsInt(*value)) {
        out = value->get<int>();
      } else {
        Malformed(name, "a whole number", std::to_string(out));
      }
    }
  }

  // "DEVELOPMENT" or "RELEASE" as written in the settings, or the enumeration's number.
  void Read(const char* name, DevelopmentMode& out) {
    const Json* value = Member(name);
    if (!value) return;
    // Names match in exact upper case; any other text, such as "release", falls through to the
    // warning at the end.
    if (value->is_string()) {
      const std::string text = value->get<std::string>();
      if (text == "DEVELOPMENT") {
        out = DevelopmentMode::DEVELOPMENT;
        return;
      }
      if (text == "RELEASE") {
        out = DevelopmentMode::RELEASE;
        return;
      }
    } else if (value->is_number_integer()) {
      const auto number = value->get<int64_t>();
      // Only declared values are cast; a 2 would otherwise become a mode with no enumerator.
      if (number == 0 || number == 1) {
        out = static_cast<DevelopmentMode>(number);
        return;
      }
    }
    Malformed(name, "\"DEVELOPMENT\" or \"RELEASE\"", ToString(out));
  }

  // A nested object; a malformed one keeps every default below it.
  template <class F>
  void ReadObject(const char* name, F&& readMembers) {
    const Json* value = Member(name);
    if (!value) return;
    if (!value->is_object()) {
      Malformed(name, "an object", "its defaults");
      return;
    }
    // The inner reader carries the longer path, so warnings from nested levels name the full route
    // to the member.
    FieldReader inner(*value, Qualified(name));
    readMembers(inner);
  }

 private:
  static bool FitsInt(const Json& value) {
    // The parser stores non-negative integers as unsigned, and these must be compared as unsigned:
    // 18446744073709551615 read as int64_t would become -1 and pass the signed check below.
    if (value.is_number_unsigned())
      return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
    const auto number = value.get<int64_t>();
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
  }

  // The member, or null when it is absent or null (both mean "keep the default").
  const Json* Member(const char* name) const {
    // Uses find because operator[] on a const object must not be given an absent key. The returned
    // pointer refers into the document and stays valid while that is unchanged.
    const auto it = object_.find(name);
    if (it == object_.end() || it->is_null()) return nullptr;
    return &*it;
  }

  std::string Qualified(const char* name) const {
    return path_.empty() ? std::string(name) : path_ + "." + name;
  }

  // Call only after Member has found the name, since at() throws for an absent key. A text "7" for
  // Build gives: QivoSettings: "Build" should be a whole number, got "7"; using 0.
  void Malformed(const char* name, const char* expected, const std::string& fallback) {
    QivoLog::LogW(kTag, std::string(QivoGameConfig::kResourceName) + ": \"" + Qualified(name) +
                            "\" should be " + expected + ", got " + object_.at(name).dump() +
                            "; using " + fallback);
  }

  const Json& object_;
  std::string path_;
};

void ReadAdUnits(FieldReader& reader, Ads::AdUnits& units) {
  reader.Read("BannerAdUnit", units.BannerAdUnit);
  reader.Read("InterstitialAdUnit", units.InterstitialAdUnit);
  reader.Read("RewardedVideoAdUnit", units.RewardedVideoAdUnit);
}

// Names must match the JSON members exactly, and a member not listed here is ignored without a
// warning. A new setting therefore needs a line here as well as its field in the header.
void ReadFields(FieldReader& reader, QivoGameConfig& config) {
  reader.Read("DevMode", config.DevMode);
  // The nested lambdas capture locals by reference, which holds because ReadObject calls them
  // before it returns.
  reader.ReadObject("Mopub", [&](FieldReader& mopub) {
    mopub.ReadObject("iOSAdUnits",
                     [&](FieldReader& r) { ReadAdUnits(r, config.Mopub.iOSAdUnits); });
    mopub.ReadObject("AndroidAdUnits",
                     [&](FieldReader& r) { ReadAdUnits(r, config.Mopub.AndroidAdUnits); });
    mopub.Read("AppLovinSDKKey", config.Mopub.AppLovinSDKKey);
    mopub.ReadObject("TapjoySdkKey", [&](FieldReader& r) {
      r.Read("android", config.Mopub.TapjoySdkKey.android);
      r.Read("ios", config.Mopub.TapjoySdkKey.ios);
    });
  });
  reader.Read("IronSourceIOSAppKey", config.IronSourceIOSAppKey);
  reader.Read("IronSourceAndroidAppKey", config.IronSourceAndroidAppKey);
  reader.Read("GameAnalyticsIOSKey", config.GameAnalyticsIOSKey);
  reader.Read("GameAnalyticsIOSSecret", config.GameAnalyticsIOSSecret);
  reader.Read("GameAnalyticsAndroidKey", config.GameAnalyticsAndroidKey);
  reader.Read("GameAnalyticsAndroidSecret", config.GameAnalyticsAndroidSecret);
  reader.Read("EnableCrossPromo", config.EnableCrossPromo);
  reader.Read("EnableAppRater", config.EnableAppRater);
  reader.Read("ItuneAppId", config.ItuneAppId);
  reader.Read("AppRaterDelayAfterLaunchInSeconds", config.AppRaterDelayAfterLaunchInSeconds);
  reader.Read("AppRaterPostponeCooldownInSeconds", config.AppRaterPostponeCooldownInSeconds);
  reader.Read("AppRaterMinimumNumberOfGamesPlayed", config.AppRaterMinimumNumberOfGamesPlayed);
  reader.Read("EnableOneTimeOffer", config.EnableOneTimeOffer);
  reader.Read("EnableChestTreasure", config.EnableChestTreasure);
  reader.Read("EnableShopOffer", config.EnableShopOffer);
  reader.Read("GameName", config.GameName);
  reader.Read("BundleId", config.BundleId);
  reader.Read("Version", config.Version);
  reader.Read("AdmobIOSAppId", config.AdmobIOSAppId);
  reader.Read("AdmobAndroidAppId", config.AdmobAndroidAppId);
  reader.Read("FacebookAppId", config.FacebookAppId);
  reader.Read("UrlScheme", config.UrlScheme);
  reader.Read("Build", config.Build);
  reader.Read("EnableShop", config.EnableShop);
}

}  // namespace

const char* ToString(DevelopmentMode mode) {
  return mode == DevelopmentMode::RELEASE ? "RELEASE" : "DEVELOPMENT";
}

// Text that fails the nesting check never reaches the parser; it becomes a discarded value, the
// same result the parser gives for a syntax error, so both share one error path. An empty object
// {} succeeds with every default.
std::optional<QivoGameConfig> QivoGameConfig::FromJson(std::string_view text,
                                                       std::string_view source) {
  // Settings are a flat object; text nested deeper than a stored value is not valid settings.
  Json json = engine::FindJsonNestingProblem(text, engine::kStoredJsonDepth)
                  ? Json(Json::value_t::discarded)
                  : Json::parse(text, nullptr, /*allow_exceptions=*/false);
  // The message tells the two cases apart: broken text is "not valid JSON", while [1, 2] parses
  // and is "not a JSON object".
  if (json.is_discarded() || !json.is_object()) {
    QivoLog::LogE(kTag, "Cannot start: " + std::string(source) + " is not " +
                            (json.is_discarded() ? "valid JSON" : "a JSON object") +
                            ", so no service can be set up");
    return std::nullopt;
  }
  QivoGameConfig config;
  FieldReader reader(json, "");
  ReadFields(reader, config);
  return config;
}

// When the lookup finds nothing, this builds the expected location so that messages can still name
// one: the resource root, or "assets" when no root is set, plus the file name. A returned path
// does not prove that the file exists.
std::filesystem::path QivoGameConfig::PackagedPath() {
  if (auto found = engine::Resources::Path(kResourceName)) return *found;
  const std::filesystem::path& root = engine::Resources::Root();
  return (root.empty() ? std::filesystem::path("assets") : root) / kFileName;
}

std::optional<QivoGameConfig> QivoGameConfig::LoadPackaged() {
  const std::filesystem::path path = PackagedPath();
  // Read here rather than through Resources::Load so that a missing file is reported once, in
  // words that say what it stops.
  std::ifstream file(path, std::ios::binary);
  // The lookup is repeated because PackagedPath returns a path even when it failed; opening the
  // stream alone would accept a file the resource system did not find.
  if (!engine::Resources::Path(kResourceName) || !file) {
    QivoLog::LogE(kTag, "Cannot start: the settings file " + path.string() +
                            " is missing or unreadable, so no service can be set up");
    return std::nullopt;
  }
  // The whole file is gathered in memory first. An empty file yields empty text, which FromJson
  // rejects as invalid JSON.
  std::ostringstream bytes;
  bytes << file.rdbuf();
  if (file.bad()) {
    QivoLog::LogE(kTag, "Cannot start: the settings file " + path.string() +
                            " could not be read, so no service can be set up");
    return std::nullopt;
  }
  return FromJson(bytes.str(), "the settings file " + path.string());
}

// Expects lower-case words, unlike the upper-case names in the settings file; other text leaves
// the mode as loaded.
void QivoGameConfig::ApplyDevModeOverride(std::string_view devMode) {
  if (devMode == "development") {
    DevMode = DevelopmentMode::DEVELOPMENT;
  } else if (devMode == "release") {
    DevMode = DevelopmentMode::RELEASE;
  }
}

}  // namespace Qivo
