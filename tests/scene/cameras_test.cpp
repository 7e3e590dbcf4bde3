// The room's free look (drag, pinch, the glides and the rotation button with its accepter) and the camera
// blends and followers.
#include <gmock/gmock.h>

#include "controls/bar_drag_info.h"
#include "controls/gui_info.h"
#include "controls/my_button.h"
#include "engine/animation/animation.h"
#include "engine/device/input.h"
#include "engine/render/camera.h"
#include "scene/camera_followers.h"
#include "scene/camera_rotation.h"
#include "scene/fix_rotation.h"
#include "scene/smooth_rotate.h"
#include "scene_fixture.h"

namespace {

using game::ButtonRotation;
using game::ButtonRotationAccepter;
using game::CameraRotation;

// Loads small JSON scenes, pushes gestures, button actions, keys and frame time into their camera
// components, and reads back rotations, fields of view and flags. In the room scene a button
// action switches CameraRotation on, which holds the item bar and puts an entry on the shared back
// stack; a second tap, the Escape key or back() takes the entry away and starts a glide to rest.
// That glide needs frames, so the tests advance the clock before they expect cameraReseted. The
// blend and follower scenes likewise run a first frame before objects are moved or time is
// advanced.
class FreeLook : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The baby lies straight ahead of the resting camera, at 0, 0, 10. Rest is a field of view of
    // 40 and the zoom on the baby is 30; resetTime and zoomTime are both 0.5 seconds, which is why
    // the tests below advance 0.6 to be past the end of either glide.
    loadScene(rootScene("Room", "", R"({"name": "GUI", "components": [{"type": "GUIInfo"}]},
        {"name": "Baby", "position": [0, 0, 10]},
        {"name": "Camera", "position": [0, 0, 0], "components": [{"type": "Camera", "fieldOfView": 40},
            {"type": "DragGesture"}, {"type": "TwoFingersGestures"},
            {"type": "CameraRotation", "baby": "Room/Baby", "babyZoom": 30, "buttonRotation": "Room/Button",
             "bar": "Room/Bar"}]},
        {"name": "Bar", "components": [{"type": "BarDragInfo", "autoRetractTime": 30}]},
        {"name": "Controller", "components": [{"type": "ButtonRotationOperation", "rotation": "Room/Button"}],
         "children": [{"name": "BabyArea", "components": [{"type": "ButtonRotationDrag"}]}]},
        {"name": "Button", "components": [{"type": "MyButton"}, {"type": "ButtonInput"},
            {"type": "ButtonRotation", "cameraRotation": "Room/Camera", "input": "Room/Button", "resetTime": 0.5, "zoomTime": 0.5},
            {"type": "ButtonRotationAccepter", "acceptingClicks": 1}]})"),
              "Room");
    steps(1);
    camera = world().find("Room/Camera")->getComponent<CameraRotation>();
    lens = world().find("Room/Camera")->getComponent<engine::Camera>();
    gui = world().find("Room/GUI")->getComponent<game::GUIInfo>();
    button = world().find("Room/Button")->getComponent<ButtonRotation>();
    accepter = world().find("Room/Button")->getComponent<ButtonRotationAccepter>();
  }
  // The angles come back in the range 0 to 360, so a turn of half a degree to the negative side
  // reads 359.5 and not -0.5.
  engine::Vec3 euler() const { return engine::maths::toEuler(camera->transform().localRotation()); }
  CameraRotation* camera = nullptr;
  engine::Camera* lens = nullptr;
  game::GUIInfo* gui = nullptr;
  ButtonRotation* button = nullptr;
  ButtonRotationAccepter* accepter = nullptr;
};

TEST_F(FreeLook, aDragTurnsFromThePoseAtItsStartWithinTheLimits) {
  game::DragGesture::DragInfo info;
  info.start = true;
  info.startPos = {100, 100};
  info.endPos = {150, 100};
  camera->drag(info);
  // The first event of a drag already clears the flag, although the turn is only half a degree.
  EXPECT_FALSE(gui->cameraReseted);
  EXPECT_NEAR(euler().y, 360 - 0.5, 1e-3);  // 50 px at 0.01 degree a pixel, turned the other way
  info.start = false;
  info.endPos = {300, 100};  // 200 px: clamped to the 1 degree limit, counted from the drag's start
  camera->drag(info);
  EXPECT_NEAR(euler().y, 359, 1e-3);
  // Now 50 px vertically and none sideways: the pitch becomes 50 x 0.01 = 0.5 and the yaw returns
  // from 359 to 0, because each event is measured from the pose at the start and not added to the
  // last one.
  info.endPos = {100, 150};
  camera->drag(info);
  EXPECT_NEAR(euler().x, 0.5, 1e-3);
  EXPECT_NEAR(engine::maths::toEuler(camera->transform().localRotation()).y, 0, 1e-3);
}

