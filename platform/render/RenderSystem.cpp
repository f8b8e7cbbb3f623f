// RenderSystem. Sections: set-up; collecting what could be drawn; one camera's view
// (culling, sorting, batching); particles; the frame; screenshots.
#include "platform/render/RenderSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LiveList.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PngWriter.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Window.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// One thing that may be drawn this frame, in world terms; each camera picks from these.
struct RenderSystem::Candidate {
  // Object space to world, including the sprite's or text's size, as those are drawn with the unit
  // quad.
  glm::mat4 model;
  Bounds bounds;
  const std::shared_ptr<Mesh>* mesh;        // points into the component (or quad_)
  // Like `mesh`, this is a borrowed pointer, so the components must stay unchanged from Collect
  // until the last BuildView of the frame.
  const std::shared_ptr<Texture>* texture;  // never null
  glm::vec4 color;
  // Specular, shininess, 1 for unlit, and an unused 0.
  glm::vec4 params;
  // Two opposite corners, (u0, v0, u1, v1); a flipped sprite has them swapped.
  glm::vec4 uvRect;
  uint64_t order;  // instance id: a stable tie-break
  int layer;
  int sortingOrder;
  // Chooses the list in BuildView, and with it the sorting rule.
  bool blended;
  bool doubleSided;
};

// ---- Set-up -------------------------------------------------------------------------------

RenderSystem::RenderSystem(std::unique_ptr<Renderer> renderer, const Window* window)
    : renderer_(renderer ? std::move(renderer) : std::make_unique<NullRenderer>()),
      window_(window),
      screenSize_(Screen::kDefaultWidth, Screen::kDefaultHeight),
      quad_(MeshPrimitives::Quad()) {}

// Defined here because Candidate is complete only in this place, and destroying the candidate list
// needs the full type.
RenderSystem::~RenderSystem() = default;

// Null without a current world or when that world has no render system, so callers must check, as
// Screen does.
RenderSystem* RenderSystem::Find() {
  return World::HasCurrent() ? World::Current().GetSystem<RenderSystem>() : nullptr;
}

// A window's size wins; screenSize_ counts only when there is no window.
glm::ivec2 RenderSystem::screenSize() const {
  return window_ ? window_->size() : screenSize_;
}

int Screen::width() {
  const RenderSystem* system = RenderSystem::Find();
  return system ? system->screenSize().x : kDefaultWidth;
}

int Screen::height() {
  const RenderSystem* system = RenderSystem::Find();
  return system ? system->screenSize().y : kDefaultHeight;
}

// ---- Collecting ---------------------------------------------------------------------------

