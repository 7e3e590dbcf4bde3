// The room's gifts: points crossing a threshold credit gifts once, also across a reload; the room draws the
// gifts owed from its item lists; the gift button unwraps them one at a time into owned, saved copies.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "baby/gift_action.h"
#include "controls/my_button.h"
#include "objects/object_viewer.h"
#include "room_items_fixture.h"
#include "state/baby_status_data.h"

namespace babytest {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class GiftsTest : public RoomItemsTest {
 protected:
  void SetUp() override {
    RoomItemsTest::SetUp();
    writeResource("unwrap", R"({"kind": "clip", "length": 2})");
  }
  // The room with two garments to give, thresholds at 100 and 300 points of one gift each, a gift viewer and
  // the gift button, whose taps open the viewer.
  void loadGiftRoom(const std::function<void(game::Data&)>& setUp = [](game::Data&) {}) {
    loadRoom(setUp, ", " + itemList("Dresses", {{"bib", ""}, {"hat", ""}}) + R"(,
        {"name": "Markers", "children": [{"name": "One", "active": false}, {"name": "Two", "active": false}]},
        {"name": "Place"},
        {"name": "Viewer", "components": [{"type": "ObjectViewer", "extraReceivers": ["Gifts"], "immediateRetract": true}]},
        {"name": "Gifts", "components": [{"type": "MyButton", "OnClick": [{"target": "Viewer", "method": "expand"}]},
            {"type": "Animation", "clips": ["unwrap"], "clip": "unwrap", "playAutomatically": false},
            {"type": "GiftAction", "gift": "Gifts", "place": "Place", "generateChildren": "Room",
             "button": "Gifts"}]})",
             R"(, "dressesObjects": "Dresses", "giftAction": "Gifts", "giftPoints": [100, 300], "giftAdded": [1, 1],
             "giftMarkers": ["Markers/One", "Markers/Two"])");
    viewer = world().find("Viewer")->getComponent<game::ObjectViewer>();
    button = world().find("Gifts")->getComponent<game::MyButton>();
  }
  game::BabyStatusData* status() { return store->getData<game::BabyStatusData>("babyStatus"); }
  // Taps the gift button and lets the unwrapping clip play.
  void unwrap() {
    button->OnClick.raise();
    world().advance(2.1);
    viewer->retract();
    steps(1);
  }
  game::ObjectViewer* viewer = nullptr;
  game::MyButton* button = nullptr;
};

TEST_F(GiftsTest, pointsCrossingAThresholdGiveOneGiftOnceAlsoAcrossAReload) {
  loadGiftRoom([](game::Data& d) { d.getData<game::BabyStatusData>("babyStatus")->parentPoints = 250; });
  EXPECT_EQ(objects()->extraGifts, 1) << "credited at the room's creation";
  steps(1);
  ASSERT_EQ(pending().size(), 1u) << "drawn in the next frame";
  const std::string first = pending()[0];
  EXPECT_THAT(objects()->gifts, ElementsAre(first));
  EXPECT_EQ(objects()->extraGifts, 0);
  EXPECT_TRUE(world().find("Markers")->findPath("One")->activeSelf());
  EXPECT_FALSE(world().find("Markers")->findPath("Two")->activeSelf());
  status()->change();  // saving again at the same points credits nothing
  steps(2);
  EXPECT_EQ(pending().size(), 1u);

  loadGiftRoom();  // the store comes back from its files
  EXPECT_THAT(pending(), ElementsAre(first)) << "the pending gift is restored";
  EXPECT_EQ(objects()->extraGiftsFromPointsGiven, 1);
  steps(2);
  EXPECT_EQ(objects()->extraGifts, 0) << "the reload credits nothing";
  EXPECT_EQ(pending().size(), 1u);

  status()->parentPoints = 300;
  status()->change();
  steps(1);
  EXPECT_THAT(pending(), UnorderedElementsAre("bib", "hat"));
  EXPECT_EQ(objects()->extraGiftsFromPointsGiven, 2);
  EXPECT_EQ(objects()->extraGifts, 0);
  EXPECT_TRUE(log.contains("room: a gift arrives"));
  EXPECT_EQ(errors(), "");
}

