// Cameras (projection, viewports, rays, the main camera), the software picture and visibility notifications.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/render/screen_picture.h"
#include "engine/render/sprite.h"
#include "render_fixture.h"

using namespace engine;
using namespace rendertest;

namespace {

// Checks a camera's point conversions against positions worked out by hand, reads bytes back from
// pictures the camera painted, and runs frames to see when visibility hooks fire. Each test gets
// its cameras from the fixture and sets their public fields. It then calls a conversion directly,
// calls render() and reads the target's pixels, or calls steps() to run whole frames. Painting
// needs a render() call or renderToTexture(), because the frames run by steps() raise post-render
// and decide visibility without painting. RenderTexture::active is shared by the whole process, so
// the test that sets it also resets it.
void expectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraProjection : public RenderFixture {};

// One camera setup and one world point whose viewport position is known. fovOrSize is the vertical
// field of view in degrees for a perspective camera and half the view height in world units for an
// orthographic one. Size 5 on a 200 x 100 target shows 20 x 10 units, so the world point (5, -2.5)
// lands at (0.75, 0.25).
struct ProjectionCase {
  const char* name;
  bool orthographic;
  float fovOrSize;
  Vec3 position, euler;
  int width, height;  // target texture; 0: the screen (1080 x 1920)
  // The camera's share of the target as fractions with y upwards, so {0.5, 0.5, 0.5, 0.5} is the
  // upper right quarter.
  Rect rect;
  Vec3 world;
  Vec3 viewport;  // where `world` must land
};

TEST_F(CameraProjection, worldScreenViewportAndRaysRoundTrip) {
  // At 60 degrees the view reaches tan(30) units up per unit of depth, so at depth 4 the top edge
  // is at 4 * t30. A target twice as wide as high reaches 8 * t30 to the side, which puts x = 4 *
  // t30 halfway to the right edge, at 0.75.
  const float t30 = std::tan(30 * maths::kDegToRad);
  // The viewport's z is the distance along the camera's forward axis. In the turned orthographic
  // case the point is (3, 1, -1) from the camera: 3 ahead, 1 up and 1 to the right, and with 4 x 4
  // units in view that gives (0.75, 0.75, 3).
  const ProjectionCase cases[] = {
      {"ahead, perspective", false, 60, {0, 0, 0}, {0, 0, 0}, 100, 100, {0, 0, 1, 1}, {0, 0, 7}, {0.5f, 0.5f, 7}},
      {"fov 90 right edge", false, 90, {0, 0, 0}, {0, 0, 0}, 100, 100, {0, 0, 1, 1}, {1, 0, 1}, {1, 0.5f, 1}},
      {"fov 60 top edge, wide", false, 60, {0, 0, 0}, {0, 0, 0}, 200, 100, {0, 0, 1, 1}, {0, 4 * t30, 4}, {0.5f, 1, 4}},
      {"fov 60 wide, x", false, 60, {0, 0, 0}, {0, 0, 0}, 200, 100, {0, 0, 1, 1}, {4 * t30, 0, 4}, {0.75f, 0.5f, 4}},
      {"orthographic", true, 5, {0, 0, 0}, {0, 0, 0}, 200, 100, {0, 0, 1, 1}, {5, -2.5f, 7}, {0.75f, 0.25f, 7}},
      {"turned to +x", false, 60, {1, 2, 3}, {0, 90, 0}, 100, 100, {0, 0, 1, 1}, {6, 2, 3}, {0.5f, 0.5f, 5}},
      // Turned to +x, the camera's right is -z.
      {"turned, orthographic", true, 2, {1, 2, 3}, {0, 90, 0}, 100, 100, {0, 0, 1, 1}, {4, 3, 2}, {0.75f, 0.75f, 3}},
      {"quarter viewport of the screen",
       false,
       40,
       {0, 1, 0},
       {0, 0, 0},
       0,
       0,
       {0.5f, 0.5f, 0.5f, 0.5f},
       {0, 1, 12},
       {0.5f, 0.5f, 12}},
      {"looking down, far", false, 30, {0, 50, 0}, {90, 0, 0}, 320, 240, {0, 0, 1, 1}, {0, 0, 0}, {0.5f, 0.5f, 50}},
  };
  for (const auto& c : cases) {
    Camera* cam = camera(c.position, c.euler, c.width, c.height);
    // Without a target the camera measures itself against the screen, which is what the case with
    // size 0 wants.
    if (!c.width) cam->targetTexture.reset();
    cam->orthographic = c.orthographic;
    (c.orthographic ? cam->orthographicSize : cam->fieldOfView) = c.fovOrSize;
    cam->rect = c.rect;

    Vec3 vp = cam->worldToViewportPoint(c.world);
    expectNear(vp, c.viewport, 1e-4f, std::string(c.name) + ": viewport");
    Vec3 screen = cam->worldToScreenPoint(c.world);
    Rect px = cam->pixelRect();
    // A screen point is the viewport point scaled into the pixel rectangle, with the depth passed
    // through. The quarter case has the rectangle {540, 960, 540, 960}, so its middle is (810,
    // 1440).
    expectNear(screen, {px.x + c.viewport.x * px.width, px.y + c.viewport.y * px.height, c.viewport.z}, 1e-2f,
               std::string(c.name) + ": screen");
    // Back from the screen and the viewport, and for points off the axis too.
    for (Vec3 offset : {Vec3(0), Vec3(0.3f, -0.7f, 0.5f), Vec3(-1.5f, 0.25f, 2)}) {
      // The way back needs the depth in z, so the two inverse calls get the full vector, while the
      // ray is built from x and y alone.
      Vec3 p = c.world + offset;
      expectNear(cam->screenToWorldPoint(cam->worldToScreenPoint(p)), p, 2e-3f, std::string(c.name) + ": screen back");
      expectNear(cam->viewportToWorldPoint(cam->worldToViewportPoint(p)), p, 2e-3f,
                 std::string(c.name) + ": viewport back");
      // The ray through the point's pixel passes through the point.
      Ray ray = cam->screenPointToRay(Vec2(cam->worldToScreenPoint(p)));
      // The nearest point to p on the ray's line: the dot product is the distance along a unit
      // direction. It equals p only if the line passes through p.
      Vec3 along = ray.origin + ray.direction * glm::dot(p - ray.origin, ray.direction);
      expectNear(along, p, 2e-3f, std::string(c.name) + ": ray");
      // The check above would also accept a ray pointing backwards along the same line; the sign
      // of this product rules that out.
      EXPECT_GT(glm::dot(ray.direction, cam->transform().forward()), 0) << c.name;
    }
    // Removed at once, so the next case starts without this camera in the world.
    world().destroyImmediate(&cam->object());
  }
}

TEST_F(CameraProjection, pixelRectFollowsTheTargetAndCanBeSet) {
  Camera* cam = camera({0, 0, 0});
  cam->targetTexture.reset();  // the 1080 x 1920 screen
  cam->rect = {0.5f, 0, 0.5f, 1};
  EXPECT_EQ(cam->pixelRect(), (Rect{540, 0, 540, 1920}));
  EXPECT_EQ(cam->pixelWidth(), 540);
  EXPECT_FLOAT_EQ(cam->aspect(), 540.0f / 1920);
  // Pixels are stored as fractions of the current target: 108 / 1080 = 0.1, 192 / 1920 = 0.1, 216
  // / 1080 = 0.2 and 384 / 1920 = 0.2. Because the fractions are what is kept, the 200 x 100
  // target below turns them into {20, 10, 40, 20}.
  cam->setPixelRect({108, 192, 216, 384});
  EXPECT_EQ(cam->rect, (Rect{0.1f, 0.1f, 0.2f, 0.2f}));
  cam->targetTexture = std::make_shared<RenderTexture>(200, 100, 16);
  expectRectNear(cam->pixelRect(), {20, 10, 40, 20});
  // A rectangle reaching past the target is cut at its edge.
  cam->rect = {0.5f, -0.5f, 1, 1};
  // Uncut, x would run from 100 to 300 and y from -50 to 50. Cutting at 200 and at 0 leaves 100 x
  // 50 pixels.
  EXPECT_EQ(cam->pixelRect(), (Rect{100, 0, 100, 50}));
}

TEST_F(CameraProjection, aSetViewMatrixHoldsUntilReset) {
  Camera* cam = camera({0, 0, -10});
  Mat4 view = cam->worldToCameraMatrix();
  // Setting the matrix, even to the value just read, detaches the view from the transform. The
  // move to x = 5 below therefore leaves the origin in the middle of the view, at depth 10.
  cam->setWorldToCameraMatrix(view);
  cam->transform().setPosition({5, 0, -10});
  expectNear(cam->worldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10}, 1e-4f, "held view");
  cam->resetWorldToCameraMatrix();
  EXPECT_LT(cam->worldToViewportPoint({0, 0, 0}).x, 0.5f);  // now the camera is to the right
}

