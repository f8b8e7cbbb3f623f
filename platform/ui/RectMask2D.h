#pragma once
// RectMask2D: clips everything below its object to the object's rect on the screen (its
// axis-aligned screen box), for drawing and for hit tests alike: a pointer outside the mask
// never reaches a clipped child. Used for scrolling strips such as the shop's pages.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {

class RectMask2D : public Component {
 public:
  // A mask coming or going changes what the pointer can reach below it.
  void OnEnable() override { gameObject().world().NoteSceneChanged(); }
  void OnDisable() override { gameObject().world().NoteSceneChanged(); }
};

}  // namespace engine
