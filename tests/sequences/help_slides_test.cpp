// Picture shows: opening, picture by picture and closing with the messages to the receiver, what is held
// while the show is open (the pram walk, the inputs, the back key), a stop in the middle of the fade, the
// objective gate, and the panel of pictures with the pictures it owns.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "input/input_stack.h"
#include "minigames/buggy_mover.h"
#include "scene/back_stack.h"
#include "scene/scene_fixture.h"
#include "sequences/help_slides.h"

namespace {

using testing_support::objectAt;

// Notes the show's messages.
class SlidesReceiver : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SlidesReceiver>& b) {
    b.method("slides", &SlidesReceiver::slides)
        .method("startSlides", &SlidesReceiver::startSlides)
        .method("endSlides", &SlidesReceiver::endSlides);
  }
  // Static, so it outlives each scene and is shared by the tests of one process; SetUp clears it,
  // or the exact-list comparisons would also see messages from an earlier test.
  static inline std::vector<std::string> heard;
  void slides(bool on) { heard.push_back(on ? "slides(true)" : "slides(false)"); }
  void startSlides() { heard.push_back("startSlides"); }
  void endSlides() { heard.push_back("endSlides"); }
};

// One colour per picture path, all different and opaque, so pixel (0, 0) tells which picture is up
// and none of them equals the clear colour picture() gives for no picture.
const engine::Color kPictureColours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};

class Slides : public scenetest::SceneTest {
 protected:
  void registerTestTypes(engine::Registry& r) override {
    SceneTest::registerTestTypes(r);
    r.add<SlidesReceiver>("SlidesReceiver");
  }
  void SetUp() override {
    SceneTest::SetUp();
    SlidesReceiver::heard.clear();
    // Alpha starts at 0: the opening fade raises it to 1 and the closing fade brings it back to 0,
    // so the tests read the fade's progress from this one number.
    writeResource("planeMaterial", R"({"kind": "material", "color": [1, 1, 1, 0]})");
    // The show in load() names this resource as its slidesCamera, and the tests reach the renderer
    // of the picture plane through show->plane.
    writeResource("SlidesCamera", R"({"object": {"name": "SlidesCamera", "components": [{"type": "Camera"}],
        "children": [{"name": "Plane", "components": [{"type": "Reference", "reference": 20},
                                                       {"type": "MeshRenderer", "material": "planeMaterial"}]}]}})");
  }
  // The room with its input stack, another input, a resting pram walk, the receiver and the show.
  void load(const std::string& showFields = "") {
    // showFields is pasted straight after the "inputs" list inside the HelpSlides component, so a
    // value that is not empty has to begin with a comma, as in `, "fillBackInputs": true`. Tap
    // starts inactive, so finding it active later is the show's doing.
    writeRootScene("Room", "",
                   inputStackChild() + R"(,
        {"name": "Other", "components": [{"type": "InputObject"}]},
        {"name": "Walk", "components": [{"type": "BuggyMover", "enabled": false, "stopPauseTime": 0}]},
        {"name": "Game", "components": [{"type": "SlidesReceiver"}]},
        {"name": "Show", "components": [{"type": "HelpSlides", "time": 0.5, "slidesCamera": "SlidesCamera",
            "slides": ["pics/0", "pics/1", "pics/2"], "buggy": "Room/Walk", "receiver": "Room/Game",
            "inputs": ["Room/Show/Tap"])" +
                       showFields + R"(}],
          "children": [{"name": "Tap", "active": false, "components": [{"type": "InputObject"}]}]})");
    ASSERT_TRUE(world().loadScene("Room"));
    // The textures are stored under the same paths the show lists in "slides", and before any
    // press asks for a picture.
    for (int i = 0; i < 3; ++i) {
      auto t = std::make_shared<engine::Texture2D>(2, 2);
      t->fill(kPictureColours[i]);
      world().resources().add("pics/" + std::to_string(i), t);
    }
    steps(1);
    // Plain pointers into the scene just loaded: a test that calls load() again gets them set anew
    // here and must not go on using copies of the old ones.
    show = objectAt(world(), "Room/Show")->getComponent<game::HelpSlides>();
    stack = objectAt(world(), "Room/Inputs")->getComponent<game::InputStack>();
    walk = objectAt(world(), "Room/Walk")->getComponent<game::BuggyMover>();
  }
  engine::Material* material() {
    engine::Renderer* r = show->plane.get();
    return r ? r->sharedMaterial().get() : nullptr;
  }
  // The colour of the picture on the plane; clear when none.
  engine::Color picture() {
    // A missing material, a missing texture and a texture that is no Texture2D all give the clear
    // colour, so a colour comparison fails instead of reading through null.
    engine::Material* m = material();
    auto t = m ? std::dynamic_pointer_cast<engine::Texture2D>(m->mainTexture()) : nullptr;
    return t ? t->getPixel(0, 0) : engine::Color{0, 0, 0, 0};
  }
  game::InputObject* input(const char* path) { return objectAt(world(), path)->getComponent<game::InputObject>(); }
  bool backKey() { return game::BackStack::getBackStack()->backWithBack; }
  game::HelpSlides* show = nullptr;
  game::InputStack* stack = nullptr;
  game::BuggyMover* walk = nullptr;
};

