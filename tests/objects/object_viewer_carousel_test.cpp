// The object viewer's carousel: which items it shows and in what order, its steps and their ends, the hand
// back of the chosen item, the previews around the centre and a closing that interrupts a step; around it the
// time window, the pages, the push buttons it tells, the tabs, the extra texts, the zoom and the pan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "care/book_text.h"
#include "controls/selectable_text.h"
#include "engine/object.h"
#include "objects/extra_text.h"
#include "objects/object_viewer.h"
#include "objects/object_viewer_input.h"
#include "objects/object_viewer_shower.h"
#include "objects/swipe_action.h"
#include "state/object_viewer_info.h"
#include "support/world_fixture.h"
#include "text/internationalization_named_parameter.h"

using namespace engine;
using game::ObjectViewer;
using game::ObjectViewerInfo;
using game::ObjectViewerInput;
using game::ObjectViewerShower;
using game::SwipeAction;
using Swipe = ObjectViewer::Swipe;

namespace {

// Counts what a viewer tells an item or a receiver.
class ViewerRecorder : public Behaviour {
 public:
  using Base = Behaviour;
  // The viewer reaches items and receivers by method name, so the names registered here must match
  // the messages it sends.
  static void describe(TypeBuilder<ViewerRecorder>& b) {
    b.method("objectSelected", &ViewerRecorder::objectSelected)
        .method("objectSelectedExtra", &ViewerRecorder::objectSelectedExtra)
        .method("secondaryExpansionObject", &ViewerRecorder::secondaryExpansionObject)
        .method("viewerChanged", &ViewerRecorder::viewerChanged);
  }
  int selected = 0;
  // Keeps the component that came with each message, so a test can check both which item was
  // handed back and how often.
  std::vector<Component*> extra;
  std::vector<bool> secondary;
  std::vector<bool> changed;  // what a push button listed in sendEnabling hears
  void viewerChanged(bool open) { changed.push_back(open); }
  void objectSelected() { ++selected; }
  void objectSelectedExtra(Component* c) { extra.push_back(c); }
  void secondaryExpansionObject(bool open) { secondary.push_back(open); }
};

// A camera, a receiver, a viewer over the items "I0".."I{n-1}" (each with a descriptor, a recorder and a
// preview), every item owned once unless a test says otherwise.
class Carousel : public testing_support::WorldFixture {
 protected:
  // The scenes name the recorder as a component type, so it has to be registered for the loader to
  // create it.
  void registerTestTypes(Registry& r) override { r.add<ViewerRecorder>("ViewerRecorder"); }

