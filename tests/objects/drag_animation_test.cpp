// Drag-to-open objects driven by real fingers: the clip follows the finger along the path, a release opens or
// closes by the tolerances and the object finishes by itself, states are applied with their switches and
// notifications, and a drag cut short still ends opened or closed.
#include "objects/drag_animation.h"

#include <functional>

#include "baby/bone_position_informations.h"
#include "input/input_fixture.h"
#include "sequences/sequence_wait.h"

namespace {

using game::DragAnimation;
using testing::ElementsAre;
using testing::IsEmpty;

// Records the drag-to-open messages it gets; `onChange` runs inside the "changeExpansion" answer.
class ExpansionProbe : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ExpansionProbe>& b) {
    b.method("changeExpansion", &ExpansionProbe::changeExpansion)
        .method("draggedExpansion", &ExpansionProbe::draggedExpansion);
  }
  std::vector<bool> changes, drags;
  std::function<void(bool)> onChange;
  void changeExpansion(bool value) {
    changes.push_back(value);
    if (onChange) onChange(value);
  }
  void draggedExpansion(bool value) { drags.push_back(value); }
};

// An orthographic main camera at 100 pixels a unit, the screen's centre (540, 960) on the origin. The lid's
// path has 11 points straight up the screen, 100 pixels apart: point k at y = 460 + 100 k. Its clip moves the
// bone along the same path, so the bone's height is -5 + 10 x the clip fraction; an extra animation moves
// the shade's x by the fraction. The lid starts closed.
class DragOpen : public inputtest::InputTest {
 protected:
  static constexpr float kStartY = 460, kStep = 100, kX = 540;
  void registerTestTypes(engine::Registry& r) override {
    InputTest::registerTestTypes(r);
    r.add<ExpansionProbe>("ExpansionProbe");
  }
  void build(const std::string& dragFields = "", int pointCount = 11) {
    writeResource("lid", R"({"kind": "clip", "length": 1, "curves": [
        {"path": "Bone", "property": "localPosition.y", "keys": [[0, -5, 10, 10], [1, 5, 10, 10]]}]})");
    writeResource("shade", R"({"kind": "clip", "length": 1, "curves": [
        {"path": "", "property": "localPosition.x", "keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}]})");
    std::string points;
    for (int k = 0; k < pointCount; ++k) points += (k ? ", " : "") + engine::format("[0, {0}, 0]", k - 5);
    scene(R"({"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera",
          "orthographic": true, "orthographicSize": 9.6}]},
        {"name": "Box", "components": [{"type": "ExpansionProbe"}]},
        {"name": "Lid", "components": [{"type": "InputObject"}, {"type": "DragGesture"},
          {"type": "Animation", "clip": {"resource": "lid"}, "playAutomatically": false},
          {"type": "BonePositionInformations", "positions": [)" +
          points + R"(]},
          {"type": "DragAnimation", "positions": "Lid", "joint": "Lid/Bone", "animationClip": {"resource": "lid"},
           "inputObject": "Lid", "receiver": "Box", "retractOnStart": true,
           "extraAnimations": ["Lid/Shade"], "extraAnimationClips": [{"resource": "shade"}], "enableInOpening": ["Lid/OnWhenOpen"],
           "disableInOpening": ["Lid/OffWhenOpen"], "enableInClosing": ["Lid/OffWhenOpen"],
           "disableInClosing": ["Lid/OnWhenOpen"], "waitOpen": "Lid/WaitOpen", "waitClose": "Lid/WaitClose")" +
          dragFields + R"(}],
         "children": [{"name": "Bone"}, {"name": "Shade", "components": [{"type": "Animation",
           "clip": {"resource": "shade"}, "playAutomatically": false}]}, {"name": "Listener", "components": [{"type": "ExpansionProbe"}]},
           {"name": "OnWhenOpen", "components": [{"type": "ExpansionProbe", "enabled": false}]},
           {"name": "OffWhenOpen", "components": [{"type": "ExpansionProbe"}]},
           {"name": "WaitOpen", "components": [{"type": "SequenceWait"}]},
           {"name": "WaitClose", "components": [{"type": "SequenceWait"}]}]})");
    lid = &on<DragAnimation>("Lid");
    receiver = &on<ExpansionProbe>("Box");
    listener = &on<ExpansionProbe>("Listener");
  }
  static float screenY(float place) { return kStartY + kStep * place; }
  float boneY() { return obj("Bone")->transform().localPosition().y; }
  // A finger from the bone's place on screen to `toY`, in four moves, still down.
  void press(float toY) {
    const float fromY = screenY(lid->position() * 10);
    down(0, kX, fromY);
    for (int i = 1; i <= 4; ++i) move(0, kX, fromY + (toY - fromY) * i / 4.0f);
  }
  void lift() {
    device().touchUp(0);
    world().step();
  }
  // Long enough for any run by itself to end: a whole path and its step at speed 1 take 1.1 s.
  void settle() { steps(150); }
  bool isOn(const std::string& name) { return on<ExpansionProbe>(name).enabled(); }

  DragAnimation* lid = nullptr;
  ExpansionProbe* receiver = nullptr;
  ExpansionProbe* listener = nullptr;
};

