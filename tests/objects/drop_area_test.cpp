// Drop areas: rectangle hits, collections in priority order, nesting, the kind and place filters, the
// camera-based kinds, the baby's area and colliders made at run time.
#include <gtest/gtest.h>

#include <limits>

#include "baby/character.h"
#include "controls/bar_drag_info.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/world.h"
#include "objects/area_action_base.h"
#include "objects/collider_creator.h"
#include "objects/drop_area.h"
#include "scene/reference.h"
#include "support/world_fixture.h"

using namespace engine;
using game::DropArea;
using game::DropAreaCollection;
using game::DropAreaRect;
using Type = game::InputHighlighterButton::DraggingType;
using Place = game::SlotObject::Property;

namespace {

// Low, High and Inner overlap on purpose, and Off overlaps them all, so at one point only rank,
// activity and filters decide who answers. The point (60, 60) lies in all four rectangles, while
// (10, 10) lies in all but High.
class DropAreas : public testing_support::WorldFixture {
 protected:
  // Bar (collection) > Low (0..100, priority 1, offers Culla), High (50..150, priority 5), Nested (collection, priority
  // 3)
  //   > Inner (0..300, priority 9); Bar > Off (inactive, 0..300, priority 10)
  void SetUp() override {
    // Inner carries the highest priority among the active areas but sits inside Nested. The tests
    // can therefore tell whether Bar ranks it by its own 9 or by the 3 of the collection around
    // it.
    loadScene(R"({"objects": [{"name": "Bar", "components": [{"type": "DropAreaCollection"}], "children": [
      {"name": "Low", "components": [{"type": "DropAreaRect", "rect": {"x": 0, "y": 0, "width": 100, "height": 100},
                                      "priorityValue": 1, "slotProperties": [2]}]},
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
    // The name is first tried as a path from the top of the scene, then searched for below Bar, so
    // a test may write "Low" or "Inner" without the parents. The result is null when neither
    // lookup finds an object, and Bar itself must exist for the second one.
    Object* o = world().find(path);
    if (!o) o = world().find("Bar")->findByName(path);
    return o ? o->getComponent<T>() : nullptr;
  }
  DropAreaCollection* bar = nullptr;
};

TEST_F(DropAreas, rectangleContainsItsMinimumEdgeOnly) {
  DropAreaRect* low = area<DropAreaRect>("Low");
  // The rectangle is half open: x runs from 0 up to but not including 100. So 0 and 99.5 hit,
  // while 100 already belongs to whatever begins there, and two rectangles that share an edge
  // never both claim it.
  EXPECT_EQ(low->drop(Vec2(0, 0)), low);
  EXPECT_EQ(low->drop(Vec2(99.5f, 50)), low);
  EXPECT_EQ(low->drop(Vec2(100, 50)), nullptr);
}

// The expected order follows the priorities 10, 5, 3, 1. Off is listed although it is inactive,
// because activity is judged when a point is tested and not when the list is built. Inner is
// missing because Nested owns it and answers for it.
TEST_F(DropAreas, collectionListsByPriorityAndStopsAtNestedCollections) {
  std::vector<std::string> names;
  for (auto& a : bar->areas) names.push_back(a->object().name());
  EXPECT_EQ(names, (std::vector<std::string>{"Off", "High", "Nested", "Low"}));
}

TEST_F(DropAreas, highestPriorityAreaAnswersAndInactiveOrDisabledAreSkipped) {
  DropAreaRect* high = area<DropAreaRect>("High");
  auto* inner = area<DropAreaRect>("Inner");
  // At (60, 60) Off is passed over as inactive and High wins with 5 against Nested's 3, so Inner's
  // 9 gives it no advantage in Bar. At (10, 10) High does not reach and Nested comes before Low.
  // At (250, 250) only Inner is left, and x 400 is beyond every rectangle.
  struct Case {
    Vec2 point;
    DropArea* expected;
  };
  for (const Case& c : {Case{{60, 60}, high}, Case{{10, 10}, inner}, Case{{250, 250}, inner}, Case{{400, 10}, nullptr}})
    EXPECT_EQ(bar->drop(c.point), c.expected) << c.point.x << "," << c.point.y;

  // Each switch removes the current winner at the same point, so the answer moves down the list
  // from High to Inner and then to Low. No rescan is called in between: the state of an area
  // counts at the moment of the drop.
  high->setEnabled(false);
  EXPECT_EQ(bar->drop(Vec2(60, 60)), inner);
  // Switching off the nested collection takes Inner out with it, although Inner's own object stays
  // active, because Bar reaches Inner only through Nested.
  area<DropAreaCollection>("Nested")->object().setActive(false);
  EXPECT_EQ(bar->drop(Vec2(60, 60)), area<DropAreaRect>("Low"));

  // The children still decide whether the point is hit, but the collection now gives itself as the
  // answer in place of Low.
  bar->returnSelf = true;
  EXPECT_EQ(bar->drop(Vec2(60, 60)), bar);
}

TEST_F(DropAreas, kindFilterRefusesOtherKinds) {
  DropAreaRect* high = area<DropAreaRect>("High");
  EXPECT_EQ(high->drop(Vec2(60, 60), Type::Use), high);
  EXPECT_EQ(high->drop(Vec2(60, 60), Type::Food), nullptr);
  // High's refusal does not end the search. Bar goes on to Nested, whose Inner lists no kinds and
  // so takes Food.
  EXPECT_EQ(bar->drop(Vec2(60, 60), Type::Food), area<DropAreaRect>("Inner"));
  // With no places passed, the collection's own kinds are a gate before its children: Inner would
  // still take Food, yet nothing is returned.
  bar->types = {Type::Dress};
  EXPECT_EQ(bar->drop(Vec2(60, 60), Type::Food), nullptr);
}

TEST_F(DropAreas, rescanPicksUpNewAreasAndDropsDestroyedOnes) {
  // Extra is created below Bar after Bar built its list. Its rectangle at 500 to 510 is clear of
  // the others, so a hit there can only come from Extra.
  Object* extra = world().createObject("Extra", &bar->object());
  auto* r = extra->addComponent<DropAreaRect>();
  r->rect = {500, 500, 10, 10};
  EXPECT_EQ(bar->drop(Vec2(505, 505)), nullptr);  // not listed until a rescan
  // The rescan is requested by name through the world, the way another object would ask for it, so
  // the method has to stay reachable under this name.
  world().send(&bar->object(), "rescanAreas");
  EXPECT_EQ(bar->drop(Vec2(505, 505)), r);
  // No rescan follows the destruction. The entry for the dead area may still be in the list, and a
  // drop has to pass over it without touching it.
  world().destroy(extra);
  EXPECT_EQ(bar->drop(Vec2(505, 505)), nullptr);

  // With overriding on, a rescan takes the given list in place of the areas found below Bar. High
  // would win at (60, 60) in the normal list, so Low's answer shows that the children were not
  // added as well.
  bar->useOverriding = true;
  bar->overrideAreas = {area<DropAreaRect>("Low")};
  bar->rescan();
  ASSERT_EQ(bar->areas.size(), 1u);
  EXPECT_EQ(bar->drop(Vec2(60, 60)), area<DropAreaRect>("Low"));
}

TEST_F(DropAreas, emptyKindsAcceptEveryKind) {
  DropAreaRect* low = area<DropAreaRect>("Low");
  // Low has no kinds in the scene, which means no restriction. The loop walks the numeric values
  // from 0 through Illness, so a kind numbered above Illness would not be tried here.
  for (int t = 0; t <= static_cast<int>(Type::Illness); ++t)
    EXPECT_EQ(low->drop(Vec2(10, 10), static_cast<Type>(t)), low) << t;
}

TEST_F(DropAreas, anItemsPlacesMustAllBeOffered) {
  // An item passes when each place it needs is among those offered; extra offers do no harm.
  // Needing Culla and Pillow passes against Culla, Pillow and Tent, but fails against Culla alone.
  struct Case {
    std::vector<Place> offered, needed;
    bool hit;
  };
  // An empty offer is not a wildcard, unlike an empty list of kinds: an area that offers nothing
  // takes only items that need nothing. The third and fourth rows hold the two sides of that rule.
  const Case cases[] = {
      {{Place::Culla, Place::Pillow, Place::Tent}, {Place::Culla, Place::Pillow}, true},
      {{Place::Culla}, {Place::Culla, Place::Pillow}, false},
      {{}, {}, true},
      {{}, {Place::Culla}, false},
      {{Place::Tent}, {}, true},
  };
  DropAreaRect* low = area<DropAreaRect>("Low");
  for (const Case& c : cases) {
    low->slotProperties = c.offered;
    EXPECT_EQ(low->drop(Vec2(10, 10), Type::Use, c.needed), c.hit ? low : nullptr)
        << c.offered.size() << " offered, " << c.needed.size() << " needed";
  }
  // The place now fits and only the kind is wrong, which shows that both filters must agree before
  // an area answers.
  low->types = {Type::Food};
  low->slotProperties = {Place::Culla};
  EXPECT_EQ(low->drop(Vec2(10, 10), Type::Use, {Place::Culla}), nullptr);  // the kind still counts
}

TEST_F(DropAreas, collectionLetsEachAreaJudgeAnItemsPlaces) {
  auto* low = area<DropAreaRect>("Low");
  auto* inner = area<DropAreaRect>("Inner");
  // Inner (priority 9) offers nothing, Low offers Culla: the item that needs Culla falls through to Low,
  // although the collection itself offers no place and accepts only another kind.
  bar->types = {Type::Dress};
  // High starts at 50 and does not contain (10, 10). Nested is asked next, but Inner lacks Culla,
  // so the search reaches Low. With a places list passed, Bar's own Dress filter does not stop the
  // item.
  EXPECT_EQ(bar->drop(Vec2(10, 10), Type::Use, {Place::Culla}), low);
  // Both areas under the point are asked and neither offers Pillow, so the search runs out.
  EXPECT_EQ(bar->drop(Vec2(10, 10), Type::Use, {Place::Pillow}), nullptr);
  EXPECT_EQ(bar->drop(Vec2(10, 10), Type::Use, {}), inner);  // an empty list passes everywhere

  bar->ignoreProperties = true;  // the places are not asked; the collection's own kinds are
  EXPECT_EQ(bar->drop(Vec2(10, 10), Type::Use, {Place::Culla}), nullptr);
  // Without kinds on the collection the item gets through, and Inner answers for Culla and Pillow
  // alike although it offers neither. Ignoring the places therefore reaches down to the nested
  // areas and does not stop at Bar.
  bar->types.clear();
  EXPECT_EQ(bar->drop(Vec2(10, 10), Type::Use, {Place::Culla}), inner);
  EXPECT_EQ(bar->drop(Vec2(10, 10), Type::Use, {Place::Pillow}), inner);

  // The places count again, so the hit is made by Low as before, but it is reported as the
  // collection.
  bar->returnSelf = true;
  bar->ignoreProperties = false;
  EXPECT_EQ(bar->drop(Vec2(10, 10), Type::Use, {Place::Culla}), bar);
}

// Only the area's own active flag is asked, not that of its parents. Deep is active below the
// inactive Hidden and must still answer, whereas an area whose own object is switched off does
// not.
TEST_F(DropAreas, activeAreaBelowAnInactiveParentIsTestedAndEqualPrioritiesKeepHierarchyOrder) {
  Object* hidden = world().createObject("Hidden", &bar->object());
  hidden->setActive(false);
  Object* deep = world().createObject("Deep", hidden);
  auto* deepArea = deep->addComponent<DropAreaRect>();
  deepArea->rect = {1000, 1000, 50, 50};
  Object* first = world().createObject("First", &bar->object());
  auto* firstArea = first->addComponent<DropAreaRect>();
  firstArea->rect = {2000, 2000, 50, 50};
  auto* second = world().createObject("Second", &bar->object())->addComponent<DropAreaRect>();
  // First and Second share rectangle and priority, so nothing but their order in the hierarchy can
  // separate them. A sort that does not keep equal entries in place could swap them.
  second->rect = firstArea->rect;
  bar->rescanAreas();
  EXPECT_EQ(bar->drop(Vec2(1010, 1010)), deepArea);
  EXPECT_EQ(bar->drop(Vec2(2010, 2010)), firstArea);
  // The second area is hidden by the first but not lost: it answers as soon as the first is
  // disabled.
  firstArea->setEnabled(false);
  EXPECT_EQ(bar->drop(Vec2(2010, 2010)), second);
}

// The bar keeps no rectangles of its own and passes the point, kind and places on to its dropArea.
// Without one the answer is null.
TEST_F(DropAreas, barAnswersForAnItemsPlacesThroughItsRootArea) {
  auto* itemBar = world().createObject("ItemBar")->addComponent<game::BarDragInfo>();
  EXPECT_EQ(itemBar->getArea(Vec2(10, 10), Type::Use, {Place::Culla}), nullptr);  // no root area
  itemBar->dropArea = bar;
  EXPECT_EQ(itemBar->getArea(Vec2(10, 10), Type::Use, {Place::Culla}), area<DropAreaRect>("Low"));
  EXPECT_EQ(itemBar->getArea(Vec2(10, 10), Type::Use, {Place::Tent}), nullptr);
  // With the places left out none are asked for, so Inner, reached through Nested at 3, answers
  // before Low at 1. With Culla required, the same point gave Low.
  EXPECT_EQ(itemBar->getArea(Vec2(10, 10), Type::Use), area<DropAreaRect>("Inner"));
}

// A perspective main camera at the origin looking along +z on the 1080 x 1920 screen.
constexpr const char* kEye = R"({"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]})";