  // Both extra texts are pasted into the middle of the scene's JSON, so each must be empty or
  // start with a comma.
  void build(int n, const std::string& viewerFields = "", const std::string& moreObjects = "") {
    writeResource("preview", R"({"object": {"name": "Model", "components": [{"type": "MeshRenderer"}]}})");
    std::string items, list;
    // The items and the list that names them are built in the same pass, so item i of the viewer
    // is "I" followed by i. The tests rely on this when they compare indices with names.
    for (int i = 0; i < n; ++i) {
      const std::string name = "I" + std::to_string(i);
      items += std::string(i ? "," : "") + R"({"name": ")" + name + R"(", "components": [{"type": "BoxCollider"},
        {"type": "ObjectViewerInfo", "index": ")" +
               name + R"("}, {"type": "ViewerRecorder"},
        {"type": "ObjectViewerShower", "completePath": "preview"}]})";
      list += std::string(i ? "," : "") + "\"Items/" + name + "\"";
    }
    loadScene(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Receiver", "components": [{"type": "ViewerRecorder"}]},
      {"name": "Items", "components": [{"type": "ReorderableListBoxCollider", "list": [)" +
              list + R"(]}], "children": [)" + items + R"(]},
      {"name": "Viewer", "components": [{"type": "ObjectViewer", "objectsToExpand": "Items",
        "extraReceivers": ["Receiver"], "preloadingPower": 0)" +
              viewerFields + R"(}, {"type": "ObjectViewerInput"}]})" + moreObjects + "]}");
    viewer = world().find("Viewer")->getComponent<ObjectViewer>();
    input = world().find("Viewer")->getComponent<ObjectViewerInput>();
    // The scene gives no owned count, and an item that is not owned is not shown. The counts are
    // set before the first frame runs.
    for (int i = 0; i < n; ++i) info(i)->ownedObjects = 1;
    steps(1);
  }
  ObjectViewerInfo* info(int i) { return viewer->info(i); }
  ViewerRecorder* recorder(int i) { return viewer->itemObject(i)->getComponent<ViewerRecorder>(); }
  ViewerRecorder* receiver() { return world().find("Receiver")->getComponent<ViewerRecorder>(); }
  void open() {
    // The opening runs over frames, so the helper lets its full time pass with a margin of 0.1 s.
    // Tests that look at a half-finished opening call expand themselves.
    viewer->expand();
    world().advance(viewer->expansionTime + 0.1);
    ASSERT_TRUE(viewer->expanded());
  }
  // Only lets the time of a closing pass. The caller must have started it with retract, back or
  // act, or the viewer simply stays open.
  void close() { world().advance(viewer->expansionTime + 0.1); }
  // The objects at the top of the scene named like an item: the neighbour and step copies.
  int copiesOnScreen() {
    int copies = 0;
    // The real items are children of Items and so do not count; only copies are placed at the top
    // of the scene. Items itself also starts with "I" and is left out by name.
    for (Object* o : world().rootObjects())
      if (o->name() != "Items" && o->name().rfind("I", 0) == 0) ++copies;
    return copies;
  }
  std::vector<int> loadedPreviews() {
    // The indices come out in ascending order, so a window that wraps around the end reads 0, 1,
    // 2, 6, 7 and not from left to right.
    std::vector<int> loaded;
    for (int i = 0; i < viewer->count(); ++i)
      if (viewer->itemObject(i)->getComponent<ObjectViewerShower>()->isLoaded()) loaded.push_back(i);
    return loaded;
  }

  ObjectViewer* viewer = nullptr;
  ObjectViewerInput* input = nullptr;
};

TEST_F(Carousel, showsExactlyTheShownItemsInListOrderWithTheNextOneOnTheLeft) {
  build(5);
  info(1)->ownedObjects = 0;     // not the player's: left out
  info(3)->selectedObjects = 1;  // its only copy is worn: left out
  std::vector<bool> shown;
  for (int i = 0; i < 5; ++i) shown.push_back(viewer->isObjectShowed(i));
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true}));
  // Indices just outside the list count as not shown; they must not be read from the list.
  EXPECT_FALSE(viewer->isObjectShowed(-1));
  EXPECT_FALSE(viewer->isObjectShowed(5));

  // The walk wraps both ways over the hidden items.
  EXPECT_EQ(viewer->getNext(0), 2);
  // With 0, 2 and 4 shown, the step up from 4 wraps to 0 and the step down from 0 wraps to 4.
  // Items 1 and 3 are passed over and never returned.
  EXPECT_EQ(viewer->getNext(4), 0);
  EXPECT_EQ(viewer->getPrevious(0), 4);
  EXPECT_EQ(viewer->getPrevious(2), 0);
  // For a hidden item getCurrent gives the nearest shown one below it: 1 becomes 0 and 3 becomes
  // 2.
  EXPECT_EQ(viewer->getCurrent(1), 0);
  EXPECT_EQ(viewer->getCurrent(3), 2);

  viewer->showAll = true;
  EXPECT_TRUE(viewer->isObjectShowed(1));
  viewer->showAll = false;

  viewer->centralObject = 1;  // not shown: the viewer opens on the one before
  open();
  EXPECT_EQ(viewer->centralObject, 0);
  // Both neighbours must exist before their names are read, so a missing one ends the test here.
  ASSERT_TRUE(viewer->leftObject && viewer->rightObject);
  EXPECT_EQ(viewer->leftObject->name(), "I2");   // getNext stands to the left
  EXPECT_EQ(viewer->rightObject->name(), "I4");  // getPrevious to the right
}

TEST_F(Carousel, aViewerWithNothingToShowIsEmptyAndStillTellsItsReceiversOfTheClosing) {
  build(2);
  info(0)->ownedObjects = 0;
  info(1)->ownedObjects = 0;
  EXPECT_TRUE(viewer->isEmpty());
  // An empty viewer still goes through a full opening and counts as expanded. Closing it has to
  // work without a central item.
  open();
  EXPECT_TRUE(viewer->empty);
  viewer->retract();
  close();
  EXPECT_FALSE(viewer->expanded());
  // Receivers hear of the opening and the closing in pairs, so one that hides itself on true will
  // also get the false that brings it back.
  EXPECT_EQ(receiver()->secondary, (std::vector<bool>{true, false}));
  EXPECT_TRUE(receiver()->extra.empty()) << "nothing chosen";
}

