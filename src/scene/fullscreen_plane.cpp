/*
 * Fits planes to the screen by measuring them in pixels through the camera and turning the result
 * into a local scale. Both components first move the plane to the screen's centre, then measure,
 * then scale, and they give up with a log entry when the measure is zero. FullscreenPlane also
 * maps a transparency of 0 to 1 onto the material's own alpha range, which it reads once before
 * changing it.
 */
#include "scene/fullscreen_plane.h"

#include "engine/component_log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/world.h"

namespace game {
namespace {

engine::Vec2 flat(engine::Vec3 v) { return {v.x, v.y}; }

// Moves the plane to the screen's centre at its own depth, seen through the camera.
void centre(engine::Camera& camera, engine::Renderer& plane) {
  const auto& app = camera.world().app();
  engine::Transform& t = plane.transform();
  const float z = t.position().z;
  t.setPosition(camera.screenToWorldPoint(
      {static_cast<float>(app.screenWidth / 2), static_cast<float>(app.screenHeight / 2), z}));
}

// The camera on the component's object; a missing one is reported once, naming the object.
engine::Camera* cameraOf(engine::Behaviour& c) {
  auto* camera = c.getComponent<engine::Camera>();
  if (!camera) engine::logError(c, "no camera on its object");
  return camera;
}

}  // namespace

void FullscreenPlane::describe(engine::TypeBuilder<FullscreenPlane>& b) {
  b.field("plane", &FullscreenPlane::plane)
      .field("flip", &FullscreenPlane::flip)
      .field("extraSize", &FullscreenPlane::extraSize)
      .field("heightPercent", &FullscreenPlane::heightPercent)
      .field("widthPercent", &FullscreenPlane::widthPercent)
      .field("ratio", &FullscreenPlane::ratio)
      .field("maxAlpha", &FullscreenPlane::maxAlpha);
}

void FullscreenPlane::readMaxAlpha() {
  // The alpha must be read before the first write, because afterwards the material holds an
  // already reduced value. The flag is set even without a plane or material, and the configured
  // maxAlpha then stands.
  if (started) return;
  if (engine::Renderer* r = plane.get())
    if (auto m = r->material()) maxAlpha = m->color().a;
  started = true;
}

float FullscreenPlane::transparence() {
  readMaxAlpha();
  engine::Renderer* r = plane.get();
  auto m = r ? r->material() : nullptr;
  // A plane configured fully transparent has no visible range: it reads as invisible.
  if (!m || maxAlpha == 0) return 0;
  return m->color().a / maxAlpha;
}

void FullscreenPlane::setTransparence(float value) {
  readMaxAlpha();
  engine::Renderer* r = plane.get();
  if (!r) return;
  if (auto m = r->material()) {
    engine::Color c = m->color();
    // With maxAlpha 0.8, a value of 0.5 stores alpha 0.4, and transparence() reads it back as 0.4
    // / 0.8 = 0.5.
    c.a = engine::maths::clamp01(value) * maxAlpha;
    m->setColor(c);
  }
  // Zero leaves the object active though invisible; only a negative value deactivates it, and a
  // later value of 0 or more activates it again.
  r->object().setActive(value >= 0);
}

void FullscreenPlane::start() {
  readMaxAlpha();
  place();
}

void FullscreenPlane::place() {
  engine::Renderer* r = plane.get();
  engine::Camera* camera = cameraOf(*this);
  if (!r || !camera) return;
  const auto& app = world().app();
  const float W = static_cast<float>(app.screenWidth), H = static_cast<float>(app.screenHeight);
  centre(*camera, *r);
  // The distance in pixels from the plane's position to the far corner of its bounds, which is
  // half its size on each axis.
  engine::Vec2 s =
      flat(camera->worldToScreenPoint(r->bounds().max())) - flat(camera->worldToScreenPoint(r->transform().position()));
  // A half size of 100 pixels counts as 200, or as 195 with extraSize. On a screen 1000 wide that
  // gives a scale of 5 or about 5.13, the latter reaching slightly past the edges.
  s *= extraSize ? 1.95f : 2.0f;
  float d = s.x, e = s.y;
  if (heightPercent >= 0) {
    const float h = heightPercent, w = widthPercent, rt = ratio;
    const float a = s.x * h / rt;
    // Since a / s.x equals h / rt, this compares h * h / rt with w. At ratio 1.3333 and w 0.9, h =
    // 1 gives 0.75 and takes the second branch, while h = 1.2 gives 1.08 and takes the first.
    if (h * (a / s.x) > w) {
      d = s.x * w;
      e = s.y * w * rt;
    } else {
      d = a;
      e = s.y * h;
    }
  }
  // Both values are divisors below, so a zero would make the scale infinite.
  if (d == 0 || e == 0) {
    engine::logError(*this, "the plane has no size on screen");
    return;
  }
  const float sigma = flip ? -1.0f : 1.0f;
  // Screen height is scaled along the plane's local z, and local y stays 1. A negative sigma
  // mirrors x and z together.
  r->transform().setLocalScale({sigma * W / d, 1, sigma * H / e});
}

void FullscreenPlaneBackground::describe(engine::TypeBuilder<FullscreenPlaneBackground>& b) {
  b.field("plane", &FullscreenPlaneBackground::plane);
}

void FullscreenPlaneBackground::start() {
  engine::Renderer* r = plane.get();
  engine::Camera* camera = cameraOf(*this);
  if (!r || !camera) return;
  // The scale is reset before measuring because the final setLocalScale replaces it; a leftover
  // scale would otherwise distort the result.
  r->transform().setLocalScale({1, 1, 1});
  centre(*camera, *r);
  engine::Vec2 m = flat(camera->worldToScreenPoint(r->bounds().max()));
  if (m.x == 0 || m.y == 0) {
    engine::logError(*this, "the plane has no size on screen");
    return;
  }
  r->transform().setLocalScale({1 / m.x, 1, 1 / m.y});
}

}  // namespace game