class CameraAreas : public testing_support::WorldFixture {
 protected:
  Camera* eye() { return world().find("Eye")->getComponent<Camera>(); }
  // Gives the pixel at which the given camera shows a world point, dropping the depth. The tests
  // can then name points in the scene without depending on the camera's field of view.
  Vec2 screen(Camera* camera, Vec3 world) { return Vec2(camera->worldToScreenPoint(world)); }
  template <class T>
  T* area(std::string_view path) {
    // The path must name an object in the loaded scene, because the result of the lookup is used
    // without a null check.
    return world().find(path)->getComponent<T>();
  }
};

TEST_F(CameraAreas, colliderAreaMeetsItsOwnColliderWhateverLiesInFront) {
  // Ball (radius 1 at z 10) behind Wall (z 5); Holder at x 3 takes the collider of its child Knob; Seen tests
  // Ball through Aside, a camera at x 3 that is not the main one.
  loadScene(std::string(R"({"objects": [)") + kEye + R"(,
    {"name": "Aside", "position": [3, 0, 0], "components": [{"type": "Camera"}]},
    {"name": "Wall", "position": [0, 0, 5], "components": [{"type": "BoxCollider", "size": [20, 20, 1]}]},
    {"name": "Ball", "position": [0, 0, 10], "components": [{"type": "SphereCollider", "radius": 1},
                                                         {"type": "DropAreaCollider", "priorityValue": 2}]},
    {"name": "Holder", "position": [3, 0, 10], "components": [{"type": "DropAreaCollider"}],
     "children": [{"name": "Knob", "components": [{"type": "SphereCollider", "radius": 1}]}]},
    {"name": "Seen", "components": [{"type": "DropAreaCollider", "cam": "Aside", "colliderObject": "Ball"}]}]})");
  auto* ball = area<game::DropAreaCollider>("Ball");
  auto* holder = area<game::DropAreaCollider>("Holder");
  auto* seen = area<game::DropAreaCollider>("Seen");
  // The ray through this pixel meets Wall at z 5 before Ball at z 10. The area must test its own
  // collider alone, since asking for the nearest hit in the scene would give Wall and lose the
  // drop.
  const Vec2 centre = screen(eye(), {0, 0, 10});
  EXPECT_EQ(ball->drop(centre), ball);
  // The ray to (1.5, 0, 10) passes about 1.48 from Ball's centre, outside its radius of 1.
  EXPECT_EQ(ball->drop(screen(eye(), {1.5f, 0, 10})), nullptr);
  EXPECT_EQ(ball->priority(), 2);
  // The scene names no camera for Ball, so the area has filled in the main one by itself.
  EXPECT_EQ(ball->cam.get(), eye());
  EXPECT_EQ(holder->drop(screen(eye(), {3, 0, 10})), holder);
  // Holder has no collider on its own object and none is named in the scene, so it takes the first
  // one to be had below it. The centre ray passes 3 units from Knob, so it misses.
  EXPECT_EQ(holder->colliderObject.get(), world().find("Holder/Knob")->getComponent<Collider>());
  EXPECT_EQ(holder->drop(centre), nullptr);

  Camera* aside = world().find("Aside")->getComponent<Camera>();
  EXPECT_EQ(seen->drop(screen(aside, {0, 0, 10})), seen);
  // Read through Aside, the centre pixel is a ray along x 3, which passes 3 units from Ball. The
  // same pixel is a hit for the main camera, so a mix-up of the two cameras would show here.
  EXPECT_EQ(seen->drop(centre), nullptr);  // the main camera's view of Ball does not count

  // Ball's area stays enabled. A disabled collider alone is enough to make it miss.
  world().find("Ball")->getComponent<Collider>()->setEnabled(false);
  EXPECT_EQ(ball->drop(centre), nullptr);
}

