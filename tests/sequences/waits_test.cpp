// The wait steps of a script and the small components that end them: each wait ends on its own trigger and on
// no other, a trigger that came before the wait ends it at once, the camera wait reads the free look's
// limits, and the naming action keeps asking until the player gives a name.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "controls/button_input.h"
#include "engine/device/input.h"
#include "engine/render/camera.h"
#include "engine/ui/text/text_mesh.h"
#include "objects/area_action_base.h"
#include "objects/object_viewer.h"
#include "scene/camera_rotation.h"
#include "scene/smooth_rotate.h"
#include "scene/swap_scene.h"
#include "sequences/sequence_area_actions.h"
#include "sequences/sequence_wait.h"
#include "sequences/sequence_waits.h"
#include "state/baby_data.h"
#include "state/data.h"
#include "step_driver.h"

using game::SequenceWaitCameraMovements;
using Direction = game::SequenceWaitCameraMovements::Direction;

namespace {

// Adds nothing to StepTest, but gives the tests their group name and the camera and naming
// fixtures a common base. The step helpers count frames: 0 means that the wait ended as soon as it
// was started.
class Waits : public seqtest::StepTest {};

// ---- Waits on flags set by messages ----

// One object per listener: the viewer wait, the camera-movements wait with the bar button that relays its
// click, and the basin listener with the plain wait it ends.
constexpr const char* kListeners = R"({"objects": [
    {"name": "Viewer", "components": [{"type": "SequenceWaitExpansion"}]},
    {"name": "Camera", "components": [{"type": "SequenceCameraMovements"}]},
    {"name": "Button", "components": [{"type": "SignalClickToSequence", "action": "Camera"}]},
    {"name": "Basin", "components": [{"type": "WaitForExpansion", "wait": "Plain"}]},
    {"name": "Plain", "components": [{"type": "SequenceWait"}]}]})";

// One row of the table: a message for one object and the flags expected afterwards on all three
// waits, so a row also proves which waits stay untouched.
struct Trigger {
  const char* target;
  const char* message;
  engine::MessageArg arg;
  bool viewer, camera, plain;  // the flags it sets
};

TEST_F(Waits, eachListenerAnswersItsOwnTriggerOnly) {
  // The cast gives the null a type, so the argument is an ObjectViewer pointer that happens to be
  // null. The last three rows send a message that another listener answers, to an object that must
  // ignore it.
  const std::vector<Trigger> triggers = {
      {"Viewer", "objectRectractShow", static_cast<game::ObjectViewer*>(nullptr), true, false, false},
      {"Button", "clickAction", {}, false, true, false},
      {"Basin", "objectExpansion", true, false, false, true},
      {"Basin", "objectExpansion", false, false, false, false},  // a closing is not awaited by default
      {"Viewer", "clickAction", {}, false, false, false},
      {"Button", "objectRectractShow", static_cast<game::ObjectViewer*>(nullptr), false, false, false},
      {"Camera", "objectExpansion", true, false, false, false},
  };
  for (const Trigger& t : triggers) {
    SCOPED_TRACE(std::string(t.target) + " " + t.message);
    // Loaded anew for each row, because a flag once set stays set and would spoil the rows after
    // it.
    loadScene(kListeners);
    world().send(object(t.target), t.message, t.arg);
    EXPECT_EQ(at<game::SequenceWaitExpansion>("Viewer")->terminated, t.viewer);
    // The click is sent to Button and shows up on Camera, and the flag here is started, not
    // terminated: this wait still has a frame to go once it is set.
    EXPECT_EQ(at<game::SequenceCameraMovements>("Camera")->started, t.camera);
    // Basin has no flag of its own to check; it sets the one on the object its wait field names.
    EXPECT_EQ(at<game::SequenceWait>("Plain")->terminated, t.plain);
  }
}

