// The observing view behind an icon of the icon panel: where a touch meets its virtual sphere, the one-finger
// drag that turns the camera about the centre within its limits, and the two-finger pinch that zooms.
#include "scene/observe.h"

#include <gmock/gmock.h>

#include <cmath>
#include <optional>
#include <string>

#include "controls/icon_pannel.h"
#include "engine/render/camera.h"
#include "support/world_fixture.h"

namespace {

using game::Observe;
using Pinch = Observe::PinchMultitouchEvent;

class ObserveView : public testing_support::WorldFixture {
 protected:
  // A camera 10 units in front of the centre, looking at it; the observing icon sits in the icon panel.
  void load(float radius = 9) {
    loadScene(R"({"objects": [
        {"name": "Eye", "position": [0, 0, -10], "components": [{"type": "Camera", "fieldOfView": 60}]},
        {"name": "Centre"},
        {"name": "Panel", "components": [{"type": "AutomataBankBasicTouches"}, {"type": "AutomataBankBasicEvents"},
            {"type": "IconPannel"}, {"type": "DraggableInputStateMachine"}],
         "children": [{"name": "Look", "components": [{"type": "DraggableIcon"}, {"type": "Observe",
            "inputCamera": "Eye", "center": "Centre", "radius": )" +
              std::to_string(radius) + R"(, "rotate": "Eye", "powerPinch": 1,
            "minPhi": 330, "maxPhi": 30, "minTheta": 340, "maxTheta": 20,
            "minFOV": 20, "maxFOV": 80, "powerZoom": 2}]}]}]})");
    camera = world().find("Eye")->getComponent<engine::Camera>();
    icon = world().find("Panel/Look")->getComponent<game::DraggableIcon>();
    observe = world().find("Panel/Look")->getComponent<Observe>();
    bank = world().find("Panel")->getComponent<game::IconPannel>()->multiTouchBank.get();
    const engine::Vec3 c = camera->worldToScreenPoint({0, 0, 0});
    middle = {c.x, c.y};
    steps(1);  // the arbiter starts listening
  }
  void start() {
    game::Icon::Action action(icon);
    icon->doAction(action);
    steps(1);  // a frame without fingers: the arbiter lets the new gestures take the next touch
  }
  engine::Input& device() { return world().service<engine::Input>(); }
  engine::Vec3 eye() const { return camera->transform().position(); }
  // One finger from the middle of the screen, moved by `by` in `parts` frames, still down.
  void dragBy(engine::Vec2 by, int parts = 5) {
    device().touchDown(1, middle);
    steps(1);
    for (int i = 1; i <= parts; ++i) {
      device().touchMove(1, middle + by * (static_cast<float>(i) / parts));
      steps(1);
    }
  }
  void lift(int finger = 1) {
    device().touchUp(finger);
    steps(2);
  }
  engine::Camera* camera = nullptr;
  game::DraggableIcon* icon = nullptr;
  Observe* observe = nullptr;
  game::AutomataBankMultitouch* bank = nullptr;
  engine::Vec2 middle{0};
};

TEST_F(ObserveView, aTouchAimedAtTheCentreMeetsTheSphereOnItsFarSide) {
  load();
  struct Case {
    float radius;
    float z;                               // of the point found
  } cases[] = {{5, 5}, {9, 9}, {12, 12}};  // 12: the camera is inside the sphere
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    observe->radius = c.radius;
    std::optional<engine::Vec3> p = Pinch(observe).getSpherePoint(middle);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 0, 1e-3);
    EXPECT_NEAR(p->y, 0, 1e-3);
    EXPECT_NEAR(p->z, c.z, 1e-3);
  }
  observe->radius = 1;  // a ray past the sphere meets nothing
  EXPECT_FALSE(Pinch(observe).getSpherePoint({0, 0}));
}

TEST(ObserveAngles, wrappingRangesAndTheNearerEnd) {
  constexpr float kTwoPi = 6.2831853f;
  auto rad = [](float deg) { return deg * kTwoPi / 360; };
  EXPECT_NEAR(Pinch::modulus(-30, 360), 330, 1e-4);
  EXPECT_TRUE(Pinch::inRange(rad(10), rad(300), rad(60)));
  EXPECT_FALSE(Pinch::inRange(rad(90), rad(300), rad(60)));
  EXPECT_TRUE(Pinch::inRange(rad(45), rad(30), rad(60)));
  EXPECT_FLOAT_EQ(Pinch::nearValue(rad(90), rad(300), rad(60), kTwoPi), rad(60));
  EXPECT_FLOAT_EQ(Pinch::nearValue(rad(250), rad(300), rad(60), kTwoPi), rad(300));
}