TEST_F(Slides, threePicturesOpenAdvanceAndCloseHoldingTheWalkAndTheInputsOnlyWhileShown) {
  load();
  EXPECT_FALSE(walk->pause());
  show->ButtonClicked();
  // Both opening messages arrive inside ButtonClicked itself, since no frame has been stepped yet.
  EXPECT_EQ(SlidesReceiver::heard, (std::vector<std::string>{"slides(true)", "startSlides"}));
  ASSERT_NE(material(), nullptr);
  EXPECT_TRUE(show->showed);
  EXPECT_TRUE(show->inTransition);
  EXPECT_EQ(picture(), kPictureColours[0]);
  EXPECT_TRUE(walk->pause());
  EXPECT_TRUE(stack->exclusiveMode);
  ASSERT_EQ(stack->exclusiveObjects.size(), 1u);
  EXPECT_EQ(stack->exclusiveObjects[0].get(), input("Room/Show/Tap"));
  EXPECT_TRUE(objectAt(world(), "Room/Show/Tap")->activeSelf());
  EXPECT_FALSE(backKey());

  // Presses during the fade are not taken; it lasts `time` seconds.
  show->ButtonClicked();
  EXPECT_EQ(show->currentSlide, 0);
  EXPECT_TRUE(runUntil([&] { return !show->inTransition; }, 2));
  EXPECT_FLOAT_EQ(material()->color().a, 1);

  // No frame is stepped between these presses. Turning a page changes the picture within the call
  // and starts no fade; if it did, the second press would be dropped like the one above.
  for (int i = 1; i < 3; ++i) {
    show->ButtonClicked();
    EXPECT_EQ(picture(), kPictureColours[i]);
  }
  EXPECT_TRUE(walk->pause());
  // Taken while the show is still open, because the alpha is read after the fade out, when
  // currentCamera is already null and going through show->plane can no longer be relied on.
  engine::Material* plane = material();
  show->ButtonClicked();
  // One press opened the show, two turned the pages and this one, made on the last picture, closes
  // it. `showed` drops at once while inTransition stays on for the fade out.
  EXPECT_FALSE(show->showed);
  EXPECT_TRUE(stack->exclusiveMode);  // no input takes touches during the fade out
  EXPECT_TRUE(stack->exclusiveObjects.empty());
  EXPECT_TRUE(runUntil([&] { return !show->inTransition; }, 2));
  EXPECT_FLOAT_EQ(plane->color().a, 0);
  // Closing by presses sends slides(false) without endSlides; the stop() in the next test sends
  // both.
  EXPECT_EQ(SlidesReceiver::heard, (std::vector<std::string>{"slides(true)", "startSlides", "slides(false)"}));
  EXPECT_EQ(show->currentCamera.get(), nullptr);
  EXPECT_FALSE(stack->exclusiveMode);
  EXPECT_TRUE(backKey());
  EXPECT_FALSE(objectAt(world(), "Room/Show/Tap")->activeSelf());
  // The walk's pause is checked two frames after the fade, not in the frame that ends it.
  steps(2);
  EXPECT_FALSE(walk->pause());
}