TEST_F(DragOpen, theNearestPointIsTheFirstSegmentTheFingerProjectsShortOfItsEnd) {
  build();
  struct Case {
    engine::Vec2 finger;
    int segment;
    float t;
  } cases[] = {
      {{kX, screenY(7.9f)}, 7, 0.9f},
      {{kX, screenY(0)}, 0, 0},
      {{kX, 0}, 0, 0},                    // before the start: raised to the start
      {{900, screenY(3.25f)}, 3, 0.25f},  // beside the path: its projection
      {{kX, screenY(10) - 1}, 9, 0.99f},  // just short of the end
      {{kX, screenY(10)}, 10, 1},         // on the last point
      {{kX, 1e5f}, 10, 1},                // far beyond the last point: the end of the path
      {{-1e5f, 1e5f}, 10, 1},
  };
  for (const Case& c : cases) {
    auto [segment, t] = lid->getPosition(c.finger);
    EXPECT_EQ(segment, c.segment) << c.finger.x << "," << c.finger.y;
    EXPECT_NEAR(t, c.t, 1e-4) << c.finger.x << "," << c.finger.y;
  }
}

TEST_F(DragOpen, theClipFollowsTheFingerAlongThePath) {
  build();
  // The finger's displacement counts from the bone's place where the drag began, wherever the finger went down.
  const float places[] = {2, 3.5f, 7.25f, 1, 12};
  down(0, 200, 300);
  for (float place : places) {
    move(0, 200, 300 + kStep * place);
    const float fraction = std::min(place, 10.0f) / 10;
    EXPECT_NEAR(lid->position(), fraction, 1e-4) << place;
    EXPECT_NEAR(boneY(), -5 + 10 * fraction, 1e-3) << place;
    EXPECT_NEAR(obj("Shade")->transform().localPosition().x, fraction, 1e-3) << place;  // an extra animation
  }
  EXPECT_THAT(receiver->changes, IsEmpty());  // no state while the finger is down
  lift();
  settle();
  EXPECT_TRUE(lid->expanded);  // let go beyond the end
  EXPECT_THAT(receiver->changes, ElementsAre(true));
}

