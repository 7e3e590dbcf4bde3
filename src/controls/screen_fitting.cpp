/*
 * Turns the screen's size, or what a camera sees, into an inset, a position or a scale for the
 * object each component sits on. Some components multiply or divide the value already there, so a
 * second run would compound it; they act from a one-time hook or switch themselves off. The others
 * start from a reset scale or compute an absolute position, so they can run again after a swipe or
 * a size change. Three of them finish with "generateRectMessage", sent after the transform is
 * written, so that touch rectangles are measured from the new placement.
 */
#include "controls/screen_fitting.h"

#include <algorithm>
#include <cmath>

#include "engine/component_log.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_picture.h"
#include "engine/world.h"

namespace game {

namespace {
engine::Vec2 screenSize(const engine::Component& c) {
  const auto& app = c.world().app();
  return {static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)};
}
// The main camera may be missing too, so callers still check the result for null.
engine::Camera* orMain(const engine::Ref<engine::Camera>& camera, const engine::Component& c) {
  return camera ? camera.get() : engine::Camera::main(c.world());
}
}  // namespace

// Follows the current floating-point rounding mode, which is halves to even unless something
// changes it; std::round would turn 2.5 into 3.
float roundHalfEven(float v) { return std::nearbyint(v); }

// ---- ScreenTextureScale ----

void ScreenTextureScale::describe(engine::TypeBuilder<ScreenTextureScale>& b) {
  b.field("baseWidth", &ScreenTextureScale::baseWidth)
      .field("baseHeight", &ScreenTextureScale::baseHeight)
      .field("fixedRatio", &ScreenTextureScale::fixedRatio);
}

// Rewrites the inset in place, so it must run once per picture. With the 800 x 600 base on a 1920
// x 1080 screen, t is 1.8; a width of 100 becomes 180 with fixedRatio, or 240 without it, as s is
// then 2.4.
void ScreenTextureScale::awake() {
  auto* picture = getComponent<engine::ScreenPicture>();
  if (!picture) {
    engine::logError(*this, "no screen-space picture on the object; nothing to scale");
    return;
  }
  if (baseWidth <= 0 || baseHeight <= 0) {
    engine::logError(*this, "baseWidth and baseHeight must be positive; the picture keeps its size");
    return;
  }
  const engine::Vec2 screen = screenSize(*this);
  const float t = screen.y / baseHeight;
  const float s = fixedRatio ? t : screen.x / baseWidth;
  engine::Rect& r = picture->pixelInset;
  r = {roundHalfEven(r.x * s), roundHalfEven(r.y * t), roundHalfEven(r.width * s), roundHalfEven(r.height * t)};
}

// ---- RepositionScreenTexture, ResizeScreenTexture ----

void RepositionScreenTexture::start() {
  // Only the direct parent's scale is undone, and z is left alone. A local x of 3 under a parent
  // scaled by 2 becomes 1.5, which puts the object 3 units away in the space the parent itself
  // lies in. A zero scale is skipped, as it cannot be divided out.
  engine::Transform& t = object().transform();
  const engine::Vec3 parentScale = object().parent() ? object().parent()->transform().localScale() : engine::Vec3{1};
  engine::Vec3 p = t.localPosition();
  if (parentScale.x != 0) p.x /= parentScale.x;
  if (parentScale.y != 0) p.y /= parentScale.y;
  t.setLocalPosition(p);
  broadcastMessage("generateRectMessage");
}

void ResizeScreenTexture::start() {
  const engine::Vec2 screen = screenSize(*this);
  engine::Transform& t = object().transform();
  engine::Vec3 s = t.localScale();
  // On 1920 x 1080 a y scale of 0.5 becomes about 0.89. The check avoids dividing by a zero
  // height.
  if (screen.y > 0) s.y *= screen.x / screen.y;
  t.setLocalScale(s);
  broadcastMessage("generateRectMessage");
}

// ---- screenPosition ----

void screenPosition::describe(engine::TypeBuilder<screenPosition>& b) {
  b.field("referenceCamera", &screenPosition::referenceCamera)
      .field("x", &screenPosition::x)
      .field("y", &screenPosition::y)
      .field("z", &screenPosition::z)
      .field("deltaPoint", &screenPosition::deltaPoint)
      .field("positionOnlyWithHeight", &screenPosition::positionOnlyWithHeight)
      .field("lateralSwipe", &screenPosition::lateralSwipe)
      .field("verticalSwipe", &screenPosition::verticalSwipe)
      .field("continueUpdate", &screenPosition::continueUpdate)
      .field("centerHorizontal", &screenPosition::centerHorizontal)
      .field("centerHorizontalFactor", &screenPosition::centerHorizontalFactor)
      .field("centerVertical", &screenPosition::centerVertical)
      .field("centerVerticalFactor", &screenPosition::centerVerticalFactor)
      .field("correctionAvoided", &screenPosition::correctionAvoided);
}