TEST_F(ObserveView, aOneFingerDragTurnsTheCameraAboutTheCentreAndStopsAtTheLimit) {
  load();
  start();
  dragBy({60, 0});
  const game::MultitouchEvent* drag = observe->pinch.get();
  EXPECT_EQ(bank->activeEvent, drag);
  const engine::Vec3 turned = eye();
  EXPECT_NEAR(glm::length(turned), 10, 1e-3);  // on its sphere about the centre
  EXPECT_LT(turned.x, -0.1f);                  // a drag to the right carries the camera round to the left
  EXPECT_NEAR(turned.y, 0, 1e-3);
  const float azimuth = std::atan2(-turned.x, -turned.z) * 180 / 3.14159265f;
  EXPECT_GT(azimuth, 0);
  EXPECT_LT(azimuth, 30);

  observe->powerPinch = 2;         // turns twice as far
  for (int i = 1; i <= 10; ++i) {  // much further: held at the 30 degree limit
    device().touchMove(1, middle + engine::Vec2(60 + 60 * i, 0));
    steps(1);
  }
  EXPECT_NEAR(eye().x, -5, 1e-2);
  EXPECT_NEAR(eye().z, -8.660f, 1e-2);
  // The camera is the moved object: its rays stay those of the drag's start, so bringing the finger back
  // brings the view back, and holding it still holds the view.
  device().touchMove(1, middle + engine::Vec2(30, 0));
  steps(1);
  const engine::Vec3 held = eye();
  for (float dx : {31.0f, 30.0f, 31.0f, 30.0f}) {
    device().touchMove(1, middle + engine::Vec2(dx, 0));
    steps(1);
  }
  EXPECT_NEAR(glm::distance(eye(), held), 0, 1e-3);
  device().touchMove(1, middle + engine::Vec2(24, 0));  // where the drag was recognised (the second move)
  steps(1);
  EXPECT_NEAR(glm::distance(eye(), engine::Vec3(0, 0, -10)), 0, 1e-3);
  lift();
  EXPECT_EQ(bank->activeEvent, nullptr);
  EXPECT_FALSE(drag->isActive);
}

TEST_F(ObserveView, aShortOrSlowMoveIsNoDragYet) {
  load();
  start();
  struct Case {
    float pixels;
    bool atOnce, afterAPause;
  } cases[] = {{5, false, false}, {10, false, true}, {20, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixels);
    dragBy({c.pixels, 0}, 1);
    EXPECT_EQ(bank->activeEvent == observe->pinch.get(), c.atOnce);
    world().advance(0.6);  // the finger rests
    steps(1);
    EXPECT_EQ(bank->activeEvent == observe->pinch.get(), c.afterAPause);
    lift();
  }
}

TEST_F(ObserveView, aPinchSpreadToTwiceItsWidthHalvesTheFieldOfViewWithinTheLimits) {
  load();
  start();
  const engine::Vec2 left = middle - engine::Vec2(140, 0), right = middle + engine::Vec2(140, 0);
  device().touchDown(1, left);
  device().touchDown(2, right);
  steps(1);
  device().touchMove(1, left - engine::Vec2(2, 0));  // enough to count as a pinch: 282 pixels apart
  steps(2);
  ASSERT_EQ(bank->activeEvent, observe->zoom.get());
  device().touchMove(1, middle - engine::Vec2(280, 0));
  device().touchMove(2, middle + engine::Vec2(280, 0));
  steps(1);
  EXPECT_NEAR(camera->fieldOfView, 60 * 282.0f / 560, 1e-3);
  device().touchMove(1, middle - engine::Vec2(800, 0));
  device().touchMove(2, middle + engine::Vec2(800, 0));
  steps(1);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 20);  // minFOV
  lift(1);
  lift(2);
  EXPECT_EQ(bank->activeEvent, nullptr);
  EXPECT_EQ(eye(), engine::Vec3(0, 0, -10));  // the pinch never turned the view
}