TEST_F(FreeLook, aPinchDividesTheFieldOfViewAtItsStartWithinTheZoomLimits) {
  struct Case {
    float from, size, zoomPower, fov;
  } cases[] = {
      {60, 2, 1, 40},         // 30, the narrowest allowed is 40
      {60, 1.2f, 1, 50},      // spreading narrows
      {50, 0.8f, 1, 60},      // pinching widens: 50 / 0.8 = 62.5, the widest is 60
      {50, 0.9f, 2, 52.63f},  // f = -0.1 / 2
      {50, 0.4f, 0.5f, 60},   // f = -1.2: as wide as the view goes, not a jump to the narrowest
  };
  // The expected values follow from / (1 + f) with f = (size - 1) / zoomPower, then the clamp to
  // 40..60. For 50, 0.9 and power 2, f is -0.05 and 50 / 0.95 = 52.63. In the last case 1 + f is
  // -0.2, so a plain division would turn negative and clamp to the wrong end.
  for (const Case& c : cases) {
    lens->fieldOfView = c.from;
    camera->zoomPower = c.zoomPower;
    game::TwoFingersGestures::RotoScaleInfo info;
    info.start = true;
    // The start event has to come after fieldOfView is set, since the value at that moment is the
    // one the pinch divides.
    camera->rotoScale(info);
    info.start = false;
    info.deltaSize = c.size;
    camera->rotoScale(info);
    EXPECT_NEAR(lens->fieldOfView, c.fov, 0.01) << c.from << " x " << c.size;
  }
}

TEST_F(FreeLook, theGlideBackEndsAtRestAndMarksTheCameraResetOnlyAtItsEnd) {
  camera->transform().setLocalEulerAngles({10, 20, 0});
  lens->fieldOfView = 55;
  // Lowered by hand, because the pose above was written straight into the transform and no drag
  // has cleared the flag.
  gui->cameraReseted = false;
  camera->resetRotation(1);
  // Half of the one second glide, so the view must lie strictly between 55 and 40 with the flag
  // still down. The 0.6 that follow make 1.1 seconds, past the end.
  world().advance(0.5);
  EXPECT_FALSE(gui->cameraReseted);
  EXPECT_GT(lens->fieldOfView, 40);
  EXPECT_LT(lens->fieldOfView, 55);
  world().advance(0.6);
  EXPECT_TRUE(gui->cameraReseted);
  EXPECT_FLOAT_EQ(lens->fieldOfView, 40);
  // The angle between two rotations has no wrap at 360, which would trouble a comparison of Euler
  // angles this close to zero.
  EXPECT_NEAR(engine::maths::angle(camera->transform().localRotation(), engine::maths::identity()), 0, 1e-3);

  camera->transform().setLocalEulerAngles({10, 20, 0});
  camera->resetRotation(0);  // snaps on the next frame
  steps(1);
  EXPECT_NEAR(engine::maths::angle(camera->transform().localRotation(), engine::maths::identity()), 0, 1e-3);
}

// With the baby reference cleared the camera must still count as at rest. A zoom that does start
// lowers the flag, as the drop on the baby in the next test shows.
TEST_F(FreeLook, zoomingOnTheBabyNeedsABaby) {
  camera->baby.reset();
  camera->zoomBaby(0.5);
  EXPECT_TRUE(gui->cameraReseted);
}