TEST_F(Waits, viewerWaitEndsInTheFrameItsFlagIsSeen) {
  loadScene(kListeners);
  auto* wait = at<game::SequenceWaitExpansion>("Viewer");
  auto h = startStep(wait);
  steps(5);
  EXPECT_TRUE(h.isRunning());
  world().send(object("Viewer"), "objectRectractShow", static_cast<game::ObjectViewer*>(nullptr));
  // The message arrives between two frames, so the next frame is the first that can see the flag.
  EXPECT_EQ(framesToEnd(h), 1);
  EXPECT_EQ(run(wait), 0);  // the flag stays set: a second run passes at once
}

TEST_F(Waits, cameraMovementsEndOneFrameAfterTheClickIsSeen) {
  loadScene(kListeners);
  auto* wait = at<game::SequenceCameraMovements>("Camera");
  auto h = startStep(wait);
  steps(3);
  world().send(object("Button"), "clickAction");
  EXPECT_EQ(framesToEnd(h), 2);  // seen in the next frame, ended in the one after
  // With started already set, the frame spent on seeing the click falls away and only the closing
  // frame is left, hence 1 and not 2.
  EXPECT_EQ(run(wait), 1);       // already started: still one frame
}

// The first three fields configure the listener, opened is the argument of the message, and ends
// is the expected flag on Plain.
struct Expansion {
  bool waitForExpand, waitForContract, enabled, opened, ends;
};

// An opening counts only with waitForExpand and a closing only with waitForContract. With both set
// either one ends the wait, as in the fifth row, and a disabled listener ends nothing even then,
// as in the last two.
TEST_F(Waits, basinListenerTakesTheAwaitedDirectionWhileEnabled) {
  const std::vector<Expansion> cases = {
      {true, false, true, true, true},   {true, false, true, false, false}, {false, true, true, false, true},
      {false, true, true, true, false},  {true, true, true, false, true},   {true, true, false, true, false},
      {true, true, false, false, false},
  };
  for (const Expansion& c : cases) {
    SCOPED_TRACE(testing::Message() << c.waitForExpand << c.waitForContract << c.enabled << c.opened);
    loadScene(kListeners);
    auto* listener = at<game::WaitForExpansion>("Basin");
    // Overwrites what the scene gave, which is the default of awaiting an opening only.
    listener->waitForExpand = c.waitForExpand;
    listener->waitForContract = c.waitForContract;
    listener->setEnabled(c.enabled);
    world().send(object("Basin"), "objectExpansion", c.opened);
    EXPECT_EQ(at<game::SequenceWait>("Plain")->terminated, c.ends);
  }
}

// ---- Objects shown and hidden ----

TEST_F(Waits, activeUnactiveReadsEachObjectsOwnFlag) {
  // Shown could never count as active if the step looked at the whole hierarchy, since its parent
  // stays inactive. Reading the object's own flag lets the wait pass in 0 frames.
  loadScene(R"({"objects": [
      {"name": "Parent", "active": false, "children": [{"name": "Shown"}]},
      {"name": "Hidden", "active": false},
      {"name": "Step", "components": [{"type": "SequenceWaitActiveUnactive", "actived": ["Parent/Shown"],
          "notActived": ["Hidden"], "waitFirstActivation": false}]}]})");
  // Shown is active itself below an inactive parent: the state is there already.
  EXPECT_EQ(run(at<game::SequenceWaitActiveUnactive>("Step")), 0);
}

