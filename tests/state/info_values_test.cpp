// The expression nodes over an item descriptor (their arithmetic, including overflow and division by 0
// and -1, the item's values, named parameters, conditions and a configured expression), and the age limit
// that bars an item from sale.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "care/objective_manager.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "item_fixture.h"
#include "objects/object_viewer.h"
#include "state/increment_days_object.h"
#include "state/info_values.h"
#include "text/internationalization_named_parameter.h"

namespace {

using game::InfoOperation;
using game::InfoStandardValue;
using game::ObjectViewerInfo;
using testing_support::ObjectViewerInfoTest;
using Op = InfoOperation::Operation;

// Results wrap as 32-bit numbers: INT_MAX + 1 gives INT_MIN, and 65536 * 65536 is 2^32, whose low
// 32 bits are 0. Dividing by 0 returns the first operand, for the remainder too. INT_MIN / -1 has
// no int result and is undefined in C++, so it needs its own path. An unknown operation gives 0.
TEST(InfoOperation, arithmeticWrapsAndDivisionIsGuarded) {
  struct Case {
    Op op;
    int a, b, result;
  } cases[] = {
      {Op::Plus, 2, 3, 5},
      {Op::Plus, INT_MAX, 1, INT_MIN},
      {Op::Minus, 2, 5, -3},
      {Op::Minus, INT_MIN, 1, INT_MAX},
      {Op::Times, -3, 4, -12},
      {Op::Times, 65536, 65536, 0},
      {Op::Times, INT_MIN, -1, INT_MIN},
      {Op::Divides, 7, 2, 3},
      {Op::Divides, -7, 2, -3},  // toward zero
      {Op::Divides, 7, 0, 7},
      {Op::Divides, 5, -1, -5},
      {Op::Divides, INT_MIN, -1, INT_MIN},
      {Op::Modulus, 7, 3, 1},
      {Op::Modulus, -7, 3, -1},  // the sign of value1
      {Op::Modulus, 7, -3, 1},
      {Op::Modulus, 7, 0, 7},
      {Op::Modulus, 7, -1, 0},
      {Op::Modulus, INT_MIN, -1, 0},
      {static_cast<Op>(9), 7, 3, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InfoOperation::combine(c.op, c.a, c.b), c.result)
        << static_cast<int>(c.op) << " on " << c.a << " and " << c.b;
}

class InfoValues : public ObjectViewerInfoTest {
 protected:
  // The named parameters are static and outlive the scene; without the reset a value set in one
  // test would still be there in the next, where "never set" is checked.
  void TearDown() override {
    game::InternationalizationNamedParameter::resetValues();
    ObjectViewerInfoTest::TearDown();
  }
};

TEST_F(InfoValues, theItemsValues) {
  loadItem(R"(, "maximumObjects": 4, "feedCenter": 10.7, "feedHalfSize": 3.9, "buyQuantity": 5,
      "connectedObjectiveParameter": "goal", "coinReceived": 6, "parentPoints": 40, "extraDays": 3)",
           true, "", R"(, {"name": "Standard", "components": [{"type": "InfoStandardValue", "defaultValue": -5}]})");
  auto* standard = world().find("Standard")->getComponent<InfoStandardValue>();
  ASSERT_NE(standard, nullptr);
  // These counts are set on the running item and are not part of its configuration. The total is 1
  // owned + 2 bought = 3; the selected count is not added.
  info->ownedObjects = 1;
  info->buyedObjects = 2;
  info->selectedObjects = 1;
  using V = InfoStandardValue::Value;
  struct Case {
    V value;
    int result;
  } cases[] = {
      {V::Total, 3},
      {V::Max, 4},
      {V::Selected, 1},
      {V::Owned, 1},
      {V::Buyed, 2},
      {V::HungryGiven, 10},
      {V::HungryHalfSize, 3},
      {V::HungryMin, 6},
      {V::HungryMax, 14},
      {V::BuyQuantity, 5},
      {V::ObjectiveParameter, -5},
      {V::CoinsGiven, 6},
      {V::ParentPoints, 40},
      {V::ExtraDays, 3},
      {static_cast<V>(14), 0},
  };
  for (const Case& c : cases) {
    standard->valueType = c.value;
    EXPECT_EQ(standard->computeValue(info), c.result) << static_cast<int>(c.value);
  }
  // The item names its parameter "goal", so setting that name is enough for the next query to
  // return 12.
  game::InternationalizationNamedParameter::setupValue("goal", "12");
  standard->valueType = V::ObjectiveParameter;
  EXPECT_EQ(standard->computeValue(info), 12);
  EXPECT_EQ(standard->computeValue(nullptr), -5) << "no item";

  // Feeding values truncate toward zero and saturate; not-a-number gives 0.
  struct Feed {
    float center, halfSize;
    int given, min, max;
  } feeds[] = {
      {-2.5f, 1.0f, -2, -3, -1},
      {1e20f, 1.0f, INT_MAX, INT_MAX, INT_MAX},
      {-1e20f, 1.0f, INT_MIN, INT_MIN, INT_MIN},
      {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0, 0, 0},
  };
  for (const Feed& f : feeds) {
    info->feedCenter = f.center;
    info->feedHalfSize = f.halfSize;
    standard->valueType = V::HungryGiven;
    EXPECT_EQ(standard->computeValue(info), f.given) << f.center;
    standard->valueType = V::HungryMin;
    EXPECT_EQ(standard->computeValue(info), f.min) << f.center;
    standard->valueType = V::HungryMax;
    EXPECT_EQ(standard->computeValue(info), f.max) << f.center;
  }
}

// The node sets no default of its own, so -1 stands for each text that is not a whole int. Spaces
// around the number and a plus sign are accepted; trailing letters, a fraction, an empty text and
// a number beyond an int are not.
TEST_F(InfoValues, namedParameterReadAsADecimalInteger) {
  loadItem("", true, "",
           R"(, {"name": "Param", "components": [{"type": "InfoNamedParameterValue", "parameterName": "price"}]})");
  auto* param = world().find("Param")->getComponent<game::InfoNamedParameterValue>();
  ASSERT_NE(param, nullptr);
  EXPECT_EQ(param->computeValue(info), -1) << "never set";
  struct Case {
    const char* text;
    int result;
  } cases[] = {{"42", 42}, {" -7 ", -7}, {"+3", 3}, {"4x", -1}, {"", -1}, {"99999999999", -1}, {"1.5", -1}};
  for (const Case& c : cases) {
    game::InternationalizationNamedParameter::setupValue("price", c.text);
    EXPECT_EQ(param->computeValue(info), c.result) << '"' << c.text << '"';
  }
}

// "(total + 2) when the item is not consumable and that is above 2, else the parameter", configured as
// nodes; an unset operand and a loop of nodes are errors that count as 0.
TEST_F(InfoValues, aConfiguredExpression) {
  // Gives one scene object with a single component. The text starts with a comma because the
  // pieces are joined and appended to a list that already has entries.
  auto n = [](const char* name, const char* component) {
    return std::string(R"(, {"name": ")") + name + R"(", "components": [)" + component + "]}";
  };
  // The nodes refer to each other by object name. Settings left out fall back to defaults: the
  // value node gives the total and the operation node adds. Operation 2 of the comparison node
  // means "above".
  loadItem(R"(, "maximumObjects": 3)", true, "",
           n("Total", R"({"type": "InfoStandardValue"})") + n("Two", R"({"type": "InfoCustomValue", "value": 2})") +
               n("Sum", R"({"type": "InfoOperation", "value1": "Total", "value2": "Two"})") +
               n("Consumable", R"({"type": "InfoStandardBoolValue"})") +
               n("NotConsumable", R"({"type": "InfoBoolUnaryOperation", "value": "Consumable"})") +
               n("Above", R"({"type": "InfoBoolIntOperation", "value1": "Sum", "value2": "Two", "operation": 2})") +
               n("Both", R"({"type": "InfoBoolOperation", "value1": "NotConsumable", "value2": "Above"})") +
               n("Param", R"({"type": "InfoNamedParameterValue", "parameterName": "p", "defaultValue": 9})") +
               n("If", R"({"type": "InfoIfOperation", "condition": "Both", "trueCase": "Sum", "falseCase": "Param"})") +
               n("Unset", R"({"type": "InfoOperation", "value1": "Two"})") +
               n("LoopA", R"({"type": "InfoOperation", "value1": "Two", "value2": "LoopB"})") +
               n("LoopB", R"({"type": "InfoOperation", "value1": "Two", "value2": "LoopA"})"));
  auto* expression = world().find("If")->getComponent<game::InfoIfOperation>();
  ASSERT_NE(expression, nullptr);
  info->ownedObjects = 1;
  // The total is 1, so the sum is 1 + 2 = 3, which is above 2, and the item is not consumable: the
  // true case returns the sum.
  EXPECT_EQ(expression->computeValue(info), 3);
  info->consumable = true;
  // The condition now fails, and the parameter "p" was never set, so its default 9 is the result.
  EXPECT_EQ(expression->computeValue(info), 9);
  info->consumable = false;
  // This node feeds both the sum and the comparison, so one change moves both sides.
  auto* two = world().find("Two")->getComponent<game::InfoCustomValue>();
  two->value = 5;  // 1 + 5 > 5
  EXPECT_EQ(expression->computeValue(info), 6);
  EXPECT_EQ(errorLines({"Scene \""}), "");

  // The missing second operand counts as 0, which leaves 5 + 0.
  EXPECT_EQ(world().find("Unset")->getComponent<InfoOperation>()->computeValue(info), 5);
  EXPECT_NE(errorLines().find("\"value2\" is not set"), std::string::npos) << errorLines();
  // LoopA = 5 + LoopB = 5 + (5 + LoopA), where the second visit of LoopA is refused and counts as 0.
  EXPECT_EQ(world().find("LoopA")->getComponent<InfoOperation>()->computeValue(info), 15);
  EXPECT_NE(errorLines().find("leads back to itself"), std::string::npos) << errorLines();
}

TEST_F(ObjectViewerInfoTest, anItemIsBarredFromSaleOnceTheBabyIsOldEnough) {
  writeResource("lit",
                R"({"kind": "shader", "properties": {"_HighlightColor": "color", "_HighlightFactor": "float"}})");
  writeResource("litMaterial", R"({"kind": "material", "shader": "lit"})");
  // The listener on beforeBuyable runs SetupObject each time the item is asked whether it can be
  // bought, which keeps the bar up to date without a call of its own.
  loadItem(R"(, "maximumObjects": 2, "beforeBuyable": [{"target": "Item", "method": "SetupObject"}])", true,
           R"(, {"type": "IncrementDaysObject", "viewer": "Viewer", "maximumDaysToBuy": 30},
               {"type": "MeshRenderer", "material": "litMaterial"})",
           R"(, {"name": "Viewer", "components": [{"type": "ObjectViewer"}]})");
  auto* objectives = store->getData<game::ObjectiveManager::ObjectiveData>("objectives");
  ASSERT_NE(objectives, nullptr);
  auto* limit = world().find("Item")->getComponent<game::IncrementDaysObject>();
  auto* viewer = world().find("Viewer")->getComponent<game::ObjectViewer>();
  auto* renderer = world().find("Item")->getComponent<engine::Renderer>();
  struct Case {
    // The limit is 30 days and is reached at equality: 28 + 1 = 29 is still for sale, 29 + 1 = 30
    // is not. The last row shows that a huge number of extra days bars the item as well.
    int day, extraDays;
    bool barred;
  } cases[] = {{28, 1, false}, {29, 1, true}, {30, 0, true}, {0, 29, false}, {0, INT_MAX, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "day " << c.day << " and " << c.extraDays << " extra days");
    // The age is counted from this date, so moving it back by the given days sets the baby's age
    // without waiting.
    objectives->date = objectives->localNow() - engine::TimeSpan::make(c.day, 0, 0, 0);
    status->extraDays = c.extraDays;
    EXPECT_EQ(limit->Days(), c.day == 0 && c.extraDays == INT_MAX ? INT_MAX : c.day + c.extraDays);
    EXPECT_EQ(limit->IsTimeElapsed(), c.barred);
    // This query has to come before the flag is read on the next line, as it is the query that
    // updates the flag.
    EXPECT_EQ(info->buyable(), !c.barred) << "checked before every query of the shop";
    EXPECT_EQ(info->forceAvoidBuy, c.barred);
  }
  // A purchase that reaches the limit has the viewer show the item as barred.
  objectives->date = objectives->localNow() - engine::TimeSpan::make(29, 0, 0, 0);
  status->extraDays = 0;
  // The last row left the item barred, so the flag is cleared to start the purchase checks from an
  // item on sale.
  info->forceAvoidBuy = false;
  // At 29 + 0 days the purchase stays below the limit, so the flag and the white highlight remain.
  info->whenBought.raise();
  EXPECT_FALSE(info->forceAvoidBuy);
  EXPECT_EQ(renderer->sharedMaterials[0]->getColor("_HighlightColor"), engine::Color::white) << "not redrawn";
  // One extra day brings the age to 30. The purchase event alone, with no query from the shop,
  // must set the flag and recolour the item.
  status->extraDays = 1;
  info->whenBought.raise();
  EXPECT_TRUE(info->forceAvoidBuy);
  EXPECT_EQ(renderer->sharedMaterials[0]->getColor("_HighlightColor"), viewer->selectedColor);
  EXPECT_EQ(errorLines({"Scene \""}), "");
}

TEST_F(ObjectViewerInfoTest, anAgeLimitWithoutItsRecordsIsReportedAndChangesNothing) {
  // Loaded without the data records, so the age cannot be computed.
  loadItem("", false, R"(, {"type": "IncrementDaysObject", "maximumDaysToBuy": 1})");
  auto* limit = world().find("Item")->getComponent<game::IncrementDaysObject>();
  EXPECT_THROW(limit->Days(), std::runtime_error);
  // Days throws in this state, but SetupObject lets nothing escape: it reports an error and leaves
  // the flag as it was, so the item stays on sale.
  limit->SetupObject();
  EXPECT_FALSE(info->forceAvoidBuy);
  EXPECT_NE(errorLines().find("age limit"), std::string::npos) << errorLines();
}

}  // namespace