TEST_F(Slides, stopDuringTheOpeningFadeClosesAtOnceAndTheFadeNoLongerRuns) {
  load();
  show->ButtonClicked();
  // Two frames leave the alpha strictly between 0 and 1, as the checks below confirm, so stop()
  // really lands inside the fade.
  steps(2);
  engine::Material* plane = material();
  ASSERT_NE(plane, nullptr);
  const float alpha = plane->color().a;
  EXPECT_GT(alpha, 0);
  EXPECT_LT(alpha, 1);
  show->stop();
  EXPECT_FALSE(show->showed);
  EXPECT_FALSE(show->inTransition);
  EXPECT_EQ(SlidesReceiver::heard,
            (std::vector<std::string>{"slides(true)", "startSlides", "slides(false)", "endSlides"}));
  steps(10);
  // Ten more frames leave the alpha where stop() found it, so neither the opening fade nor a
  // closing one is still running.
  EXPECT_FLOAT_EQ(plane->color().a, alpha);
  EXPECT_EQ(show->currentCamera.get(), nullptr);
  EXPECT_FALSE(stack->exclusiveMode);
  // A second stop on a closed show says nothing more.
  show->stop();
  EXPECT_EQ(SlidesReceiver::heard.size(), 4u);
}

TEST_F(Slides, theExclusiveSetInForceBeforeTheShowComesBackWithTheBackKeyOff) {
  struct Case {
    const char* what;
    bool inForce;  // the set was still in force (else exclusive mode had been left, the list staying)
  } cases[] = {{"set in force", true}, {"stale list", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(R"(, "fillBackInputs": true)");
    // Makes Other the only exclusive input, with the back key off: the state the show has to
    // remember when it opens and give back when it closes.
    stack->disableInputs({engine::Ref<game::InputObject>(input("Room/Other"))}, true, true);
    // Exclusive mode ends here but the list still holds Other. The show has to go by the mode;
    // restoring whenever the list is not empty would lock the inputs again.
    if (!c.inForce) stack->enableInputs();
    // With no fade time, two frames after each press are enough to end a transition. Of the four
    // presses one opens, two turn pages and the last closes.
    show->time = 0;
    for (int i = 0; i < 4; ++i) {
      show->ButtonClicked();
      steps(2);
    }
    EXPECT_FALSE(show->showed);
    EXPECT_EQ(stack->exclusiveMode, c.inForce);
    if (c.inForce) {
      ASSERT_EQ(stack->exclusiveObjects.size(), 1u);
      EXPECT_EQ(stack->exclusiveObjects[0].get(), input("Room/Other"));
    }
    // The back key returns to its state before the show, not simply to on: still off when the set
    // was in force, on when exclusive mode had been left.
    EXPECT_EQ(backKey(), !c.inForce);
  }
}

TEST_F(Slides, anObjectiveNameGatesOnlyTheOpening) {
  load(R"(, "objectiveName": "crawlToday")");
  show->ButtonClicked();
  // Two frames give a delayed opening the chance to show itself before the checks.
  steps(2);
  EXPECT_FALSE(show->showed);
  EXPECT_TRUE(SlidesReceiver::heard.empty());

  show->objectiveName.clear();
  show->ButtonClicked();
  ASSERT_TRUE(runUntil([&] { return !show->inTransition; }, 2));
  // The name that refused the opening is put back while the show is open, and the next press still
  // turns the page.
  show->objectiveName = "crawlToday";
  show->ButtonClicked();
  EXPECT_EQ(show->currentSlide, 1);
}

// The panel: an image for the picture and one for the picture before it, the scene's own placeholder shown.
class SlidePanel : public scenetest::SceneTest {
 protected:
  void load() {
    // The panel starts inactive, so Show() has to switch it on itself.
    writeRootScene("Room", "", R"({"name": "Panel", "active": false, "components": [{"type": "SlidesController",
        "slide": "Room/Panel/Slide", "previousSlide": "Room/Panel/Previous"}],
        "children": [{"name": "Slide", "components": [{"type": "Image"}]},
                     {"name": "Previous", "components": [{"type": "Image"}]}]})");
    ASSERT_TRUE(world().loadScene("Room"));
    // Pictures are 4 wide and the placeholder 1, so the sprite's width tells which of them an
    // image shows.
    for (int i = 0; i < 2; ++i)
      world().resources().add("pics/" + std::to_string(i), std::make_shared<engine::Texture2D>(4, 2));
    steps(1);
    panel = objectAt(world(), "Room/Panel")->getComponent<game::SlidesController>();
    slide = objectAt(world(), "Room/Panel/Slide")->getComponent<engine::Image>();
    previous = objectAt(world(), "Room/Panel/Previous")->getComponent<engine::Image>();
    placeholder = engine::Sprite::create(std::make_shared<engine::Texture2D>(1, 1), engine::Rect{0, 0, 1, 1},
                                         engine::Vec2(0.5f, 0.5f));
    // Only the Slide image gets the placeholder, so finding it in Previous later proves that
    // Show() moved it there.
    slide->sprite = placeholder;
  }
  game::SlidesController* panel = nullptr;
  engine::Image* slide = nullptr;
  engine::Image* previous = nullptr;
  std::shared_ptr<engine::Sprite> placeholder;
};