TEST_F(CameraAreas, canvasAreaSeesItsRectangleThroughTheCanvasCamera) {
  // A camera canvas 1 unit a pixel: Panel covers pixels (340, 860) to (740, 1060); Clipped is the same
  // rectangle cut by Window, (490, 910) to (590, 1010).
  loadScene(R"({"objects": [
    {"name": "Lens", "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 960}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "Lens",
        "planeDistance": 10}, {"type": "RectTransform"}], "children": [
      {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]},
                                       {"type": "DropAreaRectTransform", "priorityValue": 3}]},
      {"name": "Window", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}]},
      {"name": "Clipped", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]},
                                         {"type": "DropAreaRectTransform", "areaRect": "Canvas/Window"}]}]}]})");
  steps(1);
  auto* panel = area<game::DropAreaRectTransform>("Canvas/Panel");
  auto* clipped = area<game::DropAreaRectTransform>("Canvas/Clipped");
  // The area finds its camera through the canvas above it; the scene sets it only as the canvas's
  // worldCamera.
  EXPECT_EQ(panel->canvasCamera.get(), world().find("Lens")->getComponent<Camera>());
  struct Case {
    Vec2 point;
    bool panel, clipped;
  };
  // The points lie close to the edges: (345, 865) is 5 pixels inside Panel's lower left corner,
  // (335, 865) is 5 to the left of it, and (739, 1059) is just inside the upper right corner. At
  // (595, 960), 5 past Window's right edge at 590, Panel hits and Clipped does not.
  for (const Case& c : {Case{{345, 865}, true, false}, Case{{335, 865}, false, false}, Case{{540, 960}, true, true},
                        Case{{595, 960}, true, false}, Case{{739, 1059}, true, false}}) {
    EXPECT_EQ(panel->drop(c.point), c.panel ? panel : nullptr) << c.point.x << "," << c.point.y;
    EXPECT_EQ(clipped->drop(c.point), c.clipped ? clipped : nullptr) << c.point.x << "," << c.point.y;
  }
}

