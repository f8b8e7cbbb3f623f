/*
 * Registers the engine's component types under the names templates use, each with a function that
 * maps JSON fields to setters or settings. Plain fields go through FieldReader, with a range check
 * where one is needed. Meshes, ranges, bursts and gradients have converters of their own, which
 * return a std::any holding the value, or an empty one with `error` set. The name tables list what
 * the enum and flag fields accept.
 */
#include "platform/prefab/EngineComponents.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefab/ComponentRegistry.h"
#include "platform/prefab/FieldContext.h"
#include "platform/prefab/ProceduralMesh.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

using Json = nlohmann::json;

namespace {

using MeshPtr = std::shared_ptr<engine::Mesh>;

// An empty string means the value passes. (1, 0, 1) fails, and so would NaN, since each comparison
// has to be true.
FieldCheck<glm::vec3> AllAboveZero() {
  return [](const glm::vec3& v) {
    return v.x > 0.0f && v.y > 0.0f && v.z > 0.0f ? std::string() : "sizes must be above zero";
  };
}

// Upper bounds of the counts a template sets. A particle system reserves room for all its
// particles when it plays, and a burst or a rate spawns in a loop, so each must stay modest.
constexpr int kMaxParticles = 10000;
constexpr float kMaxRate = 10000.0f;
// No template can give a system room for more than kMaxParticles, so a larger burst could not fit.
constexpr int kMaxBurstCount = kMaxParticles;
constexpr int kMaxBurstCycles = 1000;
// Glyphs are drawn into a texture at this size.
constexpr int kMaxFontSize = 512;

// A procedural mesh, one per description for the whole loader.
template <class F>
void ReadMesh(FieldReader& f, std::string_view key, F&& setter) {
  f.ReadCustom<MeshPtr>(
      key,
      [](const Json& value, FieldReader& reader, std::string& error) -> std::any {
        // The JSON text is the sharing key. Object members are kept sorted, so their order in the
        // template does not matter, but 1 and 1.0 are written out differently and give two meshes.
        MeshPtr mesh = reader.Shared<engine::Mesh>(
            "mesh:" + value.dump(), [&] { return BuildProceduralMesh(value, error); });
        // A null pointer inside a std::any would still count as a value, so a failed build has to
        // return an empty one.
        return mesh ? std::any(mesh) : std::any();
      },
      std::forward<F>(setter));
}

// A number, or [min, max] for a value drawn per particle.
template <class F>
void ReadRange(FieldReader& f, std::string_view key, F&& setter) {
  f.ReadCustom<engine::FloatRange>(
      key,
      [](const Json& value, FieldReader&, std::string& error) -> std::any {
        float lo = 0.0f, hi = 0.0f;
        // A single number becomes a fixed value: 2 gives FloatRange(2), while [1, 3] ends up as
        // FloatRange(1, 3).
        if (value.is_number() && FieldReader::Convert(value, lo, error))
          return engine::FloatRange(lo);
        // The size is tested before the elements are read, because indexing a const JSON array
        // past its end is undefined.
        if (!value.is_array() || value.size() != 2 || !FieldReader::Convert(value[0], lo, error) ||
            !FieldReader::Convert(value[1], hi, error)) {
          // Replaces what Convert said of one element with a message on the whole value.
          error = Expected("a number or [min, max]", value);
          return {};
        }
        // Equal ends are allowed; [3, 1] is refused, not swapped.
        if (lo > hi) {
          error = "[min, max] with min above max";
          return {};
        }
        return engine::FloatRange(lo, hi);
      },
      std::forward<F>(setter));
}

// [24] or [{"time": 0, "count": 24, "cycles": 1, "interval": 0.01}, ...]
std::any ConvertBursts(const Json& value, FieldReader&, std::string& error) {
  // An empty list is valid: it gives a std::any that holds an empty vector, and the setter then
  // leaves the system without bursts. Only an empty std::any means failure.
  if (!value.is_array()) {
    error = Expected("a list of bursts", value);
    return {};
  }
  std::vector<engine::ParticleBurst> bursts;
  for (const Json& item : value) {
    // Starts from ParticleBurst's defaults, which stand for whatever the item leaves out; a plain
    // 24 sets only the count.
    engine::ParticleBurst burst;
    if (item.is_number()) {
      if (!FieldReader::Convert(item, burst.count, error)) return {};
    } else if (item.is_object()) {
      // Walks the keys that are present instead of asking for the known ones, so that a misspelt
      // key is reported and not ignored.
      for (auto it = item.begin(); it != item.end(); ++it) {
        // Stays false for an unknown key, which then leaves below with its own message.
        bool ok = false;
        if (it.key() == "time")
          ok = FieldReader::Convert(*it, burst.time, error);
        else if (it.key() == "count")
          ok = FieldReader::Convert(*it, burst.count, error);
        else if (it.key() == "cycles")
          ok = FieldReader::Convert(*it, burst.cycles, error);
        else if (it.key() == "interval")
          ok = FieldReader::Convert(*it, burst.interval, error);
        else
          error = "a burst has time, count, cycles and interval, not \"" + it.key() + "\"";
        if (!ok) return {};
      }
    } else {
      error = Expected("a particle count or a burst object", item);
      return {};
    }
    // The short form passes through here too, so [-1] is refused just like an object with that
    // count.
    if (burst.count < 0 || burst.cycles < 1 || burst.time < 0.0f || burst.interval < 0.0f) {
      error = "a burst needs count >= 0, cycles >= 1 and no negative times";
      return {};
    }
    if (burst.count > kMaxBurstCount || burst.cycles > kMaxBurstCycles) {
      error = "a burst has at most " + std::to_string(kMaxBurstCount) + " particles and " +
              std::to_string(kMaxBurstCycles) + " cycles";
      return {};
    }
    bursts.push_back(burst);
  }
  return bursts;
}

// [{"time": 0, "color": "#ffffff"}, {"time": 1, "color": "#ffffff00"}]
std::any ConvertGradient(const Json& value, FieldReader&, std::string& error) {
  if (!value.is_array()) {
    error = Expected("a list of {time, color} keys", value);
    return {};
  }
  engine::ColorGradient gradient;
  for (const Json& item : value) {
    engine::GradientKey key{};
    // Only an object is searched; any other value takes end() and fails the test below.
    const auto time = item.is_object() ? item.find("time") : item.end();
    const auto colour = item.is_object() ? item.find("color") : item.end();
    // With exactly two members and both names found, there is no room for an extra key.
    if (!item.is_object() || item.size() != 2 || time == item.end() || colour == item.end()) {
      error = Expected("a {time, color} key", item);
      return {};
    }
    if (!FieldReader::Convert(*time, key.time, error) ||
        !FieldReader::Convert(*colour, key.color, error))
      return {};
    if (key.time < 0.0f || key.time > 1.0f) {
      error = "key times run from 0 (birth) to 1 (death)";
      return {};
    }
    gradient.keys.push_back(key);
  }
  // Templates may list the keys in any order. Keys at the same time keep their written order,
  // which a plain sort would not promise.
  std::stable_sort(gradient.keys.begin(), gradient.keys.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
  return gradient;
}

// The values combine as bits: FreezePositionX with FreezeRotation is 2 | 112 = 114.
constexpr Named<engine::RigidbodyConstraints> kConstraints[] = {
    {"None", engine::RigidbodyConstraints::None},
    {"FreezePositionX", engine::RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", engine::RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", engine::RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", engine::RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", engine::RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", engine::RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", engine::RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", engine::RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", engine::RigidbodyConstraints::FreezeAll},
};
// The numbers are passed on to CapsuleCollider::SetDirection.
constexpr Named<int> kAxes[] = {{"X", 0}, {"Y", 1}, {"Z", 2}};
constexpr Named<engine::ParticleShape> kShapes[] = {{"Cone", engine::ParticleShape::Cone},
                                                    {"Sphere", engine::ParticleShape::Sphere}};
constexpr Named<engine::ParticleSpace> kSpaces[] = {{"Local", engine::ParticleSpace::Local},
                                                    {"World", engine::ParticleSpace::World}};
constexpr Named<engine::TextAnchor> kAnchors[] = {
    {"UpperLeft", engine::TextAnchor::UpperLeft},
    {"UpperCenter", engine::TextAnchor::UpperCenter},
    {"UpperRight", engine::TextAnchor::UpperRight},
    {"MiddleLeft", engine::TextAnchor::MiddleLeft},
    {"MiddleCenter", engine::TextAnchor::MiddleCenter},
    {"MiddleRight", engine::TextAnchor::MiddleRight},
    {"LowerLeft", engine::TextAnchor::LowerLeft},
    {"LowerCenter", engine::TextAnchor::LowerCenter},
    {"LowerRight", engine::TextAnchor::LowerRight},
};
constexpr Named<engine::TextAlignment> kAlignments[] = {
    {"Left", engine::TextAlignment::Left},
    {"Center", engine::TextAlignment::Center},
    {"Right", engine::TextAlignment::Right},
};

// Shared by the four collider types below, so the field is spelled and read the same way in each.
void ReadIsTrigger(engine::Collider& c, FieldReader& f) {
  f.Read("isTrigger", [&c](bool v) { c.SetIsTrigger(v); });
}

// Plain fields are written straight into the system's settings; the lambdas serve where one JSON
// value sets a whole struct or two members.
void ReadParticles(engine::ParticleSystem& ps, FieldReader& f) {
  engine::ParticleSettings& s = ps.settings;
  f.Read("duration", s.duration, AboveZero());
  f.Read("loop", s.loop);
  f.Read("playOnAwake", s.playOnAwake);
  ReadRange(f, "lifetime", [&s](const engine::FloatRange& r) { s.startLifetime = r; });
  ReadRange(f, "speed", [&s](const engine::FloatRange& r) { s.startSpeed = r; });
  ReadRange(f, "size", [&s](const engine::FloatRange& r) { s.startSize = r; });
  ReadRange(f, "rotation", [&s](const engine::FloatRange& r) { s.startRotation = r; });
  // One colour for every particle unless a second one is given to blend towards.
  f.Read("color", [&s](glm::vec4 c) { s.startColor = s.startColorAlt = c; });
  // Has to stay after "color", whose setter writes both colours and would wipe this one.
  f.Read("color2", s.startColorAlt);
  f.Read("gravity", s.gravityModifier);
  f.Read("maxParticles", s.maxParticles, Between(1, kMaxParticles));
  f.ReadEnum("space", s.simulationSpace, kSpaces);
  f.Read("rate", s.rateOverTime, Between(0.0f, kMaxRate));
  f.ReadCustom<std::vector<engine::ParticleBurst>>(
      "bursts", ConvertBursts, [&s](const std::vector<engine::ParticleBurst>& b) { s.bursts = b; });
  f.ReadEnum("shape", s.shape, kShapes);
  f.Read("angle", s.shapeAngle, AtLeast(0.0f));
  f.Read("radius", s.shapeRadius, AtLeast(0.0f));
  f.ReadCustom<engine::ColorGradient>(
      "colorOverLifetime", ConvertGradient,
      [&s](const engine::ColorGradient& g) { s.colorOverLifetime = g; });
  // ReadCustom carries one value, so the pair travels in a vec3 with z unused: [1, 0.5] becomes
  // (1, 0.5, 0), then a start of 1 and an end of 0.5.
  f.ReadCustom<glm::vec3>(
      "sizeOverLifetime",
      [](const Json& value, FieldReader&, std::string& error) -> std::any {
        float a = 0.0f, b = 0.0f;
        if (!value.is_array() || value.size() != 2 || !FieldReader::Convert(value[0], a, error) ||
            !FieldReader::Convert(value[1], b, error) || a < 0.0f || b < 0.0f) {
          error = Expected("[start, end] factors of at least 0", value);
          return {};
        }
        return glm::vec3(a, b, 0.0f);
      },
      [&s](glm::vec3 v) {
        s.sizeOverLifetimeStart = v.x;
        s.sizeOverLifetimeEnd = v.y;
      });
  f.Read("additive", s.additive);
}

}  // namespace

// Call this once per registry, because a second call would trip the assert on duplicate names.
// Type names and field keys are what templates spell out, so renaming one here breaks the
// templates that use it.
void RegisterEngineComponents(ComponentRegistry& registry) {
  registry.Add<engine::MeshRenderer>("MeshRenderer", [](engine::MeshRenderer& r, FieldReader& f) {
    ReadMesh(f, "mesh", [&r](const MeshPtr& mesh) { r.SetMesh(mesh); });
    f.ReadMaterial("material", [&r](const auto& material) { r.SetSharedMaterial(material); });
  });

  registry.Add<engine::BoxCollider>("BoxCollider", [](engine::BoxCollider& c, FieldReader& f) {
    f.Read(
        "size", [&c](glm::vec3 v) { c.SetSize(v); }, AllAboveZero());
    f.Read("center", [&c](glm::vec3 v) { c.SetCenter(v); });
    ReadIsTrigger(c, f);
  });
  registry.Add<engine::SphereCollider>(
      "SphereCollider", [](engine::SphereCollider& c, FieldReader& f) {
        // The range check has to sit here, because SetRadius stores whatever it is given.
        f.Read(
            "radius", [&c](float v) { c.SetRadius(v); }, AboveZero());
        f.Read("center", [&c](glm::vec3 v) { c.SetCenter(v); });
        ReadIsTrigger(c, f);
      });
  registry.Add<engine::CapsuleCollider>(
      "CapsuleCollider", [](engine::CapsuleCollider& c, FieldReader& f) {
        f.Read(
            "radius", [&c](float v) { c.SetRadius(v); }, AboveZero());
        f.Read(
            "height", [&c](float v) { c.SetHeight(v); }, AboveZero());
        f.ReadEnum(
            "direction", [&c](int axis) { c.SetDirection(axis); }, kAxes);
        f.Read("center", [&c](glm::vec3 v) { c.SetCenter(v); });
        ReadIsTrigger(c, f);
      });
  // Only convex hulls are simulated, so the hull of the same mesh a renderer would draw.
  registry.Add<engine::MeshCollider>("MeshCollider", [](engine::MeshCollider& c, FieldReader& f) {
    // Meshes are shared with MeshRenderer through the same key, so equal descriptions need one
    // build. The pointer is not null here, as ReadMesh returns a failed build as an empty value.
    ReadMesh(f, "mesh", [&c](const MeshPtr& mesh) { c.SetPoints(mesh->vertices()); });
    ReadIsTrigger(c, f);
  });

  registry.Add<engine::Rigidbody>("Rigidbody", [](engine::Rigidbody& b, FieldReader& f) {
    f.Read(
        "mass", [&b](float v) { b.SetMass(v); }, AboveZero());
    // Zero is accepted and means no drag. SetDrag would quietly clamp a negative value to 0, while
    // the check reports it.
    f.Read(
        "drag", [&b](float v) { b.SetDrag(v); }, AtLeast(0.0f));
    f.Read(
        "angularDrag", [&b](float v) { b.SetAngularDrag(v); }, AtLeast(0.0f));
    f.Read(
        "maxAngularVelocity", [&b](float v) { b.SetMaxAngularVelocity(v); }, AtLeast(0.0f));
    f.Read("useGravity", [&b](bool v) { b.SetUseGravity(v); });
    f.Read("isKinematic", [&b](bool v) { b.SetIsKinematic(v); });
    f.ReadFlags(
        "constraints", [&b](engine::RigidbodyConstraints c) { b.SetConstraints(c); }, kConstraints);
  });

  registry.Add<engine::ParticleSystem>("ParticleSystem", ReadParticles);

  registry.Add<engine::TextMesh>("TextMesh", [](engine::TextMesh& t, FieldReader& f) {
    f.Read("text", [&t](const std::string& v) { t.SetText(v); });
    f.Read(
        "fontSize", [&t](int v) { t.SetFontSize(v); }, Between(4, kMaxFontSize));
    f.Read(
        "characterSize", [&t](float v) { t.SetCharacterSize(v); }, AboveZero());
    f.Read("color", [&t](glm::vec4 v) { t.SetColor(v); });
    f.ReadEnum(
        "anchor", [&t](engine::TextAnchor a) { t.SetAnchor(a); }, kAnchors);
    f.ReadEnum(
        "alignment", [&t](engine::TextAlignment a) { t.SetAlignment(a); }, kAlignments);
  });

  registry.Add<engine::Light>("Light", [](engine::Light& l, FieldReader& f) {
    f.Read("color", [&l](glm::vec4 v) { l.SetColor(v); });
    // An intensity of 0 is accepted; negative ones are refused.
    f.Read(
        "intensity", [&l](float v) { l.SetIntensity(v); }, AtLeast(0.0f));
  });
}

}  // namespace engine
