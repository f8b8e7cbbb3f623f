/*
 * Works out the centre of mass, axes and inertia of a body made of several shapes.
 * ComputeMassProperties splits the mass by ShapeVolume, finds the weighted centre, sums the
 * shapes' inertias about it and, unless the object's axes are kept, rotates to the principal axes.
 * The returned frame is in the same space as the part poses.
 */
#include "platform/physics/BodyBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

btScalar ShapeVolume(const btCollisionShape& shape) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      // Half extents, hence the 8: halves of 1, 2 and 3 give 2 * 4 * 6 = 48.
      const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return 8 * h.x() * h.y() * h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
      return btScalar(4.0 / 3.0) * SIMD_PI * r * r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const btScalar r = capsule.getRadius();
      // The half height leaves out the round caps, which together add one full sphere.
      const btScalar h = 2 * capsule.getHalfHeight();
      return SIMD_PI * r * r * h + btScalar(4.0 / 3.0) * SIMD_PI * r * r * r;
    }
    default: {
      // Other shapes count as their whole bounding box, so a cone weighs more than its true volume
      // would. The clamps keep an inverted box from giving a negative volume.
      btVector3 lo, hi;
      shape.getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 d = hi - lo;
      return std::max<btScalar>(d.x(), 0) * std::max<btScalar>(d.y(), 0) *
             std::max<btScalar>(d.z(), 0);
    }
  }
}

MassProperties ComputeMassProperties(const std::vector<MassPart>& parts, btScalar mass,
                                     bool keepObjectAxes) {
  MassProperties out{btTransform::getIdentity(), btVector3(mass, mass, mass)};
  if (parts.empty()) return out;
  // The shortcut returns the part's own rotation as the body's, so with keepObjectAxes it is open
  // only to an unrotated part.
  if (parts.size() == 1 &&
      (!keepObjectAxes || parts[0].pose.getBasis() == btMatrix3x3::getIdentity())) {
    // A lone shape is its own principal frame; taking its pose exactly lets the body use the
    // shape without a compound around it.
    out.principal = parts[0].pose;
    parts[0].shape->calculateLocalInertia(mass, out.inertia);
    return out;
  }

  std::vector<btScalar> masses(parts.size());
  btScalar totalVolume = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    masses[i] = ShapeVolume(*parts[i].shape);
    totalVolume += masses[i];
  }
  // Volumes 1 and 3 with mass 8 become masses 2 and 6.
  for (btScalar& m : masses) {
    // Flat shapes have no volume; share the mass out evenly rather than divide by zero.
    m = totalVolume > SIMD_EPSILON ? mass * m / totalVolume
                                   : mass / static_cast<btScalar>(parts.size());
  }

  btVector3 center(0, 0, 0);
  for (size_t i = 0; i < parts.size(); ++i) center += parts[i].pose.getOrigin() * masses[i];
  // The part masses add up to mass, so this is their weighted mean; mass must not be zero here.
  // Masses 1 and 3 at x = 0 and 4 put the centre at 3.
  center /= mass;

  btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (size_t i = 0; i < parts.size(); ++i) {
    btVector3 own;
    parts[i].shape->calculateLocalInertia(masses[i], own);
    const btMatrix3x3& basis = parts[i].pose.getBasis();
    // Turns the shape's diagonal inertia from its own axes into the object's: R * D * R
    // transposed.
    tensor = tensor + basis.scaled(own) * basis.transpose();
    const btVector3 d = parts[i].pose.getOrigin() - center;
    const btScalar m = masses[i];
    // Parallel axis theorem, moving the inertia to the common centre. For m = 2 and d = (3, 0, 0)
    // it adds 0, 18 and 18 on the diagonal.
    const btMatrix3x3 shift(
        m * (d.y() * d.y() + d.z() * d.z()), -m * d.x() * d.y(), -m * d.x() * d.z(),
        -m * d.y() * d.x(), m * (d.x() * d.x() + d.z() * d.z()), -m * d.y() * d.z(),
        -m * d.z() * d.x(), -m * d.z() * d.y(), m * (d.x() * d.x() + d.y() * d.y()));
    tensor = tensor + shift;
  }

  btMatrix3x3 axes = btMatrix3x3::getIdentity();
  // diagonalize changes tensor in place and puts the rotation in axes, so it must run before the
  // diagonal is read. With keepObjectAxes the off-diagonal terms are dropped instead.
  if (!keepObjectAxes) tensor.diagonalize(axes, btScalar(1e-6), 30);
  out.principal = btTransform(axes, center);
  out.inertia = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
  return out;
}

}  // namespace engine::detail
