// Buttons placed from others: an extra button sliding out beside a bar button as the bar opens, and a button
// put at the screen point of an object in the world.
#include <gmock/gmock.h>

#include "controls/bar_drag_info.h"
#include "controls/button_positioning.h"
#include "controls/my_button.h"
#include "controls_fixture.h"

using namespace engine;
using game::MyButton;

namespace {

class BarExtraButton : public controlstest::ControlsTest {};

TEST_F(BarExtraButton, slidesOutBesideItsReferenceWithTheBar) {
  loadScene(R"({"objects": [{"name": "Bar", "position": [0, 1, 0], "components": [{"type": "BarDragInfo",
      "extraButtons": ["Extra"]}], "children": [{"name": "A", "scale": [0, 0, 1], "components": [
        {"type": "ScreenPicture", "pixelInset": {"x": -50, "y": -50, "width": 100, "height": 100}},
        {"type": "MyButton"}]}]},
    {"name": "Extra", "scale": [0, 0, 1], "components": [
      {"type": "ScreenPicture", "pixelInset": {"x": -40, "y": -40, "width": 80, "height": 80}},
      {"type": "MyButton"}, {"type": "ButtonPositioning", "reference": "Bar/A", "copyPositionOnDisabling": "Copy"}]},
    {"name": "Copy"}]})");
  auto* bar = world().find("Bar")->getComponent<game::BarDragInfo>();
  auto* extra = world().find("Extra")->getComponent<game::ButtonPositioning>();
  auto* button = world().find("Extra")->getComponent<MyButton>();
  extra->resizeIconInterSpace(20);
  bar->resizeIcon({-50, -50, 100, 100});  // A takes its open slot at (60, 1860); the extra button its reference
  bar->resizeIconInterSpace(20);
  EXPECT_EQ(extra->refPosition, Vec2(60, 1860));
  // Half its own width, half the reference's icon and one space: 40 + 50 + 20 pixels at full expansion.
  for (auto [e, x] : {std::pair{1.0f, 170.0f}, {0.5f, 115.0f}, {0.0f, 60.0f}}) {
    bar->setupPositions(e);
    EXPECT_NEAR(button->position().x, x, 1e-3f) << e;
    EXPECT_NEAR(button->position().y, 1860, 1e-3f) << e;
  }
  bar->setupPositions(0.5f);
  extra->resizeIconInterSpace(40);  // the slide grows by 20 and is applied again at the last expansion
  EXPECT_NEAR(button->position().x, 125, 1e-3f);

  extra->setEnabled(false);  // its position is handed on when it is switched off
  EXPECT_EQ(world().find("Copy")->transform().position(), world().find("Extra")->transform().position());
}

TEST_F(BarExtraButton, aReferencedButtonSitsOnTheScreenPointOfItsObject) {
  loadScene(R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
      "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "Point", "position": [0, 0, 0]},
    {"name": "Marker", "position": [0.1, 0.1, 3], "scale": [0, 0, 1], "components": [{"type": "ScreenPicture"},
      {"type": "MyButton"}, {"type": "ButtonPositioningReference", "reference": "Point"}]}]})");
  auto* marker = world().find("Marker")->getComponent<game::ButtonPositioningReference>();
  ASSERT_NE(marker->referenceCamera.get(), nullptr);  // the main camera, taken at creation
  marker->setup();
  const Vec3 p = marker->button()->position();
  EXPECT_NEAR(p.x, 540, 1e-2f);
  EXPECT_NEAR(p.y, 960, 1e-2f);
  EXPECT_EQ(p.z, 3);
}

}  // namespace
