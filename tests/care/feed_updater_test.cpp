// The feed button's gauge: a room with one feeding objective due every 100 s, and the button with its gauge
// (4 rows, filling from the bottom) and the picture shown once the next feed is due.
#include <gtest/gtest.h>

#include <string>

#include "care/feed_milk.h"
#include "care/objective_recurring.h"
#include "controls/my_button.h"
#include "controls/progressive_texture.h"
#include "engine/render/screen_picture.h"
#include "engine/render/texture.h"
#include "objectives_fixture.h"

namespace {

using caretest::objective;

const engine::Color kEmpty{1, 0, 0, 1}, kFull{0, 0, 1, 1}, kReady{0, 1, 0, 1};

class FeedButton : public caretest::ObjectivesRoom {
 protected:
  void SetUp() override {
    at(2024, 5, 1, 10);
    picture("empty", kEmpty);
    picture("full", kFull);
    picture("ready", kReady);
    writeResource("data", kStore);
    writeScene("Room", std::string(R"({"objects": [{"name": "Room",
        "components": [{"type": "SwapScene", "sceneName": "Room"}, {"type": "GUIInfo"}],
        "children": [
          {"name": "Objectives", "components": [{"type": "ObjectiveManager", "scene": "Room"}], "children": [)") +
                           objective("ObjectiveFeed", "Feed",
                                     R"("baseObjective": true, "alwaysActive": true, "numberOfRecurrences": 2,
                                        "totalTime": 100)") +
                           R"(]},
          {"name": "Bottle", "components": [{"type": "ScreenPicture"}, {"type": "MyButton"},
              {"type": "ProgressiveTexture", "top": {"resource": "empty"}, "bottom": {"resource": "full"},
               "canvas": false},
              {"type": "FeedUpdater", "objective": "Room/Objectives/Feed", "lastTexture": {"resource": "ready"},
               "guiInfo": "Room"}]}]}]})");
    enterRoom();
    feed = goal<game::ObjectiveFeed>("Feed");
    engine::Object* b = current().find("Room/Bottle");
    ASSERT_TRUE(feed && b);
    button = b->getComponent<game::MyButton>();
    screen = b->getComponent<engine::ScreenPicture>();
    gauge = b->getComponent<game::ProgressiveTexture>();
    ASSERT_TRUE(button && screen && gauge);
  }
  // A 1 x 4 picture of one colour.
  void picture(const std::string& name, engine::Color c) {
    engine::Texture2D t(1, 4);
    t.fill(c);
    const std::vector<std::uint8_t> png = t.encodeToPNG();
    writeFile("resources/" + name + ".png", std::string(png.begin(), png.end()));
    writeResource(name, R"({"kind": "texture", "file": ")" + name + R"(.png", "readable": true})");
  }
  // The rows of the button's picture from the bottom, one letter a row: e(mpty), f(ull), r(eady).
  std::string shown() const {
    auto* t = dynamic_cast<engine::Texture2D*>(button->pressedImage.get());
    if (!t || screen->texture != button->pressedImage) return "?";
    std::string rows;
    for (int y = 0; y < t->height(); ++y) {
      const engine::Color c = t->getPixel(0, y);
      rows += c.b > 0.5f ? 'f' : c.g > 0.5f ? 'r' : c.r > 0.5f ? 'e' : '?';
    }
    return rows;
  }

  game::ObjectiveFeed* feed = nullptr;
  game::MyButton* button = nullptr;
  engine::ScreenPicture* screen = nullptr;
  game::ProgressiveTexture* gauge = nullptr;
};

TEST_F(FeedButton, theGaugeFillsUntilTheNextFeedIsDueThenShowsTheReadyPictureUntilTheObjectiveIsDone) {
  EXPECT_EQ(shown(), "rrrr");  // never fed today: long overdue
  EXPECT_TRUE(gauge->ended());
  feed->tryDone();  // the first of two feeds: the next is due in 100 s
  step();
  EXPECT_EQ(shown(), "eeee");
  wait(26);
  EXPECT_EQ(shown(), "feee");
  wait(25);
  EXPECT_EQ(shown(), "ffee");
  wait(50);
  EXPECT_EQ(shown(), "rrrr");
  EXPECT_TRUE(gauge->ended());
  wait(30);  // overdue: the ready picture stays
  EXPECT_EQ(shown(), "rrrr");
  EXPECT_FALSE(gauge->changed);

  feed->tryDone();  // the second feed completes the day's feeding: nothing is due, the gauge reads 0
  ASSERT_TRUE(feed->done());
  step();
  EXPECT_EQ(shown(), "eeee");
  EXPECT_FLOAT_EQ(gauge->factor(), 0);
}

}  // namespace
