#pragma once
// Private to the physics module: the mass properties of a body made of several shapes. The mass is
// shared out by volume; the centre of mass is the weighted mean of the shapes' origins and the
// inertia tensor sums each shape's own tensor, turned into the body's axes and moved to the centre
// of mass (parallel axes). Shapes Bullet only approximates (capsules, hulls) use the box around
// them for their own tensor.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::detail {

struct MassPart {
  const btCollisionShape* shape;
  btTransform pose;  // in the body object's frame
};

struct MassProperties {
  btTransform principal;  // the centre-of-mass frame in the body object's frame
  btVector3 inertia;      // diagonal tensor in that frame
};

btScalar ShapeVolume(const btCollisionShape& shape);

// With `keepObjectAxes` the frame keeps the object's axes and only the diagonal of the tensor is
// kept: a body allowed to turn about one world axis then turns with exactly the moment of inertia
// about that axis. Otherwise the frame follows the principal axes. No parts: the centre of mass is
// the object's origin and the tensor is `mass` times one on each axis.
MassProperties ComputeMassProperties(const std::vector<MassPart>& parts, btScalar mass,
                                     bool keepObjectAxes);

}  // namespace engine::detail
