// Drop areas: rectangle hits, collections in priority order, nesting and the kind filter.
#include <gtest/gtest.h>

#include "objects/drop_area.h"
#include "support/world_fixture.h"

using namespace engine;
using game::DropArea;
using game::DropAreaCollection;
using game::DropAreaRect;
using Type = game::InputHighlighterButton::DraggingType;

namespace {

class DropAreas : public testing_support::WorldFixture {
 protected:
  // Bar (collection) > Low (0..100, priority 1), High (50..150, priority 5), Nested (collection, priority 3)
  //   > Inner (0..300, priority 9); Bar > Off (inactive, 0..300, priority 10)
  void SetUp() override {
    loadScene(R"({"objects": [{"name": "Bar", "components": [{"type": "DropAreaCollection"}], "children": [
      {"name": "Low", "components": [{"type": "DropAreaRect", "rect": {"x": 0, "y": 0, "width": 100, "height": 100},
                                      "priorityValue": 1}]},
      {"name": "High", "components": [{"type": "DropAreaRect", "rect": {"x": 50, "y": 50, "width": 100, "height": 100},
                                       "priorityValue": 5, "types": [2]}]},
      {"name": "Nested", "components": [{"type": "DropAreaCollection", "priorityValue": 3}], "children": [
        {"name": "Inner", "components": [{"type": "DropAreaRect", "rect": {"x": 0, "y": 0, "width": 300, "height": 300},
                                          "priorityValue": 9}]}]},
      {"name": "Off", "active": false, "components": [{"type": "DropAreaRect",
                                          "rect": {"x": 0, "y": 0, "width": 300, "height": 300}, "priorityValue": 10}]}
    ]}]})");
    bar = area<DropAreaCollection>("Bar");
  }
  template <class T>
  T* area(std::string_view path) {
    Object* o = world().find(path);
    if (!o) o = world().find("Bar")->findByName(path);
    return o ? o->getComponent<T>() : nullptr;
  }
  DropAreaCollection* bar = nullptr;
};

TEST_F(DropAreas, rectangleContainsItsMinimumEdgeOnly) {
  DropAreaRect* low = area<DropAreaRect>("Low");
  EXPECT_EQ(low->drop(Vec2(0, 0)), low);
  EXPECT_EQ(low->drop(Vec2(99.5f, 50)), low);
  EXPECT_EQ(low->drop(Vec2(100, 50)), nullptr);
}

TEST_F(DropAreas, collectionListsByPriorityAndStopsAtNestedCollections) {
  std::vector<std::string> names;
  for (auto& a : bar->areas) names.push_back(a->object().name());
  EXPECT_EQ(names, (std::vector<std::string>{"Off", "High", "Nested", "Low"}));
}

TEST_F(DropAreas, highestPriorityAreaAnswersAndInactiveOrDisabledAreSkipped) {
  DropAreaRect* high = area<DropAreaRect>("High");
  auto* inner = area<DropAreaRect>("Inner");
  struct Case {
    Vec2 point;
    DropArea* expected;
  };
  for (const Case& c : {Case{{60, 60}, high}, Case{{10, 10}, inner}, Case{{250, 250}, inner}, Case{{400, 10}, nullptr}})
    EXPECT_EQ(bar->drop(c.point), c.expected) << c.point.x << "," << c.point.y;

  high->setEnabled(false);
  EXPECT_EQ(bar->drop(Vec2(60, 60)), inner);
  area<DropAreaCollection>("Nested")->object().setActive(false);
  EXPECT_EQ(bar->drop(Vec2(60, 60)), area<DropAreaRect>("Low"));

  bar->returnSelf = true;
  EXPECT_EQ(bar->drop(Vec2(60, 60)), bar);
}

TEST_F(DropAreas, kindFilterRefusesOtherKinds) {
  DropAreaRect* high = area<DropAreaRect>("High");
  EXPECT_EQ(high->drop(Vec2(60, 60), Type::Use), high);
  EXPECT_EQ(high->drop(Vec2(60, 60), Type::Food), nullptr);
  EXPECT_EQ(bar->drop(Vec2(60, 60), Type::Food), area<DropAreaRect>("Inner"));
  bar->types = {Type::Dress};
  EXPECT_EQ(bar->drop(Vec2(60, 60), Type::Food), nullptr);
}

TEST_F(DropAreas, rescanPicksUpNewAreasAndDropsDestroyedOnes) {
  Object* extra = world().createObject("Extra", &bar->object());
  auto* r = extra->addComponent<DropAreaRect>();
  r->rect = {500, 500, 10, 10};
  EXPECT_EQ(bar->drop(Vec2(505, 505)), nullptr);  // not listed until a rescan
  world().send(&bar->object(), "rescanAreas");
  EXPECT_EQ(bar->drop(Vec2(505, 505)), r);
  world().destroy(extra);
  EXPECT_EQ(bar->drop(Vec2(505, 505)), nullptr);

  bar->useOverriding = true;
  bar->overrideAreas = {area<DropAreaRect>("Low")};
  bar->rescan();
  ASSERT_EQ(bar->areas.size(), 1u);
  EXPECT_EQ(bar->drop(Vec2(60, 60)), area<DropAreaRect>("Low"));
}

}  // namespace