TEST_F(CameraAreas, overlayCanvasAreaTakesPixelsDirectly) {
  loadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]},
                                       {"type": "DropAreaRectTransform"}]}]}]})");
  steps(1);
  auto* panel = area<game::DropAreaRectTransform>("Canvas/Panel");
  // An overlay canvas is drawn without a camera, so null is the right value here and must not be
  // taken as a missing setup. The two points below lie on either side of the left edge at x 340.
  EXPECT_EQ(panel->canvasCamera.get(), nullptr);
  EXPECT_EQ(panel->drop(Vec2(345, 865)), panel);
  EXPECT_EQ(panel->drop(Vec2(335, 865)), nullptr);
}

TEST_F(CameraAreas, rendererAreaCoversTheScreenBoxAroundAllEightCorners) {
  // Box: a 200-unit cube turned 45 degrees about z, seen by an orthographic main camera 1 unit a pixel, so its
  // world box reaches 141 units from its centre while the visible square's corners are only on the axes.
  writeResource("meshes/cube", R"({"kind": "mesh", "vertices": [[-100, -100, -100], [100, -100, -100],
      [-100, 100, -100], [100, 100, -100], [-100, -100, 100], [100, -100, 100], [-100, 100, 100], [100, 100, 100]],
      "triangles": [0, 2, 1]})");
  loadScene(R"({"objects": [{"name": "Eye", "tag": "MainCamera", "position": [0, 0, -500],
      "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 960}]},
    {"name": "Box", "rotation": [0, 0, 45], "components": [{"type": "MeshFilter", "mesh": "meshes/cube"},
        {"type": "MeshRenderer"}, {"type": "DropAreaRendererBounds"}]}]})");
  auto* box = area<game::DropAreaRendererBounds>("Box");
  // The scene leaves both fields out, so the area fills them with the main camera and with the
  // renderer on its own object.
  EXPECT_EQ(box->refCamera.get(), eye());
  EXPECT_EQ(box->bounds.get(), world().find("Box")->getComponent<Renderer>());
  const Vec2 centre(540, 960);
  // The turned square contains only points with |x| + |y| up to about 141, and here the sum is
  // 240. The box around it reaches 141 on each axis, so 120 and 139 are inside and 145 is not.
  EXPECT_EQ(box->drop(centre + Vec2(120, 120)), box);  // outside the turned square, inside its box
  EXPECT_EQ(box->drop(centre + Vec2(-139, -139)), box);
  EXPECT_EQ(box->drop(centre + Vec2(145, 0)), nullptr);
  // Without the turn the box shrinks to 100 on each side and the point that hit before now misses.
  // The bounds must therefore be read at each drop and not kept from the start.
  world().find("Box")->transform().setLocalEulerAngles({0, 0, 0});
  EXPECT_EQ(box->drop(centre + Vec2(120, 120)), nullptr);
}

