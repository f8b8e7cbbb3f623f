#pragma once
// Headless fixtures for the game's own code.
// - GameTest: a fresh world with the pointer, an in-memory preference store, the physics world
//   and the game's layers, stepped at exactly 1/60 s; taps, wood, and a quiet service object.
// - LevelLoopTest: GameTest with the level loop wired the way the game scene wires it: the game
//   controller, a level controller on in-code templates, the real knife, a camera rig, the
//   sound controller with the packaged clips, the in-game and start screens and the chest room;
//   a recording analytics service (whose remote values QivoABTest reads) and fresh service
//   statics. The win and lose screens are left out unless asked for, so WIN and LOSE hold.

#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "tests/platform/sdk/AnalyticsTestSupport.h"

#include "content/KnifeBuilder.h"
#include "game/BreakableObstacle.h"
#include "game/CameraController.h"
#include "game/GameController.h"
#include "game/Layers.h"
#include "game/LevelController.h"
#include "game/LevelMission.h"
#include "game/PlayerController.h"
#include "game/SoundController.h"
#include "meta/ChestTreasureController.h"
#include "platform/app/CommandLine.h"
#include "platform/core/LayerMask.h"
#include "platform/input/Pointer.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/QivoABTest.h"
#include "services/QivoAnalytics.h"
#include "services/QivoBehaviour.h"
#include "services/QivoLog.h"
#include "services/TenjinWrapper.h"
#include "services/ads/QivoAds.h"
#include "ui/GameScene.h"
#include "ui/LoseScene.h"
#include "ui/StartScene.h"
#include "ui/WinScene.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Qivo {
// Test names and messages show the state by name.
inline void PrintTo(GameState state, std::ostream* out) {
  *out << GameStateName(state);
}
}  // namespace Qivo

namespace test {

// The publisher services keep their start-up state in statics: a test that starts the game's
// services (a fixture below, or a whole game run) starts them afresh and leaves them so.
inline void ResetPublisherServices() {
  Qivo::QivoABTest::ResetForTesting();
  Qivo::TenjinWrapper::ResetForTesting();
  Qivo::QivoAnalytics::ResetForTesting();
  Qivo::QivoAds::ResetForTesting();
}

// What the program does before it builds a run, for tests that build whole game runs: sets the
// launch options every part reads and starts the publisher services afresh; both are put back
// when the scope ends, which must be after the run is gone.
class LaunchScope {
 public:
  explicit LaunchScope(const engine::AppOptions& options) : saved_(engine::LaunchOptions()) {
    engine::SetLaunchOptions(options);
    ResetPublisherServices();
  }
  ~LaunchScope() {
    ResetPublisherServices();
    engine::SetLaunchOptions(saved_);
  }
  LaunchScope(const LaunchScope&) = delete;
  LaunchScope& operator=(const LaunchScope&) = delete;

 private:
  engine::AppOptions saved_;
};

class GameTest : public EngineTest {
 protected:
  engine::Pointer& pointer = world.AddSystem<engine::Pointer>(glm::ivec2(540, 960));
  engine::PreferenceStore& prefs = world.AddSystem<engine::PreferenceStore>();

  GameTest() {
    Qivo::RegisterGameLayers(world.layers());
    engine::PhysicsWorld::Of(world);
  }

  // One frame with a press, one with the release: the knife acts on the release.
  void Tap() {
    pointer.QueuePress(pointer.screenCentre(), engine::PointerSource::Touch);
    StepFrames(1);
    pointer.QueueRelease(pointer.screenCentre(), engine::PointerSource::Touch);
    StepFrames(1);
  }

  // A static box of wood on layer "Default" whose top face is at `top`.
  engine::GameObject& Wood(const std::string& name, float x, float top, glm::vec3 size,
                           engine::GameObject* parent = nullptr) {
    engine::GameObject* wood = engine::GameObject::Create(name, parent);
    wood->transform().SetPosition({x, top - size.y * 0.5f, 0.0f});
    wood->AddComponent<engine::BoxCollider>()->SetSize(size);
    return *wood;
  }