// The answer follows the current state of the scene: untagged, disabled and inactive cameras are
// passed over, so switching off "Main" hands the role to "Second", and with that one disabled too
// the result is null.
TEST_F(CameraProjection, mainIsTheFirstEnabledTaggedCameraInLoadOrder) {
  loadScene(R"({"objects": [
    {"name": "Untagged", "components": [{"type": "Camera"}]},
    {"name": "Off", "tag": "MainCamera", "components": [{"type": "Camera", "enabled": false}]},
    {"name": "Hidden", "tag": "MainCamera", "active": false, "components": [{"type": "Camera"}]},
    {"name": "Main", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Second", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})");
  ASSERT_NE(Camera::main(world()), nullptr);
  EXPECT_EQ(&Camera::main(world())->object(), world().find("Main"));
  world().find("Main")->setActive(false);
  EXPECT_EQ(&Camera::main(world())->object(), world().find("Second"));
  world().find("Second")->getComponent<Camera>()->setEnabled(false);
  EXPECT_EQ(Camera::main(world()), nullptr);
}

// ---- The software picture ----

class RenderPicture : public RenderFixture {};

TEST_F(RenderPicture, boxesArePaintedWhereTheyProjectBackToFront) {
  Camera* cam = camera({0, 0, 0});
  cam->orthographic = true;  // 10 world units across 100 pixels
  // The near box is made first: order comes from distance, not from the scene.
  box("Near", {2, 0, 5}, {2, 2, 2}, Color::green);
  box("Far", {0, 0, 10}, {6, 2, 2}, Color::red);
  // At 20 x 20 units this box is larger than the whole 10 x 10 view, so it would show in every
  // otherwise empty pixel if things behind the camera were painted.
  box("Behind", {0, 0, -5}, {20, 20, 2}, Color::blue);
  cam->render();
  const Texture2D& pic = cam->targetTexture->pixels();
  ASSERT_EQ(pic.width(), 100);
  // Far box: x in [-3, 3] -> pixels 20..79, y in [-1, 1] -> pixels 40..59.
  EXPECT_EQ(bytesAt(pic, 20, 50), bytesOf(Color::red));
  EXPECT_EQ(bytesAt(pic, 19, 50), bytesOf(Color::black));
  EXPECT_EQ(bytesAt(pic, 50, 59), bytesOf(Color::red));
  EXPECT_EQ(bytesAt(pic, 50, 60), bytesOf(Color::black));
  // Near box over it: x in [1, 3] -> pixels 60..79.
  EXPECT_EQ(bytesAt(pic, 60, 50), bytesOf(Color::green));
  EXPECT_EQ(bytesAt(pic, 59, 50), bytesOf(Color::red));
  EXPECT_EQ(bytesAt(pic, 5, 5), bytesOf(Color::black));  // the blue box is behind the camera
  // The picture survives a PNG round trip exactly.
  Texture2D back;
  ASSERT_TRUE(back.loadImage(pic.encodeToPNG()));
  EXPECT_EQ(back.rgba(), pic.rgba());
}

TEST_F(RenderPicture, aRayThroughAPaintedPixelHitsThatRenderer) {
  Camera* cam = camera({0, 1, -4}, {10, 0, 0}, 160, 120);
  auto* target = box("Target", {1.5f, 0, 6}, {1, 1, 1}, Color::red);
  auto* other = box("Other", {-2, 0, 6}, {1, 1, 1}, Color::blue);
  cam->render();
  const Texture2D& pic = cam->targetTexture->pixels();
  // Tap the middle of the red pixels.
  Vec2 sum(0);
  // Counts the red pixels while `sum` adds up their centres, hence the half pixel; their quotient
  // is the middle of the painted area.
  int red = 0;
  for (int y = 0; y < pic.height(); ++y)
    for (int x = 0; x < pic.width(); ++x)
      if (bytesAt(pic, x, y) == bytesOf(Color::red)) sum += Vec2(x + 0.5f, y + 0.5f), ++red;
  // Stops the test before the division below if the box was not painted, or only in a few pixels.
  ASSERT_GT(red, 20);
  Ray tap = cam->screenPointToRay(sum / static_cast<float>(red));
  float d;
  EXPECT_TRUE(target->bounds().intersectRay(tap, d));
  EXPECT_FALSE(other->bounds().intersectRay(tap, d));
  EXPECT_GT(d, 0);
  // Every pixel whose ray meets the box is painted in its colour.
  for (int y = 0; y < pic.height(); y += 2)
    for (int x = 0; x < pic.width(); x += 2)
      if (target->bounds().intersectRay(cam->screenPointToRay({x + 0.5f, y + 0.5f}), d)) {
        // This holds in one direction only: a red pixel whose ray misses the box is not looked
        // for. Steps of two sample a quarter of the picture.
        EXPECT_EQ(bytesAt(pic, x, y), bytesOf(Color::red)) << x << "," << y;
      }
}

TEST_F(RenderPicture, layersEnabledFlagsClearFlagsAndTexturesDecideWhatIsPainted) {
  Camera* cam = camera({0, 0, 0});
  cam->orthographic = true;
  auto* hidden = box("OtherLayer", {-3, 0, 5}, {2, 2, 2}, Color::red);
  hidden->object().setLayer(8);
  // Layer n is bit n of the mask, so this leaves out layer 8 and keeps all others.
  cam->cullingMask = ~(1 << 8);
  box("Off", {0, 0, 5}, {2, 2, 2}, Color::red)->setEnabled(false);
  auto* textured = box("Textured", {3, 0, 5}, {2, 2, 2}, Color::white);
  auto tex = std::make_shared<Texture2D>(2, 1);
  tex->setPixel(0, 0, Color::red);
  tex->setPixel(1, 0, Color::blue);  // averages to (0.5, 0, 0.5)
  textured->sharedMaterial()->setMainTexture(tex);
  box("HalfGreen", {0, 3, 5}, {2, 2, 2}, Color{0, 1, 0, 0.5f});
  cam->render();
  const Texture2D& pic = cam->targetTexture->pixels();
  EXPECT_EQ(bytesAt(pic, 20, 50), bytesOf(Color::black));  // layer not drawn
  EXPECT_EQ(bytesAt(pic, 50, 50), bytesOf(Color::black));  // disabled
  // The box covers pixels 70 to 89 across and shows one flat colour, the average of both texels,
  // where a nearest-texel lookup would give pure red or blue.
  EXPECT_EQ(bytesAt(pic, 80, 50), bytesOf(Color{0.5f, 0, 0.5f, 1}));
  // Half of full green over black is 127.5, stored as 128, and the picture's alpha stays at 255.
  EXPECT_EQ(bytesAt(pic, 50, 80), (std::array<std::uint8_t, 4>{0, 128, 0, 255}));  // blended over black

  // Clearing nothing keeps the last picture where nothing is drawn.
  cam->clearFlags = CameraClearFlags::Nothing;
  // With the box gone nothing paints pixel (80, 50) any more, so a clear would turn it black.
  world().destroyImmediate(&textured->object());
  cam->render();
  EXPECT_EQ(bytesAt(pic, 80, 50), bytesOf(Color{0.5f, 0, 0.5f, 1}));
}

TEST_F(RenderPicture, spritesAndScreenPicturesArePainted) {
  Camera* cam = camera({0, 0, -10});
  cam->orthographic = true;
  auto tex = std::make_shared<Texture2D>(100, 50);
  tex->fill(Color::white);
  Object* s = world().createObject("Sprite");
  auto* sr = s->addComponent<SpriteRenderer>();
  sr->sprite = Sprite::create(tex, {0, 0, 100, 50}, {0, 0}, 50);  // 2 x 1 units, pivot at the bottom left
  sr->color = Color::blue;
  sr->flipX = true;  // now it reaches from x = -2 to 0
  // The flip mirrors the sprite about its pivot, which lies at the object's position, so 0 to 2
  // becomes -2 to 0 and the bounds follow.
  EXPECT_EQ(sr->bounds(), Bounds::fromMinMax({-2, 0, 0}, {0, 1, 0}));

  Object* p = world().createObject("Picture");
  // The position is read as a place in the viewport: (0.75, 0.25) is pixel (75, 25) of the 100 x
  // 100 target. The inset of -5 and 10 centres a 10-pixel square there, and with x and y scale 0
  // the size comes from the inset alone.
  p->transform().setPosition({0.75f, 0.25f, 1});
  p->transform().setLocalScale({0, 0, 1});
  auto* pic = p->addComponent<ScreenPicture>();
  pic->pixelInset = {-5, -5, 10, 10};
  pic->color = {0.5f, 0, 0, 0.5f};  // drawn as opaque red
  EXPECT_EQ(pic->screenRect(*cam), (Rect{70, 20, 10, 10}));

  cam->render();
  const Texture2D& out = cam->targetTexture->pixels();
  EXPECT_EQ(bytesAt(out, 35, 55), bytesOf(Color::blue));   // x in [-2, 0] -> 30..49, y in [0, 1] -> 50..59
  EXPECT_EQ(bytesAt(out, 55, 55), bytesOf(Color::black));  // not on the unflipped side
  EXPECT_EQ(bytesAt(out, 75, 25), bytesOf(Color::red));
  EXPECT_EQ(bytesAt(out, 81, 25), bytesOf(Color::black));
}

TEST_F(RenderPicture, renderToTextureUsesATemporaryTargetAndRaisesPostRender) {
  Camera* cam = camera({0, 0, 0});
  cam->orthographic = true;
  box("Box", {0, 0, 5}, {2, 2, 2}, Color::red);
  // Kept to check that the call puts the camera's own target back.
  auto own = cam->targetTexture;
  int renders = 0;
  cam->onPostRender.add([&](Camera& c) {
    ++renders;
    EXPECT_EQ(&c, cam);
  });
  auto shot = renderToTexture(*cam, 40, 20);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->width(), 40);
  EXPECT_EQ(shot->height(), 20);
  // The view is 10 units high, so 20 rows give 2 pixels per unit and the box covers columns 18 to
  // 21 and rows 8 to 11.
  EXPECT_EQ(bytesAt(*shot, 20, 10), bytesOf(Color::red));
  EXPECT_EQ(bytesAt(*shot, 1, 1), bytesOf(Color::black));
  EXPECT_EQ(cam->targetTexture, own);
  EXPECT_EQ(RenderTexture::temporaryInUse(), 0);
  EXPECT_EQ(renders, 1);
  // Each frame raises it again, in the rendering phase, without painting.
  steps(2);
  EXPECT_EQ(renders, 3);
}