TEST_F(CameraAreas, rendererAreaOfABoxInPerspectiveReachesItsNearFace) {
  // A 2-unit cube 10 in front of the perspective main camera: its near face (z 9) looks larger than its middle.
  writeResource("meshes/cube", R"({"kind": "mesh", "vertices": [[-1, -1, -1], [1, -1, -1], [-1, 1, -1],
      [1, 1, -1], [-1, -1, 1], [1, -1, 1], [-1, 1, 1], [1, 1, 1]], "triangles": [0, 2, 1]})");
  loadScene(std::string(R"({"objects": [)") + kEye + R"(,
    {"name": "Box", "position": [0, 0, 10], "components": [{"type": "MeshFilter", "mesh": "meshes/cube"},
        {"type": "MeshRenderer"}, {"type": "DropAreaRendererBounds"}]}]})");
  auto* box = area<game::DropAreaRendererBounds>("Box");
  // On screen, size goes with x / z. The near face reaches 1 / 9 = 0.111, but a box measured at
  // the middle only 1 / 10 = 0.1. The point 0.95 / 9 = 0.106 lies between the two and hits only if
  // the near corners are projected; 1.05 / 9 = 0.117 is outside both.
  EXPECT_EQ(box->drop(screen(eye(), {0.95f, 0.95f, 9})), box);
  EXPECT_EQ(box->drop(screen(eye(), {1.05f, 0, 9})), nullptr);
  box->bounds = nullptr;  // without a renderer nothing is hit
  EXPECT_EQ(box->drop(screen(eye(), {0, 0, 10})), nullptr);
}

