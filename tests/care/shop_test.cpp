// The coin shop: what a purchase spends and records, what it saves and what a crash during that save can
// leave; the buy button's input block and its hand-back; the price texts of the centred item; the shop
// place's buttons coming in and going out.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "care/buy_action.h"
#include "care/shop.h"
#include "care/shop_loader.h"
#include "controls/my_button.h"
#include "controls/wait.h"
#include "engine/files.h"
#include "engine/object.h"
#include "engine/ui/text/rich_text.h"
#include "input/input_object.h"
#include "input/input_stack.h"
#include "objects/object_viewer.h"
#include "objects/play_animation.h"
#include "scene/swap_scene.h"
#include "scene/text_box_shower.h"
#include "state/data.h"
#include "state/object_viewer_info.h"
#include "state/objects_data.h"
#include "state/store_fixture.h"
#include "text/internationalization_named_parameter.h"
#include "text/syncronize_text.h"

using namespace engine;
using game::BuyAction;
using game::Data;
using game::InputObject;
using game::InputStack;
using game::ObjectsData;
using game::ObjectViewer;
using game::ObjectViewerInfo;
using game::Shop;
using game::SwapScene;
using NamedParameter = game::InternationalizationNamedParameter;

namespace {

// A room with its store, the coin shop, one item "duck" for sale in a buy-mode viewer, and its buy button.
class ShopTest : public statetest::StoreTest {
 protected:
  // Named parameter values sit behind static calls and outlive a test, so they are cleared on both
  // sides; otherwise a price text left by one test could satisfy a check in the next.
  void SetUp() override { NamedParameter::resetValues(); }
  void TearDown() override { NamedParameter::resetValues(); }

  // The viewer, linked to the buy button and the price label, opened with the button off coin prices.
  game::SyncronizeOverText* openWithPriceLabel() {
    // The links must be set before expand(), because the viewer can switch the button and the
    // label while the item's texts show. Since coins starts false here, a true value seen later
    // was written by the viewer.
    auto* label = world().find("Label")->getComponent<game::SyncronizeOverText>();
    viewer->coinPriceAction = buy;
    viewer->coinPriceSyncronizer = label;
    buy->coins = false;
    viewer->expand();
    world().advance(viewer->expansionTime + 0.1);
    return label;
  }