TEST_F(RenderPicture, readPixelsCopiesTheActiveTargetOrTheScreen) {
  Camera* cam = camera({0, 0, 0});
  cam->backgroundColor = Color::green;
  cam->render();
  // readPixels takes the active render texture as its source and falls back to the screen when
  // there is none.
  RenderTexture::active = cam->targetTexture;
  Texture2D copy(10, 10, TextureFormat::RGB24, false);
  copy.readPixels({0, 0, 10, 10}, 0, 0);
  EXPECT_EQ(bytesAt(copy, 9, 9), bytesOf(Color::green));
  // Without this reset the second read would still come from the green target.
  RenderTexture::active.reset();
  // A 30 x 20 screen makes {20, 10, 10, 10} its upper right corner, ending exactly at both edges.
  world().app().screenWidth = 30;
  world().app().screenHeight = 20;
  cam->targetTexture.reset();
  cam->backgroundColor = Color::blue;
  cam->render();  // into the screen picture
  copy.readPixels({20, 10, 10, 10}, 0, 0);
  EXPECT_EQ(bytesAt(copy, 5, 5), bytesOf(Color::blue));
}

// ---- Visibility ----

class VisibilityProbe : public MeshRenderer {
 public:
  using Base = MeshRenderer;
  void onBecameVisible() override { events.push_back("visible"); }
  void onBecameInvisible() override { events.push_back("invisible"); }
  std::vector<std::string> events;
};