TEST_F(SlidePanel, clicksStopAtTheEndAndOnlyThePicturesThePanelMadeAreReleased) {
  load();
  panel->Show({"pics/0", "pics/1"});
  EXPECT_TRUE(objectAt(world(), "Room/Panel")->activeSelf());
  EXPECT_EQ(previous->sprite, placeholder);
  ASSERT_NE(slide->sprite, nullptr);
  EXPECT_EQ(slide->sprite->rect.width, 4);
  EXPECT_EQ(slide->sprite->pivot, engine::Vec2(0.5f, 0.5f));

  // Closed at once: the scene's placeholder is not the panel's to release, its own picture is.
  objectAt(world(), "Room/Panel")->setActive(false);
  EXPECT_EQ(previous->sprite, placeholder);
  // On closing, only the sprite the panel made for itself is dropped; the placeholder in Previous
  // stays.
  EXPECT_EQ(slide->sprite, nullptr);

  panel->Show({"pics/0", "pics/1"});
  // Holding the sprite keeps it alive, so the comparisons after the click are with the same object
  // and not with a new one at a reused address.
  const auto first = slide->sprite;
  ASSERT_NE(first, nullptr);
  panel->Click();
  EXPECT_EQ(previous->sprite, first);
  EXPECT_NE(slide->sprite, first);
  EXPECT_FALSE(panel->Last());
  panel->Click();
  panel->Click();
  // Three clicks on two pictures: the position stops at 2, the number of pictures, and the extra
  // click changes nothing. Last() was still false after the first click.
  EXPECT_EQ(panel->currentPosition, 2);
  EXPECT_TRUE(panel->Last());
  EXPECT_TRUE(panel->back());
  objectAt(world(), "Room/Panel")->setActive(false);
  // This time Previous holds a picture the panel made, moved there by a click, so it is released
  // too, unlike the placeholder above.
  EXPECT_EQ(previous->sprite, nullptr);
  EXPECT_EQ(slide->sprite, nullptr);
}

}  // namespace
