// The interface context: a change re-evaluates the controls below it and rescans its drop area.
#include <gmock/gmock.h>

#include "controls/gui_info.h"
#include "controls_fixture.h"
#include "objects/drop_area.h"

using namespace engine;
using controlstest::takeHeard;
using testing::ElementsAre;

namespace {

// Each test loads an interface root from inline JSON and triggers its context directly through
// change(), by letting frames run, or by a message sent up from a child. The results are read from
// two places: what the Probe components heard since the last takeHeard, and whether a drop at (5,
// 5) finds an area. Areas are created only after loading, so a collection's list is out of date
// until something rescans it.
class GUIInfoTest : public controlstest::ControlsTest {};

TEST_F(GUIInfoTest, changeBroadcastsUpdateSyncBelowAndRescansItsArea) {
  loadScene(R"({"objects": [{"name": "Room", "components": [{"type": "Probe"}], "children": [
    {"name": "GUI", "components": [{"type": "GUIInfo", "rescan": "Room/GUI/Areas"}, {"type": "Probe"}], "children": [
      {"name": "Areas", "components": [{"type": "DropAreaCollection"}, {"type": "Probe"}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Probe"}]}]}]}]})");
  auto* info = world().find("Room/GUI")->getComponent<game::GUIInfo>();
  auto* areas = world().find("Room/GUI/Areas")->getComponent<game::DropAreaCollection>();
  Object* later = world().createObject("Later", &areas->object());
  auto* rect = later->addComponent<game::DropAreaRect>();
  rect->rect = {0, 0, 10, 10};
  // The miss shows that the list was built before "Later" existed, so the hit further down can
  // only come from the rescan.
  EXPECT_EQ(areas->drop(Vec2(5, 5)), nullptr);

  info->change();
  EXPECT_THAT(takeHeard(), ElementsAre("GUI:updateSync", "Areas:updateSync"));  // not its parent, not inactive
  EXPECT_EQ(areas->drop(Vec2(5, 5)), rect);

  info->rescan = nullptr;
  info->change();  // no area: only the broadcast
  EXPECT_THAT(takeHeard(), ElementsAre("GUI:updateSync", "Areas:updateSync"));
}

TEST_F(GUIInfoTest, evaluatesOnceAtItsStartAndAnswersItsMessagesFromBelow) {
  loadScene(R"({"objects": [{"name": "GUI", "components": [{"type": "GUIInfo"}], "children": [
    {"name": "Bar", "components": [{"type": "Probe"}]},
    {"name": "Areas", "components": [{"type": "DropAreaCollection"}]}]}]})");
  EXPECT_THAT(takeHeard(), ElementsAre());
  // Three frames instead of one, so an evaluation repeated per frame would show up as extra
  // entries.
  steps(3);
  EXPECT_THAT(takeHeard(), ElementsAre("Bar:updateSync"));  // once, at its start

  Object* bar = world().find("GUI/Bar");
  world().sendUpwards(bar, "updateGUIInfo");
  EXPECT_THAT(takeHeard(), ElementsAre("Bar:updateSync"));

  auto* areas = world().find("GUI/Areas")->getComponent<game::DropAreaCollection>();
  auto* rect = world().createObject("Later", &areas->object())->addComponent<game::DropAreaRect>();
  rect->rect = {0, 0, 10, 10};
  EXPECT_EQ(areas->drop(Vec2(5, 5)), nullptr);
  // This GUIInfo has no rescan path configured, so the rebuild has to come from the message
  // itself.
  world().sendUpwards(bar, "rescanAllAreas");
  EXPECT_EQ(areas->drop(Vec2(5, 5)), rect);  // the collections below rebuilt their lists
}

}  // namespace