TEST_F(ObserveView, theGesturesWorkOnlyWhileTheIconsActionRunsAndAfterAllFingersHaveLifted) {
  load();
  observe->ExitDragAction(icon);  // before any action: nothing to switch off
  EXPECT_FALSE(observe->initialized);
  dragBy({60, 0});
  EXPECT_EQ(eye(), engine::Vec3(0, 0, -10));
  lift();

  start();
  ASSERT_TRUE(observe->initialized);
  EXPECT_THAT(bank->inputEvents, testing::ElementsAre(icon->evt.get(), observe->zoom.get(), observe->pinch.get()));
  device().touchDown(1, middle);
  device().touchDown(2, middle + engine::Vec2(0, 300));
  steps(1);
  device().touchUp(2);  // two fingers, one lifted: the other is no drag until all have lifted
  steps(1);
  for (int i = 1; i <= 5; ++i) {
    device().touchMove(1, middle + engine::Vec2(12.0f * i, 0));
    steps(1);
  }
  EXPECT_EQ(eye(), engine::Vec3(0, 0, -10));
  lift();
  dragBy({60, 0});
  EXPECT_NE(eye(), engine::Vec3(0, 0, -10));
  lift();

  observe->ExitDragAction(icon);
  const engine::Vec3 before = eye();
  dragBy({-60, 0});
  EXPECT_EQ(eye(), before);
  lift();
  EXPECT_EQ(bank->inputEvents.size(), 3u);  // switched off, still registered
}

TEST_F(ObserveView, theIconDroppedOnItsAreaStartsTheView) {
  loadScene(R"({"objects": [
      {"name": "Eye", "position": [0, 0, -10], "components": [{"type": "Camera", "fieldOfView": 60}]},
      {"name": "Centre"},
      {"name": "Target", "components": [{"type": "DropAreaRect", "rect": {"x": 300, "y": 300, "width": 400, "height": 400}}]},
      {"name": "Panel", "components": [{"type": "AutomataBankBasicTouches"}, {"type": "AutomataBankBasicEvents"},
          {"type": "IconPannel", "IconSizeX": 108, "IconSizeY": 96, "hiddenTime": -1, "hiddenTimeAfterAction": -1},
          {"type": "DraggableInputStateMachine", "leftSpace": 0.9, "lenghtColumn": 0.2}],
       "children": [{"name": "Look", "components": [
          {"type": "ScreenPicture"}, {"type": "DraggableIcon", "dropArea": "Target"}, {"type": "Observe",
          "inputCamera": "Eye", "center": "Centre", "radius": 9, "rotate": "Eye", "powerPinch": 1,
          "minPhi": 330, "maxPhi": 30, "minTheta": 340, "maxTheta": 20, "minFOV": 20, "maxFOV": 80,
          "powerZoom": 2}]}]}]})");
  steps(2);
  world().find("Panel")->getComponent<game::DraggableInputStateMachine>()->show();
  steps(15);  // the bar slides the icon into its slot at 0.9, 0.9
  auto* look = world().find("Panel/Look");
  auto* view = look->getComponent<Observe>();
  auto* panel = world().find("Panel")->getComponent<game::IconPannel>();
  auto drag = [&](engine::Vec2 from, engine::Vec2 to) { fingerDrag(from, to); };
  drag({980, 1700}, {980, 1500});  // dropped outside its area: nothing starts
  EXPECT_FALSE(view->initialized);
  drag({980, 1700}, {500, 500});
  ASSERT_TRUE(view->initialized);
  EXPECT_EQ(panel->selectedIcon.get(), look->getComponent<game::DraggableIcon>());
  const engine::Vec3 before = world().find("Eye")->transform().position();
  drag({540, 1500}, {700, 1500});  // now a drag elsewhere turns the view
  EXPECT_NE(world().find("Eye")->transform().position(), before);
}

TEST_F(ObserveView, anIconOutsideAnyPanelIsReportedAndObservesNothing) {
  loadScene(R"({"objects": [{"name": "Look", "components": [{"type": "DraggableIcon"}, {"type": "Observe"}]}]})");
  auto* lone = world().find("Look")->getComponent<game::DraggableIcon>();
  game::Icon::Action action(lone);
  lone->doAction(action);
  EXPECT_FALSE(world().find("Look")->getComponent<Observe>()->initialized);
  EXPECT_THAT(errorLines(), testing::HasSubstr("IconPannel"));
}

}  // namespace