void RenderSystem::Collect(const World& world) {
  // Runs once per frame for all cameras, so matrices and bounds are computed once. Layers and
  // visibility differ by camera and are left to BuildView.
  candidates_.clear();
  for (MeshRenderer* r : LiveList<MeshRenderer>::All()) {
    if (!r->mesh() || !LiveList<MeshRenderer>::InWorld(r, world)) continue;
    const Material& m = r->sharedMaterial() ? *r->sharedMaterial() : *Material::Default();
    // A Candidate starts uninitialised, so each of the three blocks has to fill in every field.
    Candidate c;
    c.model = r->transform().localToWorldMatrix();
    c.bounds = TransformBounds(r->mesh()->bounds(), c.model);
    c.mesh = &r->mesh();
    // Falling back to the white texture lets BuildView read the texture's id without a null check,
    // and leaves the material's colour unchanged when multiplied.
    c.texture = m.mainTexture() ? &m.mainTexture() : &Texture::White();
    c.color = m.color();
    c.params = {m.specular(), m.shininess(), m.unlit() ? 1.0f : 0.0f, 0.0f};
    c.uvRect = {0.0f, 0.0f, 1.0f, 1.0f};
    c.order = r->instanceId();
    c.layer = r->gameObject().layer();
    c.sortingOrder = 0;
    c.blended = m.transparent();
    c.doubleSided = m.doubleSided();
    candidates_.push_back(c);
  }
  for (SpriteRenderer* s : LiveList<SpriteRenderer>::All()) {
    const Sprite& sprite = s->sprite();
    const glm::vec2 size = s->size();
    if (!sprite || size.x <= 0.0f || size.y <= 0.0f || !LiveList<SpriteRenderer>::InWorld(s, world))
      continue;
    glm::vec4 uv = sprite.uv;
    // Swapping the two u values mirrors the picture without touching the geometry: (0, 0, 0.5, 1)
    // becomes (0.5, 0, 0, 1).
    if (s->flipX()) std::swap(uv.x, uv.z);
    if (s->flipY()) std::swap(uv.y, uv.w);
    // Moves the centred quad so that the pivot lands on the object's origin. Pivot (0.5, 0) with
    // size (2, 4) gives (0, 2), which stands the sprite on its bottom edge.
    const glm::vec2 offset = (glm::vec2(0.5f) - sprite.pivot) * size;
    Candidate c;
    // Read from the inside out: the unit quad is scaled to size, shifted by the offset, then
    // placed by the object. The offset is therefore in object units and is not scaled by the
    // sprite's size.
    c.model =
        glm::scale(glm::translate(s->transform().localToWorldMatrix(), glm::vec3(offset, 0.0f)),
                   glm::vec3(size, 1.0f));
    c.bounds = TransformBounds(quad_->bounds(), c.model);
    c.mesh = &quad_;
    c.texture = &sprite.texture;
    c.color = s->color();
    // No specular and unlit, so sprites keep their own colours whatever the light.
    c.params = {0.0f, 1.0f, 1.0f, 0.0f};
    c.uvRect = uv;
    c.order = s->instanceId();
    c.layer = s->gameObject().layer();
    c.sortingOrder = s->sortingOrder();
    // Only the blended list is sorted by sortingOrder, so a sprite has to be in it for that
    // setting to count.
    c.blended = true;
    c.doubleSided = true;
    candidates_.push_back(c);
  }
  // Text needs a font and a texture: only when frames become pixels.
  if (!renderer_->drawsPixels()) return;
  for (TextMesh* t : LiveList<TextMesh>::All()) {
    if (!LiveList<TextMesh>::InWorld(t, world)) continue;
    const std::shared_ptr<Texture>& texture = t->RenderedTexture();
    const glm::vec2 size = t->renderedSize();
    if (!texture || size.x <= 0.0f || size.y <= 0.0f) continue;
    Candidate c;
    c.model = glm::scale(
        glm::translate(t->transform().localToWorldMatrix(), glm::vec3(t->AnchorOffset(), 0.0f)),
        glm::vec3(size, 1.0f));
    c.bounds = TransformBounds(quad_->bounds(), c.model);
    c.mesh = &quad_;
    // This is the address of the texture pointer that RenderedTexture refers to, not of a local
    // copy, so it outlives the loop step.
    c.texture = &texture;
    c.color = t->color();
    c.params = {0.0f, 1.0f, 1.0f, 0.0f};
    c.uvRect = {0.0f, 0.0f, 1.0f, 1.0f};
    c.order = t->instanceId();
    c.layer = t->gameObject().layer();
    c.sortingOrder = 0;
    c.blended = true;
    c.doubleSided = true;
    candidates_.push_back(c);
  }
}

// ---- One camera's view ----------------------------------------------------------------------

namespace {

struct Frustum {
  // Normal in xyz and offset in w; a point is inside when dot(normal, point) + w is not negative.
  // The planes are not normalised, since only the sign is tested.
  glm::vec4 planes[6];

  // Gribb and Hartmann: each plane is a sum or difference of the matrix's rows.
  explicit Frustum(const glm::mat4& m) {
    // glm indexes columns first, so a row is gathered from the same element of all four columns.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A visible point has clip x of at least -w, which means w + x >= 0: x = -0.5 with w = 1 gives
    // 0.5 and is inside, x = -2 gives -1 and is outside. The other planes follow the same pattern.
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
  }
  bool Sees(const Bounds& b) const {
    for (const glm::vec4& p : planes) {
      const glm::vec3 n(p);
      // How far the box extends along the normal. If even its furthest corner is behind a plane,
      // the whole box is out. Normal (1, 0, 0), w = 1, centre x = -1.5 and extent 0.75 give 0.25,
      // so that box is kept. A box near a frustum corner may pass without being visible, which
      // costs a draw but loses nothing.
      const float reach = glm::dot(b.extents, glm::abs(n));
      if (glm::dot(n, b.center) + p.w + reach < 0.0f) return false;
    }
    return true;
  }
};

bool OnLayer(uint32_t mask, int layer) {
  // The range test comes first because shifting a 32-bit value by a negative amount or by 32 and
  // more is undefined. Mask 5 shows layers 0 and 2.
  return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
}

}  // namespace