TEST_F(Waits, activeUnactiveWithFirstActivationWaitsForALeaveAndAReturn) {
  // waitFirstActivation is left out here, so its default, true, applies. The wanted state holds
  // from the start and must be lost once before it can end the wait.
  loadScene(R"({"objects": [{"name": "Shown"}, {"name": "Hidden", "active": false},
      {"name": "Step", "components": [{"type": "SequenceWaitActiveUnactive", "actived": ["Shown"],
          "notActived": ["Hidden"]}]}]})");
  auto h = startStep(at<game::SequenceWaitActiveUnactive>("Step"));
  steps(3);
  EXPECT_TRUE(h.isRunning());
  // One object out of place is enough to count as having left the state.
  object("Hidden")->setActive(true);  // left
  steps(3);
  // Both objects change before the next frame, so the step never sees Hidden back while Shown is
  // still there, which would end the wait too early.
  object("Shown")->setActive(false);
  object("Hidden")->setActive(false);
  steps(3);
  EXPECT_TRUE(h.isRunning());  // Shown is still away
  object("Shown")->setActive(true);
  EXPECT_EQ(framesToEnd(h), 1);
}

TEST_F(Waits, activeUnactiveWithoutFirstActivationWaitsOnlyForTheState) {
  // Shown starts inactive, so the wait has something to wait for, and its first activation ends it
  // with no leave and return.
  loadScene(R"({"objects": [{"name": "Shown", "active": false},
      {"name": "Step", "components": [{"type": "SequenceWaitActiveUnactive", "actived": ["Shown"],
          "waitFirstActivation": false}]}]})");
  auto h = startStep(at<game::SequenceWaitActiveUnactive>("Step"));
  steps(4);
  EXPECT_TRUE(h.isRunning());
  object("Shown")->setActive(true);
  EXPECT_EQ(framesToEnd(h), 1);
}

// ---- The free-look camera ----

struct Pose {
  Direction direction;
  // A negative pitch looks up and a negative yaw looks left. The field of view matters to the zoom
  // rows only.
  float pitch, yaw, fov;
  bool reached;
};

TEST_F(Waits, cameraDirectionsAgainstTheFreeLookLimits) {
  // H = 30 and V = 20 degrees, min 0.6 and max 0.8: the asked axis must pass 16 (tilt) or 24 (turn), the
  // other stay within 18 (turn) or 12 (tilt).
  const std::vector<Pose> poses = {
      {Direction::Up, -16, 18, 60, true},      {Direction::Up, -16, 19, 60, false},
      {Direction::Up, -15, 0, 60, false},      {Direction::Up, 16, 0, 60, false},
      {Direction::Down, 16, -18, 60, true},    {Direction::Down, -16, 0, 60, false},
      {Direction::Left, 12, -24, 60, true},    {Direction::Left, 13, -24, 60, false},
      {Direction::Left, 0, 24, 60, false},     {Direction::Right, -12, 24, 60, true},
      {Direction::Right, 0, 23, 60, false},    {Direction::ZoomIn, 12, -18, 42, true},
      {Direction::ZoomIn, 0, 0, 42.5f, false}, {Direction::ZoomIn, 0, 19, 30, false},
      {Direction::All, 90, 90, 10, false},
  };
  // Needs no scene, because directionReached works from its arguments and the wait's own fields
  // alone, here the default min and max.
  SequenceWaitCameraMovements wait;
  for (const Pose& p : poses) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(p.direction) << " pitch " << p.pitch << " yaw " << p.yaw);
    wait.direction = p.direction;
    // The limits themselves count as reached. Up at pitch -16 passes, since 20 * 0.8 = 16, and
    // allows yaw 18, since 30 * 0.6 = 18, while yaw 19 fails. All fails whatever the pose, because
    // that direction is decided by summed movement.
    EXPECT_EQ(wait.directionReached(p.pitch, p.yaw, p.fov, 30, 20), p.reached);
  }
}