TEST_F(Carousel, categoryTabsFindTheFirstItemOfTheirGroupAndRunThereTheShorterWay) {
  build(6);
  using C = SwipeAction::Cathegory;
  const C groups[] = {C::Shirts, C::Shirts, C::Pants, C::Pants, C::Shoes, C::None};
  // Items 0 and 1 are Shirts, 2 and 3 Pants, 4 Shoes, and 5 belongs to no group. Item 3 is then
  // taken out of the shown ones, so Pants must resolve to 2.
  for (int i = 0; i < 6; ++i) info(i)->swipeCathegory = groups[i];
  info(3)->ownedObjects = 0;
  // Higher indices stand further left, so the first item of a group as read from the left is its
  // highest shown index.
  EXPECT_EQ(viewer->first(C::Shirts), 1);
  EXPECT_EQ(viewer->first(C::Pants), 2) << "the highest shown index of the group";
  // A group with no shown item gives -1, which is not an index and must be checked before use.
  EXPECT_EQ(viewer->first(C::Suits), -1);
  // The count takes in the start but not the target: going up from 0 to 2 passes 0 and 1. The last
  // argument turns the walk around, and hidden items are not counted in either direction.
  EXPECT_EQ(viewer->count(0, 2, false), 2);  // 0, 1
  EXPECT_EQ(viewer->count(0, 2, true), 3);   // 0, 5, 4 (3 is not shown)

  open();
  auto* action = world().find("Receiver")->addComponent<SwipeAction>();
  action->viewer = viewer;
  action->cathegory = C::Shoes;  // index 4: two Left steps (0 -> 5 -> 4), four Right ones
  action->ActionSelected();
  // The target of the whole run is known as soon as the tab is pressed, while centralObject
  // changes only as the steps end.
  EXPECT_EQ(viewer->nextCentralObject(), 4);
  // The run to Shoes takes two steps of singleTime each; the rest is margin for the frames between
  // them.
  world().advance(2 * action->singleTime + 0.2);
  EXPECT_EQ(viewer->centralObject, 4);
  EXPECT_EQ(viewer->currentCathegory(), C::Shoes);
  EXPECT_TRUE(action->current());
  EXPECT_EQ(copiesOnScreen(), 2) << "only the two neighbours stay";
}

TEST_F(Carousel, stepsMoveOneItemAtATimeAndStopAtTheEndsUnlessCircular) {
  struct Case {
    bool circular;
    int start;
    Swipe direction;
    int after;
  };
  // Right raises the index by one and Left lowers it: the left neighbour is the next item, and a
  // Right step brings it to the centre. With three items, Right from 2 wraps to 0 when circular
  // and stays at 2 when not.
  const Case cases[] = {
      {true, 2, Swipe::Right, 0}, {true, 0, Swipe::Left, 2},   {true, 1, Swipe::Right, 2}, {false, 2, Swipe::Right, 2},
      {false, 0, Swipe::Left, 0}, {false, 1, Swipe::Right, 2}, {false, 1, Swipe::Left, 0},
  };
  build(3);
  for (const Case& c : cases) {
    viewer->circular = c.circular;
    // The centre is set while the viewer is closed, so each case opens with the right item and
    // neighbours. The closing at the end of the loop brings the next case back to that state.
    viewer->centralObject = c.start;
    open();
    viewer->swipe(c.direction, 0.2f);
    world().advance(0.3);
    EXPECT_EQ(viewer->centralObject, c.after) << c.circular << " " << c.start << " " << int(c.direction);
    // Both flags must be down again even when the step was refused at an end. One left standing
    // would block the steps that follow.
    EXPECT_FALSE(viewer->swiping);
    EXPECT_FALSE(viewer->inSwipe);
    viewer->retract();
    close();
  }
}