// Areas (collection) > BabyArea (DropAreaBaby with an AreaSelector) and Other (0..50, priority 1);
// Baby > Model (Character, its own area 0..100 at priority 4) > Head (Reference 2, area 200..300 at priority 6).
class BabyAreas : public testing_support::WorldFixture {
 protected:
  // The extra fields are pasted directly behind the "baby" field, so the text must be empty or
  // start with a comma.
  void load(const std::string& babyFields) {
    loadScene(R"({"objects": [{"name": "Areas", "components": [{"type": "DropAreaCollection"}], "children": [
        {"name": "BabyArea", "components": [{"type": "DropAreaBaby", "baby": "Baby")" +
              babyFields + R"(}, {"type": "AreaSelector"}]},
        {"name": "Other", "components": [{"type": "DropAreaRect", "rect": {"x": 0, "y": 0, "width": 50, "height": 50},
                                          "priorityValue": 1}]}]},
      {"name": "Baby", "children": [)" +
              model("Model") + R"(]}]})");
    areas = world().find("Areas")->getComponent<DropAreaCollection>();
    babyArea = world().find("Areas/BabyArea")->getComponent<game::DropAreaBaby>();
  }
  // Builds the baby's model as scene text. The body's and the head's rectangles do not overlap, so
  // the point alone tells which of them a drop was forwarded to.
  static std::string model(const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Character"}, {"type": "DropAreaRect",
        "rect": {"x": 0, "y": 0, "width": 100, "height": 100}, "priorityValue": 4, "slotProperties": [10]}],
      "children": [{"name": "Head", "components": [{"type": "Reference", "reference": 2}, {"type": "DropAreaRect",
        "rect": {"x": 200, "y": 200, "width": 100, "height": 100}, "priorityValue": 6}]}]})";
  }
  DropAreaRect* rect(const std::string& path) { return world().find(path)->getComponent<DropAreaRect>(); }
  Object* selectorTarget() { return babyArea->getComponent<game::AreaSelector>()->target.get(); }
  DropAreaCollection* areas = nullptr;
  game::DropAreaBaby* babyArea = nullptr;
};