  // A service object that holds `config` but never runs its start-up chain (it stays disabled;
  // its routines still run), so reading the service settings neither loads the packaged file
  // nor starts the ads. The game-ready event is then the test's to raise.
  Qivo::QivoBehaviour& QuietServices(Qivo::QivoGameConfig config = {}) {
    auto* services =
        engine::GameObject::Create("QivoBehaviour")->AddComponent<Qivo::QivoBehaviour>();
    services->SetEnabled(false);
    services->SetConfig(std::move(config));
    return *services;
  }
  // What the services' start-up chain raises when it ends.
  static void RaiseGameReady() { Qivo::QivoBehaviour::OnGameReadyToPlay.Invoke(); }
};

class LevelLoopTest : public GameTest {
 protected:
  // The level templates the level controller finds: template number -> PlayerStartY. Each one
  // carries a long plank whose top lies 0.9 below the knife's start height (the knife drops
  // into it and rests there), unless `bare` holds the number.
  std::map<int, float> templates = {{0, 1.0f}, {1, 1.1f}, {2, 1.2f}, {3, 1.3f}, {4, 1.4f},
                                    {5, 1.5f}, {6, 1.6f}, {7, 1.7f}, {8, 1.8f}, {9, 1.9f}};
  std::vector<int> bare;

  static constexpr glm::vec3 kKnifeOrigin{0.5f, 3.0f, 0.0f};

  LogCapture log;
  RecordingAnalytics& analytics = world.AddSystem<RecordingAnalytics>();

  Qivo::GameController* game = nullptr;
  Qivo::LevelController* levels = nullptr;
  Qivo::PlayerController* knife = nullptr;
  Qivo::GameScene* screen = nullptr;
  Qivo::StartScene* start = nullptr;
  Qivo::ChestTreasureController* chest = nullptr;
  Qivo::CameraController* cameraRig = nullptr;

  void SetUp() override {
    ResetServiceStatics();
    analytics.ready = true;
    // The packaged clips and settings of the source tree, whatever a test before set.
    savedRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(KNIFE_SOURCE_ASSETS);
    // What the service object sets at creation; the tests read the service log lines.
    savedLogLevel_ = Qivo::QivoLog::LogLevel();
    Qivo::QivoLog::SetLogLevel(Qivo::QivoLogLevel::DEBUG);
  }
  void TearDown() override {
    engine::Resources::SetRoot(savedRoot_);
    ResetServiceStatics();
    Qivo::QivoLog::SetLogLevel(savedLogLevel_);
  }

  // Builds the scene; its components wake now and start in the next frame (which loads the
  // stored level). `withEndScreens` adds the interim win and lose screens, which close at once.
  void BuildLoop(bool withEndScreens = false, bool enableChestTreasure = true) {
    world.BeginBatch();
    Qivo::QivoGameConfig config;
    config.EnableChestTreasure = enableChestTreasure;
    QuietServices(std::move(config));
    engine::GameObject::Create("SoundController")->AddComponent<Qivo::SoundController>();
    knife = &Qivo::BuildKnife(kKnifeOrigin.x, kKnifeOrigin.y);

    engine::GameObject* rig = engine::GameObject::Create("CameraRig");
    rig->transform().SetPosition({0.0f, 0.5f, 0.0f});
    cameraRig = rig->AddComponent<Qivo::CameraController>();

    levels = engine::GameObject::Create("LevelController")->AddComponent<Qivo::LevelController>();
    levels->SetTemplateSource([this](int id) { return TemplateFor(id); },
                              [this] { return TemplateNumbers(); });

    engine::GameObject* hub = engine::GameObject::Create("GameController");
    game = hub->AddComponent<Qivo::GameController>();
    chest = hub->AddComponent<Qivo::ChestTreasureController>();
    game->LevelController = engine::Ref<Qivo::LevelController>(levels);
    game->PlayerController = engine::Ref<Qivo::PlayerController>(knife);
    game->CameraController = engine::Ref<Qivo::CameraController>(cameraRig);
    game->ChestTreasureController = engine::Ref<Qivo::ChestTreasureController>(chest);
    BuildScreens(withEndScreens);
    world.EndBatch();
  }

  // Builds the loop, starts it and lets the knife drop into the level's plank.
  void StartLoop(bool withEndScreens = false) {
    BuildLoop(withEndScreens);
    StepFrames(40);
  }

  // The numbers `templates` holds.
  std::vector<int> TemplateNumbers() const {
    std::vector<int> numbers;
    for (const auto& [id, startY] : templates) numbers.push_back(id);
    return numbers;
  }
  // The template for `id`, or nothing when `templates` has none.
  std::optional<engine::Template> TemplateFor(int id) {
    const auto found = templates.find(id);
    if (found == templates.end()) return std::nullopt;
    const float startY = found->second;
    const bool withPlank = std::find(bare.begin(), bare.end(), id) == bare.end();
    return engine::Template{"Level" + std::to_string(id),
                            [this, startY, withPlank](engine::GameObject& root) {
                              root.AddComponent<Qivo::LevelMission>()->PlayerStartY = startY;
                              if (withPlank)
                                Wood("Plank", 8.0f, startY - 0.9f, {24.0f, 1.0f, 1.0f}, &root);
                            }};
  }