// Holds one free-look camera and one step that watches it. Tests set the direction before
// startStep, and move the camera by writing its angles or field of view directly instead of
// through input.
class CameraWait : public Waits {
 protected:
  void SetUp() override {
    // The limits are the 30 and 20 degrees of the pose table. Zoom is off at first, so that a step
    // turning it on can be noticed.
    loadScene(R"({"objects": [
        {"name": "Look", "components": [{"type": "Camera", "fieldOfView": 60},
            {"type": "CameraRotation", "maxHorizontal": 30, "minHorizontal": -30, "maxVertical": 20,
             "minVertical": -20, "permitZoom": false, "fovCamera": "Look"}]},
        {"name": "Step", "components": [{"type": "SequenceWaitCameraMovements", "movements": "Look"}]}]})");
    step = at<SequenceWaitCameraMovements>("Step");
    look = object("Look");
    camera = look->getComponent<engine::Camera>();
  }
  // Pitch is the x angle and yaw the y angle. No frame runs here, so the step sees the turn at the
  // next one.
  void turn(float pitch, float yaw) { look->transform().setLocalEulerAngles({pitch, yaw, 0}); }
  SequenceWaitCameraMovements* step = nullptr;
  engine::Object* look = nullptr;
  engine::Camera* camera = nullptr;
};

TEST_F(CameraWait, aDirectedWaitLooksFromTheSecondFrameAndThenStopsTheFreeLook) {
  step->direction = Direction::Left;
  turn(0, -25);  // already turned: still one frame
  auto h = startStep(step);
  // The pose is good already, as -25 is past the -24 needed, yet starting the step does not check
  // it.
  EXPECT_TRUE(h.isRunning());
  EXPECT_EQ(framesToEnd(h), 1);
  EXPECT_FALSE(look->getComponent<game::CameraRotation>()->enabled());
}

TEST_F(CameraWait, aWaitForTheZoomAllowsThePinch) {
  step->direction = Direction::ZoomIn;
  auto h = startStep(step);
  // Checked before any frame runs: the pinch is allowed from the moment the step starts.
  EXPECT_TRUE(look->getComponent<game::CameraRotation>()->permitZoom);
  steps(3);
  // Just under 42, the widest view that the pose table accepts for ZoomIn, with the camera still
  // looking straight ahead.
  camera->fieldOfView = 41;
  EXPECT_EQ(framesToEnd(h), 1);
}

// Turns add their size in either direction, widening adds and narrowing subtracts. The sum goes
// 60, 30, 90, 100.
TEST_F(CameraWait, allCountsTurnsAndWideningButNarrowingAgainstThem) {
  step->direction = Direction::All;
  step->minMovements = 100;
  auto h = startStep(step);
  world().step(0.05);
  turn(0, 60);
  // Each turn needs a frame of its own. Without one in between, going to 60 and back to 50 would
  // be seen as a single turn of 50 instead of 60 and 10.
  world().step(0.05);
  camera->fieldOfView = 30;  // narrowing by 30: 60 - 30
  world().step(0.05);
  camera->fieldOfView = 90;  // widening by 60: 90
  world().step(0.05);
  // The sum stands at 90, still short of minMovements.
  EXPECT_TRUE(h.isRunning());
  turn(0, 50);  // back by 10: 100
  // Exactly 100 is enough, so the limit is included.
  EXPECT_EQ(framesToEnd(h), 1);
}

// ---- Area actions ----

constexpr const char* kArea = R"({"objects": [
    {"name": "Area", "components": [{"type": "AreaActionDispatcher"},
        {"type": "ShowObjectDragged", "target": "Cap", "wait": "Waits/Cap"},
        {"type": "LookAtBaby", "lookAt": "Eye", "wait": "Waits/Look"}]},
    {"name": "Cap", "active": false},
    {"name": "Eye", "components": [{"type": "Camera"}, {"type": "SmoothLookAt", "fov": 50, "target": "Cap"}]},
    {"name": "Waits", "children": [{"name": "Cap", "components": [{"type": "SequenceWait"}]},
        {"name": "Look", "components": [{"type": "SequenceWait"}]}]}]})";