TEST_F(Carousel, stepsRequestedTogetherRunOneAfterAnother) {
  build(4);
  open();
  viewer->swipe(Swipe::Left, 0.5f);
  viewer->swipe(Swipe::Left, 0.5f);
  // After 0.6 s the first step of 0.5 s is over and the second has only begun. From 0, Left wraps
  // to 3 and then goes on to 2.
  world().advance(0.6);
  EXPECT_EQ(viewer->centralObject, 3) << "one step done, the other waits its turn";
  world().advance(0.6);
  EXPECT_EQ(viewer->centralObject, 2);
  // The copies made for both steps are gone by now, and only the left and right neighbours remain.
  EXPECT_EQ(copiesOnScreen(), 2);
}

TEST_F(Carousel, aSwipeStepsLeftUnlessTheFlickRunsClearlyRight) {
  struct Case {
    Vec2 direction;
    bool leftOnly;
    int after;
  };
  // The centre starts at 0 among four items, so 3 means a Left step, 1 a Right step and 0 no step.
  // The angle 0.5236 is 30 degrees in radians.
  const Case cases[] = {
      {{0, 1}, false, 3},                                            // straight up: Left
      {{std::cos(0.5236f), std::sin(0.5236f)}, false, 1},            // 30 degrees above the right: Right
      {{std::cos(0.5236f) * 40, std::sin(0.5236f) * 40}, false, 1},  // its length does not matter
      {{1, 0}, true, 0},                                             // Right, but only Left steps are wanted
  };
  build(4);
  for (const Case& c : cases) {
    // With this flag a flick to the right is dropped, not turned into a Left step, so the centre
    // stays at 0.
    input->swipeLeftOnly = c.leftOnly;
    viewer->centralObject = 0;
    open();
    input->swipe(c.direction);
    world().advance(input->swipeTime + 0.1);
    EXPECT_EQ(viewer->centralObject, c.after) << c.direction.x << "," << c.direction.y;
    viewer->retract();
    close();
  }
}

TEST_F(Carousel, aStepOfNoTimeEndsAtOnceWithSoundPoses) {
  build(3);
  open();
  // A duration of zero is the case in which a progress computed as elapsed time over duration has
  // no defined value.
  viewer->swipe(Swipe::Right, 0);
  steps(2);
  EXPECT_EQ(viewer->centralObject, 1);
  // A NaN position would not show in centralObject, so the poses of the item and both neighbours
  // are checked one coordinate at a time.
  for (Object* o : {viewer->currentItem(), viewer->leftObject.get(), viewer->rightObject.get()}) {
    ASSERT_NE(o, nullptr);
    const Vec3 p = o->transform().position();
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) << o->name();
  }
}

TEST_F(Carousel, theChosenItemIsHandedBackOnceWhenTheViewerClosesAndNoneOnTheBackKey) {
  build(3);
  viewer->centralObject = 1;
  open();
  // Choosing only starts the closing. The item is told at its end, so code that reacts to
  // objectSelected finds the viewer already closed.
  input->act();
  EXPECT_TRUE(viewer->expanded()) << "the closing runs over frames";
  EXPECT_EQ(recorder(1)->selected, 0) << "handed back when the closing ends";
  close();
  EXPECT_FALSE(viewer->expanded());
  EXPECT_TRUE(viewer->draggableStatus);
  EXPECT_EQ(recorder(1)->selected, 1);
  ASSERT_EQ(receiver()->extra.size(), 1u);
  // The receiver is handed the item's box collider, the component by which the list refers to it,
  // and not the descriptor or the object.
  EXPECT_EQ(receiver()->extra[0], viewer->itemObject(1)->getComponent<BoxCollider>());
  EXPECT_FALSE(viewer->itemObject(1)->activeSelf()) << "closed viewers keep their items hidden";
  // Lets a further second pass with the viewer closed, so a message repeated on later frames would
  // be caught.
  world().advance(1);
  EXPECT_EQ(recorder(1)->selected, 1) << "once";

  open();
  // The back key closes the viewer along the same path as a choice, which is why goneBack has to
  // tell the two apart. The counts from the first closing must stay as they were.
  EXPECT_TRUE(viewer->back());
  close();
  EXPECT_TRUE(viewer->goneBack());
  EXPECT_EQ(recorder(1)->selected, 1) << "the back key chooses nothing";
  EXPECT_EQ(receiver()->extra.size(), 1u);
  EXPECT_EQ(recorder(0)->selected + recorder(2)->selected, 0);
}