// With 11 points the release measures (segment + t) / 11 against the tolerances: 7.9 / 11 is about 0.718 and
// opens, 7.6 / 11 about 0.69 and closes. The run restarts at that fraction of the clip, a step back from the
// finger, and goes on to the end.
TEST_F(DragOpen, aReleaseOpensOrClosesByTheTolerancesAndFinishesByItself) {
  struct Case {
    float place;
    bool opens;
  } cases[] = {{7.9f, true}, {7.6f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    build();
    press(screenY(c.place));
    EXPECT_NEAR(lid->position(), c.place / 10, 1e-4);
    lift();
    EXPECT_NEAR(lid->position(), c.place / 11, 1e-4);
    EXPECT_THAT(listener->drags, ElementsAre(c.opens));  // broadcast at the release
    EXPECT_THAT(receiver->changes, IsEmpty());           // the state comes at the end of the run
    settle();
    EXPECT_EQ(lid->position(), c.opens ? 1 : 0);
    EXPECT_NEAR(boneY(), c.opens ? 5 : -5, 1e-4);
    EXPECT_EQ(lid->expanded, c.opens);
    EXPECT_THAT(receiver->changes, ElementsAre(c.opens));
    EXPECT_THAT(receiver->drags, IsEmpty());  // the broadcast stays below the dragged object
  }
}

// Tolerances adding up to more than 1 leave a band (here 0.2 < r < 0.8) where a release animates to the state
// the drag's start points at but applies none.
TEST_F(DragOpen, aReleaseBetweenOverlappingTolerancesAnimatesWithoutApplyingAState) {
  struct Case {
    bool expandedBefore;
    int segment;  // where the drag starts: 7 is more than half open, 4.4 / 11 = 0.4 is not
    float t;
    bool runsOpen;
  } cases[] = {{false, 7, 0, true}, {true, 4, 0.4f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segment);
    build(R"(, "tolleranceOpen": 0.8, "tolleranceClose": 0.8)");
    lid->expandFast(c.expandedBefore, false);
    const bool onBefore = isOn("OnWhenOpen"), offBefore = isOn("OffWhenOpen");
    receiver->changes.clear();
    lid->setupPosition(c.segment, c.t);
    press(screenY(5.5f));  // r = 5.5 / 11 = 0.5
    lift();
    settle();
    EXPECT_EQ(lid->position(), c.runsOpen ? 1 : 0);
    EXPECT_THAT(listener->drags, ElementsAre(c.runsOpen));
    EXPECT_EQ(lid->expanded, c.expandedBefore);
    EXPECT_EQ(isOn("OnWhenOpen"), onBefore);
    EXPECT_EQ(isOn("OffWhenOpen"), offBefore);
    EXPECT_THAT(receiver->changes, IsEmpty());
  }
}

TEST_F(DragOpen, withoutAutoCompleteTheObjectStaysWhereReleasedAndTheStateIsApplied) {
  build(R"(, "autoComplete": false)");
  press(screenY(7.9f));
  lift();
  steps(30);
  EXPECT_NEAR(lid->position(), 0.79f, 1e-4);
  EXPECT_TRUE(lid->expanded);
  EXPECT_THAT(receiver->changes, ElementsAre(true));
}

TEST_F(DragOpen, aFastExpandShowsTheEndPoseInTheSameFrameAndNotifiesOnce) {
  build();
  lid->expand(true, true, 0);
  EXPECT_EQ(lid->position(), 1);
  EXPECT_NEAR(boneY(), 5, 1e-4);
  EXPECT_TRUE(lid->expanded);
  EXPECT_THAT(receiver->changes, ElementsAre(true));
  steps(10);
  EXPECT_THAT(receiver->changes, ElementsAre(true));
  lid->retract(true);
  EXPECT_EQ(lid->position(), 0);
  EXPECT_NEAR(boneY(), -5, 1e-4);
  EXPECT_THAT(receiver->changes, ElementsAre(true, false));
}

TEST_F(DragOpen, applyingAStateSetsItsSwitchesAndEndsItsWait) {
  build();
  auto& waitOpen = on<game::SequenceWait>("WaitOpen");
  auto& waitClose = on<game::SequenceWait>("WaitClose");
  lid->expandFast(true, true);
  EXPECT_TRUE(isOn("OnWhenOpen"));
  EXPECT_FALSE(isOn("OffWhenOpen"));
  EXPECT_TRUE(waitOpen.terminated);
  EXPECT_FALSE(waitClose.terminated);
  lid->expandFast(false, false);  // without setting a point: the pose stays open
  EXPECT_EQ(lid->position(), 1);
  EXPECT_FALSE(isOn("OnWhenOpen"));
  EXPECT_TRUE(isOn("OffWhenOpen"));
  EXPECT_TRUE(waitClose.terminated);
  EXPECT_FALSE(lid->expanded);
}

// The receiver closes the lid at once from inside its answer to the opening: it hears of the opening only,
// and the lid ends closed.
TEST_F(DragOpen, aReceiverThatExpandsFromItsAnswerGetsNoSecondChange) {
  build();
  receiver->onChange = [&](bool value) { lid->expand(!value, true); };
  lid->expand(true, true);
  EXPECT_THAT(receiver->changes, ElementsAre(true));
  EXPECT_FALSE(lid->expanded);
  EXPECT_EQ(lid->position(), 0);
  receiver->onChange = nullptr;
  lid->expand(true, true);  // the guard is down again afterwards
  EXPECT_THAT(receiver->changes, ElementsAre(true, true));
}

// A run by itself, with a duration or at the configured speed, reaches the exact end, applies its state once
// and stops.
TEST_F(DragOpen, aFinishingRunReachesItsEndAndAppliesItsStateOnce) {
  struct Case {
    bool open;
    float time;
  } cases[] = {{true, 0.5f}, {true, 0}, {false, 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.open) + " " + std::to_string(c.time));
    build();
    lid->expandFast(!c.open, true);
    receiver->changes.clear();
    lid->expand(c.open, false, c.time);
    EXPECT_THAT(receiver->changes, IsEmpty());
    settle();
    EXPECT_EQ(lid->position(), c.open ? 1 : 0);
    EXPECT_EQ(lid->expanded, c.open);
    steps(30);
    EXPECT_THAT(receiver->changes, ElementsAre(c.open));
  }
}

