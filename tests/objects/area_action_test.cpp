// The drop road's second half: the lit area follows a dragged bar button, hover calls go to the areas it
// enters and leaves, and a release runs the actions of the button's kind on the area under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/my_button.h"
#include "engine/audio/audio_source.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "objects/area_action_base.h"
#include "objects/drop_area.h"
#include "objects/input_highlighter_button.h"
#include "objects/object_viewer.h"
#include "support/world_fixture.h"

using namespace engine;
using game::AreaActionBase;
using game::InputHighlighterButton;
using game::MyButton;
using Type = InputHighlighterButton::DraggingType;

namespace {

std::vector<std::string>& heard() {
  static std::vector<std::string> h;
  return h;
}

// An action of a configured kind that records what it is asked to do.
class RecordingAction : public AreaActionBase {
 public:
  using Base = AreaActionBase;
  static void describe(TypeBuilder<RecordingAction>& b) {
    b.field("kind", &RecordingAction::kind)
        .field("label", &RecordingAction::label)
        .field("always", &RecordingAction::always);
  }
  Type kind = Type::Use;
  std::string label;
  bool always = false;
  Type type() const override { return kind; }
  bool alwaysEnable() const override { return always; }
  void act() override { heard().push_back(label + " act"); }
  void partialAct(bool highlight) override { heard().push_back(label + (highlight ? " enter" : " leave")); }
};

class AreaActions : public testing_support::WorldFixture {
 protected:
  void registerTestTypes(Registry& r) override { r.add<RecordingAction>("RecordingAction"); }
  // Areas (collection) > A (0..100 px square: two Use actions, a Food one, lit by Use) and B (200..300: one
  // Use action, a hover sound, lit by Use and Food); a Use button on the bar whose root area is the collection.
  void SetUp() override {
    heard().clear();
    writeResource("lit",
                  R"({"kind": "shader", "properties": {"_HighlightColor": "color", "_HighlightFactor": "float"}})");
    writeResource("litMaterial", R"({"kind": "material", "shader": "lit"})");
    writeResource("beep", R"({"kind": "audioClip", "length": 0.2})");
    loadScene(R"({"objects": [
      {"name": "Areas", "components": [{"type": "DropAreaCollection"}], "children": [
        {"name": "A", "components": [
          {"type": "DropAreaRect", "rect": {"x": 0, "y": 0, "width": 100, "height": 100}},
          {"type": "AreaActionDispatcher"},
          {"type": "AreaSelector", "highlightTypes": [2], "highlightFactor": 0.8},
          {"type": "RecordingAction", "kind": 2, "label": "A.remove"},
          {"type": "RecordingAction", "kind": 3, "label": "A.feed"},
          {"type": "RecordingAction", "kind": 2, "label": "A.entry"},
          {"type": "MeshRenderer", "material": "litMaterial"}]},
        {"name": "B", "components": [
          {"type": "DropAreaRect", "rect": {"x": 200, "y": 0, "width": 100, "height": 100}},
          {"type": "AreaActionDispatcher"},
          {"type": "AreaSelector", "highlightTypes": [3, 2]},
          {"type": "RecordingAction", "kind": 2, "label": "B.use"},
          {"type": "AudioSource", "clip": "beep"},
          {"type": "MeshRenderer", "material": "litMaterial"}]}]},
      {"name": "Bar", "components": [{"type": "BarDragInfo", "dropArea": "Areas"}], "children": [
        {"name": "Button", "components": [{"type": "MyButton"}, {"type": "InputHighlighterButton", "fields": {"type": 2},
                                          "bar": "Bar"}]}]}]})");
    button = world().find("Bar/Button")->getComponent<MyButton>();
    router = button->getComponent<InputHighlighterButton>();
  }
  float glow(const char* area) {
    return world()
        .find(std::string("Areas/") + area)
        ->getComponent<Renderer>()
        ->sharedMaterials[0]
        ->getFloat("_HighlightFactor");
  }
  void hoverAt(float x, float y) {
    button->setPosition(Vec3(x, y, 0));
    router->ButtonContinueDragging(MyButton::DragInfo{});
  }
  void releaseAt(float x, float y) {
    button->setPosition(Vec3(x, y, 0));
    router->ButtonDragged(MyButton::DragInfo{});
  }
  RecordingAction* action(const char* area, size_t i) {
    return world().find(std::string("Areas/") + area)->getComponents<RecordingAction>()[i];
  }
  MyButton* button = nullptr;
  InputHighlighterButton* router = nullptr;
};

