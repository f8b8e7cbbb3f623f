#pragma once
// Shared set-up for the level piece tests: a headless world whose game controller holds a level
// controller with a palette, and builders for breakable obstacles made of real physics objects
// (two kinematic halves with an outer renderer each and a cut-face child).

#include "support/EngineTest.h"

#include "game/BreakableObstacle.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

class LevelPieceTest : public EngineTest {
 protected:
  // The material every renderer starts with, so a test sees which ones were repainted.
  std::shared_ptr<engine::Material> original = engine::Material::Create({0.5f, 0.5f, 0.5f, 1.0f});

  engine::PhysicsWorld& physics() { return engine::PhysicsWorld::Of(world); }

  // A game controller with a level controller holding `palette`. Both stay disabled: their own
  // start (loading a level, finding the shop) is not what these tests are about, and the pieces
  // only read the palette and the gem balance.
  Qivo::LevelController& MakeGame(std::vector<std::shared_ptr<engine::Material>> palette) {
    engine::GameObject* root = engine::GameObject::Create("Game");
    auto* game = root->AddComponent<Qivo::GameController>();
    game->SetEnabled(false);
    auto* level =
        engine::GameObject::Create("LevelController", root)->AddComponent<Qivo::LevelController>();
    level->SetEnabled(false);
    level->ColorMaterials = std::move(palette);
    game->LevelController = engine::Ref<Qivo::LevelController>(level);
    return *level;
  }

  // `count` plain materials named "0", "1", ...
  static std::vector<std::shared_ptr<engine::Material>> Palette(int count) {
    std::vector<std::shared_ptr<engine::Material>> palette;
    for (int i = 0; i < count; ++i)
      palette.push_back(engine::Material::Create(glm::vec4(1.0f), std::to_string(i)));
    return palette;
  }

  // A kinematic half at `x` with its own renderer and, when `withInside`, a cut-face child.
  engine::Rigidbody* MakeHalf(engine::GameObject& obstacle, const std::string& name, float x,
                              bool withInside = true) {
    engine::GameObject* half = engine::GameObject::Create(name, &obstacle);
    half->transform().SetLocalPosition({x, 0.0f, 0.0f});
    half->AddComponent<engine::BoxCollider>();
    half->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(original);
    auto* body = half->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    if (withInside)
      engine::GameObject::Create("inside", half)
          ->AddComponent<engine::MeshRenderer>()
          ->SetSharedMaterial(original);
    return body;
  }

  // An obstacle on `object`: a trigger collider and two halves, 1.5 apart so they never touch.
  Qivo::BreakableObstacle& MakeObstacleOn(engine::GameObject& object, bool secondHasInside = true) {
    object.AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto* obstacle = object.AddComponent<Qivo::BreakableObstacle>();
    obstacle->part1 = engine::Ref<engine::Rigidbody>(MakeHalf(object, "part1", -1.5f));
    obstacle->part2 =
        engine::Ref<engine::Rigidbody>(MakeHalf(object, "part2", 1.5f, secondHasInside));
    return *obstacle;
  }
  Qivo::BreakableObstacle& MakeObstacle(const std::string& name,
                                        engine::GameObject* parent = nullptr) {
    return MakeObstacleOn(*engine::GameObject::Create(name, parent));
  }

  // A particle effect that waits to be played (the setting must be in place before it wakes).
  engine::ParticleSystem& MakeEffect(const std::string& name, engine::GameObject* parent) {
    world.BeginBatch();
    auto* effect = engine::GameObject::Create(name, parent)->AddComponent<engine::ParticleSystem>();
    effect->settings.playOnAwake = false;
    world.EndBatch();
    return *effect;
  }

  // The renderers of a half and of its cut face.
  static engine::MeshRenderer& Outside(const engine::Ref<engine::Rigidbody>& half) {
    return *half->GetComponent<engine::MeshRenderer>();
  }
  static engine::MeshRenderer& Inside(const engine::Ref<engine::Rigidbody>& half) {
    return *half->gameObject().GetChild(0)->GetComponent<engine::MeshRenderer>();
  }
};

}  // namespace test
