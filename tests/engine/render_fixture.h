#pragma once
// A world with the render area installed, and small builders for cameras, boxes and materials.
#include <memory>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/world.h"
#include "support/world_fixture.h"

namespace rendertest {

using namespace engine;

class RenderFixture : public testing_support::WorldFixture {
 protected:
  void registerTestTypes(Registry& r) override { registerMore(r); }
  virtual void registerMore(Registry&) {}
  void TearDown() override {
    Material::resetGlobals();
    RenderTexture::active.reset();
    RenderTexture::clearTemporaryPool();
  }

  // A camera at `position` turned by Euler angles, drawing into a w x h target texture.
  Camera* camera(Vec3 position, Vec3 euler = Vec3(0), int w = 100, int h = 100) {
    Object* o = world().createObject("Camera");
    o->transform().setPosition(position);
    o->transform().setEulerAngles(euler);
    auto* c = o->addComponent<Camera>();
    c->targetTexture = std::make_shared<RenderTexture>(w, h, 24);
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color::black;
    return c;
  }

  // An axis-aligned box mesh of that size around the origin.
  static std::shared_ptr<Mesh> boxMesh(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    Vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) m->vertices.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    m->setTriangles({0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6});
    return m;
  }

  static std::shared_ptr<Material> colored(Color c) {
    auto m = std::make_shared<Material>();
    m->setColor(c);
    return m;
  }

  // A box renderer of the given colour at a world position.
  template <class R = MeshRenderer>
  R* box(const char* name, Vec3 position, Vec3 size, Color c) {
    Object* o = world().createObject(name);
    o->transform().setPosition(position);
    o->addComponent<MeshFilter>()->mesh = boxMesh(size);
    auto* r = o->addComponent<R>();
    r->setSharedMaterial(colored(c));
    return r;
  }
};

inline void expectRectNear(const Rect& a, const Rect& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.width, b.width, 1e-3f);
  EXPECT_NEAR(a.height, b.height, 1e-3f);
}

// The bytes of a picture as 0..255 components, for exact pixel checks.
inline std::array<std::uint8_t, 4> bytesAt(const Texture2D& t, int x, int y) { return t.getPixel(x, y).toBytes(); }
inline std::array<std::uint8_t, 4> bytesOf(Color c) { return c.toBytes(); }

}  // namespace rendertest
