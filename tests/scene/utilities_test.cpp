// The shared building blocks: ground footprints of boxes and their overlap test, depth-first component
// searches, the lazy pairwise combination and the descending comparer.
#include "scene/utilities.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <list>

#include "engine/physics/collider.h"
#include "support/world_fixture.h"

namespace {

using game::Utilities::RotableRect;
using game::Utilities::Utilities;
using V = engine::Vec2;

// The square with sides along the axes and its lower left corner at `at`.
RotableRect square(V at, float side = 1) { return RotableRect(at + V{side, 0}, at, at + V{0, side}); }

TEST(RotableRects, overlapIsDecidedOnTheEdgeDirectionsOfBothRectangles) {
  struct Case {
    const char* what;
    RotableRect a, b;
    bool overlap;
  } cases[] = {
      {"sharing an edge", square({0, 0}), square({1, 0}), true},
      {"a hair apart", square({0, 0}), square({1.001f, 0}), false},
      {"one inside the other", square({0, 0}, 4), square({1, 1}), true},
      // The turned square's corners are (0.8, 1.3), (1.3, 0.8), (1.8, 1.3), (1.3, 1.8): the bounding boxes
      // overlap, only the turned edge direction separates them.
      {"turned by 45 degrees beside the corner", square({0, 0}), RotableRect({1.8f, 1.3f}, {1.3f, 0.8f}, {0.8f, 1.3f}),
       false},
      {"turned by 45 degrees over the corner", square({0, 0}), RotableRect({1.3f, 0.8f}, {0.8f, 0.3f}, {0.3f, 0.8f}),
       true},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Utilities::intersectingRects(c.a, c.b), c.overlap) << c.what;
    EXPECT_EQ(Utilities::intersectingRects(c.b, c.a), c.overlap) << c.what << " (swapped)";
  }
}

class Footprints : public testing_support::WorldFixture {};

TEST_F(Footprints, aBoxFootprintTurnsWithTheBoxAndIgnoresItsHeight) {
  loadScene(R"({"objects": [
      {"name": "Low", "position": [5, 0, 2], "components": [{"type": "BoxCollider", "center": [0, 0.5, 0], "size": [2, 1, 4]}]},
      {"name": "Tall", "position": [5, 3, 2], "components": [{"type": "BoxCollider", "center": [0, 0.5, 0], "size": [2, 9, 4]}]}]})");
  auto* low = world().find("Low")->getComponent<engine::BoxCollider>();
  auto* tall = world().find("Tall")->getComponent<engine::BoxCollider>();
  RotableRect r = Utilities::flat(*low);
  // Unturned: the corner (-x, +z), e1 along +x, e2 along -z.
  EXPECT_NEAR(r.origin.x, 4, 1e-5);
  EXPECT_NEAR(r.origin.y, 4, 1e-5);
  EXPECT_NEAR(r.e1.x, 2, 1e-5);
  EXPECT_NEAR(r.e1.y, 0, 1e-5);
  EXPECT_NEAR(r.e2.x, 0, 1e-5);
  EXPECT_NEAR(r.e2.y, -4, 1e-5);

  for (auto* box : {low, tall}) box->transform().setLocalRotation(engine::maths::angleAxis(90, {0, 1, 0}));
  RotableRect a = Utilities::flat(*low), b = Utilities::flat(*tall);
  // A quarter turn about the vertical takes local +x to world -z and local -z to world -x.
  EXPECT_NEAR(a.e1.x, 0, 1e-5);
  EXPECT_NEAR(a.e1.y, -2, 1e-5);
  EXPECT_NEAR(a.e2.x, -4, 1e-5);
  EXPECT_NEAR(a.e2.y, 0, 1e-5);
  for (auto [x, y] : {std::pair{a.origin, b.origin}, {a.e1, b.e1}, {a.e2, b.e2}}) {
    EXPECT_NEAR(x.x, y.x, 1e-5);
    EXPECT_NEAR(x.y, y.y, 1e-5);
  }
  EXPECT_TRUE(Utilities::intersectingRects(a, b));
  EXPECT_EQ(Utilities::removeY({1, 2, 3}), (V{1, 3}));
}

TEST_F(Footprints, componentSearchesGoDepthFirstThroughInactiveObjects) {
  loadScene(R"({"objects": [{"name": "Top", "components": [{"type": "BoxCollider"}], "children": [
      {"name": "A", "active": false, "children": [{"name": "A1", "components": [{"type": "BoxCollider"}]}]},
      {"name": "B", "components": [{"type": "BoxCollider"}, {"type": "BoxCollider"}]}]},
      {"name": "Empty"}]})");
  engine::Object* top = world().find("Top");
  std::vector<std::string> owners;
  for (auto* c : Utilities::getChildren<engine::BoxCollider>(top)) owners.push_back(c->object().name());
  EXPECT_THAT(owners, testing::ElementsAre("Top", "A1", "B", "B"));
  engine::Object* a = top->child(0);  // inactive: not found by path among loaded objects
  auto* a1 = a->child(0)->getComponent<engine::BoxCollider>();
  EXPECT_EQ(Utilities::getChild<engine::BoxCollider>(a), a1);
  EXPECT_EQ(Utilities::getChildren<engine::BoxCollider>(a1).size(), 1u);  // from a component: its object
  EXPECT_TRUE(Utilities::getChildren<engine::BoxCollider>(world().find("Empty")).empty());
  EXPECT_EQ(Utilities::getChild<engine::BoxCollider>(world().find("Empty")), nullptr);
}

TEST(Zip, endsWithTheShorterSequenceAndReportsAMissingOneOnlyWhenEnumerated) {
  std::vector<int> three{1, 2, 3};
  std::list<std::string> five{"a", "b", "c", "d", "e"};
  auto zipped = game::LinqExtra::Zip(&three, &five, [](int n, const std::string& s) { return s + std::to_string(n); });
  auto collect = [](const auto& seq) {
    std::vector<std::string> out;
    for (auto&& v : seq) out.push_back(v);
    return out;
  };
  std::vector<std::string> out = collect(zipped);
  EXPECT_THAT(out, testing::ElementsAre("a1", "b2", "c3"));
  EXPECT_EQ(collect(zipped), out);  // a second enumeration starts over

  const std::vector<int>* none = nullptr;
  auto missingB = game::LinqExtra::Zip(&three, none, [](int a, int b) { return a + b; });  // no error yet
  auto missingA = game::LinqExtra::Zip(none, &three, [](int a, int b) { return a + b; });
  auto failureOf = [](const auto& seq) -> std::string {
    try {
      for (auto&& v : seq) (void)v;
    } catch (const std::invalid_argument& e) {
      return e.what();
    }
    return "no error";
  };
  EXPECT_EQ(failureOf(missingA), "seqA");
  EXPECT_EQ(failureOf(missingB), "seqB");
}

TEST(ReverseComparer, sortsInDescendingOrder) {
  std::vector<int> v{1, 3, 2};
  std::stable_sort(v.begin(), v.end(), game::ReverseComparer<int>{});
  EXPECT_THAT(v, testing::ElementsAre(3, 2, 1));
  EXPECT_EQ(game::ReverseComparer<int>{}.Compare(1, 2), 1);
  EXPECT_EQ(game::ReverseComparer<int>{}.Compare(2, 2), 0);
}

}  // namespace