TEST_F(GiftsTest, moreGiftsOwedThanItemsLeftDrawsWhatThereIsAndStops) {
  loadGiftRoom([](game::Data& d) { d.getData<game::ObjectsData>("objects")->extraGifts = 3; });
  steps(1);
  EXPECT_THAT(pending(), UnorderedElementsAre("bib", "hat"));
  EXPECT_EQ(objects()->extraGifts, 1);
  EXPECT_TRUE(gc->endedGifts);
  status()->parentPoints = 100;  // one more gift owed: no further draw in this scene
  status()->change();
  steps(2);
  EXPECT_EQ(objects()->extraGifts, 2);
  EXPECT_EQ(pending().size(), 2u);
}

// A save file may hold any count: crediting saturates instead of overflowing.
TEST_F(GiftsTest, countsAtTheEdgesOfTheIntRangeSaturate) {
  loadGiftRoom([](game::Data& d) {
    auto* o = d.getData<game::ObjectsData>("objects");
    o->extraGifts = INT_MAX;
    o->extraGiftsFromPointsGiven = INT_MIN;
    d.getData<game::BabyStatusData>("babyStatus")->parentPoints = 2000;
  });
  EXPECT_EQ(objects()->extraGifts, INT_MAX);
  EXPECT_EQ(objects()->extraGiftsFromPointsGiven, 2);
  steps(1);
  EXPECT_EQ(pending().size(), 2u);
  EXPECT_EQ(objects()->extraGifts, INT_MAX - 2);
}

TEST_F(GiftsTest, theGiftButtonUnwrapsTheGiftsOneByOneIntoSavedOwnedCopies) {
  loadGiftRoom([](game::Data& d) { d.getData<game::ObjectsData>("objects")->extraGifts = 2; });
  steps(1);
  ASSERT_EQ(pending().size(), 2u);
  const std::string first = pending()[0], second = pending()[1];
  unwrap();
  EXPECT_EQ(info("Dresses/" + first)->ownedObjects, 1);
  EXPECT_EQ(info("Dresses/" + second)->ownedObjects, 0);
  EXPECT_THAT(objects()->gifts, ElementsAre(second));
  EXPECT_TRUE(world().find("Place")->children().empty()) << "closing takes the model away";
  unwrap();
  EXPECT_EQ(info("Dresses/" + second)->ownedObjects, 1);
  EXPECT_THAT(objects()->gifts, IsEmpty());
  unwrap();  // nothing left to unwrap
  EXPECT_TRUE(log.contains("gift button: \"" + second + "\" unwrapped"));

  loadGiftRoom();
  EXPECT_EQ(info("Dresses/bib")->ownedObjects, 1) << "saved";
  EXPECT_EQ(info("Dresses/hat")->ownedObjects, 1);
  steps(2);
  EXPECT_THAT(pending(), IsEmpty());
  EXPECT_EQ(errors(), "");
}

TEST_F(GiftsTest, openingTheViewerAgainBeforeTheClipHasPlayedUnwrapsOneGiftOnce) {
  loadGiftRoom([](game::Data& d) { d.getData<game::ObjectsData>("objects")->extraGifts = 2; });
  steps(1);
  ASSERT_EQ(pending().size(), 2u);
  const std::string first = pending()[0], second = pending()[1];
  button->OnClick.raise();
  world().advance(1);
  viewer->retract();
  button->OnClick.raise();
  world().advance(2.1);
  EXPECT_EQ(info("Dresses/" + first)->ownedObjects, 1);
  EXPECT_THAT(pending(), ElementsAre(second)) << "the second gift is still waiting";
  EXPECT_THAT(objects()->gifts, ElementsAre(second));
}

}  // namespace
}  // namespace babytest