TEST_F(Carousel, theBackKeyIsRefusedWhileTheOpeningRuns) {
  build(2);
  viewer->expand();
  // One frame in, the opening is still running and the input is blocked. The refused back key
  // returns false, and once the opening time has passed the same call is accepted.
  steps(1);
  EXPECT_TRUE(input->blocked);
  EXPECT_FALSE(viewer->back());
  world().advance(viewer->expansionTime + 0.1);
  EXPECT_TRUE(viewer->back());
}

TEST_F(Carousel, previewsLoadOnlyNearTheCentreAndAreReleasedOnClosing) {
  build(8);
  EXPECT_TRUE(loadedPreviews().empty()) << "nothing before the first opening";
  open();
  // Power 0: two shown items on each side of the centre.
  EXPECT_EQ(loadedPreviews(), (std::vector<int>{0, 1, 2, 6, 7}));
  viewer->swipe(Swipe::Right, 0.1f);  // the incoming item (2) is loaded already: the window stays
  world().advance(0.2);
  EXPECT_EQ(viewer->centralObject, 1);
  EXPECT_EQ(loadedPreviews(), (std::vector<int>{0, 1, 2, 6, 7}));
  viewer->swipe(Swipe::Right, 0.1f);  // the incoming item (3) is not: the window moves to it
  world().advance(0.2);
  EXPECT_EQ(viewer->centralObject, 2);
  // The window is centred on the incoming neighbour 3 and not on the new centre 2, so it covers 1
  // to 5. Items 6, 7 and 0 are released in the same move, which keeps the number of loaded
  // previews at five.
  EXPECT_EQ(loadedPreviews(), (std::vector<int>{1, 2, 3, 4, 5}));
  ObjectViewerShower* shower = viewer->itemObject(3)->getComponent<ObjectViewerShower>();
  // The model is remembered before the second load, because a second copy would replace this
  // reference and leave the first model in the scene with no owner.
  Object* model = shower->obj.get();
  shower->loadPreview(viewer);
  EXPECT_EQ(shower->obj.get(), model) << "a preview loaded twice is instantiated once";
  viewer->retract();
  close();
  EXPECT_TRUE(loadedPreviews().empty());
  // A frame runs before the search, so that models marked for destruction are gone from the scene.
  steps(1);
  EXPECT_EQ(world().find("Model"), nullptr) << "the models are destroyed";
  viewer->itemObject(0)->getComponent<ObjectViewerShower>()->unloadPreview();  // nothing loaded: nothing done
}

TEST_F(Carousel, closingMidStepLeavesTheCarouselWorking) {
  build(4);
  open();
  viewer->swipe(Swipe::Right, 1.0f);
  // The step takes 1 s and is stopped after 0.4 s. The assertion makes sure that the closing
  // really falls into a running step.
  world().advance(0.4);
  ASSERT_TRUE(viewer->swiping);
  viewer->retract();
  close();
  EXPECT_FALSE(viewer->swiping);
  EXPECT_FALSE(viewer->inSwipe);
  EXPECT_EQ(copiesOnScreen(), 0) << "no copy of the interrupted step stays on screen";
  // An interrupted step does not count: the centre stays on the item where the step began, and 1
  // is reached only by the new step below.
  EXPECT_EQ(viewer->centralObject, 0);

  open();
  viewer->swipe(Swipe::Right, 0.2f);
  world().advance(0.3);
  EXPECT_EQ(viewer->centralObject, 1) << "the next step runs";
  EXPECT_EQ(copiesOnScreen(), 2);
}

}  // namespace

