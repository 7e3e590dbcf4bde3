// Toggles and text inputs bound to saved record properties: the saved state shows at the start, switching on
// stores it, and what was stored is there again after the program restarts.
#include <gtest/gtest.h>

#include "controls/toggle_button.h"
#include "controls_fixture.h"
#include "engine/ui/selectable.h"
#include "scene/swap_scene.h"
#include "state/baby_data.h"
#include "state/data.h"
#include "state/game_data.h"

using namespace engine;

namespace {

class SavedSettings : public controlstest::ControlsTest {
 protected:
  void SetUp() override { useShippedResource("data"); }
  // A settings panel: the tutorial switch stores "True" into game.WithTutorial, the weight field types into
  // baby.Weight, and a switch names a property the record does not have.
  void load() {
    loadScene(R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene"}], "children": [
        {"name": "Tutorial", "components": [{"type": "Toggle", "isOn": false},
            {"type": "SaveValue", "cathegory": "game", "parameter": "WithTutorial", "value": "True"}]},
        {"name": "Unknown", "components": [{"type": "Toggle", "isOn": false},
            {"type": "SaveValue", "cathegory": "game", "parameter": "Nope", "value": "1"}]},
        {"name": "Weight", "components": [{"type": "SaveInput", "cathegory": "baby", "parameter": "Weight"}]}]}]})");
  }
  Toggle* toggle(const char* name) { return world().find(std::string("Root/") + name)->getComponent<Toggle>(); }
  game::GameData* game() { return game::SwapScene::GetData()->getData<game::GameData>("game"); }
  game::BabyData* baby() { return game::SwapScene::GetData()->getData<game::BabyData>("baby"); }
};

TEST_F(SavedSettings, aSwitchStoresItsValueWhichShowsAgainAfterARestart) {
  load();
  ASSERT_FALSE(game()->withTutorial);
  EXPECT_FALSE(toggle("Tutorial")->isOn());
  toggle("Tutorial")->setIsOn(true);
  EXPECT_TRUE(game()->withTutorial);
  world().step();  // the save is written at the end of the frame

  restartWorld();
  load();
  EXPECT_TRUE(game()->withTutorial);
  EXPECT_TRUE(toggle("Tutorial")->isOn()) << "the saved state shows at the start";
  EXPECT_TRUE(toggle("Tutorial")->getComponent<game::SaveValue>()->IsSet());
}

TEST_F(SavedSettings, aSwitchOnWithSkipNextSetStoresNothingOnce) {
  load();
  auto* save = toggle("Tutorial")->getComponent<game::SaveValue>();
  save->skipNextSet = true;
  toggle("Tutorial")->setIsOn(true);
  EXPECT_FALSE(game()->withTutorial);
  EXPECT_FALSE(save->skipNextSet);
  toggle("Tutorial")->setIsOn(false);
  toggle("Tutorial")->setIsOn(true);
  EXPECT_TRUE(game()->withTutorial);
}

TEST_F(SavedSettings, anUnknownPropertyOrATextThatDoesNotConvertIsAnErrorAndTheRecordStays) {
  load();
  EXPECT_FALSE(toggle("Unknown")->isOn());
  toggle("Unknown")->setIsOn(true);
  EXPECT_NE(errorLines().find("Nope"), std::string::npos) << errorLines();

  auto* input = world().find("Root/Weight")->getComponent<game::SaveInput>();
  const float before = baby()->weight;
  input->SaveValue("heavy");
  EXPECT_EQ(baby()->weight, before);
  EXPECT_NE(errorLines().find("heavy"), std::string::npos) << errorLines();
  input->SaveValue("3.5");
  EXPECT_FLOAT_EQ(baby()->weight, 3.5f);
  world().step();

  restartWorld();
  load();
  EXPECT_FLOAT_EQ(baby()->weight, 3.5f);
}

}  // namespace