void RenderSystem::BuildView(const Camera& camera, const World& world, RenderView& view) {
  // The view is reused from earlier frames, so old batches and instances must go before new ones
  // are appended.
  view.Clear();
  view.view = camera.worldToCameraMatrix();
  view.projection = camera.projectionMatrix();
  view.cameraPosition = camera.transform().position();
  const glm::vec4 r = camera.pixelRect();
  view.viewport = {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                   static_cast<int>(std::lround(r.z)), static_cast<int>(std::lround(r.w))};
  view.clear = camera.clearFlags();
  view.clearColor = camera.backgroundColor();
  if (const Light* light = Light::active()) {
    view.light.direction = glm::normalize(light->direction());
    view.light.color = glm::vec3(light->color()) * light->intensity();
  } else {
    view.light.direction = glm::normalize(settings.defaultLightDirection);
    view.light.color = settings.defaultLightColor;
  }
  view.light.ambient = settings.ambientLight;

  // Projection times view takes world points to clip space, so the planes come out in world space,
  // where the candidates' bounds are.
  const Frustum frustum(view.projection * view.view);
  const glm::vec3 eye = view.cameraPosition, forward = camera.transform().forward();
  opaque_.clear();
  blended_.clear();
  // Depth is measured along the camera's forward direction rather than as straight distance, so
  // objects on a plane parallel to the picture get equal depth. The lists store indices, which
  // keeps sorting from moving whole candidates.
  for (uint32_t i = 0; i < candidates_.size(); ++i) {
    const Candidate& c = candidates_[i];
    if (!OnLayer(camera.cullingMask(), c.layer) || !frustum.Sees(c.bounds)) continue;
    (c.blended ? blended_ : opaque_).push_back({i, glm::dot(c.bounds.center - eye, forward)});
  }
  // Opaque: group equal state. Blended: by sorting order, then far to near so each one blends
  // over what is behind it.
  std::sort(opaque_.begin(), opaque_.end(), [&](const Sortable& a, const Sortable& b) {
    const Candidate& x = candidates_[a.index];
    const Candidate& y = candidates_[b.index];
    // Objects that can share a batch must end up side by side, because batches are formed from
    // neighbours only. The instance id settles ties, so the result does not depend on the order of
    // collection.
    if (x.doubleSided != y.doubleSided) return x.doubleSided < y.doubleSided;
    if ((*x.mesh)->id() != (*y.mesh)->id()) return (*x.mesh)->id() < (*y.mesh)->id();
    if ((*x.texture)->id() != (*y.texture)->id()) return (*x.texture)->id() < (*y.texture)->id();
    return x.order < y.order;
  });
  std::sort(blended_.begin(), blended_.end(), [&](const Sortable& a, const Sortable& b) {
    const Candidate& x = candidates_[a.index];
    const Candidate& y = candidates_[b.index];
    if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    return x.order < y.order;
  });

  // Opaque objects go first so that blended ones have a finished picture to blend over.
  for (const auto* list : {&opaque_, &blended_}) {
    for (const Sortable& s : *list) {
      const Candidate& c = candidates_[s.index];
      MeshBatch* last = view.batches.empty() ? nullptr : &view.batches.back();
      // Only the latest batch can be extended. Blended textures A, B, A therefore give three
      // batches, as merging the two A's would break the back-to-front order. Colour and params are
      // not compared because each instance carries its own.
      if (!last || last->mesh.get() != c.mesh->get() || last->texture.get() != c.texture->get() ||
          last->blended != c.blended || last->doubleSided != c.doubleSided) {
        MeshBatch batch;
        batch.mesh = *c.mesh;
        batch.texture = *c.texture;
        batch.blended = c.blended;
        batch.doubleSided = c.doubleSided;
        // Instances of a batch lie in one run: three boxes followed by two spheres give first
        // instances 0 and 3.
        batch.firstInstance = static_cast<uint32_t>(view.instances.size());
        view.batches.push_back(std::move(batch));
        // Fetched again because adding a batch may have moved the vector's storage.
        last = &view.batches.back();
      }
      view.instances.push_back({c.model, c.color, c.params, c.uvRect});
      ++last->instanceCount;
    }
  }
  AddParticles(camera, world, view);
}

// ---- Particles ----------------------------------------------------------------------------