namespace {

TEST_F(Carousel, aPinchZoomsTheItemBetweenItsBaseSizeAndTheMaximum) {
  build(2);
  open();
  const float base = input->baseZoom;
  // The expected sizes are multiples of this base, so with a base of zero each comparison would
  // pass without testing anything.
  ASSERT_GT(base, 0);
  struct Case {
    float ratio, power, times;
  };
  // The expected factor is 1 + (ratio - 1) * power, held between 1 and 60. Ratio 2 with power 2
  // gives 3, ratio 0.5 would give 0.5 and is raised to 1, and ratio 1000 is cut to 60.
  const Case cases[] = {{2, 2, 3}, {2, 1, 2}, {0.5f, 1, 1}, {1000, 1, 60}};  // below the base: the base
  for (const Case& c : cases) {
    input->zoomPower = c.power;
    game::TwoFingersGestures::RotoScaleInfo pinch;
    // A pinch comes as a first report that marks the start and further ones that carry the ratio
    // to it. Without the first, the ratio would have no size to refer to.
    pinch.start = true;
    input->rotoScale(pinch);
    pinch.start = false;
    pinch.deltaSize = c.ratio;
    input->rotoScale(pinch);
    EXPECT_NEAR(glm::length(viewer->currentItem()->transform().localScale()), base * c.times, base * 1e-4f)
        << c.ratio << " " << c.power;
    viewer->currentItem()->transform().setLocalScale(input->baseSize * base);  // back to the base
    // The scale was changed behind the input's back, so it is told to take its zoom anew;
    // otherwise the next pinch could start from the last one's size.
    input->setZoom();
  }
}

class CathegoryList : public testing_support::WorldFixture {};

TEST_F(CathegoryList, sortsByGroupOrderingAndNameSoTheStripReadsAscendingLeftToRight) {
  // Groups Shirts then Pants; Shoes is not listed and goes last (the left end of the strip).
  loadScene(R"({"objects": [{"name": "List", "components": [{"type": "ReorderableListBoxColliderCathegories",
      "objects": ["Root"], "orderOfCathegories": [3, 4]}]},
    {"name": "Root", "children": [
      {"name": "b", "components": [{"type": "BoxCollider"}, {"type": "ObjectViewerInfo", "swipeCathegory": 3}]},
      {"name": "shoe", "components": [{"type": "BoxCollider"}, {"type": "ObjectViewerInfo", "swipeCathegory": 5}]},
      {"name": "a", "components": [{"type": "BoxCollider"}, {"type": "ObjectViewerInfo", "swipeCathegory": 3}]},
      {"name": "p2", "components": [{"type": "BoxCollider"},
        {"type": "ObjectViewerInfo", "swipeCathegory": 4, "ordering": 2}]},
      {"name": "p1", "active": false, "components": [{"type": "BoxCollider"},
        {"type": "ObjectViewerInfo", "swipeCathegory": 4, "ordering": 1}]}]}]})");
  auto* list = world().find("List")->getComponent<game::ReorderableListBoxColliderCathegories>();
  std::vector<std::string> names;
  for (const auto& box : list->items()) names.push_back(box->object().name());
  // The list is stored backwards, since higher indices stand further left. Read from its end, the
  // strip shows shoe, then the Shirts a and b, then the Pants p1 and p2. The inactive p1 is listed
  // too.
  EXPECT_EQ(names, (std::vector<std::string>{"p2", "p1", "b", "a", "shoe"}));
  // The items are asked for a second time here; filling the list again would give ten entries.
  EXPECT_EQ(list->items().size(), 5u) << "filled once";
}

}  // namespace

namespace {

TEST_F(Carousel, extraTextsShowOnlyForTheItemsTheyMatchAndFillTheirParameters) {
  // The parameter values are shared by the whole program and not held by the viewer, so what an
  // earlier test left there is cleared first.
  game::InternationalizationNamedParameter::resetValues();
  // Shown for consumable items; three values but only two parameter names.
  build(3, R"(, "textArea": "Texts", "extraTexts": [{"object": "Texts/Extra", "component": "ExtraText"}])",
        R"(, {"name": "Texts", "children": [
      {"name": "Extra", "components": [{"type": "InfoStandardBoolValue"}, {"type": "ExtraText",
        "matchCondition": {"object": "Texts/Extra", "component": "InfoStandardBoolValue"},
        "values": [{"object": "Texts/Extra/A", "component": "InfoCustomValue"},
                   {"object": "Texts/Extra/B", "component": "InfoCustomValue"},
                   {"object": "Texts/Extra/C", "component": "InfoCustomValue"}],
        "parameters": ["extraA", "extraB"], "textMeshesPro": ["Texts/Extra/Label"]}],
       "children": [{"name": "A", "components": [{"type": "InfoCustomValue", "value": 7}]},
                    {"name": "B", "components": [{"type": "InfoCustomValue", "value": -30}]},
                    {"name": "C", "components": [{"type": "InfoCustomValue", "value": 9}]},
                    {"name": "Label", "components": [{"type": "RichText"}]}]}]})");
  info(1)->consumable = true;
  auto* block = world().find("Texts/Extra")->getComponent<game::ExtraText>();
  Object* label = world().find("Texts/Extra/Label");
  auto* text = label->getComponent<RichText>();

  open();
  EXPECT_FALSE(block->matched());
  EXPECT_FALSE(label->activeSelf());
  // The parameters are filled even though the block does not match item 0. The third value, 9, has
  // no name to go with it and must be ignored without reading past the list of names.
  EXPECT_EQ(game::InternationalizationNamedParameter::getValue("extraA"), "7");
  EXPECT_EQ(game::InternationalizationNamedParameter::getValue("extraB"), "-30");

  viewer->swipe(Swipe::Right, 0.2f);  // I1, the consumable one, comes to the centre
  // Waits longer than the step of 0.2 s, so that the fade of the texts is over as well when the
  // alpha is read.
  world().advance(0.5);
  ASSERT_EQ(viewer->centralObject, 1);
  EXPECT_TRUE(block->matched());
  EXPECT_TRUE(label->activeSelf());
  EXPECT_FLOAT_EQ(text->color.a, 1) << "the matched block fades in with the item's texts";

  viewer->retract();
  close();
  EXPECT_FALSE(label->activeSelf()) << "hidden with the viewer";
}

}  // namespace

