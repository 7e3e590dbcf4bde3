// Bar buttons under a finger: clicks, selection, drags reported step by step to the parents, the locks a
// drag holds on the input stack, and refused drags.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "button_recorder.h"
#include "controls/button_input.h"
#include "controls/my_button.h"
#include "engine/audio/audio_clip.h"
#include "input/input_fixture.h"
#include "objects/object_viewer.h"
#include "state/object_viewer_info.h"

using engine::Vec2;
using game::ButtonInput;
using game::MyButton;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using controlstest::takeButtonMessages;

// Scene and finger helpers for the bar-button tests. A test calls build(), drives the finger, then
// reads the recorder's messages and the state of the button. The accessors look their component up
// at every call instead of keeping a pointer, so they stay usable when a test calls build()
// repeatedly, once per table row.
class BarButton : public inputtest::InputTest {
 protected:
  // The message list is static and outlives a test, so it is emptied before the next one starts.
  BarButton() { controlstest::buttonMessages().clear(); }
  void registerTestTypes(engine::Registry& r) override {
    InputTest::registerTestTypes(r);
    r.add<controlstest::ButtonRecorder>("ButtonRecorder");
  }
  // Bar > Item: a clickable bar button at (540, 960) with a 168-pixel touch square, its click sound, and
  // locks on its drag gesture and its input object; `inputFields` (comma-led) go into its ButtonInput,
  // `extra` (comma-led) are further components of the button, `children` its child objects.
  void build(const std::string& inputFields = "", const std::string& extra = "", const std::string& children = "") {
    // The arguments are pasted into the JSON text as they are: `inputFields` before the brace that
    // closes ButtonInput, `extra` after that brace, `children` inside an array of their own. The
    // first two therefore need their leading comma, while `children` must not have one.
    scene(R"({"name": "Bar", "components": [{"type": "ButtonRecorder"}, {"type": "AudioSource", "playOnAwake": false}],
        "children": [{"name": "Item", "components": [{"type": "ScreenPicture"}, {"type": "MyButton"},
          {"type": "DropAreaRect"}, {"type": "InputObject"}, {"type": "DragGesture", "area": "Bar/Item"},
          {"type": "TouchGesture", "area": "Bar/Item"}, {"type": "AudioSource", "playOnAwake": false},
          {"type": "ButtonInput", "clickable": true,
           "inputToLock": {"object": "Bar/Item", "component": "DragGesture"}, "inputObjectToLock": "Bar/Item")" +
          inputFields + "}" + extra + R"(], "children": [)" + children + "]}]}");
    // Two separate texture objects of the same size, because showsPressed() tells them apart by
    // pointer and not by content.
    button().normalImage = std::make_shared<engine::Texture2D>(2, 2);
    button().pressedImage = std::make_shared<engine::Texture2D>(2, 2);
    button().unpressIcon();
    button().setPosition({540, 960, 0});
    // The rectangle is relative to the button's position: around (540, 960) it covers x 456 to 624
    // and y 876 to 1044, so the finger lands in its middle.
    button().resizeTouchSizeIcon({-84, -84, 168, 168});
    // 44100 samples at 44100 Hz last one second, long enough for a sound to be still playing when
    // a test checks a few frames after starting it.
    for (auto* a : {&click(), &error()}) a->clip = engine::AudioClip::create("sound", 44100, 1, 44100);
    // Reset here because a test may build several scenes, each with its own count.
    onClicks = 0;
    input().button->OnClick.listeners.add([this] { ++onClicks; });
    // Drops whatever the set-up itself caused, so a test sees just the messages of its own
    // actions.
    takeButtonMessages();
  }
  MyButton& button() { return on<MyButton>("Item"); }
  ButtonInput& input() { return on<ButtonInput>("Item"); }
  engine::AudioSource& click() { return on<engine::AudioSource>("Item"); }
  engine::AudioSource& error() { return on<engine::AudioSource>("Bar"); }
  // True if either lock is held, so a false result proves that both are released.
  bool locked() { return on<game::InputObject>("Item").locked || on<game::DragGesture>("Item").locked; }
  bool showsPressed() { return button().picture()->texture == button().pressedImage; }
  // A finger from the button's centre 300 pixels up in three frames, then lifted.
  void dragUp() { drag({540, 960}, {540, 1260}, 3); }
  int onClicks = 0;
  // The scene's own services are not part of these scenes.
  void TearDown() override { EXPECT_EQ(errorLines({"Scene \"Inline\": the service", "Easer:"}), ""); }
};

// Each move is 100 pixels up and the button follows the finger. ButtonDragging comes once, after
// the first continued step. The lift repeats the last position as one more step before
// ButtonDragged, which is why 540,1260 is listed twice as continued.
TEST_F(BarButton, aDragMovesTheButtonAndReportsEveryStepToItsParentsInOrder) {
  build();
  down(0, 540, 960);
  move(0, 540, 1060);
  EXPECT_TRUE(locked());
  EXPECT_LT(button().picture()->color.a, 0.5f);  // fading to the dragged look
  move(0, 540, 1160);
  EXPECT_EQ(button().position(), engine::Vec3(540, 1160, 0));
  EXPECT_FALSE(showsPressed());
  move(0, 540, 1260);
  up(0);
  world().step();
  EXPECT_THAT(takeButtonMessages(),
              ElementsAre("Bar:ButtonContinueDragging Item 540,1060", "Bar:ButtonDragging Item 540,1060",
                          "Bar:ButtonContinueDragging Item 540,1160", "Bar:ButtonContinueDragging Item 540,1260",
                          "Bar:ButtonContinueDragging Item 540,1260", "Bar:ButtonDragged Item 540,1260"));
  EXPECT_FALSE(locked());
  // Left where it was dropped, its touch square with it; unselected as before, so not pressed.
  EXPECT_EQ(button().position(), engine::Vec3(540, 1260, 0));
  // The touch square moved by the same 300 pixels: 540 - 84 = 456 and 1260 - 84 = 1176.
  EXPECT_EQ(button().area(), (engine::Rect{456, 1176, 168, 168}));
  EXPECT_FALSE(input().clicked);
  EXPECT_FALSE(showsPressed());
  // Gives the fade back from the dragged look time to finish; 0.5 is the opacity the button rests
  // at.
  world().advance(0.6);
  EXPECT_FLOAT_EQ(button().picture()->color.a, 0.5f);
  // A finger that dragged must not count as a click when it lifts.
  EXPECT_EQ(onClicks, 0);
}

TEST_F(BarButton, aDragOfOneEventIsContinuedAndEndedButNeverAnnouncedAsDragging) {
  build();
  game::DragGesture::DragInfo once;
  // Start and stop arrive in one event, passed straight to drag() without the gesture. The step
  // and the end are reported at endPos, but ButtonDragging is left out, and neither the locks nor
  // the dragging state may outlast the call.
  once.start = once.stop = true;
  once.startPos = {540, 960};
  once.endPos = {600, 1000};
  input().drag(once);
  EXPECT_THAT(takeButtonMessages(),
              ElementsAre("Bar:ButtonContinueDragging Item 600,1000", "Bar:ButtonDragged Item 600,1000"));
  EXPECT_FALSE(locked());
  EXPECT_FALSE(input().dragging());
}

TEST_F(BarButton, aDragThatStopsBeingAllowedMidwayStillEndsAndReleasesItsLocks) {
  build();
  down(0, 540, 960);
  move(0, 540, 1060);
  // The interface context changes under the finger: the button is no longer draggable.
  input().draggable = false;
  input().setupActions();
  // The gesture is off from here on, yet the drag already under way has to run to its end;
  // otherwise the locks taken at its start would stay held.
  EXPECT_FALSE(on<game::DragGesture>("Item").enabled());
  move(0, 540, 1160);
  up(0);
  world().step();
  // The same sequence as for an allowed drag: the step to 1160 is still reported, repeated by the
  // lift, and then closed with ButtonDragged.
  EXPECT_THAT(takeButtonMessages(),
              ElementsAre("Bar:ButtonContinueDragging Item 540,1060", "Bar:ButtonDragging Item 540,1060",
                          "Bar:ButtonContinueDragging Item 540,1160", "Bar:ButtonContinueDragging Item 540,1160",
                          "Bar:ButtonDragged Item 540,1160"));
  EXPECT_FALSE(locked());
  world().advance(0.6);
  EXPECT_FLOAT_EQ(button().picture()->color.a, 0.5f);

  // A drag that begins while the button may not be dragged is ignored to its end, even if allowed midway.
  on<game::DragGesture>("Item").setEnabled(true);
  down(0, 540, 960);
  move(0, 540, 1060);
  input().draggable = true;
  move(0, 540, 1160);
  up(0);
  world().step();
  EXPECT_THAT(takeButtonMessages(), IsEmpty());
  // Still where the first drag dropped it.
  EXPECT_EQ(button().position(), engine::Vec3(540, 1160, 0));
}

// The same three-step drag gives six messages by default. Here the four continued steps remain,
// the last one repeated by the lift, while ButtonDragging and ButtonDragged are missing.
TEST_F(BarButton, withoutDeselectOthersADragIsAnnouncedNeitherAtItsStartNorAtItsEnd) {
  build(R"(, "deselectOthers": false)");
  dragUp();
  EXPECT_THAT(takeButtonMessages(),
              ElementsAre("Bar:ButtonContinueDragging Item 540,1060", "Bar:ButtonContinueDragging Item 540,1160",
                          "Bar:ButtonContinueDragging Item 540,1260", "Bar:ButtonContinueDragging Item 540,1260"));
}

// The drop leaves the pressed image showing, and the selection from before the drag is then put
// back. Compare the second and fourth rows: both start unselected, but the skip flag suppresses
// the restoring, so the image stays pressed although `clicked` is false.
TEST_F(BarButton, theSelectionBeforeADragIsRestoredUnlessKeptOrSkipped) {
  struct Case {
    const char* name;
    const char* fields;
    bool selected;  // before the drag
    bool skip;      // a skip flag set from outside
    bool selectedAfter, pressedAfter;
  } cases[] = {
      {"selected stays selected", "", true, false, true, true},
      {"unselected stays unselected", "", false, false, false, false},
      {"a skip flag keeps what the drag left", "", true, true, true, true},
      {"a skip flag on an unselected button: pressed from the drop", "", false, true, false, true},
      {"selectOnDrag keeps what the drag left", R"(, "selectOnDrag": true)", false, false, false, true},
      {"unclickedOnClick: never pressed by the drop", R"(, "unclickedOnClick": true, "selectOnDrag": true)", false,
       false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(c.fields);
    if (c.selected) input().selectAndClick();
    // Set after selecting and just before the drag, so that the drag is what meets the flag.
    input().skipNextDeselect2 = c.skip;
    dragUp();
    EXPECT_EQ(input().clicked, c.selectedAfter);
    EXPECT_EQ(showsPressed(), c.pressedAfter);
    // One drag uses the flag up; left set, it would also suppress the restoring after the next
    // drag.
    EXPECT_FALSE(input().skipNextDeselect || input().skipNextDeselect2);
  }
}

TEST_F(BarButton, selectedOrUnwantedDragsAreIgnoredWhole) {
  // The first row also turns canSetupDrag off, which keeps setupActions() from switching the
  // gesture, so the refusal does not depend on a disabled gesture.
  struct Case {
    const char* name;
    const char* fields;
    bool selected;
  } cases[] = {
      {"not draggable", R"(, "draggable": false, "canSetupDrag": false)", false},
      {"not answering drags", R"(, "respondsOnDrags": false)", false},
      {"selected, with doNotDragIfSelected", R"(, "doNotDragIfSelected": true)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(c.fields);
    if (c.selected) input().selectAndClick();
    dragUp();
    // In the selected row this also shows that selectAndClick() announces nothing by itself, since
    // build() had already emptied the list.
    EXPECT_THAT(takeButtonMessages(), IsEmpty());
    EXPECT_EQ(button().position(), engine::Vec3(540, 960, 0));
    EXPECT_FALSE(locked());
  }
}

TEST_F(BarButton, anItemThatMayNotLeaveTheViewerRefusesTheDragWithOneErrorSound) {
  build(R"(, "errorSound": "Bar")",
        R"(, {"type": "ObjectViewer"}, {"type": "ReorderableListBoxCollider", "list": ["Bar/Item/Rattle"]})",
        R"({"name": "Rattle", "components": [{"type": "BoxCollider"},
            {"type": "ObjectViewerInfo", "index": "rattle", "draggable": false}]})");
  // The item is owned and its viewer has a draggable status, so the item's own `draggable` flag is
  // what decides. The end of the test flips that flag alone and the drag goes through.
  obj("Rattle")->getComponent<game::ObjectViewerInfo>()->ownedObjects = 1;
  obj("Item")->getComponent<game::ObjectViewer>()->draggableStatus = true;  // the rattle was chosen
  down(0, 540, 960);
  move(0, 540, 1060);
  EXPECT_TRUE(error().isPlaying());
  // Silenced after the first step so that a second error sound, started by a later step of the
  // same drag, would be noticed.
  error().stop();
  // A refused drag takes the locks as well, so it has to release them when the finger lifts.
  EXPECT_TRUE(locked());
  move(0, 540, 1160);
  up(0);
  world().step();
  EXPECT_FALSE(error().isPlaying());
  EXPECT_THAT(takeButtonMessages(), IsEmpty());
  EXPECT_EQ(button().position(), engine::Vec3(540, 960, 0));
  // Checked without the 0.6 second wait used after a completed drag: the refused button is at its
  // resting opacity right after the lift.
  EXPECT_FLOAT_EQ(button().picture()->color.a, 0.5f);
  EXPECT_FALSE(locked());

  obj("Rattle")->getComponent<game::ObjectViewerInfo>()->draggable = true;
  // The same gesture as before, now carried out; the steps in between are covered by other tests,
  // so the end message is enough.
  dragUp();
  EXPECT_THAT(takeButtonMessages(), testing::Contains("Bar:ButtonDragged Item 540,1260"));
}

TEST_F(BarButton, aViewerOfItsOwnElsewhereVetoesTheDragToo) {
  // The button opens a viewer that lives on another object and names it.
  build(R"(, "errorSound": "Bar", "viewer": "Bar/Item/Viewer")", "",
        R"({"name": "Viewer", "components": [{"type": "ObjectViewer"},
            {"type": "ReorderableListBoxCollider", "list": ["Bar/Item/Viewer/Rattle"]}],
            "children": [{"name": "Rattle", "components": [{"type": "BoxCollider"},
              {"type": "ObjectViewerInfo", "index": "rattle", "draggable": false}]}]})");
  // The same owned but undraggable item as in the previous test, reached this time through the
  // `viewer` field instead of a viewer on the button's own object.
  obj("Rattle")->getComponent<game::ObjectViewerInfo>()->ownedObjects = 1;
  obj("Viewer")->getComponent<game::ObjectViewer>()->draggableStatus = true;
  dragUp();
  // The one-second clip started by the refused drag is still running after its few frames.
  EXPECT_TRUE(error().isPlaying());
  EXPECT_THAT(takeButtonMessages(), IsEmpty());
  EXPECT_EQ(button().position(), engine::Vec3(540, 960, 0));
}

TEST_F(BarButton, tapsClickByTheSelectionRules) {
  // Each row taps a fresh button twice, because the second tap meets the selection left by the
  // first. With `deselectable`, for example, tap one gives selected, one message and a sound; tap
  // two gives unselected, no message and a sound. Adding `sendDeactivations` turns that second
  // count from 0 into 1.
  struct Case {
    const char* name;
    const char* fields;
    bool handled;  // the taps reach the click, which raises the click event
    // After the first tap, then after the second: selected, announcements, click sound.
    bool selected1;
    int announced1;
    bool sound1;
    bool selected2;
    int announced2;
    bool sound2;
  } cases[] = {
      {"a tap selects, a second keeps it silently", "", true, true, 1, true, true, 0, false},
      {"deselectable: the second tap deselects silently", R"(, "deselectable": true)", true, true, 1, true, false, 0,
       true},
      {"deselectable with sendDeactivations", R"(, "deselectable": true, "sendDeactivations": true)", true, true, 1,
       true, false, 1, true},
      {"sendDeactivations announces a tap on a selected button", R"(, "sendDeactivations": true)", true, true, 1, true,
       true, 1, false},
      {"unclickedOnClick never selects", R"(, "unclickedOnClick": true)", true, false, 1, false, false, 1, false},
      {"without selectOnClick nothing is selected", R"(, "selectOnClick": false)", true, false, 1, false, false, 1,
       false},
      {"without playAudio no sound", R"(, "playAudio": false)", true, true, 1, false, true, 0, false},
      {"not clickable: taps are ignored", R"(, "clickable": false)", false, false, 0, false, false, 0, false},
      {"not answering clicks", R"(, "respondsOnClicks": false)", false, false, 0, false, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(c.fields);
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i + 1);
      tap(540, 960);
      world().step();  // the sound is a delayed call
      EXPECT_EQ(input().clicked, i == 0 ? c.selected1 : c.selected2);
      // In all these rows the pressed image agrees with the selection after a tap, unlike after
      // some drags.
      EXPECT_EQ(showsPressed(), input().clicked);
      // Taking the messages also empties the list, so the second pass counts just the second tap.
      EXPECT_EQ(takeButtonMessages().size(), static_cast<size_t>(i == 0 ? c.announced1 : c.announced2));
      EXPECT_EQ(click().isPlaying(), i == 0 ? c.sound1 : c.sound2);
      // The clip lasts a second and would otherwise still be playing at the second tap, hiding
      // that this tap is silent.
      click().stop();
      // This count runs on over both taps: 1, then 2 for a handled row, including rows whose
      // second tap announces nothing.
      EXPECT_EQ(onClicks, c.handled ? i + 1 : 0);
    }
  }
}

