#include "platform/physics/MeshCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"

namespace engine {

namespace {
// Bullet rounds hulls outward by their margin; its 4 cm default is a lot on small props.
constexpr btScalar kHullMargin = 0.01f;
}  // namespace

void MeshCollider::SetPoints(std::vector<glm::vec3> points) {
  points_ = std::move(points);
  MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(glm::vec3 scale) const {
  if (points_.empty()) {
    LogWarning("Physics", "mesh collider on " + gameObject().name() +
                              " has no points; it takes no part in physics");
    return nullptr;
  }
  auto hull = std::make_unique<btConvexHullShape>();
  for (const glm::vec3& p : points_) hull->addPoint(detail::ToBt(p * scale), false);
  hull->optimizeConvexHull();
  hull->setMargin(kHullMargin);
  hull->recalcLocalAabb();
  return hull;
}

}  // namespace engine