namespace {

TEST_F(Carousel, aTimeWindowOpensTheViewerOnlyBetweenItsEndsBothIncluded) {
  build(2, R"(, "startingTime": 25200, "endingTime": 79200)");  // 07:00 to 22:00
  struct Case {
    int hour, minute, second;
    bool opens;
  };
  // The ends are seconds of the day: 25200 is 7 * 3600 and 79200 is 22 * 3600. 22:00:00 and
  // 07:00:00 open the viewer, while one second later or earlier, 79201 or 25199, does not.
  for (const Case& c : {Case{22, 0, 1, false}, Case{7, 0, 0, true}, Case{22, 0, 0, true}, Case{6, 59, 59, false}}) {
    clock.setLocal(DateTime::make(2024, 1, 2, c.hour, c.minute, c.second, 0, DateKind::Local));
    // The click is used in place of the open helper, which would fail in the cases where the
    // viewer has to stay closed.
    viewer->clickAction();
    world().advance(viewer->expansionTime + 0.1);
    EXPECT_EQ(viewer->expanded(), c.opens) << c.hour << ":" << c.minute << ":" << c.second;
    if (viewer->expanded()) {
      viewer->retract();
      close();
    }
  }
}

}  // namespace

namespace {

TEST_F(Carousel, aTabLightsForItsGroupAndGoesDarkOnlyForAnotherSetGroup) {
  // With a single item the centre is 0 throughout, so changing that item's group is all it takes
  // to set up a case.
  build(1);
  using C = SwipeAction::Cathegory;
  Object* tab = world().find("Receiver");
  auto* text = tab->addComponent<game::SelectableText>();
  auto* action = tab->addComponent<SwipeAction>();
  action->viewer = viewer;
  action->selectableText = text;
  struct Case {
    C tab, item;
    bool before, after;
  };
  // Equal groups light the tab, even when both are None. Two different groups that are both set
  // darken it. If just one of them is None the text keeps its state, which is why those rows start
  // lit and stay lit.
  const Case cases[] = {
      {C::Shirts, C::Shirts, false, true}, {C::Shirts, C::Pants, true, false}, {C::Shirts, C::None, true, true},
      {C::None, C::Pants, true, true},     {C::None, C::None, false, true},
  };
  for (const Case& c : cases) {
    action->cathegory = c.tab;
    info(0)->swipeCathegory = c.item;
    text->activated = c.before;
    action->SwipeDone();
    EXPECT_EQ(text->activated, c.after) << static_cast<int>(c.tab) << " " << static_cast<int>(c.item);
  }
  // During a run the text still follows each step; only the pressed picture waits for the run's end.
  action->MultiSwipe(3);
  action->cathegory = C::Shirts;
  info(0)->swipeCathegory = C::Pants;
  text->activated = true;
  action->SwipeDone();
  // The run was started with 3 steps and one has been reported done, so 2 are left.
  EXPECT_EQ(action->swipeCounter, 2);
  EXPECT_FALSE(text->activated);
}

}  // namespace