TEST_F(BabyAreas, forwardsToTheCharactersAreaAfterItsOwnKinds) {
  load(R"(, "types": [3])");
  DropAreaRect* body = rect("Baby/Model");
  // The area finds the model's own area by itself, through the Character below Baby, and points
  // the selector beside it at the same object.
  EXPECT_EQ(babyArea->childCollider.get(), body);
  EXPECT_EQ(selectorTarget(), world().find("Baby/Model"));
  // BabyArea has no priority in the scene. It reports that of the area it forwards to, so the
  // collection ranks it as if the model stood in its place.
  EXPECT_EQ(babyArea->priority(), 4);
  EXPECT_EQ(babyArea->drop(Vec2(60, 60)), body);
  EXPECT_EQ(babyArea->drop(Vec2(60, 60), Type::Food), body);
  // The baby area's own kinds are asked first: Use is refused here although the model's area,
  // which lists no kinds, would take it.
  EXPECT_EQ(babyArea->drop(Vec2(60, 60), Type::Use), nullptr);
  EXPECT_EQ(babyArea->drop(Vec2(60, 60), Type::Food, {Place::Bocca}), body);  // the model's places count
  EXPECT_EQ(babyArea->drop(Vec2(60, 60), Type::Food, {Place::Culla}), nullptr);
  EXPECT_EQ(babyArea->drop(Vec2(60, 60), Type::Use, {Place::Bocca}), nullptr);
  areas->rescan();
  EXPECT_EQ(areas->drop(Vec2(10, 10)), body);  // priority 4 before Other's 1
}

TEST_F(BabyAreas, numberedReferenceChoosesTheForwardedArea) {
  load(R"(, "reference": 2)");
  EXPECT_EQ(babyArea->childCollider.get(), rect("Baby/Model/Head"));
  // The link is made in both directions: the Reference on Head also learns which object refers to
  // it.
  EXPECT_EQ(world().find("Baby/Model/Head")->getComponent<game::Reference>()->referenced.get(), &babyArea->object());
  EXPECT_EQ(selectorTarget(), world().find("Baby/Model/Head"));
  EXPECT_EQ(babyArea->drop(Vec2(250, 250)), rect("Baby/Model/Head"));
  // This point is inside the body's rectangle, but only the numbered object is forwarded to. The
  // rest of the model does not answer.
  EXPECT_EQ(babyArea->drop(Vec2(60, 60)), nullptr);
}

TEST_F(BabyAreas, withoutAnAreaToForwardToItSortsLastAndHitsNothing) {
  load("");
  // Minus infinity is below any finite priority, so an area with no target sorts behind the others
  // whatever values they use.
  const float none = -std::numeric_limits<float>::infinity();
  world().destroy(world().find("Baby/Model"));
  EXPECT_EQ(babyArea->priority(), none);
  EXPECT_EQ(babyArea->drop(Vec2(60, 60)), nullptr);
  areas->rescan();
  EXPECT_EQ(areas->areas.back().get(), babyArea);

  // A character whose object carries no area.
  Object* bare = world().createObject("Bare", world().find("Baby"));
  bare->addComponent<game::Character>();
  areas->rescan();
  // Finding a character is not enough. While its object has no area, the priority stays at the
  // lowest value and a drop must return null, not follow an empty link.
  EXPECT_EQ(babyArea->priority(), none);
  EXPECT_EQ(babyArea->drop(Vec2(60, 60), Type::Food), nullptr);
  EXPECT_EQ(areas->drop(Vec2(10, 10)), rect("Areas/Other"));
}

TEST_F(BabyAreas, destroyedModelIsFoundAgain) {
  load("");
  world().destroy(world().find("Baby/Model"));
  // The copy of Other lies below Baby and has an area of its own, before Grown exists. The search
  // has to go by the Character and not take the first area it meets.
  world().instantiate(*world().find("Areas/Other"), world().find("Baby"));  // not a character
  Object* grown = world().createObject("Grown", world().find("Baby"));
  grown->addComponent<game::Character>();
  auto* grownArea = grown->addComponent<DropAreaRect>();
  grownArea->rect = {0, 0, 500, 500};
  grownArea->priorityValue = 7;
  EXPECT_EQ(babyArea->drop(Vec2(400, 400)), grownArea);  // found at the test, without a rescan
  EXPECT_EQ(selectorTarget(), grown);
  // The forwarded area was replaced by one with priority 7, but the collection's order is settled
  // only by a rescan. After it, BabyArea stands first and answers at (10, 10), which Other's
  // rectangle covers as well.
  areas->rescan();
  EXPECT_EQ(areas->areas.front().get(), babyArea);
  EXPECT_EQ(areas->drop(Vec2(10, 10)), grownArea);
}