TEST_F(Waits, areaActionsAnswerTheirDraggedKind) {
  using Type = game::AreaActionBase::DraggingType;
  loadScene(kArea);
  auto* dispatcher = at<game::AreaActionDispatcher>("Area");
  // Neither action answers Use, so both waits must still be open after it.
  dispatcher->dispatchAction(Type::Use);
  EXPECT_FALSE(at<game::SequenceWait>("Waits/Cap")->terminated);
  EXPECT_FALSE(at<game::SequenceWait>("Waits/Look")->terminated);

  // Only ShowObjectDragged answers this kind. It shows the Cap at the root and ends the wait on
  // the other object of that name, below Waits.
  dispatcher->dispatchAction(Type::SlotAccessories);
  EXPECT_TRUE(object("Cap")->activeSelf());
  EXPECT_TRUE(at<game::SequenceWait>("Waits/Cap")->terminated);
  EXPECT_FALSE(at<game::SequenceWait>("Waits/Look")->terminated);

  // Switched off first, so that the check below proves the action enables it.
  at<game::SmoothLookAt>("Eye")->setEnabled(false);
  dispatcher->dispatchAction(Type::Observe);
  EXPECT_TRUE(at<game::SequenceWait>("Waits/Look")->terminated);
  // The scene sets 50, so 30 can only come from the action.
  EXPECT_EQ(at<game::SmoothLookAt>("Eye")->fov, 30);
  EXPECT_TRUE(at<game::SmoothLookAt>("Eye")->enabled());
}

// ---- The baby's name ----

class Naming : public Waits {
 protected:
  // The scene gives every setting the opposite of what the action should leave: SmoothRotate
  // starts disabled, SmoothLookAt and Other enabled. Eye is named both as the look to stop and as
  // the camera to rotate.
  void SetUp() override {
    // Written before the scene is loaded, so that the data with its baby field is there when
    // SwapScene is asked for it.
    writeResource("data", R"({"object": {"name": "data",
        "components": [{"type": "Data", "fields": ["data/baby"]}],
        "children": [{"name": "baby", "components": [{"type": "DataField", "fieldName": "baby", "fieldType": 2}]}]}})");
    loadScene(R"({"objects": [{"name": "Room", "components": [{"type": "SwapScene", "sceneName": "Inline"}],
        "children": [
          {"name": "Board", "components": [{"type": "TextMesh", "text": "NAME"}, {"type": "AreaActionDispatcher"},
              {"type": "LookAtTarg", "text": "Room/Board", "scene": "Room", "button": "Room/Button",
               "wait": "Room/Wait", "stopLookingAt": "Room/Eye", "rotate": "Room/Eye",
               "disableAtLook": ["Room/Other"]}]},
          {"name": "Button", "components": [{"type": "ButtonInput", "clickable": true}]},
          {"name": "Eye", "components": [{"type": "Camera"}, {"type": "SmoothLookAt", "target": "Room/Board"},
              {"type": "SmoothRotate", "enabled": false}]},
          {"name": "Other", "components": [{"type": "SequenceWait"}]},
          {"name": "Wait", "components": [{"type": "SequenceWait"}]}]}]})");
    action = at<game::LookAtTarg>("Room/Board");
    // The keyboard belongs to the input service. The tests type on the same one that the action
    // opens and watches.
    keyboard = &world().service<engine::Input>().keyboard;
  }
  std::string shown() { return at<engine::TextMesh>("Room/Board")->text; }
  // Looks the name up afresh in the data on each call, so it shows what was really stored and not
  // what the board displays.
  std::string stored() { return at<game::SwapScene>("Room")->data()->getData<game::BabyData>("baby")->name; }
  bool ended() { return at<game::SequenceWait>("Room/Wait")->terminated; }
  // Runs one frame after typing, so the action has seen the text on return. A test that needs
  // typing and closing in the same frame must call typeText itself.
  void type(const std::string& text) {
    keyboard->typeText(text);
    world().step();
  }
  game::LookAtTarg* action = nullptr;
  engine::TouchScreenKeyboard* keyboard = nullptr;
};