namespace {

TEST_F(Carousel, aPanFollowsTheFingerOnlyAsFarAsTheMovingBoxHasGrown) {
  build(2, "", R"(, {"name": "Pan", "components": [{"type": "BoxCollider"}]})");
  Object* pan = world().find("Pan");
  input->moveWithDrag = pan;
  input->movingBox = pan->getComponent<BoxCollider>();
  ASSERT_TRUE(input->blocked) << "the pan works while the viewer is closed";
  game::FollowingGesture::DragInfo drag;
  drag.start = true;
  // The drag begins at the middle of the 1080 x 1920 screen. The later reports keep this start and
  // change only the end.
  drag.startPos = drag.endPos = {540, 960};
  input->drag(drag);
  drag.start = false;
  drag.endPos = {1040, 1460};
  input->drag(drag);
  // The pan may move only by what the box has gained in size. At its base scale that is nothing,
  // however long the drag.
  EXPECT_EQ(pan->transform().localPosition(), Vec3(0)) << "the box has not grown";

  pan->transform().setLocalScale(Vec3(3));  // extents 0.5 -> 1.5, over a base scale of length sqrt(3)
  input->drag(drag);
  // The extents grew by 1.5 - 0.5 = 1, and divided by the base scale's length sqrt(3) this allows
  // about 0.577 on each axis. The drag of 500 pixels each way goes past that and is held at the
  // limit.
  const float limit = 1.0f / std::sqrt(3.0f);
  EXPECT_NEAR(std::abs(pan->transform().localPosition().x), limit, 1e-4f);
  EXPECT_NEAR(std::abs(pan->transform().localPosition().y), limit, 1e-4f);
  drag.endPos = {560, 960};  // a short drag follows the finger within the limit
  input->drag(drag);
  EXPECT_GT(std::abs(pan->transform().localPosition().x), 0);
  EXPECT_LT(std::abs(pan->transform().localPosition().x), limit);
  // The end is level with the start, so y returns to 0 from the limit. The offset is measured from
  // the start of the drag and not added to the previous position.
  EXPECT_NEAR(pan->transform().localPosition().y, 0, 1e-4f);
}

}  // namespace

namespace {

TEST_F(Carousel, anOpeningWaitsForItsPagesToRenderButNotForOnesThatCannot) {
  writeResource("pages/page", R"({"kind": "renderTexture", "width": 8, "height": 8})");
  build(3, R"(, "pages": ["Page", "Off", "Blind"])", R"(,
      {"name": "Page", "components": [{"type": "Camera"},
        {"type": "BookText", "texture": "pages/page", "skipFrames": 3}]},
      {"name": "Off", "components": [{"type": "Camera"}, {"type": "BookText", "texture": "pages/page",
        "enabled": false}]},
      {"name": "Blind", "components": [{"type": "BookText", "texture": "pages/page"}]})");
  auto* page = world().find("Page")->getComponent<game::BookText>();
  // The helper is not used here, because the state has to be seen before any frame has run.
  viewer->expand();
  EXPECT_FALSE(page->updated);
  EXPECT_FALSE(viewer->leftObject) << "the carousel waits for the page";
  // Five frames are enough for the page to skip its three and render. Only then are the neighbours
  // made.
  steps(5);
  EXPECT_TRUE(page->updated);
  EXPECT_TRUE(viewer->leftObject);
  // Off is disabled and Blind has no camera, so neither will ever render. If the opening waited
  // for them, the input would stay blocked for good.
  world().advance(viewer->expansionTime + 0.1);
  EXPECT_FALSE(input->blocked) << "the opening ran to its end";
}

}  // namespace

namespace {

TEST_F(Carousel, pushButtonsHearOfEachOpeningAndClosingUnlessTheNextClosingIsSkipped) {
  build(2, R"(, "sendEnabling": [{"object": "Receiver", "component": "ViewerRecorder"}])");
  open();
  viewer->retract();
  close();
  // Each button hears true when the viewer opens and false when it closes, in that order and once
  // each.
  EXPECT_EQ(receiver()->changed, (std::vector<bool>{true, false}));
  open();
  // The flag concerns the coming closing alone. The opening before it has already been reported,
  // so the record ends on true, and the flag is cleared as it is used.
  viewer->skipNextDisabling = true;
  viewer->retract();
  close();
  EXPECT_EQ(receiver()->changed, (std::vector<bool>{true, false, true})) << "the skipped closing tells nothing";
  EXPECT_FALSE(viewer->skipNextDisabling) << "skipped once";
}

}  // namespace
