// The room's item bar played from the console: look shows the bar and its buttons, its handle closes and opens
// it, and a dragged button's steps name the drop area under them.
#include <gmock/gmock.h>

#include <array>
#include <regex>
#include <sstream>
#include <utility>
#include <vector>

#include "bundled_fixture.h"
#include "controls/bar_drag_info.h"
#include "controls/button_input.h"
#include "controls/my_button.h"
#include "host/session.h"
#include "input/drag_gesture.h"
#include "input/touch_gesture.h"

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

class BundledBar : public testing_support::BundledGame {};

TEST_F(BundledBar, lookShowsTheBarWithItsButtonsAndTheHandlePushesTheBarClosed) {
  const std::string t = play("look\ndrag 54 528 54 1428\nwait 2\nlook\n");
  const std::string before = upTo(t, "drag"), closed = after(t, "drag 54 528 54 1428");
  // A bar starts open.
  EXPECT_THAT(before, HasSubstr("item bar: open\n"));
  EXPECT_THAT(before, ContainsRegex("ItemBar \\[BarDragInfo, DropAreaRect, BarLogger\\] bar expansion 1.00, open area "
                                    "\\(-?[0-9]+, -?[0-9]+\\) [0-9]+ x [0-9]+\n"));
  for (const char* button : {"Bottle", "Sponge", "Rattle"})
    EXPECT_THAT(before, ContainsRegex(std::string("    ") + button +
                                      " \\[ScreenPicture, MyButton, [^]]*\\] screen \\(-?[0-9]+, -?[0-9]+\\) "
                                      "[0-9]+ x [0-9]+ sound \"bar/click\""));
  EXPECT_THAT(before, HasSubstr("  BarHandle [ScreenPicture, MyButton, DropAreaRect, InputObject, TouchGesture, "
                                "DragGesture, ButtonInput, BarDragInput] screen (4, 478) 100 x 100\n"));
  // Every button of the bar has its picture on the screen, clear of the others and of the handle.
  const std::regex picture(
      "\n    ([A-Za-z]+) \\[ScreenPicture, MyButton[^\n]*\\] screen \\((-?[0-9]+), (-?[0-9]+)\\) "
      "([0-9]+) x ([0-9]+)");
  std::vector<std::pair<std::string, std::array<int, 4>>> pictures{{"BarHandle", {4, 478, 100, 100}}};
  const std::string bar =
      before.substr(before.find("  ItemBar ["), before.find("  BarHandle [") - before.find("  ItemBar ["));
  for (auto m = std::sregex_iterator(bar.begin(), bar.end(), picture); m != std::sregex_iterator(); ++m)
    pictures.push_back({(*m)[1], {std::stoi((*m)[2]), std::stoi((*m)[3]), std::stoi((*m)[4]), std::stoi((*m)[5])}});
  EXPECT_EQ(pictures.size(), 8u) << before;
  for (size_t i = 0; i < pictures.size(); ++i) {
    const auto& [name, r] = pictures[i];
    EXPECT_TRUE(r[0] >= 0 && r[1] >= 0 && r[0] + r[2] <= 1080 && r[1] + r[3] <= 1920) << name << " is off the screen";
    for (size_t j = i + 1; j < pictures.size(); ++j) {
      const auto& [other, o] = pictures[j];
      const bool apart = r[0] + r[2] <= o[0] || o[0] + o[2] <= r[0] || r[1] + r[3] <= o[1] || o[1] + o[3] <= r[1];
      EXPECT_TRUE(apart) << name << " overlaps " << other;
    }
  }
  // Pushed in by more than half (900 of 1920 pixels at 1.2 expansions per screen height), it runs closed and
  // its pictures go.
  EXPECT_THAT(closed, HasSubstr("item bar: closed\n"));
  EXPECT_THAT(closed, HasSubstr("bar expansion 0.00"));
  EXPECT_THAT(closed, HasSubstr("    Bottle [ScreenPicture (disabled), MyButton"));
}

TEST_F(BundledBar, aTapOnTheHandleOpensTheClosedBar) {
  const std::string t = play("drag 54 528 54 1428\nwait 2\ntap 54 528\nwait 2\nlook\n");
  EXPECT_THAT(upTo(t, "tap"), HasSubstr("item bar: closed\n"));
  const std::string opened = after(t, "tap 54 528");
  EXPECT_THAT(opened, HasSubstr("item bar: open\n"));
  EXPECT_THAT(opened, HasSubstr("bar expansion 1.00"));
}