TEST_F(FreeLook, aDropOnTheBabyZoomsWithTheHandlersOffAndTheBackStackClosesIt) {
  auto* drag = world().find("Room/Camera")->getComponent<game::DragGesture>();
  EXPECT_FALSE(accepter->accepted());  // free look off: no click action
  button->doDragAction();
  EXPECT_TRUE(camera->actived());
  EXPECT_TRUE(gui->cameraActived);
  // The drag handler stays off for as long as the zoom holds the view, so a finger cannot turn the
  // camera away from the baby.
  EXPECT_FALSE(drag->enabled());
  EXPECT_TRUE(accepter->accepted());  // zoomed on the baby: the click action is on
  world().advance(0.6);
  EXPECT_NEAR(lens->fieldOfView, 30, 0.5);
  EXPECT_FALSE(gui->cameraReseted);
  // Exactly one entry on the shared stack; this is what lets the back key close the zoom.
  EXPECT_EQ(game::BackStack::getBackStack()->stack.size(), 1u);

  camera->back();  // another activity switches the free look off
  EXPECT_FALSE(camera->actived());
  EXPECT_FALSE(gui->cameraActived);
  // The entry must leave together with the zoom. One left behind would still be there to answer
  // the next press of the back key.
  EXPECT_TRUE(game::BackStack::getBackStack()->stack.empty());
  EXPECT_FALSE(accepter->accepted());
  world().advance(0.6);
  EXPECT_TRUE(gui->cameraReseted);
  EXPECT_FLOAT_EQ(lens->fieldOfView, 40);
}

TEST_F(FreeLook, aTapTurnsTheFreeLookOnWithTheHandlersAndASecondTapTurnsItOff) {
  auto* drag = world().find("Room/Camera")->getComponent<game::DragGesture>();
  auto* picture = world().find("Room/Button")->getComponent<game::MyButton>();
  // clickAction() is called without a touch, so the test sets the picture's state itself. That
  // state picks the direction: pressed switches the free look on, released switches it off.
  picture->pressed = true;
  button->clickAction();
  EXPECT_TRUE(camera->actived());
  EXPECT_TRUE(camera->enabled());
  EXPECT_TRUE(drag->enabled());
  // A tap leaves inClickAction() false even though the free look is on; after a drop on the baby
  // area it is true.
  EXPECT_FALSE(button->inClickAction());
  picture->pressed = false;
  button->clickAction();
  EXPECT_FALSE(camera->actived());
  EXPECT_FALSE(camera->enabled());
  EXPECT_TRUE(game::BackStack::getBackStack()->stack.empty());
}

TEST_F(FreeLook, eachSwitchOnHoldsTheItemBarOnceAndEachWayOffReleasesIt) {
  enum class On { tap, drop };
  enum class Off { tap, backKey, otherActivity };
  // All seven cases run in the same room, so a hold or stack entry left by one would show up in
  // the next. The first pair is repeated at the end to prove that a tap still works after the
  // drops.
  struct Case {
    On on;
    Off off;
  } cases[] = {{On::tap, Off::tap},  {On::tap, Off::backKey},  {On::tap, Off::otherActivity},
               {On::drop, Off::tap}, {On::drop, Off::backKey}, {On::drop, Off::otherActivity},
               {On::tap, Off::tap}};
  auto* bar = world().find("Room/Bar")->getComponent<game::BarDragInfo>();
  auto* picture = world().find("Room/Button")->getComponent<game::MyButton>();
  // The retract time is 30 seconds and the whole loop takes under five, so the bar does not
  // retract by itself and isInvoking() reports only whether the timer is pending.
  bar->startAutoRetract();  // the open bar retracts by itself unless held
  for (const Case& c : cases) {
    // The trace number has the way on as its tens and the way off as its units: drop with
    // otherActivity prints 12, tap with backKey prints 1.
    SCOPED_TRACE(static_cast<int>(c.on) * 10 + static_cast<int>(c.off));
    if (c.on == On::tap) {
      picture->pressed = true;
      button->clickAction();
    } else {
      button->doDragAction();
    }
    EXPECT_TRUE(camera->actived());
    // The hold is a counter, so it has to be exactly 1. At 2, the single release on the way out
    // would leave the bar held for good.
    EXPECT_EQ(bar->autoRetractIndentation, 1);
    EXPECT_FALSE(bar->isInvoking("doAutoRetract"));
    switch (c.off) {
      case Off::tap:
        picture->pressed = false;
        button->clickAction();
        break;
      case Off::backKey:
        // The key goes through the input device, so frames must run before the back stack answers
        // it; the other two ways off act within the call.
        world().service<engine::Input>().pressKey(engine::KeyCode::Escape);
        steps(2);
        break;
      case Off::otherActivity: camera->back(); break;
    }
    EXPECT_FALSE(camera->actived());
    EXPECT_EQ(bar->autoRetractIndentation, 0);
    // Releasing the last hold has to start the timer again, or the open bar would stay open.
    EXPECT_TRUE(bar->isInvoking("doAutoRetract"));
    EXPECT_TRUE(game::BackStack::getBackStack()->stack.empty());
    // Lets the glide finish so that the next case starts from rest.
    world().advance(0.6);
    EXPECT_TRUE(gui->cameraReseted);
  }
}