// Areas (collection) > Toy > Body > Knob (inactive); Toy gets its ColliderCreator while inactive and is
// activated (the creator's creation) after Late, an area the collection has not listed yet, was added.
class CreatedColliders : public testing_support::WorldFixture {
 protected:
  void load(const std::string& creatorName, bool withArea) {
    loadScene(std::string(R"({"objects": [)") + kEye + R"(,
      {"name": "Areas", "components": [{"type": "DropAreaCollection"}], "children": [
        {"name": "Toy", "active": false, "position": [0, 0, 10], "children": [{"name": "Body", "children": [
          {"name": "Knob", "active": false}]}]}]}]})");
    areas = world().find("Areas")->getComponent<DropAreaCollection>();
    late = world().createObject("Late", &areas->object())->addComponent<DropAreaRect>();
    late->rect = {0, 0, 10, 10};
    // If Late were already listed, finding it later would prove no rescan. A failed assertion in
    // this helper ends only the helper and not the test that called it.
    ASSERT_FALSE(listed(late));
    Object* toy = below("Toy");
    // The creator is added while Toy is inactive so that its fields can be filled in before it
    // does its work. With Toy active it could run on the default values.
    auto* creator = toy->addComponent<game::ColliderCreator>();
    creator->creatorName = creatorName;
    creator->center = {0, 0.5f, 0};
    creator->radius = 2;
    creator->withDropAreaCollection = withArea;
    creator->dropAreaTypes = {Type::Food};
    creator->dropAreaSlotProperties = {Place::Pillow};
    toy->setActive(true);
  }
  // Inactive objects included.
  Object* below(std::string_view name) const { return areas->object().findByName(name); }
  bool listed(const DropArea* a) const {
    for (auto& r : areas->areas)
      if (r.get() == a) return true;
    return false;
  }
  DropAreaCollection* areas = nullptr;
  DropAreaRect* late = nullptr;
};

TEST_F(CreatedColliders, namedDescendantGetsASphereAndAnArea) {
  load("Knob", true);
  // Knob is two levels below the creator and inactive, so the search by name has to go through all
  // descendants and include inactive ones.
  Object* knob = below("Knob");
  auto* sphere = knob->getComponent<SphereCollider>();
  ASSERT_NE(sphere, nullptr);
  EXPECT_EQ(sphere->center, Vec3(0, 0.5f, 0));
  EXPECT_EQ(sphere->radius, 2);
  auto* area = knob->getComponent<game::DropAreaCollider>();
  ASSERT_NE(area, nullptr);
  // The new area is given the new sphere as its collider, and the creator's kinds and places are
  // copied to it.
  EXPECT_EQ(area->colliderObject.get(), sphere);
  EXPECT_EQ(area->types, std::vector<Type>{Type::Food});
  EXPECT_EQ(area->slotProperties, std::vector<Place>{Place::Pillow});
  EXPECT_TRUE(listed(area));
  // Late has nothing to do with the creator. Its presence shows that the collection was scanned
  // anew and did not just have the one new area added.
  EXPECT_TRUE(listed(late));

  knob->setActive(true);
  // Toy stands at z 10 and its children add no offset, so the sphere's centre offset of 0.5 puts
  // it at (0, 0.5, 10). Knob had to be activated first, as an inactive area is skipped.
  const Vec2 centre(world().find("Eye")->getComponent<Camera>()->worldToScreenPoint({0, 0.5f, 10}));
  EXPECT_EQ(areas->drop(centre, Type::Food, {Place::Pillow}), area);
  EXPECT_EQ(areas->drop(centre, Type::Use), nullptr);
}

TEST_F(CreatedColliders, theCreatorItselfMayBeTheNamedObjectAndAnAreaIsOptional) {
  load("Toy", false);
  Object* toy = below("Toy");
  EXPECT_NE(toy->getComponent<SphereCollider>(), nullptr);
  EXPECT_EQ(toy->getComponent<DropArea>(), nullptr);
  // The search includes the creator's own object and stops at the match, so the descendants get no
  // collider.
  EXPECT_EQ(below("Knob")->getComponent<Collider>(), nullptr);
}

TEST_F(CreatedColliders, withoutAMatchNothingIsAddedButTheCollectionRescans) {
  load("Missing", false);
  world().forEachObject(
      [](Object& o) {
        EXPECT_EQ(o.getComponent<Collider>(), nullptr) << o.name();
        return true;
      },
      true);
  // The rescan does not depend on a match or on withDropAreaCollection: Late is listed although
  // nothing was created.
  EXPECT_TRUE(listed(late));
  EXPECT_EQ(areas->drop(Vec2(5, 5)), late);
}

}  // namespace