// The bottle of the open bar sits at (120, 1608) with the room's icon sizing (eight 168-pixel icons 72 pixels
// apart on a 1920-pixel screen): dragged onto the baby, each step names the area under it.
TEST_F(BundledBar, aDraggedButtonsStepsNameTheAreaUnderThem) {
  const std::string t = after(play("drag 120 1608 540 960\n"), "drag 120 1608 540 960");
  EXPECT_THAT(t, ContainsRegex("item bar: ButtonContinueDragging Bottle at \\([0-9]+, [0-9]+\\) over no area\n"));
  EXPECT_THAT(t, ContainsRegex("item bar: ButtonDragging Bottle at \\([0-9]+, [0-9]+\\) over"));
  EXPECT_THAT(t, ContainsRegex("item bar: ButtonContinueDragging Bottle at \\([0-9]+, [0-9]+\\) over Baby\n"));
  EXPECT_THAT(t, ContainsRegex("item bar: ButtonDragged Bottle at \\([0-9]+, [0-9]+\\) over Baby\n"));
}

// Each button follows its condition sets from the room's first frame: the bottle while the baby is awake, the
// sponge while the light is on, the rattle while the quilt is down.
TEST_F(BundledBar, theButtonsFollowTheBabyAndTheRoomFromTheFirstFrame) {
  const std::string asleep = play("", "clock set 2025-03-03 07:55\n");
  EXPECT_THAT(asleep, HasSubstr("baby: asleep"));
  EXPECT_THAT(asleep, HasSubstr("item bar: Bottle off\n"));
  EXPECT_THAT(asleep, Not(HasSubstr("item bar: Bottle on\n")));
  EXPECT_THAT(asleep, HasSubstr("item bar: Sponge on\n"));
  const std::string awake = play("");
  EXPECT_THAT(awake, HasSubstr("baby: awake"));
  EXPECT_THAT(awake, HasSubstr("item bar: Bottle on\n"));
  EXPECT_THAT(awake, Not(HasSubstr("item bar: Bottle off\n")));
}

// The logger itself, driven by the messages a dragged button sends upwards.
class BarLoggerLines : public testing_support::WorldFixture {};

TEST_F(BarLoggerLines, eachDragStepAndEachEndOfTheBarIsOneLine) {
  loadScene(R"({"objects": [{"name": "Bar", "components": [{"type": "BarDragInfo", "mainBar": true,
      "dropArea": "Areas", "bounchExpanding": false}, {"type": "BarLogger", "label": "bar"}], "children": [
      {"name": "Cup", "components": [{"type": "ScreenPicture"}, {"type": "MyButton"}]}]},
    {"name": "Areas", "components": [{"type": "DropAreaCollection"}], "children": [{"name": "Crib",
      "components": [{"type": "DropAreaRect", "rect": {"x": 400, "y": 400, "width": 200, "height": 200}}]}]}]})");
  engine::Object* cup = world().find("Bar/Cup");
  auto* bar = world().find("Bar")->getComponent<game::BarDragInfo>();
  auto send = [&](const char* message, engine::Vec2 at) {
    game::MyButton::DragInfo info;
    info.button = cup;
    info.position = at;
    world().sendUpwards(cup, message, engine::MessageArg(info));
  };
  send("ButtonContinueDragging", {100, 100});
  send("ButtonDragging", {300.4f, 450});
  send("ButtonDragged", {500, 500});
  std::vector<std::string> lines;
  for (const engine::LogLine& l : log.lines()) lines.push_back(l.text);
  EXPECT_THAT(lines, testing::ElementsAre("bar: ButtonContinueDragging Cup at (100, 100) over no area",
                                          "bar: ButtonDragging Cup at (300, 450) over no area",
                                          "bar: ButtonDragged Cup at (500, 500) over Crib"));
  log.clear();
  world().step();
  bar->animate(true);
  world().advance(1.5);
  bar->animate(false);
  world().advance(2);
  bar->setupPositions(0.5f);  // pushed half in by a finger and let out again: no end reached, no line
  world().step();
  bar->setupPositions(1);
  world().step();
  lines.clear();
  for (const engine::LogLine& l : log.lines()) lines.push_back(l.text);
  EXPECT_THAT(lines, testing::ElementsAre("bar: open", "bar: closed", "bar: open"));
}

}  // namespace