  // A breakable obstacle on layer "ObstacleTrigger" at `at`, its collider a trigger box.
  engine::Collider& Breakable(const std::string& name, glm::vec3 at,
                              const std::string& hitSound = "hit_slice") {
    engine::GameObject* piece = engine::GameObject::Create(name);
    piece->SetLayer(engine::LayerMask::NameToLayer(Qivo::Layers::ObstacleTrigger));
    piece->transform().SetPosition(at);
    auto* box = piece->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    piece->AddComponent<Qivo::BreakableObstacle>()->HitSound = hitSound;
    return *box;
  }
  // A solid piece on layer "Default" (wood) with `tag`: "Goal", "DieObstacle" or "Untagged".
  engine::Collider& Piece(const std::string& name, const std::string& tag, glm::vec3 at) {
    engine::GameObject* piece = engine::GameObject::Create(name);
    piece->SetTag(tag);
    piece->transform().SetPosition(at);
    return *piece->AddComponent<engine::BoxCollider>();
  }

  engine::Rigidbody& body() const { return *knife->rbBody; }
  Qivo::GameState state() const { return Qivo::GameController::GameState; }
  int Pref(std::string_view key) const { return engine::PlayerPrefs::GetInt(key, -99); }

  // The analytics calls whose text starts with `prefix` ("progression", "ad show").
  std::vector<std::string> Calls(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : analytics.calls)
      if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
  }
  // How many lines were logged under `tag` with exactly `message`.
  int Logged(std::string_view tag, std::string_view message) const {
    return static_cast<int>(std::count_if(log.lines.begin(), log.lines.end(), [&](const auto& l) {
      return l.tag == tag && l.message == message;
    }));
  }

 private:
  void BuildScreens(bool withEndScreens) {
    engine::GameObject* canvas = engine::GameObject::Create("GameUICanvas");
    canvas->AddComponent<engine::Canvas>();
    game->GameUICanvas = engine::Ref<engine::GameObject>(canvas);

    engine::GameObject* overlay = engine::GameObject::Create("GameScene", canvas);
    screen = overlay->AddComponent<Qivo::GameScene>();
    auto text = [&](const char* name, engine::GameObject& parent) {
      auto* label = engine::GameObject::Create(name, &parent)->AddComponent<engine::Text>();
      // As the game's layouts style every caption: a text never takes the pointer, so a tap on
      // it is a tap on the level.
      label->SetRaycastTarget(false);
      return engine::Ref<engine::Text>(label);
    };
    auto button = [&](const char* name) {
      engine::GameObject* object = engine::GameObject::Create(name, overlay);
      // Clear of the screen centre, where Tap() presses: a tap there must reach only the knife.
      engine::RectTransform::Of(*object).SetAnchoredPosition({0.0f, 400.0f});
      object->AddComponent<engine::Image>();
      return engine::Ref<engine::Button>(object->AddComponent<engine::Button>());
    };
    screen->txtLevel = text("txtLevel", *overlay);
    screen->txtBest = text("txtBest", *overlay);
    screen->txtPerfect1 = text("txtPerfect1", *overlay);
    screen->txtPerfect2 = text("txtPerfect2", *overlay);
    screen->btnResetLevel = button("btnResetLevel");
    screen->btnSkip = button("btnSkip");
    screen->btnHint = button("btnHint");
    game->GameScene = engine::Ref<Qivo::GameScene>(screen);

    engine::GameObject* startRoot = engine::GameObject::Create("StartScene", canvas);
    start = startRoot->AddComponent<Qivo::StartScene>();
    engine::GameObject* container = engine::GameObject::Create("container", startRoot);
    start->container = engine::Ref<engine::GameObject>(container);
    start->txtLevel = text("txtLevel", *container);
    start->Hide();
    game->StartScene = engine::Ref<Qivo::StartScene>(start);

    if (withEndScreens) {
      game->WinScene = engine::Ref<Qivo::WinScene>(canvas->AddComponent<Qivo::WinScene>());
      game->LoseScene = engine::Ref<Qivo::LoseScene>(canvas->AddComponent<Qivo::LoseScene>());
    }
  }

  Qivo::QivoLogLevel savedLogLevel_ = Qivo::QivoLogLevel::ERROR;
  std::filesystem::path savedRoot_;

  static void ResetServiceStatics() { ResetPublisherServices(); }
};

}  // namespace test
