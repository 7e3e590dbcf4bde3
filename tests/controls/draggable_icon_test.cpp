// A draggable icon of the icon panel: which touches grab it through the panel's arbiter, and what a drop over
// its area or elsewhere tells its object.
#include <gmock/gmock.h>

#include <string>

#include "controls/icon_pannel.h"
#include "support/world_fixture.h"

namespace {

// Counts the drops its object is told of.
class Dropped : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Dropped>& b) { b.method("DragAction", &Dropped::DragAction); }
  int drops = 0;
  void DragAction(const game::Icon::Action&) { ++drops; }
};

class DraggableIconDrag : public testing_support::WorldFixture {
 protected:
  void registerTestTypes(engine::Registry& r) override { r.add<Dropped>("Dropped"); }
  // The icon's picture covers x 918..1026, y 1680..1776 of the 1080 x 1920 screen; its area is a rectangle
  // at the middle of the screen.
  void SetUp() override {
    loadScene(R"({"objects": [
        {"name": "Target", "components": [{"type": "DropAreaRect", "rect": {"x": 300, "y": 300, "width": 400, "height": 400}}]},
        {"name": "Panel", "components": [{"type": "AutomataBankBasicTouches"}, {"type": "AutomataBankBasicEvents"},
            {"type": "IconPannel", "IconSizeX": 108, "IconSizeY": 96, "hiddenTime": -1, "hiddenTimeAfterAction": -1},
            {"type": "DraggableInputStateMachine", "leftSpace": 0.9, "lenghtColumn": 0.2}],
         "children": [{"name": "Icon", "components": [
            {"type": "ScreenPicture"}, {"type": "DraggableIcon", "dropArea": "Target"}, {"type": "Dropped"}]}]}]})");
    steps(2);
    icon = world().find("Panel/Icon")->getComponent<game::DraggableIcon>();
    dropped = world().find("Panel/Icon")->getComponent<Dropped>();
    panel = world().find("Panel")->getComponent<game::IconPannel>();
    world().find("Panel")->getComponent<game::DraggableInputStateMachine>()->show();
    steps(15);  // slid into its slot at 0.9, 0.9
  }
  engine::Input& device() { return world().service<engine::Input>(); }
  // A finger from `from` to `to` in ten frames, held or lifted.
  void drag(engine::Vec2 from, engine::Vec2 to, bool lift = true) { fingerDrag(from, to, 10, lift); }
  game::DraggableIcon* icon = nullptr;
  Dropped* dropped = nullptr;
  game::IconPannel* panel = nullptr;
};

TEST_F(DraggableIconDrag, aFingerThatStartsOnTheIconOrJustLeftOfItDragsItOntoItsArea) {
  struct Case {
    const char* what;
    engine::Vec2 from, to;
    int drops;
  } cases[] = {
      {"on the picture, onto the area", {970, 1720}, {500, 500}, 1},
      {"15 pixels left of the picture", {903, 1720}, {500, 500}, 1},
      {"15 pixels right of the picture", {1041, 1720}, {500, 500}, 0},
      {"a tap without moving", {970, 1720}, {970, 1720}, 0},
      {"let go beside the area", {970, 1720}, {900, 900}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dropped->drops = 0;
    // A dropped icon is the selected one and cannot be taken again: put it back.
    panel->changeSelection(nullptr);
    icon->enable(true);
    steps(1);
    drag(c.from, c.to);
    EXPECT_EQ(dropped->drops, c.drops);
    EXPECT_FALSE(icon->pressed);
    EXPECT_FALSE(icon->partiallyActive);
    if (c.drops) EXPECT_EQ(panel->selectedIcon.get(), icon);
  }
}

TEST_F(DraggableIconDrag, aSecondFingerCancelsTheDrag) {
  drag({970, 1720}, {600, 900}, false);
  EXPECT_TRUE(icon->pressed);
  EXPECT_EQ(panel->multiTouchBank->activeEvent, icon->evt.get());
  device().touchDown(2, {100, 100});
  steps(1);
  EXPECT_FALSE(icon->pressed);
  EXPECT_EQ(panel->multiTouchBank->activeEvent, nullptr);
  device().touchMove(1, {500, 500});
  steps(1);
  device().touchUp(1);
  device().touchUp(2);
  steps(2);
  EXPECT_EQ(dropped->drops, 0);
}

}  // namespace
