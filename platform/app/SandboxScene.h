#pragma once
// SandboxScene: the engine's own demo scene, opened with `knife --sandbox` (in a window or
// headless) and the living reference of how a scene is put together: a perspective camera over
// a floor, a directional light, lit boxes of different colours that fall onto the floor under
// physics, and a screen-space canvas with a rounded button (each click drops another box), a
// label counting the boxes and a hint. A swipe that begins off the UI pushes every box along
// it, through the gesture library. Everything random comes from the world's seeded generator,
// so headless runs repeat.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <glm/vec2.hpp>

#include <memory>
#include <vector>

namespace engine {

class Material;
class Mesh;
class Text;
class World;

inline constexpr const char* kSandboxScene = "Sandbox";

// Registers the sandbox under kSandboxScene.
void RegisterSandboxScene(World& world);

// Drops the sandbox's boxes and keeps the label in step; sits on the scene's "Sandbox" object.
class SandboxDropper : public Component {
 public:
  static constexpr int kFirstBoxes = 5;
  // Beyond this many the oldest box makes room, so a player who keeps clicking never piles up
  // an unbounded physics load.
  static constexpr int kMaxBoxes = 40;

  // A new box at a random spot above the floor, in the next colour of the palette; logs
  // "box N dropped" (N counts every box so far).
  void DropBox();
  // Sends every box along a swipe of `screenVector` pixels (right and up on the screen become
  // right and away from the camera in the world).
  void Push(glm::vec2 screenVector);

  // Boxes in the scene now (the ones waiting for their deferred destroy excluded).
  int boxCount() const;
  int droppedCount() const { return dropped_; }

  // Shows "<n> boxes"; set by the scene builder.
  Ref<Text> label;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void Prune();
  void UpdateLabel();

  std::shared_ptr<Mesh> mesh_;
  std::vector<std::shared_ptr<Material>> palette_;
  std::vector<Ref<GameObject>> boxes_;
  int dropped_ = 0;
  EventToken swipeToken_ = 0;
};

}  // namespace engine