TEST_F(FreeLook, inFreeLookADragTurnsAndThePinchZoomsWithinTheLimitsAndTheBackKeyGlidesBackToRest) {
  // Replaces the 1 degree limit seen in the first drag test, so that one drag can show a clamped
  // axis and a free one together.
  camera->maxHorizontal = 30, camera->minHorizontal = -30, camera->maxVertical = 10, camera->minVertical = -10;
  camera->horizontalDragPower = camera->verticalDragPower = 0.1f;
  auto* drag = world().find("Room/Camera")->getComponent<game::DragGesture>();
  auto* pinch = world().find("Room/Camera")->getComponent<game::TwoFingersGestures>();
  world().find("Room/Button")->getComponent<game::MyButton>()->pressed = true;
  button->clickAction();
  ASSERT_TRUE(drag->enabled());
  ASSERT_TRUE(pinch->enabled());

  game::DragGesture::DragInfo info;
  info.start = true;
  info.startPos = {100, 100};
  // At 0.1 degree a pixel, 2000 px ask for 200 degrees and are cut to 30, while 50 px give 5 and
  // stay inside the limit of 10.
  info.endPos = {100 - 2000, 100 + 50};  // far to the left and a little up
  camera->drag(info);
  // Tilted 5 degrees, then turned by the 30 degree horizontal limit.
  const engine::Quat expected = engine::maths::angleAxis(5, {1, 0, 0}) * engine::maths::angleAxis(30, {0, 1, 0});
  // Comparing whole rotations also checks their order: the product turns about y first and then
  // tilts about the fixed x axis, and swapping the two gives another pose.
  EXPECT_NEAR(engine::maths::angle(camera->transform().localRotation(), expected), 0, 1e-2);
  game::TwoFingersGestures::RotoScaleInfo spread;
  spread.start = true;
  camera->rotoScale(spread);
  spread.start = false;
  // The view is already at 40, its narrowest, so spreading the fingers has no room left and the
  // clamp must hold it there.
  spread.deltaSize = 3;
  camera->rotoScale(spread);
  EXPECT_FLOAT_EQ(lens->fieldOfView, 40);  // the narrowest

  world().service<engine::Input>().pressKey(engine::KeyCode::Escape);
  steps(2);
  EXPECT_FALSE(camera->actived());
  EXPECT_FALSE(drag->enabled());
  // Switching off is immediate, but the flag waits for the end of the glide, so the two must not
  // be treated as one state.
  EXPECT_FALSE(gui->cameraReseted);  // gliding
  world().advance(0.6);
  EXPECT_TRUE(gui->cameraReseted);
  EXPECT_NEAR(engine::maths::angle(camera->transform().localRotation(), engine::maths::identity()), 0, 1e-3);
  EXPECT_FLOAT_EQ(lens->fieldOfView, 40);
}

TEST_F(FreeLook, theRoomStartUpWiresTheBabyAreaToTheButtonAndADropThereZoomsOnTheBaby) {
  auto* area = world().find("Room/Controller/BabyArea")->getComponent<game::ButtonRotationDrag>();
  // The scene gives this component no type, so Observe is its default.
  EXPECT_EQ(area->type(), game::ButtonRotationDrag::DraggingType::Observe);
  // The area names no button in the scene. operate() hands the button set on the controller down
  // to the area in its child, and act() depends on that link.
  world().find("Room/Controller")->getComponent<game::ButtonRotationOperation>()->operate();
  EXPECT_EQ(area->rotation.get(), button);
  area->act();
  EXPECT_TRUE(camera->actived());
  EXPECT_TRUE(button->inClickAction());
  world().advance(0.6);
  EXPECT_NEAR(lens->fieldOfView, 30, 0.5);
}

class CameraBlends : public scenetest::SceneTest {};