TEST_F(BarButton, aSimpleClickOnlyAnnouncesAndRaisesTheClickEvent) {
  build();
  // A simple click skips the selection: the message goes out and the listeners run, but the button
  // stays unselected.
  input().forceClick(true);
  EXPECT_THAT(takeButtonMessages(), ElementsAre("Bar:ButtonClicked Item"));
  EXPECT_FALSE(input().clicked);
  EXPECT_FALSE(showsPressed());
  EXPECT_EQ(onClicks, 1);
  input().selectAndClick();
  input().forceClick(true);
  EXPECT_THAT(takeButtonMessages(), IsEmpty());
  // Selecting and then clicking raised the count by one in total, and the click on the selected
  // button was not announced.
  EXPECT_EQ(onClicks, 2);
  // The click sound starts in a delayed call, so silence means something only after a step.
  world().step();
  EXPECT_FALSE(click().isPlaying());
}

TEST_F(BarButton, setupActionsSwitchesTheDragGestureAndOnlySwitchesTheTouchGestureOn) {
  build(R"(, "clickable": false)");
  auto& touch = on<game::TouchGesture>("Item");
  auto& dragGesture = on<game::DragGesture>("Item");
  // Switched off by hand, so that if it is on later, setupActions() did it.
  touch.setEnabled(false);
  // The drag gesture follows `draggable` both ways, while the touch gesture stays off as long as
  // `clickable` is false. The loop ends with dragging on, which the last check relies on.
  for (bool draggable : {false, true}) {
    input().draggable = draggable;
    input().setupActions();
    EXPECT_EQ(dragGesture.enabled(), draggable);
    EXPECT_FALSE(touch.enabled());
  }
  input().clickable = true;
  input().setupActions();
  EXPECT_TRUE(touch.enabled());
  input().clickable = false;
  input().setupActions();
  // Clearing `clickable` does not switch the touch gesture off again; refusing the taps is left to
  // the button input.
  EXPECT_TRUE(touch.enabled());
  input().canSetupDrag = false;
  input().draggable = false;
  input().setupActions();
  // With canSetupDrag off the gesture keeps its earlier state, here on, although `draggable` is
  // now false.
  EXPECT_TRUE(dragGesture.enabled());
}

}  // namespace