// Builds a pixel position from scratch on each call, so repeated calls do not drift. The missing
// camera is logged once per component, since update may come here every frame.
bool screenPosition::place() {
  engine::Camera* camera = referenceCamera.get();
  if (!camera) {
    if (!reported_) engine::logError(*this, "referenceCamera: none set; the object stays where it is");
    reported_ = true;
    return false;
  }
  const float wc = static_cast<float>(camera->pixelWidth());
  const float hc = static_cast<float>(camera->pixelHeight());
  // The swipes count in whole screens on their own axis, even when x counts in heights. On 1920 x
  // 1080, x = 0.5 gives 540 pixels with positionOnlyWithHeight; centring by 0.5 adds 960, making
  // 1500.
  engine::Vec3 p{x * (positionOnlyWithHeight ? hc : wc) + lateralSwipe * wc, y * hc + verticalSwipe * hc, z};
  if (centerHorizontal) p.x += centerHorizontalFactor * wc;
  if (centerVertical) p.y += centerVerticalFactor * hc;
  // The z part of deltaPoint is added unscaled in both cases, because z is a distance from the
  // camera and not a screen fraction.
  p += correctionAvoided ? deltaPoint : engine::Vec3{deltaPoint.x * wc, deltaPoint.y * hc, deltaPoint.z};
  object().transform().setPosition(camera->screenToWorldPoint(p));
  sendMessage("generateRectMessage");
  return true;
}

// Places the object at once, so a swipe also shows when the component has already switched itself
// off.
void screenPosition::changeLateralSwipe(float h, float v) {
  lateralSwipe = h;
  verticalSwipe = v;
  place();
}

void screenPosition::awake() { place(); }

// Without continueUpdate the component disables itself after placing, so enabling it again is a
// way to ask for one more placement.
void screenPosition::onEnable() {
  place();
  if (!continueUpdate) setEnabled(false);
}

void screenPosition::update() { place(); }

// ---- scaleDimension ----

void scaleDimension::describe(engine::TypeBuilder<scaleDimension>& b) {
  b.field("direction", &scaleDimension::direction)
      .field("normalWidth", &scaleDimension::normalWidth)
      .field("normalHeight", &scaleDimension::normalHeight)
      .field("minimumRatio", &scaleDimension::minimumRatio)
      .field("maximumRatio", &scaleDimension::maximumRatio)
      .field("skip", &scaleDimension::skip)
      .field("invert", &scaleDimension::invert);
}

// Runs each frame until the screen has a width and its ratio lies within the bounds, then
// stretches once. The early returns leave the component enabled so that it tries again.
void scaleDimension::update() {
  const engine::Vec2 screen = screenSize(*this);
  if (screen.x <= 0 || normalWidth == 0 || normalHeight == 0) return;
  const float r = screen.y / screen.x;
  if (minimumRatio >= 0 && r < minimumRatio) return;
  if (maximumRatio >= 0 && r > maximumRatio) return;
  // k is above 1 on a screen taller than the design. For 16 x 9 the design ratio is 0.5625, so a
  // 4:3 screen (0.75) gives k = 1.33: Height multiplies by it, Width divides by it.
  const float k = r / (normalHeight / normalWidth);
  // The component left alone is `skip`; of the other two, the first in x, y, z order, or the second when
  // inverted.
  int axes[2], n = 0;
  for (int a = 0; a < 3; ++a)
    if (a != static_cast<int>(skip)) axes[n++] = a;
  int axis = axes[invert ? 1 : 0];
  // Height takes the axis that Width would not. With skip at Z, Width changes x and Height changes
  // y; invert swaps the two.
  if (direction == Direction::Height) axis = axes[invert ? 0 : 1];
  engine::Transform& t = object().transform();
  engine::Vec3 s = t.localScale();
  s[axis] = direction == Direction::Width ? s[axis] / k : s[axis] * k;
  t.setLocalScale(s);
  // Without this the scale would be multiplied by k again on the next frame.
  setEnabled(false);
}

// ---- scaleDimensionPlanePercent ----

void scaleDimensionPlanePercent::describe(engine::TypeBuilder<scaleDimensionPlanePercent>& b) {
  b.field("resizeMode", &scaleDimensionPlanePercent::resizeMode)
      .field("referenceCamera", &scaleDimensionPlanePercent::referenceCamera)
      .field("naturalSizeX", &scaleDimensionPlanePercent::naturalSizeX)
      .field("naturalSizeY", &scaleDimensionPlanePercent::naturalSizeY)
      .field("resizePlane", &scaleDimensionPlanePercent::resizePlane);
}