TEST_F(AreaActions, aReleaseRunsEveryEnabledActionOfTheDraggedKindInComponentOrder) {
  releaseAt(50, 50);
  EXPECT_EQ(heard(), (std::vector<std::string>{"A.remove act", "A.entry act"}));

  struct Case {
    const char* what;
    bool enabled, actived, always;
    bool runs;
  };
  for (const Case& c :
       {Case{"disabled", false, true, false, false}, Case{"disabled, always enabled", false, true, true, true},
        Case{"switched off by the interface", true, false, false, false},
        Case{"switched off, always enabled", true, false, true, false}}) {
    SCOPED_TRACE(c.what);
    heard().clear();
    RecordingAction* first = action("A", 0);
    first->setEnabled(c.enabled);
    first->activedArea = c.actived;
    first->always = c.always;
    releaseAt(50, 50);
    std::vector<std::string> expected;
    if (c.runs) expected.push_back("A.remove act");
    expected.push_back("A.entry act");
    EXPECT_EQ(heard(), expected);
  }
}

TEST_F(AreaActions, theLightAndTheHoverCallsFollowTheButton) {
  hoverAt(50, 50);
  EXPECT_FLOAT_EQ(glow("A"), 0.8f);
  EXPECT_FLOAT_EQ(glow("B"), 0);
  hoverAt(60, 60);  // still over A: no second enter
  EXPECT_EQ(heard(), (std::vector<std::string>{"A.remove enter", "A.entry enter"}));

  heard().clear();
  hoverAt(250, 50);
  EXPECT_FLOAT_EQ(glow("A"), 0);
  EXPECT_FLOAT_EQ(glow("B"), 0.5f);
  EXPECT_EQ(heard(), (std::vector<std::string>{"A.remove leave", "A.entry leave", "B.use enter"}));
  EXPECT_TRUE(world().find("Areas/B")->getComponent<AudioSource>()->isPlaying());

  heard().clear();
  hoverAt(500, 500);  // over nothing
  EXPECT_FLOAT_EQ(glow("B"), 0);
  EXPECT_EQ(heard(), (std::vector<std::string>{"B.use leave"}));
  EXPECT_EQ(router->oldArea.get(), nullptr);
}

TEST_F(AreaActions, aReleaseUnlightsAndOnlyTheAreaLeftGetsALeaveCall) {
  hoverAt(50, 50);
  heard().clear();
  releaseAt(50, 50);  // over the hovered area: its actions run without a leave first
  EXPECT_EQ(heard(), (std::vector<std::string>{"A.remove act", "A.entry act"}));
  EXPECT_FLOAT_EQ(glow("A"), 0);

  hoverAt(50, 50);
  heard().clear();
  releaseAt(250, 50);  // over another area: the old one hears it has been left
  EXPECT_EQ(heard(), (std::vector<std::string>{"A.remove leave", "A.entry leave", "B.use act"}));
  EXPECT_FLOAT_EQ(glow("A"), 0);
  EXPECT_FLOAT_EQ(glow("B"), 0);
  EXPECT_EQ(router->oldArea.get(), nullptr);
}

TEST_F(AreaActions, aSelectorThatDoesNotListTheKindStaysDarkWhileTheActionsStillRun) {
  router->type = Type::Food;
  hoverAt(50, 50);
  EXPECT_FLOAT_EQ(glow("A"), 0);
  releaseAt(50, 50);
  EXPECT_EQ(heard(), (std::vector<std::string>{"A.feed enter", "A.feed act"}));
}

// A selector switched off while its area is lit (the interface synchronisation can do that in the middle of a
// drag) is still unlit when the button leaves or is dropped.
TEST_F(AreaActions, aLitSelectorSwitchedOffMidDragIsStillUnlit) {
  for (bool drop : {false, true}) {
    SCOPED_TRACE(drop ? "dropped elsewhere" : "moved away");
    hoverAt(50, 50);
    ASSERT_FLOAT_EQ(glow("A"), 0.8f);
    world().find("Areas/A")->getComponent<game::AreaSelector>()->setEnabled(false);
    if (drop) releaseAt(500, 500);
    else hoverAt(500, 500);
    EXPECT_FLOAT_EQ(glow("A"), 0);
    world().find("Areas/A")->getComponent<game::AreaSelector>()->setEnabled(true);
    releaseAt(500, 500);
  }
}

TEST_F(AreaActions, aDropClearsTheChosenViewerItem) {
  auto* viewer = world().find("Bar/Button")->addComponent<game::ObjectViewer>();
  router->viewer = viewer;
  viewer->draggableStatus = true;
  releaseAt(500, 500);  // over nothing: the choice stands
  EXPECT_TRUE(viewer->draggableStatus);
  releaseAt(50, 50);
  EXPECT_FALSE(viewer->draggableStatus);
}

}  // namespace