// However a drag is cut short, the lid ends opened or closed as a release at the last followed point would:
// the touch cancelled (the gesture reports it as the drag's end), the drag-to-open object switched off in
// mid-drag (it never hears the end), or its input object switched off (the end arrives while it is off).
TEST_F(DragOpen, aDragCutShortEndsOpenedOrClosedAsAReleaseThere) {
  struct Case {
    const char* name;
    std::function<void()> cut;
  } cases[] = {
      {"touch cancelled",
       [this] {
         device().touchCancel(0);
         world().step();
       }},
      {"drag-to-open disabled",
       [this] {
         lid->setEnabled(false);
         lift();
       }},
      {"input object disabled",
       [this] {
         on<game::InputObject>("Lid").setEnabled(false);
         lift();
       }},
  };
  for (const Case& c : cases)
    for (float place : {7.9f, 7.6f}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(place));
      build();
      press(screenY(place));
      c.cut();
      settle();
      const bool opens = place > 7.7f;
      EXPECT_EQ(lid->position(), opens ? 1 : 0);
      EXPECT_EQ(lid->expanded, opens);
      EXPECT_THAT(receiver->changes, ElementsAre(opens));
    }
}

TEST_F(DragOpen, firstActivationSetsTheStartPoseAndCanDisableOnce) {
  build(R"(, "expandOnStart": true, "nextDisable": true)");
  EXPECT_EQ(lid->position(), 1);
  EXPECT_NEAR(boneY(), 5, 1e-4);
  EXPECT_NEAR(lid->startingPosition.y, 5, 1e-4);
  EXPECT_FALSE(lid->enabled());
  EXPECT_FALSE(lid->nextDisable);
  EXPECT_FALSE(on<game::InputObject>("Lid").enabled());
  EXPECT_THAT(receiver->changes, IsEmpty());  // a start pose is no state
  lid->setEnabled(true);
  EXPECT_TRUE(on<game::InputObject>("Lid").enabled());
}

TEST_F(DragOpen, aViewerShowingTheObjectSwitchesItsInput) {
  build();
  world().send(obj("Lid"), "expansionObject", false);
  EXPECT_FALSE(on<game::InputObject>("Lid").enabled());
  press(screenY(9));  // dropped while the input is off
  lift();
  EXPECT_EQ(lid->position(), 0);
  world().send(obj("Lid"), "expansionObject", true);
  EXPECT_TRUE(on<game::InputObject>("Lid").enabled());
}

TEST_F(DragOpen, aPathOfFewerThanTwoPointsIsReportedAndNothingMoves) {
  build("", 1);
  EXPECT_THAT(errorLines(), testing::HasSubstr("DragAnimation on \"Lid\": positions: the path has 1 point(s)"));
  lid->expand(true, false);
  EXPECT_TRUE(lid->expanded);  // the state still applies
  EXPECT_EQ(lid->position(), 0);
  press(screenY(9));
  lift();
  EXPECT_EQ(lid->position(), 0);
}

}  // namespace