TEST_F(CameraBlends, blendsRunFromThePoseAtEnablingAndFixRotationHoldsItsWorldRotation) {
  loadScene(R"({"objects": [{"name": "Target", "position": [10, 0, 0]},
      {"name": "Rotating", "components": [{"type": "Camera", "fieldOfView": 60},
          {"type": "SmoothRotate", "duration": 1, "fov": 20, "rotateY": 90}]},
      {"name": "Looking", "components": [{"type": "Camera", "fieldOfView": 60},
          {"type": "SmoothLookAt", "duration": 1, "fov": 30, "target": "Target"}]},
      {"name": "Parent", "children": [{"name": "Fixed", "position": [0, 1, 0],
          "components": [{"type": "FixRotation", "tracked": "Target"}]}]}]})");
  steps(1);
  world().advance(0.5);
  auto* rotating = world().find("Rotating");
  // Half way from 60 to 20 is 40. The tolerance of 1.5 covers the extra frame stepped before the
  // half second, worth about 0.7 at 40 a second.
  EXPECT_NEAR(rotating->getComponent<engine::Camera>()->fieldOfView, 40, 1.5);
  // More than 1.1 seconds have now passed of a one second blend, so the values must be exactly the
  // targets and not merely close.
  world().advance(0.6);
  EXPECT_FLOAT_EQ(rotating->getComponent<engine::Camera>()->fieldOfView, 20);
  EXPECT_NEAR(rotating->transform().eulerAngles().y, 90, 1e-2);
  auto* looking = world().find("Looking");
  EXPECT_FLOAT_EQ(looking->getComponent<engine::Camera>()->fieldOfView, 30);
  EXPECT_NEAR(looking->transform().eulerAngles().y, 90, 1e-2);  // facing +x, where the target is

  // Enabling again restarts from the current view.
  auto* blend = rotating->getComponent<game::SmoothRotate>();
  // The start value is taken at enabling, so the component has to go off and on for the new
  // target. The blend then runs from 20 to 50 and is at 35 half way.
  blend->setEnabled(false);
  blend->fov = 50;
  blend->setEnabled(true);
  world().advance(0.5);
  EXPECT_NEAR(rotating->getComponent<engine::Camera>()->fieldOfView, 35, 1.5);

  // Turning the parent would carry the child round with it; the child's world rotation must stay
  // the identity all the same.
  world().find("Parent")->transform().setEulerAngles({0, 45, 0});
  world().find("Target")->transform().setPosition({3, 0, 0});
  steps(1);
  auto* fixed = world().find("Parent/Fixed");
  EXPECT_NEAR(engine::maths::angle(fixed->transform().rotation(), engine::maths::identity()), 0, 1e-3);
  // The x is that of the tracked object itself. An offset kept from the start, when the target
  // stood at 10 and this object at 0, would give 3 - 10 = -7. The height of 1 is kept.
  EXPECT_NEAR(fixed->transform().position().x, 3, 1e-4);
  EXPECT_NEAR(fixed->transform().position().y, 1, 1e-4);
}

class Followers : public scenetest::SceneTest {};