// Measures the plane at scale 1, then compares its lower corner with the screen's lower left
// corner at the same depth. Offsets from the eye are taken along world axes and b.z serves as the
// depth, so the camera must look along world z, and the plane must be centred on its axis for the
// corners to meet.
void scaleDimensionPlanePercent::awake() {
  engine::Camera* camera = orMain(referenceCamera, *this);
  auto* renderer = getComponent<engine::Renderer>();
  if (!camera || !renderer) {
    engine::logError(*this, !camera ? "no camera to fit the plane to" : "no renderer on the plane");
    setEnabled(false);
    return;
  }
  engine::Transform& t = object().transform();
  t.setLocalScale(engine::Vec3{1});
  const engine::Vec3 eye = camera->object().transform().position();
  const engine::Vec3 b = renderer->bounds().min() - eye;
  const engine::Vec3 p = camera->screenToWorldPoint({0, 0, b.z}) - eye;
  if (b.x == 0 || b.y == 0) {
    engine::logError(*this, "the plane's bounds reach the camera's axis; it keeps its size");
  } else if (resizeMode == ResizeMode::Full) {
    // The plane's local x and z span the screen, and y is its normal. Both factors are negated,
    // which turns the picture half round about that normal. With b = (-5, -5) and p = (-8, -6) the
    // scales are -1.6 and -1.2.
    t.setLocalScale({-p.x / b.x, 1, -p.y / b.y});
  } else if (resizeMode == ResizeMode::Fit) {
    // The smaller ratio keeps the natural proportion inside the screen. With the same b and p and
    // a 16 x 9 size, m = min(0.1, 0.133) = 0.1, so the scales are -1.6 and -0.9 before resizePlane
    // enlarges or shrinks them.
    const float m = std::min(p.x / (b.x * naturalSizeX), p.y / (b.y * naturalSizeY));
    t.setLocalScale({-m * resizePlane * naturalSizeX, 1, -m * resizePlane * naturalSizeY});
  }
  setEnabled(false);
}

// ---- ResizeToScreen ----

void ResizeToScreen::describe(engine::TypeBuilder<ResizeToScreen>& b) {
  b.field("referenceCamera", &ResizeToScreen::referenceCamera)
      .field("referenceCollider", &ResizeToScreen::referenceCollider)
      .field("savedScreenSize", &ResizeToScreen::savedScreenSize)
      .method("fit", &ResizeToScreen::fit);
}

void ResizeToScreen::fit() {
  const engine::Vec2 screen = screenSize(*this);
  // Stored before the checks below, so a failed fitting is not repeated and logged on every frame
  // by lateUpdate.
  savedScreenSize = screen;
  engine::Camera* camera = orMain(referenceCamera, *this);
  if (!referenceCollider) referenceCollider = getComponent<engine::BoxCollider>();
  engine::BoxCollider* box = referenceCollider.get();
  if (!camera || !box) {
    engine::logError(*this, !camera ? "no camera to fit the box to" : "referenceCollider: no box collider found");
    return;
  }
  engine::Transform& t = object().transform();
  // Undoes the previous fitting, so the box is measured at its own size and repeated fittings do
  // not add up.
  t.setLocalScale(engine::Vec3{1});
  t.setLocalPosition(engine::Vec3{0});
  const engine::Vec3 centre = box->bounds().center;
  const float depth = camera->worldToScreenPoint(centre).z;
  // Moves by the difference between the two centres, as the box's centre need not be the object's
  // origin. Keeping the centre's depth makes this a purely sideways move.
  t.setPosition(t.position() + camera->screenToWorldPoint({screen.x / 2, screen.y / 2, depth}) - centre);
  // Read again because the move has changed the bounds.
  const engine::Bounds bounds = box->bounds();
  const engine::Vec3 d = camera->worldToScreenPoint(bounds.max()) - camera->worldToScreenPoint(bounds.min());
  if (d.x == 0 || d.y == 0) {
    engine::logError(*this, "the box has no size on the screen; it is centred but not scaled");
    return;
  }
  // One factor for all axes, the smaller one, so the box keeps its shape. If it covers 960 x 270
  // pixels of 1920 x 1080, the ratios are 2 and 4 and it grows by 2. The absolute values allow for
  // corners that project in reverse order.
  const float s = std::min(std::abs(screen.x / d.x), std::abs(screen.y / d.y));
  t.setLocalScale(engine::Vec3{s});
}

void ResizeToScreen::lateUpdate() {
  if (screenSize(*this) != savedScreenSize) fit();
}

}  // namespace game
