/*
 * Turns a camera's settings and transform into matrices, maps points between world, viewport and
 * screen with them, tests boxes against the view volume and starts rendering. A world point goes
 * through the view matrix and the projection to a 0..1 viewport position, then to target pixels;
 * the inverse functions walk back the same way. Matrices and pixel rectangles are recomputed on
 * demand, so a changed field takes effect at the next call. An aspect or view matrix set by hand
 * wins until it is reset.
 */
#include "engine/render/camera.h"

#include "engine/render/render_codecs.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/world.h"

namespace engine {

bool readClearFlags(const Json& j, CameraClearFlags& v, LoadContext& ctx) {
  // A new enum value needs a row here and a larger count; raising the count alone would add an
  // empty name that maps to the first value.
  static constexpr std::array<std::pair<std::string_view, CameraClearFlags>, 4> names{{
      {"Skybox", CameraClearFlags::Skybox},
      {"SolidColor", CameraClearFlags::SolidColor},
      {"Depth", CameraClearFlags::Depth},
      {"Nothing", CameraClearFlags::Nothing},
  }};
  return readEnumByName(j, v, names, ctx);
}

void Camera::describe(TypeBuilder<Camera>& b) {
  b.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("rect", &Camera::rect)
      .field("depth", &Camera::depth)
      .field("clearFlags", &Camera::clearFlags)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("cullingMask", &Camera::cullingMask)
      .field("targetTexture", &Camera::targetTexture)
      .method("render", &Camera::render);
}

void Camera::onEnable() { installRender(world()).add(this); }
void Camera::onDisable() { installRender(world()).remove(this); }

// ---- Target and viewport ----

int Camera::targetWidth() const { return targetTexture ? targetTexture->width() : world().app().screenWidth; }
int Camera::targetHeight() const { return targetTexture ? targetTexture->height() : world().app().screenHeight; }

// Clamps the edges rather than the size: x 0.5 with width 1 on an 800 pixel target gives 400 to
// 800. The max keeps a negative width or height from producing an inverted rectangle.
Rect Camera::pixelRect() const {
  float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
  float x0 = maths::clamp01(rect.x), y0 = maths::clamp01(rect.y);
  float x1 = maths::clamp01(rect.xMax()), y1 = maths::clamp01(rect.yMax());
  return Rect::fromMinMax(x0 * w, y0 * h, std::max(x0, x1) * w, std::max(y0, y1) * h);
}

void Camera::setPixelRect(Rect r) {
  float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
  // Without a target size the division has no meaning, so the old rect stays.
  if (w <= 0 || h <= 0) return;
  // Stored unclamped; pixelRect clamps when it is read.
  rect = {r.x / w, r.y / h, r.width / w, r.height / h};
}

int Camera::pixelWidth() const { return maths::roundToInt(pixelRect().width); }
int Camera::pixelHeight() const { return maths::roundToInt(pixelRect().height); }

float Camera::aspect() const {
  if (aspect_ > 0) return aspect_;
  Rect r = pixelRect();
  // An empty viewport gives 1, which avoids a division by zero here and in the projection built
  // from it.
  return r.height > 0 ? r.width / r.height : 1.0f;
}

// ---- Matrices ----

Mat4 Camera::worldToCameraMatrix() const {
  if (customView_) return customWorldToCamera_;
  const Transform& t = transform();
  // The inverse of the camera's placement, built with unit scale so that a scaled object does not
  // stretch the view.
  return glm::inverse(maths::trs(t.position(), t.rotation(), Vec3(1)));
}

void Camera::setWorldToCameraMatrix(const Mat4& m) {
  customView_ = true;
  customWorldToCamera_ = m;
}

void Camera::resetWorldToCameraMatrix() { customView_ = false; }

Mat4 Camera::cameraToWorldMatrix() const { return glm::inverse(worldToCameraMatrix()); }

Mat4 Camera::projectionMatrix() const {
  float a = aspect();
  // With orthographicSize 5 and aspect 2 the view spans -10 to 10 across and -5 to 5 up.
  if (orthographic)
    return glm::orthoLH_ZO(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                           nearClipPlane, farClipPlane);
  return glm::perspectiveLH_ZO(fieldOfView * maths::kDegToRad, a, nearClipPlane, farClipPlane);
}

// ---- Points ----

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  // Works in doubles to limit rounding error far from the origin.
  glm::dvec4 view = glm::dmat4(worldToCameraMatrix()) * glm::dvec4(world, 1);
  glm::dvec4 clip = glm::dmat4(projectionMatrix()) * glm::dvec4(view.x, view.y, view.z, 1);
  double w = clip.w != 0 ? clip.w : 1e-30;
  // Maps -1..1 to 0..1, so clip x of 0 lands at 0.5. The z is the camera-space distance, not the
  // projected depth, because viewportToWorldPoint expects a distance.
  return {static_cast<float>(clip.x / w * 0.5 + 0.5), static_cast<float>(clip.y / w * 0.5 + 0.5),
          static_cast<float>(view.z)};
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
  // The points of this viewport position on the near and far planes, in camera space; the one at the
  // asked depth lies on the line through them.
  glm::dmat4 inverseProjection = glm::inverse(glm::dmat4(projectionMatrix()));
  // Undoes the 0..1 mapping: 0.75 becomes 0.5.
  double nx = viewport.x * 2.0 - 1, ny = viewport.y * 2.0 - 1;
  glm::dvec4 a = inverseProjection * glm::dvec4(nx, ny, 0, 1);
  glm::dvec4 b = inverseProjection * glm::dvec4(nx, ny, 1, 1);
  // The inverse projection leaves w other than 1, so each point must be divided by it before use.
  glm::dvec3 near = glm::dvec3(a) / a.w, far = glm::dvec3(b) / b.w;
  // The fraction of the way from near to far, not limited to 0..1, so depths outside the clip
  // planes extrapolate along the same line. This serves perspective and orthographic views alike.
  double t = far.z != near.z ? (viewport.z - near.z) / (far.z - near.z) : 0;
  glm::dvec3 view = near + (far - near) * t;
  glm::dvec4 world = glm::dmat4(cameraToWorldMatrix()) * glm::dvec4(view, 1);
  return Vec3(world);
}

