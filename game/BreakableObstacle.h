#pragma once
// BreakableObstacle: a piece the knife's blade cuts through instead of sticking into. It is two
// kinematic halves (each with an outer renderer of its own and the cut face as its first child)
// under an object on layer "ObstacleTrigger" with a collider. When the blade passes, Explosion
// turns the collider off, lets both halves fly up and apart sideways (the first half to the
// right, the second to the left, each tumbling so its cut face turns to the camera), plays the
// obstacle's burst effect in the colour of its outside and raises OnBreak once.
//
// OnBreak is shared by two owners with different habits: a BreakableGroup takes it over whole
// (Set), while an AddForce on the same object only adds its own handler (Add).

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Collider;
class Material;
class Rigidbody;
}  // namespace engine

namespace Qivo {

// The break event: a multicast list that can also be taken over by a single handler.
class BreakEvent {
 public:
  using Handler = std::function<void()>;

  engine::EventToken Add(Handler handler) { return event_.Subscribe(std::move(handler)); }
  // Drops every handler added so far and keeps only this one.
  engine::EventToken Set(Handler handler) {
    event_.Clear();
    return event_.Subscribe(std::move(handler));
  }
  // Removing an unknown or already removed token does nothing.
  void Remove(engine::EventToken token) { event_.Unsubscribe(token); }
  void Clear() { event_.Clear(); }
  bool HasSubscribers() const { return event_.HasSubscribers(); }
  void Invoke() { event_.Invoke(); }

 private:
  engine::Event<> event_;
};

class BreakableObstacle : public engine::Component {
 public:
  using Palette = std::vector<std::shared_ptr<engine::Material>>;

  // Raised once, when the obstacle bursts; cleared right after.
  BreakEvent OnBreak;
  // The sound the knife plays when it cuts this obstacle.
  std::string HitSound;
  // The two halves, kinematic until the burst.
  engine::Ref<engine::Rigidbody> part1;
  engine::Ref<engine::Rigidbody> part2;
  // The obstacle's own collider, taken from its object at creation.
  engine::Ref<engine::Collider> collider;
  // The push each half gets at the burst (the second half's is mirrored left to right): up and
  // apart across the screen, never towards the camera.
  glm::vec3 breakForce{150.0f, 250.0f, 0.0f};
  // The spin each half gets at the burst, radians a second (mirrored for the second half).
  glm::vec3 breakSpin{0.0f, -7.0f, -5.0f};

  // Bursts the obstacle; a broken obstacle stays broken and a second call does nothing.
  void Explosion();
  // The same as Explosion, for trying an obstacle out by hand.
  void TestExplsion() { Explosion(); }
  bool isBroken() const { return broken_; }

  // The cut faces: the renderer on the first child of each half that has a child.
  void SetInsideMaterial(const std::shared_ptr<engine::Material>& material);
  // The outer surfaces: the renderers of the halves themselves.
  void SetOutsideMaterial(const std::shared_ptr<engine::Material>& material);

  // The level controller's palette the level pieces colour themselves from; null, with one log
  // line naming `user`, when there is no level controller or its palette is empty.
  static const Palette* LevelPalette(std::string_view user);

  void Awake() override;

 private:
  bool broken_ = false;
};

}  // namespace Qivo
