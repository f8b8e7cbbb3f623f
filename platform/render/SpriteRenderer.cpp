/*
 * Works out the quad's unscaled world size and lists the renderer while enabled.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/LiveList.h"

namespace engine {

glm::vec2 SpriteRenderer::size() const {
  // Both axes must be positive; otherwise the set size is ignored whole.
  if (size_.x > 0.0f && size_.y > 0.0f) return size_;
  if (!sprite_ || sprite_.pixelsPerUnit <= 0.0f) return glm::vec2(0.0f);
  return sprite_.pixelSize() / sprite_.pixelsPerUnit;
}

void SpriteRenderer::OnEnable() {
  LiveList<SpriteRenderer>::Add(this);
}
void SpriteRenderer::OnDisable() {
  LiveList<SpriteRenderer>::Remove(this);
}

}  // namespace engine