TEST_F(Naming, theDropTurnsToTheBoardAndOpensAnEmptyKeyboard) {
  // Set to the opposite beforehand, so that the false below shows act resetting it.
  keyboard->hideInput = true;
  // The checks up to the first unselect run without a frame in between, so all of this is done
  // inside act itself.
  action->act();
  EXPECT_TRUE(keyboard->active());
  EXPECT_EQ(keyboard->text, "");
  EXPECT_FALSE(keyboard->hideInput);
  EXPECT_TRUE(keyboard->autocorrection());
  auto* button = at<game::ButtonInput>("Room/Button");
  EXPECT_TRUE(button->clicked);
  EXPECT_FALSE(button->draggable);
  EXPECT_FALSE(at<game::SmoothLookAt>("Room/Eye")->enabled());
  EXPECT_TRUE(at<game::SmoothRotate>("Room/Eye")->enabled());
  EXPECT_EQ(at<game::SmoothRotate>("Room/Eye")->fov, 20);
  EXPECT_FALSE(at<game::SequenceWait>("Room/Other")->enabled());
  // Undoes the selection made by act, so that a second one can be seen.
  button->unselect();
  world().step();  // the second frame selects it once more
  EXPECT_TRUE(button->clicked);
  button->unselect();
  world().step();
  // After the second frame the action leaves the button alone, and an unselect lasts.
  EXPECT_FALSE(button->clicked);
}

TEST_F(Naming, aLongNameShowsAndStoresItsFirstTenLetters) {
  action->act();
  // Twelve letters, cut to ten already while the player is typing.
  type("Massimiliano");
  EXPECT_EQ(shown(), "Massimilia");
  EXPECT_FALSE(ended());
  keyboard->done();
  // The action polls the keyboard, so closing it has no effect until a frame has run.
  world().step();
  EXPECT_EQ(stored(), "Massimilia");
  EXPECT_TRUE(ended());
}

TEST_F(Naming, theCutNeverSplitsACharacter) {
  action->act();
  type("ÉlodieÀÇÌÒÙñ");  // twelve characters, six of two bytes
  // The limit counts characters, not bytes. The ten that are kept take 15 bytes in UTF-8, and a
  // cut after ten bytes would fall in the middle of Ç.
  EXPECT_EQ(shown(), "ÉlodieÀÇÌÒ");
  keyboard->done();
  world().step();
  EXPECT_EQ(stored(), "ÉlodieÀÇÌÒ");
}

TEST_F(Naming, aNameFinishedInTheFrameItWasTypedIsKept) {
  action->act();
  // Not the type helper, because that would run a frame before done. Here the action sees the text
  // and the closing together and must take the text before it finishes.
  keyboard->typeText("Anna");
  keyboard->done();
  world().step();
  EXPECT_EQ(stored(), "Anna");
  EXPECT_EQ(shown(), "Anna");
}

TEST_F(Naming, aCancelledOrEmptyEntryOpensTheKeyboardAgain) {
  action->act();
  type("Luca");
  // Luca has been shown but is dropped by the cancel, and the data holds NAME, the text the board
  // began with.
  keyboard->cancel();
  world().step();
  // One frame is enough for the action to notice the closing and ask again.
  EXPECT_TRUE(keyboard->active());  // a new, empty keyboard
  EXPECT_EQ(keyboard->text, "");
  EXPECT_EQ(stored(), "NAME");
  keyboard->done();  // nothing typed
  world().step();
  EXPECT_TRUE(keyboard->active());
  keyboard->close();  // closed by something else: asked again too
  world().step();
  EXPECT_TRUE(keyboard->active());
  // Three closings without a name, by cancel, by an empty done and by close, have not ended the
  // wait.
  EXPECT_FALSE(ended());
  type("Lia");
  keyboard->done();
  world().step();
  EXPECT_EQ(stored(), "Lia");
  // The retries leave nothing behind that blocks a proper entry: the first real name is stored and
  // ends the wait.
  EXPECT_TRUE(ended());
}

}  // namespace