void RenderSystem::AddParticles(const Camera& camera, const World& world, RenderView& view) {
  // Turns each live system into one batch of quads facing the camera. Systems are filtered by
  // world and layer but not by the frustum, and sorted far to near by the object's position;
  // particles within a system keep their stored order.
  const glm::vec3 eye = camera.transform().position(), forward = camera.transform().forward();
  particleOrder_.clear();
  for (const ParticleSystem* p : LiveList<ParticleSystem>::All()) {
    // Leaving out empty systems avoids batches without quads.
    if (p->particleCount() == 0 || !LiveList<ParticleSystem>::InWorld(p, world) ||
        !OnLayer(camera.cullingMask(), p->gameObject().layer()))
      continue;
    particleOrder_.push_back({glm::dot(p->transform().position() - eye, forward), p});
  }
  std::sort(particleOrder_.begin(), particleOrder_.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first > b.first;
    return a.second->instanceId() < b.second->instanceId();
  });
  const glm::vec3 right = camera.transform().right(), up = camera.transform().up();
  for (const auto& [depth, system] : particleOrder_) {
    const glm::mat4 toWorld = system->simulationToWorld();
    BillboardBatch batch;
    batch.texture = system->settings.texture ? system->settings.texture : Texture::SoftDot();
    batch.additive = system->settings.additive;
    // Each particle adds exactly four vertices, so dividing by 4 gives a quad index: 40 vertices
    // so far make this batch start at quad 10.
    batch.firstQuad = static_cast<uint32_t>(view.billboardVertices.size() / 4);
    for (const Particle& p : system->particles()) {
      // Only the centre goes through the system's matrix. The size is used as it is, so scaling
      // the object spreads its particles without enlarging them.
      const glm::vec3 centre = glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
      const float half = system->CurrentSize(p) * 0.5f;
      const glm::vec4 color = system->CurrentColor(p);
      const float a = glm::radians(p.rotation), cs = std::cos(a), sn = std::sin(a);
      // Turns the camera's right and up within the picture plane. At 90 degrees r points along up
      // and u along minus right, a quarter turn counter-clockwise.
      const glm::vec3 r = (right * cs + up * sn) * half, u = (up * cs - right * sn) * half;
      view.billboardVertices.push_back({centre - r - u, {0.0f, 0.0f}, color});
      view.billboardVertices.push_back({centre + r - u, {1.0f, 0.0f}, color});
      view.billboardVertices.push_back({centre + r + u, {1.0f, 1.0f}, color});
      view.billboardVertices.push_back({centre - r + u, {0.0f, 1.0f}, color});
      ++batch.quadCount;
    }
    view.billboards.push_back(std::move(batch));
  }
}

// ---- The frame ------------------------------------------------------------------------------

void RenderSystem::Render() {
  // Draws in a fixed order: backdrop, cameras by rising depth, then the interface, so that later
  // layers cover earlier ones. The screen passes run even when no camera exists.
  const World& world = World::Current();
  const glm::ivec2 size = screenSize();
  renderer_->BeginFrame(size.x, size.y);

  cameras_.clear();
  for (Camera* camera : LiveList<Camera>::All())
    if (LiveList<Camera>::InWorld(camera, world)) cameras_.push_back(camera);
  // A stable sort keeps cameras of equal depth in their list order, so their overlap does not
  // flicker between frames.
  std::stable_sort(cameras_.begin(), cameras_.end(),
                   [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });

  // One batch serves both the backdrop and the interface, so the backdrop must be drawn before the
  // second Reset empties it.
  screen_.Reset(size.x, size.y);
  backdropPasses_.Invoke(screen_);
  if (!screen_.commands().empty()) renderer_->DrawScreen(screen_);

  viewCount_ = 0;
  // Without pixels, views are built only on request, which spares headless runs the culling and
  // sorting.
  if (!cameras_.empty() && (buildsViewsWithoutPixels_ || renderer_->drawsPixels())) {
    Collect(world);
    // The list only grows, so views keep their buffers between frames, and viewCount_ tells how
    // many are current. Resizing before the loop keeps the references taken inside it valid.
    if (views_.size() < cameras_.size()) views_.resize(cameras_.size());
    for (const Camera* camera : cameras_) {
      RenderView& view = views_[viewCount_++];
      BuildView(*camera, world, view);
      renderer_->DrawView(view);
    }
  }

  screen_.Reset(size.x, size.y);
  uiPasses_.Invoke(screen_);
  if (!screen_.commands().empty()) renderer_->DrawScreen(screen_);

  // Taken after the interface is drawn, so it appears in the picture, and before EndFrame closes
  // the frame.
  if (!screenshotPaths_.empty()) TakeScreenshots();
  renderer_->EndFrame();
}

// ---- Screenshots ----------------------------------------------------------------------------

void RenderSystem::RequestScreenshot(std::string path) {
  // Only queued here; the picture is taken at the end of the next Render, or of the current one if
  // asked for during its passes.
  screenshotPaths_.push_back(std::move(path));
}

void RenderSystem::TakeScreenshots() {
  const std::vector<std::string> paths = std::move(screenshotPaths_);
  // A moved-from vector has no guaranteed content, so it is cleared explicitly. The queue is
  // emptied before the outcome is known: a failed request is logged, not tried again.
  screenshotPaths_.clear();
  if (!renderer_->drawsPixels()) {
    for (const std::string& path : paths)
      LogWarning("Render",
                 "no screenshot in a headless run (no pixels are drawn): " + path + " not written");
    return;
  }
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // One read serves all queued paths, so they receive the same picture.
  if (!renderer_->ReadPixels(width, height, rgba)) {
    for (const std::string& path : paths)
      LogError("Render", "could not read the frame back for " + path);
    return;
  }
  // A path that fails does not stop the others; WritePng logs the error itself.
  for (const std::string& path : paths)
    if (WritePng(path, width, height, rgba)) LogInfo("Render", "screenshot written to " + path);
}

}  // namespace engine
