#pragma once
// Shared by the template tests: a few test components shaped like a game's (fields, references,
// one that checks its references at Awake), a registry with the engine's components and these,
// layer names and tags, and a fixture with a loader over that registry. The game's own pieces
// are checked with the game's real registrations under tests/content/levels.

#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include "platform/physics/Rigidbody.h"
#include "platform/prefab/ComponentRegistry.h"
#include "platform/prefab/EngineComponents.h"
#include "platform/prefab/TemplateLoader.h"
#include "platform/render/ParticleSystem.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace test::prefab {

// Records whether its references were already set when it woke.
struct TestSplitter : engine::Component {
  std::string HitSound;
  engine::Ref<engine::Rigidbody> part1;
  engine::Ref<engine::Rigidbody> part2;
  bool refsSetAtAwake = false;
  void Awake() override { refsSetAtAwake = part1 && part2; }
};
struct TestMarker : engine::Component {
  float PlayerStartY = 0.0f;
};
struct TestPickup : engine::Component {
  bool shouldRotate = false;
  engine::Ref<engine::ParticleSystem> collectParticle;
};
struct TestMover : engine::Component {
  glm::vec3 Force{0.0f};
  int Loop = 0;
  float Delay = 0.0f;
  float DelayBetweenLoop = 0.0f;
};
struct TestTint : engine::Component {
  int matStartIndex = 0;
};
struct TestBundle : engine::Component {};

inline void RegisterTestComponents(engine::ComponentRegistry& r) {
  using engine::FieldReader;
  r.Add<TestSplitter>("Splitter", [](TestSplitter& c, FieldReader& f) {
    f.Read("HitSound", c.HitSound);
    f.ReadRef("part1", c.part1);
    f.ReadRef("part2", c.part2);
  });
  r.Add<TestMarker>("Marker",
                    [](TestMarker& c, FieldReader& f) { f.Read("PlayerStartY", c.PlayerStartY); });
  r.Add<TestPickup>("Pickup", [](TestPickup& c, FieldReader& f) {
    f.Read("shouldRotate", c.shouldRotate);
    f.ReadRef("collectParticle", c.collectParticle);
  });
  r.Add<TestMover>("Mover", [](TestMover& c, FieldReader& f) {
    f.Read("Force", c.Force);
    f.Read("Loop", c.Loop);
    f.Read("Delay", c.Delay);
    f.Read("DelayBetweenLoop", c.DelayBetweenLoop);
  });
  r.Add<TestTint>("Tint",
                  [](TestTint& c, FieldReader& f) { f.Read("matStartIndex", c.matStartIndex); });
  r.Add<TestBundle>("Bundle");
}

// Layer names in free slots, and the tags the test loader accepts.
inline void NameTestLayers(engine::LayerTable& layers) {
  const char* names[] = {"Player", "Obstacle", "ObstacleTrigger", "Road", "Floor", "Goal"};
  for (int i = 0; i < 6; ++i) layers.SetName(8 + i, names[i]);
}

inline std::vector<std::string> TestTags() {
  return {"Untagged", "Player", "Obstacle", "Goal", "DieObstacle"};
}

class PrefabTest : public EngineTest {
 protected:
  PrefabTest() {
    engine::RegisterEngineComponents(registry);
    RegisterTestComponents(registry);
    NameTestLayers(world.layers());
  }

  // Parses `json` as `file`; fails the test with every error when it does not parse.
  engine::Template MustParse(std::string_view json, std::string_view file = "Levels/test.json") {
    auto result = loader.Parse(json, file);
    std::string all;
    for (const auto& e : result.errors) all += e.ToString() + "\n";
    EXPECT_TRUE(result.ok()) << all;
    return result.ok() ? *result.value : engine::Template{};
  }
  // The error lines of a template that must not parse.
  std::vector<std::string> ErrorsOf(std::string_view json,
                                    std::string_view file = "Levels/7.json") {
    auto result = loader.Parse(json, file);
    EXPECT_FALSE(result.ok()) << "parsed: " << json;
    std::vector<std::string> lines;
    for (const auto& e : result.errors) lines.push_back(e.ToString());
    return lines;
  }
  static bool HasLine(const std::vector<std::string>& lines, std::string_view line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  engine::ComponentRegistry registry;
  engine::TemplateLoader loader{{.registry = &registry, .tags = TestTags()}};
};

}  // namespace test::prefab
