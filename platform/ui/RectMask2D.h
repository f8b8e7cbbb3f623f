#pragma once
// RectMask2D: clips everything below its object to the object's rect on the screen (its
// axis-aligned screen box), for drawing and for hit tests alike: a pointer outside the mask
// never reaches a clipped child. Used for scrolling strips such as the shop's pages.

#include "platform/core/Component.h"

namespace engine {

class RectMask2D : public Component {};

}  // namespace engine
