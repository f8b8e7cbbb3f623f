#include "game/PlayerController.h"

#include "game/BreakableObstacle.h"
#include "game/ColliderTrigger.h"
#include "game/GameController.h"
#include "game/GoalFlash.h"
#include "game/Layers.h"
#include "game/LevelCalls.h"
#include "game/SoundController.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Saturating.h"
#include "platform/core/Trace.h"
#include "platform/input/Pointer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/routine/RoutineWaits.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/EventSystem.h"
#include "services/QivoABTest.h"
#include "services/QivoSauce.h"
#include "ui/TextAnimation.h"

#include <optional>
#include <string>
#include <utility>

namespace Qivo {

namespace {

bool PlaySound(const std::string& name, bool loop = false, float volume = 1.0f, float gap = 0.05f) {
  SoundController* sound = SoundController::Instance();
  return sound != nullptr && sound->PlaySound(name, loop, volume, gap);
}

void TraceKnife(std::string_view what, const std::string& object) {
  engine::trace::Emit("knife", {{"what", std::string(what)}, {"object", object}});
}

bool OnLayer(const engine::GameObject& object, std::string_view layer) {
  return object.layer() == engine::LayerMask::NameToLayer(layer);
}

// A goal's multiplier is its object name read as a whole number, by the same rules as every
// other integer the game parses (" 7 " and "+3" count; "5.0" and "x" do not).
std::optional<int> ParseMultiplier(const std::string& name) {
  int value = 0;
  if (!QivoABTest::TryParseInt(name, value)) return std::nullopt;
  return value;
}

}  // namespace

void PlayerController::Start() {
  if (rbBody) {
    playerOriginPos = rbBody->transform().position();
    playerOriginEulerAngel = rbBody->transform().eulerAngles();
  }
  const engine::Ref<PlayerController> self(this);
  if (cutCollider)
    cutSubscription_ = cutCollider->TriggerEnterEvent.Subscribe([self](engine::Collider& other) {
      if (self) self->HandleOn_CutTriggerEnter(other);
    });
  if (bodyCollider)
    bodySubscription_ =
        bodyCollider->CollisionEnterEvent.Subscribe([self](const engine::Collision& collision) {
          if (self) self->HandleOn_BodyCollisionEnter(collision);
        });
  PlaySound("bg", true, 0.1f, 0.0f);
}

void PlayerController::OnDestroy() {
  if (cutCollider) cutCollider->TriggerEnterEvent.Unsubscribe(cutSubscription_);
  if (bodyCollider) bodyCollider->CollisionEnterEvent.Unsubscribe(bodySubscription_);
}

void PlayerController::Init(float posY) {
  // A new level: whatever was held belonged to the last one.
  held_.reset();
  if (!rbBody) return;
  const engine::Ref<PlayerController> self(this);
  engine::Tweens::MoveY(rbBody->transform(), posY, 0.0f).OnComplete([self] {
    if (self) self->isPlayerReady_ = true;
  });
}

void PlayerController::Reset() {
  // A launch still waiting for its spin impulse would spin the knife after it was put back.
  StopAllRoutines();
  if (rbBody) {
    rbBody->SetVelocity(glm::vec3(0.0f));
    rbBody->SetIsKinematic(false);
    // It stands again as at the level's start: no spin carried over from the flight.
    rbBody->SetAngularVelocity(glm::vec3(0.0f));
    rbBody->transform().SetPosition(playerOriginPos);
    rbBody->transform().SetEulerAngles(playerOriginEulerAngel);
  }
  held_.reset();
  isPlayerReady_ = false;
}

void PlayerController::Win() {
  GameController::Instance()->WinGame();
}

void PlayerController::HoldPlay() {
  if (held_ || !rbBody) return;
  held_ =
      Held{rbBody->velocity(), rbBody->angularVelocity(), rbBody->isKinematic(), isPlayerReady_};
  isPlayerReady_ = false;
  winCall_.Pause();
  rbBody->SetVelocity(glm::vec3(0.0f));
  rbBody->SetAngularVelocity(glm::vec3(0.0f));
  rbBody->SetIsKinematic(true);
}

void PlayerController::ResumePlay() {
  if (!held_ || !rbBody) return;
  const Held held = *held_;
  held_.reset();
  rbBody->SetIsKinematic(held.kinematic);
  rbBody->SetVelocity(held.velocity);
  rbBody->SetAngularVelocity(held.angularVelocity);
  isPlayerReady_ = held.ready;
  winCall_.Play();
}

void PlayerController::Update() {
  // Whose touch it is is decided when it goes down: one that lands on a button, a popup's
  // backdrop or the banner is theirs (the banner hides its touches from the game altogether),
  // and its release is no tap for the knife, wherever it lifts.
  if (engine::Input::GetMouseButtonDown(0)) pressOnLevel_ = !engine::EventSystem::IsPointerOverUI();
  bool tapped = std::exchange(tapFromUi_, false);
  if (engine::Input::GetMouseButtonUp(0) && std::exchange(pressOnLevel_, false)) tapped = true;
  if (!isPlayerReady_ || !rbBody) return;
  if (tapped) {
    GameController::Instance()->StartGame();
    // A tap the game refuses (services still starting, level over) ends the frame's work here.
    if (GameController::GameState != GameState::PLAY) return;
    StartRoutine(LaunchRoutine());
  }
  const float z = rbBody->transform().eulerAngles().z;
  if (!isRotateOverLowerCircle && z > 90.0f && z < 270.0f) isRotateOverLowerCircle = true;
  canSlowRotateSpeed = (tapEuler.z > 90.0f && tapEuler.z < 270.0f) || isRotateOverLowerCircle;
  rbBody->SetAngularDrag(canSlowRotateSpeed && z > 250.0f && z < 350.0f ? slowAngularDrag
                                                                        : normalAngularDrag);
}

void PlayerController::PlayLaunchSound() {
  // 0 and 1 both play the first whoosh, so it sounds on two launches in a row.
  const int c = jumpCount_;
  const int index = c <= 1 ? 0 : c - 1;
  PlaySound("whoosh_" + std::to_string(index));
  jumpCount_ = c + 1 > 4 ? 0 : c + 1;
}

engine::Routine PlayerController::LaunchRoutine() {
  PlayLaunchSound();
  TraceKnife("launch", gameObject().name());
  jumpTime = engine::Time::timeSinceLevelLoad();
  rbBody->SetIsKinematic(false);
  rbBody->SetAngularDrag(normalAngularDrag);
  rbBody->SetVelocity(glm::vec3(0.0f));
  rbBody->SetAngularVelocity(glm::vec3(0.0f));
  rbBody->AddForce(jumpForce, engine::ForceMode::VelocityChange);
  const engine::Ref<engine::Rigidbody> body = rbBody;
  co_await engine::WaitForSeconds(0.02f);
  if (!body) co_return;
  body->AddRelativeTorque(jumpTorque, engine::ForceMode::Impulse);
  tapEuler = body->transform().eulerAngles();
  isRotateOverLowerCircle = false;
}

void PlayerController::HandleOn_CutTriggerEnter(engine::Collider& other) {
  if (!isPlayerReady_ || !rbBody) return;
  GameController* game = GameController::Instance();
  engine::GameObject& target = other.gameObject();
  if (OnLayer(target, Layers::ObstacleTrigger)) {
    BreakableObstacle* obstacle = target.GetComponent<BreakableObstacle>();
    if (obstacle == nullptr) return;
    TraceKnife("cut", target.name());
    if (TextAnimation* text = TextAnimation::Instance())
      text->ShowText(other.transform().position());
    game->SetScore(engine::SaturatingAdd(game->Score(), 1));
    obstacle->Explosion();
    if (PlaySound(obstacle->HitSound)) QivoSauce::PlayHaptic();
    const glm::vec3 v = rbBody->velocity();
    rbBody->SetVelocity({0.9f * v.x, 0.95f * v.y, v.z});
    return;
  }
  if (!OnLayer(target, Layers::Default)) return;

  const float now = engine::Time::timeSinceLevelLoad();
  if (now - jumpTime > 0.2f) {
    jumpTime = now;
    rbBody->SetIsKinematic(true);
    rbBody->SetVelocity(glm::vec3(0.0f));
    rbBody->SetAngularVelocity(glm::vec3(0.0f));
    TraceKnife("stick", target.name());
    // The thunk gives way to whatever else sounds in this frame, a death above all.
    if (GameController::GameState == GameState::PLAY)
      if (SoundController* sound = SoundController::Instance())
        sound->PlaySoundAtEndOfFrame("hit_brick", false, 1.0f, 0.05f);
  }
  if (target.CompareTag(Tags::DieObstacle)) {
    isPlayerReady_ = false;
    TraceKnife("die", target.name());
    game->LoseGame();
    PlaySound("hit_die_obstacle");
  }
  if (target.CompareTag(Tags::Goal) && isPlayerReady_) {
    isPlayerReady_ = false;
    TraceKnife("goal", target.name());
    target.AddComponent<GoalFlash>();
    if (const std::optional<int> multiplier = ParseMultiplier(target.name()))
      game->SetScore(engine::SaturatingMul(game->Score(), *multiplier));
    const engine::Ref<GameController> controller(game);
    // A level call: replaying or leaving the level in the meantime drops it.
    winCall_ = LevelCalls::After(0.6f, [controller] {
      if (controller) controller->WinGame();
    });
  }
}

void PlayerController::HandleOn_BodyCollisionEnter(const engine::Collision& collision) {
  if (!isPlayerReady_ || !rbBody || collision.gameObject == nullptr) return;
  if (!OnLayer(*collision.gameObject, Layers::Default)) return;
  const glm::vec3 v = rbBody->velocity();
  rbBody->SetVelocity({v.x, v.y, 0.0f});
  rbBody->SetAngularVelocity(glm::vec3(0.0f));
  TraceKnife("bump", collision.gameObject->name());
  PlaySound("hit_wood");
}

}  // namespace Qivo