Vec3 Camera::viewportToScreenPoint(Vec3 viewport) const {
  Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vec3 Camera::screenToViewportPoint(Vec3 screen) const {
  Rect r = pixelRect();
  // An empty viewport yields 0 instead of dividing by zero.
  return {r.width != 0 ? (screen.x - r.x) / r.width : 0, r.height != 0 ? (screen.y - r.y) / r.height : 0, screen.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }
Vec3 Camera::screenToWorldPoint(Vec3 screen) const { return viewportToWorldPoint(screenToViewportPoint(screen)); }

// Takes the direction from two points one unit of depth apart, which gives parallel rays in
// orthographic view and spreading ones in perspective.
Ray Camera::viewportPointToRay(Vec2 viewport) const {
  Vec3 origin = viewportToWorldPoint(Vec3(viewport, nearClipPlane));
  Vec3 further = viewportToWorldPoint(Vec3(viewport, nearClipPlane + 1));
  return Ray(origin, further - origin);
}

Ray Camera::screenPointToRay(Vec2 screen) const {
  return viewportPointToRay(Vec2(screenToViewportPoint(Vec3(screen, 0))));
}

bool Camera::inFrustum(const Bounds& b) const { return inFrustum(projectionMatrix() * worldToCameraMatrix(), b); }

// Compares against w without dividing by it, so corners behind the camera need no special case. A
// box near an edge of the volume can pass while lying outside, since no single plane excludes all
// its corners.
bool Camera::inFrustum(const Mat4& m, const Bounds& b) {
  std::array<Vec4, 8> clip;
  auto corners = b.corners();
  for (int i = 0; i < 8; ++i) clip[i] = m * Vec4(corners[i], 1);
  // Outside when every corner is beyond the same plane of the clip volume.
  auto allOutside = [&](auto beyond) {
    for (const Vec4& c : clip)
      if (!beyond(c)) return false;
    return true;
  };
  if (allOutside([](const Vec4& c) { return c.x < -c.w; })) return false;
  if (allOutside([](const Vec4& c) { return c.x > c.w; })) return false;
  if (allOutside([](const Vec4& c) { return c.y < -c.w; })) return false;
  if (allOutside([](const Vec4& c) { return c.y > c.w; })) return false;
  if (allOutside([](const Vec4& c) { return c.z < 0; })) return false;
  if (allOutside([](const Vec4& c) { return c.z > c.w; })) return false;
  return true;
}

// ---- Rendering ----

void Camera::render() {
  RenderSystem& system = installRender(world());
  // Painting comes first, so onPostRender handlers run after the picture is drawn.
  system.paint(*this, targetTexture ? targetTexture->pixels() : system.screen());
  onPostRender.raise(*this);
}

void Camera::renderWithShader(std::shared_ptr<Shader> shader, const std::string&) {
  lastReplacement_ = std::move(shader);
  render();
}

Camera* Camera::main(const World& world) {
  Camera* found = nullptr;
  world.forEachObject([&](Object& o) {
    if (!o.compareTag("MainCamera")) return true;
    for (Camera* c : o.getComponents<Camera>())
      if (c->enabled()) {
        found = c;
        // Returning false ends the walk at the first match; without one the result stays null.
        return false;
      }
    return true;
  });
  return found;
}

}  // namespace engine
