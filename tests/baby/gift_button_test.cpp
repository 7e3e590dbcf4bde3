// The gift button: the record and the button follow the pending gifts, and unwrapping turns the first
// pending gift (or a forced one) into an owned copy.
#include "baby/gift_action.h"

#include <gmock/gmock.h>

#include "baby/generate_children.h"
#include "controls/gui_info.h"
#include "controls/my_button.h"
#include "engine/render/texture.h"
#include "scene/swap_scene.h"
#include "state/data.h"
#include "state/object_viewer_info.h"
#include "state/objects_data.h"
#include "support/world_fixture.h"

namespace {

using game::GiftAction;
using game::ObjectViewerInfo;

// Builds a small room with two items to give, duck and ball, and drives GiftAction directly.
// pending() fills the room's gift list; updateObjects() copies the items' indexes into the saved
// record and picks the button's picture by their number. secondaryExpansionObject(true) puts the
// gift's model in place and starts the unwrapping, which makes the item owned after its 2 s clip,
// and false takes the model away. The static fields of GenerateChildren are reset before and after
// a test, so that nothing carries over to the next.
class GiftButton : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    game::GenerateChildren::resetStatics();
    useShippedResource("data");
    writeResource("unwrap", R"({"kind": "clip", "length": 2})");
    // The path answers to the duck's template, objects/toys/duck. The position (3, 3, 3) is there
    // to be replaced: a model left where its resource puts it fails the check for (0, 0, 0).
    writeResource("gifts/toys/duck_Reg", R"({"object": {"name": "DuckModel", "position": [3, 3, 3]}})");
    // Ball has no ConnectedTemplate, which makes it the gift without a model. The clip does not
    // play by itself, so the unwrapping has to start it.
    loadScene(R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene", "sceneName": "stanzetta"}]},
        {"name": "Room", "components": [{"type": "GUIInfo"}, {"type": "GenerateChildren"}]},
        {"name": "Duck", "components": [{"type": "ConnectedTemplate", "templateName": "objects/toys/duck"},
            {"type": "ObjectViewerInfo", "index": "duck", "transformGift": false}]},
        {"name": "Ball", "components": [{"type": "ObjectViewerInfo", "index": "ball"}]},
        {"name": "Hat", "active": false},
        {"name": "Place"},
        {"name": "Button", "components": [{"type": "MyButton"}]},
        {"name": "Box", "components": [{"type": "Animation", "clips": ["unwrap"], "clip": "unwrap", "playAutomatically": false},
            {"type": "GiftAction", "gift": "Box", "place": "Place", "generateChildren": "Room", "guiInfo": "Room",
             "button": "Button", "hat": ["Hat"], "objectLayer": 9}]}]})");
    gift = world().find("Box")->getComponent<GiftAction>();
    room = world().find("Room")->getComponent<game::GenerateChildren>();
    gui = world().find("Room")->getComponent<game::GUIInfo>();
    duck = world().find("Duck")->getComponent<ObjectViewerInfo>();
    ball = world().find("Ball")->getComponent<ObjectViewerInfo>();
    objects = game::SwapScene::GetData()->getData<game::ObjectsData>("objects");
    ASSERT_NE(objects, nullptr);
    // Separate textures, though all look alike: the tests compare pointers, so the picture chosen
    // tells its index.
    for (int i = 0; i < 4; ++i) {
      normal.push_back(std::make_shared<engine::Texture2D>(1, 1));
      pressed.push_back(std::make_shared<engine::Texture2D>(1, 1));
    }
    gift->normalImages = normal;
    gift->pressedImages = pressed;
  }
  void TearDown() override { game::GenerateChildren::resetStatics(); }
  // Replaces the whole list. The order counts, since unwrapping takes the first entry.
  void pending(std::vector<ObjectViewerInfo*> infos) {
    room->giftList.clear();
    for (ObjectViewerInfo* i : infos) room->giftList.emplace_back(i);
  }
  GiftAction* gift = nullptr;
  game::GenerateChildren* room = nullptr;
  game::GUIInfo* gui = nullptr;
  ObjectViewerInfo *duck = nullptr, *ball = nullptr;
  game::ObjectsData* objects = nullptr;
  std::vector<std::shared_ptr<engine::Texture>> normal, pressed;
};

TEST_F(GiftButton, theRecordAndTheButtonPictureFollowThePendingGifts) {
  auto* button = world().find("Button")->getComponent<game::MyButton>();
  struct Case {
    int count;
    int picture;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {5, 3}};  // the last picture stands for three or more
  for (const Case& c : cases) {
    std::vector<ObjectViewerInfo*> list;
    // Duck and ball alternate, so a count of 5 repeats them: the record must hold an entry for
    // each gift, not for each different item.
    for (int i = 0; i < c.count; ++i) list.push_back(i % 2 ? ball : duck);
    pending(list);
    gift->updateObjects(false);
    EXPECT_EQ(objects->gifts.size(), static_cast<size_t>(c.count));
    EXPECT_EQ(button->normalImage, normal[c.picture]) << c.count;
    EXPECT_EQ(button->pressedImage, pressed[c.picture]) << c.count;
    EXPECT_FALSE(button->pressed);
    EXPECT_EQ(gui->gifts, c.count != 0);
  }
  gift->refGift = ball;  // the record holds the one reference gift; the pictures stay
  pending({});
  // The list is empty, yet the record gets "ball" and the button keeps picture 3 from the last
  // case instead of going back to picture 0.
  gift->updateObjects(false);
  EXPECT_THAT(objects->gifts, testing::ElementsAre("ball"));
  EXPECT_EQ(button->normalImage, normal[3]);
}

TEST_F(GiftButton, unwrappingShowsTheModelAndAfterTheClipOwnsTheFirstPendingGift) {
  pending({duck, ball});
  gift->secondaryExpansionObject(true);
  engine::Object* model = world().find("Place")->findPath("DuckModel");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->transform().localPosition(), engine::Vec3(0, 0, 0));
  EXPECT_EQ(model->layer(), 9);
  EXPECT_TRUE(world().find("Hat") != nullptr);
  // 2.1 s takes the world just past the end of the 2 s clip, after which the gift changes hands.
  world().advance(2.1);
  EXPECT_TRUE(duck->owned());
  EXPECT_THAT(objects->gifts, testing::ElementsAre("ball"));
  ASSERT_EQ(room->giftList.size(), 1u);
  EXPECT_EQ(room->giftList[0].get(), ball);
  gift->secondaryExpansionObject(false);
  steps(1);
  EXPECT_TRUE(world().find("Place")->children().empty());
}

TEST_F(GiftButton, aForcedGiftIsUnwrappedInsteadAndLeavesThePendingListAlone) {
  pending({duck});
  // Writes "duck" into the record first, so the check at the end can show that the forced gift
  // left it there.
  gift->updateObjects(false);
  gift->forceGift = ball;
  gift->secondaryExpansionObject(true);  // the ball has no model: unwrapped all the same
  world().advance(2.1);
  EXPECT_TRUE(ball->owned());
  EXPECT_FALSE(duck->owned());
  EXPECT_THAT(objects->gifts, testing::ElementsAre("duck"));
  EXPECT_EQ(room->giftList.size(), 1u);
}

}  // namespace
