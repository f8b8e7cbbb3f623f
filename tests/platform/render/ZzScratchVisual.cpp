// Temporary visual check (removed before hand-off).
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlWindow.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>
#include <cmath>
#include <cstdlib>

using namespace engine;

// Draws a sample scene in a real window and saves it as a picture to be judged by eye. It runs
// only when KNIFE_SCRATCH is set, and beyond opening the window it asserts nothing.
TEST(ZzScratch, Visual) {
  if (!std::getenv("KNIFE_SCRATCH")) GTEST_SKIP();
  auto window = SdlWindow::Create(WindowConfig{.size = {540, 960}, .vsync = false});
  ASSERT_TRUE(window);
  {
    // The world lives in an inner scope so that it is destroyed before the window. The render
    // system holds a raw pointer to that window, and its GL renderer needs the window's context.
    World world(WorldConfig{.seed = 3});
    auto& rs = world.AddSystem<RenderSystem>(GlRenderer::Create(), window.get());
    GameObject* cam = GameObject::Create("Cam");
    cam->transform().SetPosition({0, 2, -12});
    cam->transform().SetEulerAngles({8, 0, 0});
    Camera* c = cam->AddComponent<Camera>();
    c->SetBackgroundColor({0.55f, 0.75f, 0.95f, 1});
    auto wood = Material::Create({0.76f, 0.52f, 0.3f, 1}, "Wood");
    auto red = Material::Create({0.9f, 0.15f, 0.2f, 1}, "Red");
    auto grey = Material::Create({0.6f, 0.6f, 0.65f, 1}, "Steel");
    grey->SetSpecular(0.8f); grey->SetShininess(48);
    auto box = MeshPrimitives::Box();
    for (int i = 0; i < 5; ++i) {
      GameObject* g = GameObject::Create("Plank");
      g->transform().SetPosition({-3.0f + i * 1.5f, -3, 0});
      g->transform().SetLocalScale({1.4f, 0.4f, 2});
      g->AddComponent<MeshRenderer>(box, wood);
    }
    auto rb = MeshPrimitives::RoundedBox({2, 1, 1}, 0.25f, 4);
    GameObject* r = GameObject::Create("Rounded");
    r->transform().SetPosition({-2, 0, 0});
    r->transform().SetEulerAngles({20, 30, 0});
    r->AddComponent<MeshRenderer>(rb, red);
    GameObject* s = GameObject::Create("Sphere");
    s->transform().SetPosition({1.5f, 0.5f, 0});
    s->AddComponent<MeshRenderer>(MeshPrimitives::Sphere(0.8f), red);
    GameObject* cy = GameObject::Create("Cyl");
    cy->transform().SetPosition({0, 3, 0});
    cy->transform().SetEulerAngles({-60, 0, 0});
    cy->AddComponent<MeshRenderer>(MeshPrimitives::Cylinder(1.0f, 0.2f, 32), grey);
    for (int i = 0; i < 4; ++i) {
      GameObject* w = GameObject::Create("Spike");
      w->transform().SetPosition({-1.5f + i * 1.0f, -2.4f, -0.5f});
      w->transform().SetLocalScale({0.6f, 0.8f, 0.6f});
      w->AddComponent<MeshRenderer>(MeshPrimitives::Wedge(), grey);
    }
    // Saw disc with teeth via extrusion.
    std::vector<glm::vec2> saw;
    // 48 points, 7.5 degrees apart, alternate between radius 1.2 and 1.0, which makes 24 teeth.
    for (int i = 0; i < 48; ++i) {
      float a = i * glm::two_pi<float>() / 48; float rr = (i % 2) ? 1.0f : 1.2f;
      saw.push_back({rr * std::cos(a), rr * std::sin(a)});
    }
    MeshBuilder mb; mb.AddExtrusion(saw, 0.15f);
    GameObject* sw = GameObject::Create("Saw");
    sw->transform().SetPosition({2.5f, 3.2f, 0});
    sw->AddComponent<MeshRenderer>(mb.Build("Saw"), grey);
    // Fruit half via lathe.
    std::vector<glm::vec2> prof;
    // A half circle of radius 0.7 from the bottom pole to the top one; at k = 6 it is widest, at
    // (0.7, 0). The end points are set to exactly 0 because the sine of a float pi is not quite
    // zero and would leave the pole off the axis.
    for (int k = 0; k <= 12; ++k) { float t = glm::pi<float>() * k / 12; prof.push_back({k==0||k==12?0.f:0.7f*std::sin(t), -0.7f*std::cos(t)}); }
    MeshBuilder fb; fb.AddLathe(prof, 24, 0, 180);
    // The half turn leaves the solid open along its cut. This circle in the x = 0 plane, with the
    // profile's radius, supplies the flat face that closes it.
    std::vector<glm::vec3> cut; for (int k = 0; k < 24; ++k) { float a = glm::two_pi<float>() * k / 24; cut.push_back({0, 0.7f * std::sin(a), 0.7f * std::cos(a)}); }
    fb.AddPolygon(cut); 
    GameObject* f = GameObject::Create("FruitHalf");
    f->transform().SetPosition({-2.5f, 3, 0});
    f->transform().SetEulerAngles({0, -60, 0});
    f->AddComponent<MeshRenderer>(fb.Build("Half"), Material::Create({1, 0.8f, 0.1f, 1}));
    GameObject* t = GameObject::Create("Goal");
    t->transform().SetPosition({0, -1.2f, -1.2f});
    TextMesh* tm = t->AddComponent<TextMesh>(); tm->SetText("x10"); tm->SetCharacterSize(0.8f);
    GameObject* p = GameObject::Create("Juice");
    p->transform().SetPosition({1.5f, 0.5f, -1});
    p->transform().SetEulerAngles({-90, 0, 0});
    ParticleSystem* ps = p->AddComponent<ParticleSystem>();
    // One burst of 40 at time 0 and no steady rate, so the spray is the same age throughout.
    ps->settings.loop = false; ps->settings.rateOverTime = 0; ps->settings.bursts = {{0, 40}};
    ps->settings.startSpeed = {2, 4}; ps->settings.startSize = {0.15f, 0.3f}; ps->settings.startLifetime = 2;
    ps->settings.gravityModifier = 0.5f; ps->settings.startColor = {1, 0.6f, 0.1f, 1}; ps->settings.startColorAlt={1,0.2f,0.2f,1};
    ps->settings.colorOverLifetime.keys = {{0, {1,1,1,1}}, {1, {1,1,1,0}}};
    std::vector<uint8_t> px(16*16*4);
    // Red switches between 40 and 255 with the parity of row plus column, giving a one-pixel
    // checkerboard: pixel 0 has 40, pixels 1 and 16 have 255.
    for (int i = 0; i < 256; ++i) { px[i*4]= (i/16+i%16)%2?255:40; px[i*4+1]=200; px[i*4+2]=60; px[i*4+3]=255; }
    GameObject* sp = GameObject::Create("Sprite");
    sp->transform().SetPosition({2.5f, -1, 0});
    auto* sr = sp->AddComponent<SpriteRenderer>();
    // Point filtering keeps the checker squares sharp when enlarged; 16 pixels at 16 per unit make
    // the sprite one unit wide.
    sr->SetSprite(Sprite::FromTexture(Texture::Create(16, 16, px, {.filter = TextureFilter::Point}), 16));
    // A progress bar: the dark strip is drawn first and the yellow fill, inset by 4 pixels, over
    // it. The returned token is dropped, so the pass stays for the life of the world.
    rs.AddUiPass([](ScreenBatch& b) { b.DrawRect({20, 900, 200, 40}, {0, 0, 0, 0.5f}); b.DrawRect({24, 904, 120, 32}, {1, 0.8f, 0, 1}); });
    // A third of a second passes first, so the burst has spread out before the picture is taken.
    for (int i = 0; i < 20; ++i) { window->BeginFrame(); world.Frame(1.0 / 60); window->EndFrame(); }
    // The request only queues the picture; the extra frame below is the one that answers it.
    rs.RequestScreenshot("/tmp/render_scene.png");
    window->BeginFrame(); world.Frame(1.0 / 60);
    // The stats describe the last frame alone, the same one the screenshot was asked for.
    printf("draw calls %d batches %d instances %d quads %d\n", rs.stats().drawCalls, rs.stats().meshBatches, rs.stats().instances, rs.stats().billboardQuads);
  }
}