  // Both arguments are pasted raw into the JSON after a component's last field, so a non-empty one
  // must start with a comma. Every item costs 100 coins unless a test changes coinPrice.
  void build(const std::string& itemFields = "", const std::string& buttonFields = "") {
    for (const char* r : {"shop", "input", "waiter", "backStack"}) useShippedResource(r);
    loadScene(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Root", "components": [{"type": "SwapScene", "sceneName": "stanzetta"}],
       "children": [{"name": "InputStack", "components": [{"type": "InputStack"}]}]},
      {"name": "Items", "components": [{"type": "ReorderableListBoxCollider", "list": ["Items/Duck"]}],
       "children": [{"name": "Duck", "components": [{"type": "BoxCollider"},
         {"type": "ObjectViewerInfo", "index": "duck", "coinPrice": 100, "generable": false)" +
              itemFields + R"(}]}]},
      {"name": "Viewer", "components": [{"type": "ObjectViewer", "objectsToExpand": "Items", "buyMode": true},
        {"type": "ObjectViewerInput"}]},
      {"name": "Kept", "components": [{"type": "InputObject"}]},
      {"name": "Box", "components": [{"type": "TextBoxShower"}]},
      {"name": "Label", "components": [{"type": "SyncronizeOverText", "baseString": "store_points"}]},
      {"name": "Buy", "components": [{"type": "RichText", "fontSize": 36},
        {"type": "BuyAction", "viewers": ["Viewer"], "coins": true)" +
              buttonFields + R"(}]}]})");
    store = SwapScene::GetData();
    // A fatal assertion leaves only this helper and not the test that called it, which is why
    // callers wrap build() in ASSERT_NO_FATAL_FAILURE before they use the pointers.
    ASSERT_NE(store, nullptr);
    shop = SwapScene::GetScene()->shop();
    ASSERT_NE(shop, nullptr);
    viewer = world().find("Viewer")->getComponent<ObjectViewer>();
    item = world().find("Items/Duck")->getComponent<ObjectViewerInfo>();
    buy = world().find("Buy")->getComponent<BuyAction>();
    ASSERT_TRUE(viewer && item && buy);
    useRecord(store->getData<ObjectsData>("objects"));
  }

  // Makes `r` the record the shop buys into, with the item counted and a balance of `balance` coins.
  void useRecord(ObjectsData* r, int balance = 0) {
    ASSERT_NE(r, nullptr);
    objects = r;
    // unusedCoins() is later compared with the balance less the price, so free and used coins both
    // have to start at zero for the balance to be the whole sum available.
    objects->extraCoinsFree = 0;
    objects->winCoins = balance;
    objects->usedCoins = 0;
    objects->buyed.clear();
    objects->inserted.clear();
    objects->consumeObjects.clear();
    objects->setObjects({ObjectsData::Item(item)});
  }
  // The coins are written straight into the field, so changedElement() has to follow by hand to
  // tell the record that it changed.
  void setBalance(int coins) {
    objects->winCoins = coins;
    objects->changedElement();
  }

  // Starts one purchase of the item and runs a frame; its outcome so far (`outcome`), or nothing while it waits.
  std::optional<bool> purchase() {
    // Clearing the old result first makes an empty value mean that the callback has not run yet,
    // instead of repeating the answer of an earlier purchase.
    outcome.reset();
    // The number of copies owned is read from the item when this call is made, so a test must set
    // buyedObjects before purchase() and not after it.
    shop->startRoutine("buyObject", shop->buyObject(
                                        item->index, [this](bool r) { outcome = r; }, Ref<ObjectViewerInfo>(item),
                                        item->buyedObjects, true));
    steps(1);
    return outcome;
  }

  // Three states matter: empty while the purchase waits, false when it was refused, true when it
  // went through.
  std::optional<bool> outcome;
  // These point into the scene loaded last. Each build() assigns them again, so a copy kept from
  // before a rebuild must not be used.
  Data* store = nullptr;
  Shop* shop = nullptr;
  ObjectViewer* viewer = nullptr;
  ObjectViewerInfo* item = nullptr;
  BuyAction* buy = nullptr;
  ObjectsData* objects = nullptr;
};

// Each case checks the result, the coins and the copies in memory, then the same figures in a
// store read back from disk. A refusal must leave coins and copies as they were.
TEST_F(ShopTest, purchaseSpendsTheCoinsOnceOrRefusesWithoutAnyChange) {
  struct Case {
    const char* what;
    int balance, price;
    bool consumable;
    int boughtBefore;
    bool success;
  };
  // The limit is inclusive: 100 coins buy a price of 100 but not 101. Prices of 0 and -1 are
  // refused although the balance would cover them. One owned copy blocks an ordinary item, while a
  // consumable can be bought again.
  const Case cases[] = {
      {"exactly enough", 100, 100, false, 0, true},
      {"one coin short", 100, 101, false, 0, false},
      {"free", 100, 0, false, 0, false},
      {"not for coins", 100, -1, false, 0, false},
      {"already fully bought", 500, 100, false, 1, false},
      {"a consumable owned already", 500, 100, true, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The room is rebuilt for each case, so that coins and copies from the case before cannot leak
    // into this one.
    ASSERT_NO_FATAL_FAILURE(build());
    item->coinPrice = c.price;
    item->consumable = c.consumable;
    item->buyedObjects = c.boughtBefore;
    // Copies of a consumable are counted in consumeObjects, those of other items in buyed. The
    // record is set to agree with the count on the item.
    if (c.consumable) objects->consumeObjects["duck"] = c.boughtBefore;
    setBalance(c.balance);
    // Taken after the balance is set and just before the purchase, so a higher count afterwards
    // shows that the purchase itself reached the file system, also when it was refused.
    const int operationsBefore = faulty.operations();
    store->setFileSystem(&faulty);

    EXPECT_EQ(purchase(), std::optional<bool>(c.success));
    EXPECT_EQ(shop->success, c.success);
    // The flag must be down after a refusal as well as a success, since a later purchase waits for
    // as long as it is up.
    EXPECT_FALSE(shop->operation);
    // For the consumable owned already, 500 coins at a price of 100 give 100 spent, 400 unused and
    // 1 + 1 = 2 copies. For the refusal at 101 coins, nothing is spent and the copies stay at 0.
    const int spent = c.success ? c.price : 0;
    const int copies = c.boughtBefore + (c.success ? 1 : 0);
    EXPECT_EQ(objects->usedCoins, spent);
    EXPECT_EQ(objects->unusedCoins(), c.balance - spent);
    EXPECT_EQ(item->buyedObjects, copies);
    EXPECT_EQ(c.consumable ? objects->consumeObjects.get("duck") : objects->buyed.get("duck"), copies);
    // Saved in every case: the disk holds what memory holds.
    EXPECT_GT(faulty.operations(), operationsBefore);
    // A second store is initialized from the files, so the checks below read saved values and not
    // the record still in memory.
    Data* reloaded = makeStore();
    reloaded->initialize(false);
    ObjectsData* saved = reloaded->getData<ObjectsData>("objects");
    EXPECT_EQ(saved->usedCoins, spent);
    EXPECT_EQ(c.consumable ? saved->consumeObjects.get("duck") : saved->buyed.get("duck"), copies);
    // The second store is removed at once, so it does not stay in the world beside the one the
    // room uses.
    world().destroyImmediate(&reloaded->object());
  }
}

// The product name takes the place of the index "duck" as the key of the main product. Extra names
// and quantities pair up by position, giving 2 soaps and 3 towels, and the price of 100 is charged
// once for the whole set.
TEST_F(ShopTest, bundleRecordsEachOfItsProducts) {
  ASSERT_NO_FATAL_FAILURE(build(R"(, "productName": "duckSet", "extraProductNames": ["soap", "towel"],
    "extraProductQuantities": [2, 3])"));
  setBalance(100);
  EXPECT_EQ(purchase(), std::optional<bool>(true));
  EXPECT_EQ(objects->buyed.get("duckSet"), 1);
  EXPECT_EQ(objects->buyed.get("soap"), 2);
  EXPECT_EQ(objects->buyed.get("towel"), 3);
  EXPECT_EQ(objects->usedCoins, 100);
}

// The flag is raised by hand, so the new purchase has to wait frame after frame without calling
// back or touching the coins. One frame after the flag drops it completes and takes 100 of the 300
// coins.
TEST_F(ShopTest, aPurchaseWaitsForTheOneUnderWay) {
  ASSERT_NO_FATAL_FAILURE(build(R"(, "consumable": true)"));
  setBalance(300);
  shop->operation = true;  // a purchase under way
  purchase();
  steps(3);
  EXPECT_FALSE(outcome.has_value());
  EXPECT_EQ(objects->usedCoins, 0);
  shop->operation = false;
  steps(1);
  EXPECT_EQ(outcome, std::optional<bool>(true));
  EXPECT_EQ(objects->usedCoins, 100);
}

// A crash at each file operation of the purchase's saves: after a restart the store holds either the old
// coins, items and age or the new ones, never coins spent without the item. The item is a bundle that adds
// days to the baby's age, so every record the purchase touches takes part.
TEST_F(ShopTest, crashDuringThePurchaseKeepsCoinsAndItemTogether) {
  // The values come from two records, the objects and the baby's status, so a save that reached
  // only one of them shows up as a mixture of old and new.
  struct Saved {
    int usedCoins, bought, extra, extraDays;
    bool operator==(const Saved&) const = default;
  };
  // Runs one whole purchase from a blank disk and returns what a restarted store finds, the file
  // operations used and whether the crash struck. Zero for crashAt means no crash.
  auto attempt = [&](int crashAt) {
    // The disk is emptied and the fault cleared before build(), so attempts do not build on what
    // an earlier crash left behind.
    disk = {};
    faulty.restart();
    build(R"(, "productName": "duckSet", "extraProductNames": ["soap"], "extraDays": 2)");
    store->setFileSystem(&faulty);
    useRecord(objects, 500);  // the old content, saved
    // Counted after the old content is in place, and the crash is armed later still, so the
    // operations of the set-up do not count as the purchase's.
    const int before = faulty.operations();
    if (crashAt > 0) faulty.crashAt(crashAt);
    // The routine is stepped here by next() instead of being started on the shop, so the simulated
    // crash is thrown straight into the try block below.
    Routine r = shop->buyObject(item->index, {}, Ref<ObjectViewerInfo>(item), 0, true);
    bool crashed = false;
    try {
      while (r.next()) {}
    } catch (const SimulatedCrash&) {
      crashed = true;
    }
    const int operations = faulty.operations() - before;
    // The fault has to be lifted before the files are read again, or the fresh store could not
    // stand for a normal start after the crash.
    faulty.restart();
    Data* fresh = makeStore();
    fresh->initialize(false);
    auto* saved = fresh->getData<ObjectsData>("objects");
    Saved got{saved->usedCoins, saved->buyed.get("duckSet"), saved->buyed.get("soap"),
              fresh->getData<game::BabyStatusData>("babyStatus")->extraDays};
    world().destroyImmediate(&fresh->object());
    return std::tuple{got, operations, crashed};
  };
  // In the order of Saved: 100 coins, one set, one soap and 2 extra days. The item gives no extra
  // quantities, and the soap then counts as one.
  const Saved old{0, 0, 0, 0}, bought{100, 1, 1, 2};

  // The run without a crash confirms the expected end state and measures how many operations there
  // are to interrupt. With a count of zero the loop below would pass without testing anything.
  auto [done, operations, crashed] = attempt(0);
  ASSERT_FALSE(crashed);
  ASSERT_EQ(done, bought);
  ASSERT_GT(operations, 0);
  for (int n = 1; n <= operations; ++n) {
    SCOPED_TRACE(testing::Message() << "crash at operation " << n);
    auto [got, _, hit] = attempt(n);
    // Without this check, a crash point that was not reached would look like a successful purchase
    // and hide a gap in the coverage.
    EXPECT_TRUE(hit);
    EXPECT_TRUE(got == old || got == bought) << got.usedCoins << " coins used, " << got.bought << " sets, " << got.extra
                                             << " soaps, " << got.extraDays << " extra days";
  }
}

// The purchase is held half way to see the block, then let go to see it lifted. The set of inputs
// that was active before the press must come back whether the coins sufficed or not.
TEST_F(ShopTest, buttonBlocksTheInputsWhilePayingAndGivesThemBack) {
  struct Case {
    const char* what;
    int balance;
    bool withBox;
  };
  for (const Case c : {Case{"bought", 100, true}, Case{"refused, message box", 50, true},
                       Case{"refused, no message box", 50, false}}) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(build());
    // An empty reference stands for a button without a message box, so the refusal has to give the
    // inputs back with nothing for the player to close.
    if (!c.withBox) buy->textBox = {};
    else buy->textBox = world().find("Box")->getComponent<game::TextBoxShower>();
    setBalance(c.balance);
    InputStack* stack = SwapScene::GetScene()->inputStack();
    game::Wait* busy = SwapScene::GetScene()->waiter();
    ASSERT_TRUE(stack && busy);
    viewer->expand();
    world().advance(viewer->expansionTime + 0.1);
    ASSERT_TRUE(viewer->expanded());
    Ref<InputObject> kept(world().find("Kept")->getComponent<InputObject>());
    // Gives the stack a recognisable state from before the press: exclusive mode with exactly one
    // object, which the last checks look for.
    stack->disableInputs({kept}, true, false);  // the shop's own set

    // With the flag up, the purchase started by the press cannot finish, so the block stays in
    // place while it is examined.
    shop->operation = true;  // hold the purchase to look at the block
    buy->ActionSelected();
    EXPECT_TRUE(stack->exclusiveMode);
    // Exclusive mode with an empty list is the full block: no input object is among those let
    // through, not even the one kept by the shop.
    EXPECT_TRUE(stack->exclusiveObjects.empty());
    EXPECT_EQ(busy->counter, 1);
    shop->operation = false;
    steps(1);
    // The waiter counts requests, so the press must take back exactly the one it added, on refusal
    // as well as on success.
    EXPECT_EQ(busy->counter, 0);
    EXPECT_TRUE(item->partialBuy);
    EXPECT_EQ(shop->success, c.balance >= 100);
    // Only the case with 50 coins and a box gets here. The box is still open at this point and has
    // to be closed before the stack is compared with its earlier state.
    if (c.balance < 100 && c.withBox) {
      EXPECT_TRUE(game::TextBoxShower::inShow);
      world().find("Box")->getComponent<game::TextBoxShower>()->back();  // the player closes the box
    }
    EXPECT_TRUE(stack->exclusiveMode);
    ASSERT_EQ(stack->exclusiveObjects.size(), 1u);
    EXPECT_EQ(stack->exclusiveObjects[0].get(), kept.get());
    // The state of the box is static and survives the rebuild, so it is reset before the next
    // case.
    game::TextBoxShower::resetAll();
  }
}

// The balance of 500 would cover the price, so coins left unspent can only mean that the press was
// ignored. The waiter must stay at 0 too, or an ignored press would leave the room busy.
TEST_F(ShopTest, buttonIgnoresPressesWithoutAnItemForSale) {
  ASSERT_NO_FATAL_FAILURE(build());
  setBalance(500);
  buy->ActionSelected();  // the viewer is closed
  steps(1);
  EXPECT_EQ(objects->usedCoins, 0);
  viewer->expand();
  world().advance(viewer->expansionTime + 0.1);
  item->forceAvoidBuy = true;  // not for sale
  buy->ActionSelected();
  steps(1);
  EXPECT_EQ(objects->usedCoins, 0);
  EXPECT_EQ(SwapScene::GetScene()->waiter()->counter, 0);
}

// Groups are counted from the right, so 1234567 becomes "1 234 567", and a minus sign stays
// directly before the first digit. Zero gives an empty text, not "0".
TEST(BuyActionNumbers, groupsOfThreeDigits) {
  const std::pair<int, const char*> cases[] = {{0, ""},           {7, "7"},
                                               {999, "999"},      {1000, "1 000"},
                                               {1500, "1 500"},   {1234567, "1 234 567"},
                                               {-1500, "-1 500"}, {2147483647, "2 147 483 647"}};
  for (auto [n, text] : cases) EXPECT_EQ(BuyAction::grouped(n), text) << n;
}

TEST_F(ShopTest, priceTextsOfTheCentredItem) {
  struct Case {
    const char* what;
    int price, balance;
    float fontSize, multiplier;
    bool coins;
    const char* coinsText;  // null: left unset
    bool grey;
  };
  // The icon size is font size times multiplier, rounded to an integer with halves going to the
  // even one: 36 x 50 = 1800, 2.25 x 10 = 22.5 gives 22, 2.5 x 15 = 37.5 gives 38. A price of -1
  // is shown as 0 and greyed.
  const Case cases[] = {
      {"affordable", 100, 100, 36, 50, true, "<quad material=1 size=1800 x=0 y=0 width=1 height=1 /> 100", false},
      {"one coin short", 101, 100, 36, 50, true, "<quad material=1 size=1800 x=0 y=0 width=1 height=1 /> 101", true},
      {"not for coins", -1, 100, 36, 50, true, "<quad material=1 size=1800 x=0 y=0 width=1 height=1 /> 0", true},
      {"size halves to even, down", 10, 100, 2.25f, 10, true, "<quad material=1 size=22 x=0 y=0 width=1 height=1 /> 10",
       false},
      {"size halves to even, up", 10, 100, 2.5f, 15, true, "<quad material=1 size=38 x=0 y=0 width=1 height=1 /> 10",
       false},
      {"no coin price shown", 101, 100, 36, 50, false, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(build(R"(, "parentPoints": 1500, "coinReceived": 0)"));
    // Values left by the previous case must go, because the last case expects store_coins to be
    // unset, which getValue reports as "DEFAULT".
    NamedParameter::resetValues();
    item->coinPrice = c.price;
    setBalance(c.balance);
    buy->coins = c.coins;
    buy->sizeMultiplier = c.multiplier;
    buy->advancedText->fontSize = c.fontSize;
    buy->advancedText->color = Color::red;
    buy->setupOverlayText(viewer);
    EXPECT_EQ(NamedParameter::getValue("store_points"), "<nobr>1 500</nobr>");
    // The item gives 0 coins, and grouping turns 0 into an empty text, so only the tags remain.
    EXPECT_EQ(NamedParameter::getValue("store_coinsGiven"), "<nobr></nobr>");
    EXPECT_EQ(NamedParameter::getValue("store_coins"), c.coinsText ? c.coinsText : "DEFAULT");
    // Grey depends on coin prices being shown: 101 against 100 coins is greyed in the second case
    // but keeps the start colour in the last, where coins is false.
    EXPECT_EQ(buy->advancedText->color, c.grey ? buy->endColor : buy->startColor);
  }
}

// Opening leaves the button and label alone for an ordinary item; closing is what turns both to
// coins. The two must change together, or the label would name another kind of price than the
// button charges.
TEST_F(ShopTest, viewerSwitchesTheButtonToCoinPricesWhenItCloses) {
  ASSERT_NO_FATAL_FAILURE(build());
  game::SyncronizeOverText* label = openWithPriceLabel();
  EXPECT_FALSE(buy->coins);  // the item does not ask for it
  EXPECT_EQ(label->baseString, "store_points");
  viewer->retract();
  world().advance(viewer->expansionTime + 0.1);
  EXPECT_TRUE(buy->coins);
  EXPECT_TRUE(buy->withCoins);
  EXPECT_EQ(label->baseString, "store_buy_coins");
}

// With changeCoins on the item the switch is already made once the viewer has opened, without
// waiting for it to close.
TEST_F(ShopTest, itemPricedInCoinsSwitchesTheButtonWhenItsTextsShow) {
  ASSERT_NO_FATAL_FAILURE(build(R"(, "changeCoins": true)"));
  game::SyncronizeOverText* label = openWithPriceLabel();
  EXPECT_TRUE(buy->coins);
  EXPECT_EQ(label->baseString, "store_buy_coins");
}

// The shop place: an entry animation carrying the loader, two buttons at their references.
class ShopLoaderTest : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    // The fade times differ on purpose of the check: if the entry were unlocked after the 0.2 s
    // button alone, the 0.4 s one would not have finished.
    loadScene(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Spot", "position": [1, 1, 0]},
      {"name": "BuyButton", "components": [{"type": "MyButton", "fadeTime": 0.2},
        {"type": "ButtonPositioningReference", "reference": "Spot"}]},
      {"name": "LeaveButton", "components": [{"type": "MyButton", "fadeTime": 0.4},
        {"type": "ButtonPositioningReference", "reference": "Spot"}]},
      {"name": "Input", "components": [{"type": "InputObject"}]},
      {"name": "Place", "components": [{"type": "PlayAnimation", "skipAnimation": true},
        {"type": "ShopLoader", "buttons": ["BuyButton", "LeaveButton"], "inputObjects": ["Input"]}]}]})");
    loader = world().find("Place")->getComponent<game::ShopLoader>();
    entry = world().find("Place")->getComponent<game::PlayAnimation>();
    input = world().find("Input")->getComponent<InputObject>();
    for (const char* b : {"BuyButton", "LeaveButton"})
      buttons.push_back(world().find(b)->getComponent<game::MyButton>());
    // One frame lets the components start before a test calls the loader directly.
    steps(1);
  }
  game::ShopLoader* loader = nullptr;
  game::PlayAnimation* entry = nullptr;
  InputObject* input = nullptr;
  std::vector<game::MyButton*> buttons;
};

// The loader holds the entry animation locked while the buttons fade and unlocks it when they are
// done. The input object follows: on after entering, off after leaving.
TEST_F(ShopLoaderTest, buttonsComeInOnEntryAndGoOutOnLeaving) {
  // Turned off by hand first, so that finding it on after the entry is the loader's work.
  input->setEnabled(false);
  loader->endPlayAnimation(false);  // entered
  EXPECT_TRUE(entry->locked);
  ASSERT_TRUE(runUntil([&] { return !entry->locked; }, 5));
  EXPECT_TRUE(input->enabled());
  for (auto* b : buttons) EXPECT_TRUE(b->endActivation);

  loader->startPlayAnimation(true);  // leaving
  EXPECT_TRUE(entry->locked);
  ASSERT_TRUE(runUntil([&] { return !entry->locked; }, 5));
  EXPECT_FALSE(input->enabled());
  // The flag is expected after both directions, so it tells that a fade has ended and not that the
  // button is visible.
  for (auto* b : buttons) EXPECT_TRUE(b->endActivation);
}

// The two callbacks react to opposite values, false for the end of the entry and true for the
// start of leaving. The direct call on the disabled loader shows that it checks its own enabled
// state.
TEST_F(ShopLoaderTest, otherEndsOfTheEntryAndADisabledLoaderDoNothing) {
  loader->endPlayAnimation(true);
  loader->startPlayAnimation(false);
  EXPECT_FALSE(entry->locked);
  loader->setEnabled(false);
  loader->endPlayAnimation(false);
  EXPECT_FALSE(entry->locked);
}

}  // namespace