class RenderVisibility : public RenderFixture {
 protected:
  void registerMore(Registry& r) override { r.add<VisibilityProbe>("VisibilityProbe"); }
};

TEST_F(RenderVisibility, hooksRunWhenSomeCameraStartsOrStopsSeeingTheBounds) {
  Camera* cam = camera({0, 0, 0});
  auto* probe = box<VisibilityProbe>("Probe", {0, 0, 10}, {1, 1, 1}, Color::red);
  EXPECT_FALSE(probe->isVisible());  // decided in the rendering phase
  // Two frames give a single event: a hook runs when the state changes, not once per visible
  // frame.
  steps(2);
  EXPECT_TRUE(probe->isVisible());
  EXPECT_THAT(probe->events, testing::ElementsAre("visible"));

  probe->transform().setPosition({0, 0, -10});  // behind the camera
  steps(1);
  EXPECT_THAT(probe->events, testing::ElementsAre("visible", "invisible"));

  // At depth 10 a 60-degree view reaches about 5.8 units to each side, far short of 40.
  probe->transform().setPosition({40, 0, 10});  // beside it, out of the 60-degree view
  steps(1);
  EXPECT_FALSE(probe->isVisible());
  Camera* side = camera({40, 0, 0});  // a second camera sees it
  steps(1);
  EXPECT_TRUE(probe->isVisible());
  side->setEnabled(false);
  steps(1);
  EXPECT_FALSE(probe->isVisible());

  probe->transform().setPosition({0, 0, 10});
  // Clears bit 0 of the mask. The move back into view takes effect in the same step, so the probe
  // stays invisible throughout and no event is added.
  cam->cullingMask = ~1;  // layer 0 not drawn
  steps(1);
  EXPECT_FALSE(probe->isVisible());
  cam->cullingMask = -1;
  steps(1);
  probe->setEnabled(false);  // invisible at once
  // The six changes in order: first seen, moved behind the camera, seen by the side camera, that
  // camera disabled, the mask restored, the probe disabled.
  EXPECT_THAT(probe->events,
              testing::ElementsAre("visible", "invisible", "visible", "invisible", "visible", "invisible"));
  EXPECT_FALSE(probe->isVisible());
}

}  // namespace