TEST_F(Followers, lookersFaceTheirTargetAfterItHasMovedAndFollowersKeepTheirPlace) {
  loadScene(R"({"objects": [{"name": "Main", "tag": "MainCamera", "position": [5, 3, 0],
          "components": [{"type": "Camera", "fieldOfView": 25, "nearClipPlane": 0.5}]},
      {"name": "Target", "position": [0, 0, -10]},
      {"name": "Looking", "components": [{"type": "LookAt", "lookAt": "Target"}]},
      {"name": "Reversed", "components": [{"type": "LookAt", "lookAt": "Target", "reverse": true, "onlyAtStart": true}]},
      {"name": "Facing", "components": [{"type": "LookAtCamera"}]},
      {"name": "Board", "components": [{"type": "Billboard"}]},
      {"name": "Follower", "components": [{"type": "FollowPosition", "baseObject": "Target", "delta": [0, 1, 0]}]},
      {"name": "Copy", "components": [{"type": "Camera"}, {"type": "CopyCamera", "cameraToCopy": "Main"}]},
      {"name": "Spinning", "rotation": [0, 45, 0], "components": [{"type": "RotateObject", "eulerAngles": [0, 90, 0]}]}]})");
  // This frame must come before the move: the looker marked onlyAtStart takes its single look now,
  // while the target is still at z -10.
  steps(1);
  world().find("Target")->transform().setPosition({10, 0, 0});  // moved in the frame: the lookers follow
  world().advance(0.5);
  auto yaw = [&](const char* name) { return world().find(name)->transform().eulerAngles().y; };
  EXPECT_NEAR(yaw("Looking"), 90, 1e-2);
  EXPECT_NEAR(yaw("Facing"), 90, 1e-2);  // toward the camera, turned about up only
  EXPECT_NEAR(world().find("Facing")->transform().eulerAngles().x, 0, 1e-2);
  // The camera is 5 across and 3 up, about 31 degrees above the board. Tilting up is a negative
  // turn about x, so it reads about 329.
  EXPECT_GT(world().find("Board")->transform().eulerAngles().x, 300);  // tilted up toward the camera
  const engine::Quat reversed = world().find("Reversed")->transform().rotation();
  // Having looked once, the component switches itself off, so the later move of the target leaves
  // this pose alone.
  EXPECT_FALSE(world().find("Reversed")->getComponent<game::LookAt>()->enabled());
  // Looking back along -z (done once, in the first frame) is a half turn about y; reversed, w becomes -1.
  EXPECT_NEAR(std::abs(reversed.y), std::sqrt(0.5f), 1e-4);
  // With w at -1 and y at 1 or -1 the length is the root of 2, so after normalising both parts
  // measure 0.7071. The sign of y is left open above because a half turn may be written either
  // way.
  EXPECT_NEAR(reversed.w, -std::sqrt(0.5f), 1e-4);
  // The target at 10, 0, 0 plus the delta of 0, 1, 0.
  EXPECT_NEAR(world().find("Follower")->transform().position().x, 10, 1e-4);
  EXPECT_NEAR(world().find("Follower")->transform().position().y, 1, 1e-4);
  auto* copy = world().find("Copy")->getComponent<engine::Camera>();
  EXPECT_FLOAT_EQ(copy->fieldOfView, 25);
  EXPECT_FLOAT_EQ(copy->nearClipPlane, 0.5f);
  // Half a second at 90 a second gives 45, and the earlier frame adds 1.5, inside the tolerance.
  // Starting from its own 45 it would read above 90.
  EXPECT_NEAR(yaw("Spinning"), 45, 3);  // from the identity at enabling (not its 45), 90 a second
}

TEST_F(Followers, theSpringKeepsTheCameraInsideTheColliderAndSwitchesItWithTheComponent) {
  loadScene(R"({"objects": [{"name": "Spring", "components": [{"type": "BoxCollider", "size": [2, 2, 2]},
      {"type": "CameraSpringInCollider"}], "children": [{"name": "Cam", "tag": "MainCamera", "active": false,
          "position": [0, 0, 5], "components": [{"type": "Camera"}]}]}]})");
  steps(1);
  engine::Object* cam = world().find("Spring/Cam");
  // The camera object is inactive in the scene, so it is the spring that has switched it on.
  EXPECT_TRUE(cam->activeSelf());
  EXPECT_NEAR(cam->transform().position().z, 1, 1e-4);  // the box's face nearest the rest position
  // Disabling undoes both effects: the camera goes inactive and returns to its rest position,
  // local z 5, instead of staying at the box's face.
  world().find("Spring")->getComponent<game::CameraSpringInCollider>()->setEnabled(false);
  EXPECT_FALSE(cam->activeSelf());
  EXPECT_NEAR(cam->transform().localPosition().z, 5, 1e-4);
}

TEST_F(Followers, theTogaPlaysTheNextClipAfterEachTouchStartingWithTheSecond) {
  writeResource("a", R"({"kind": "clip", "length": 1, "curves": []})");
  writeResource("b", R"({"kind": "clip", "length": 1, "curves": []})");
  // Automatic play is off, so a clip can only be playing because a touch started it. The clips
  // have no curves, as only their playing state matters.
  loadScene(R"({"objects": [{"name": "Toga", "components": [{"type": "Animation", "playAutomatically": false,
      "clips": [{"resource": "a"}, {"resource": "b"}]}, {"type": "CameraToga", "animations": ["a", "b"]}]}]})");
  steps(1);
  auto* animation = world().find("Toga")->getComponent<engine::Animation>();
  auto& input = world().service<engine::Input>();
  // Three touches on two clips, so the last one also checks that the order wraps round.
  const char* expected[] = {"b", "a", "b"};
  for (const char* clip : expected) {
    // Press and release each get their own frames, so that the next pass counts as a new touch. A
    // pass is four frames long, so the one second clip is still running at the check.
    input.touchDown(0, {10, 10});
    steps(2);
    input.touchUp(0);
    steps(2);
    EXPECT_TRUE(animation->isPlaying(clip)) << clip;
  }
}

}  // namespace
