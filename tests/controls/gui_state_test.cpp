// Condition sets over the interface context: each requirement against the context, the baby's live state,
// the illness objective, objectives, accepters, renderers, the garments lock and the place.
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "baby/character_base.h"
#include "baby/character_manage_dresses.h"
#include "care/illness_objective.h"
#include "controls/gui_info.h"
#include "controls/gui_state.h"
#include "controls_fixture.h"
#include "engine/render/renderer.h"

using namespace engine;
using game::GUIInfo;
using game::GUIState;
using Place = GUIState::Place;

namespace {

// An accepter with a configured answer.
class TestAccepter : public Behaviour, public GUIState::IAccepter {
 public:
  using Base = Behaviour;
  // Makes the answer settable from the scene text, which is how "No" gets its false while "Yes"
  // keeps the default.
  static void describe(TypeBuilder<TestAccepter>& b) { b.field("answer", &TestAccepter::answer); }
  bool answer = true;
  bool accepted() override { return answer; }
};

// What the cases configure.
struct Scene {
  GUIInfo* info = nullptr;
  game::IllnessObjective* illness = nullptr;
  game::Objective* goal = nullptr;
  game::CharacterBase* baby = nullptr;
  game::CharacterManageDresses* dresses = nullptr;
  // An object and not a component: the garments manager sits on its child "Dresses", so a state
  // given this object has to search below it.
  Object* wardrobe = nullptr;
  // References rather than raw pointers, so the cases can put them straight into a state's lists,
  // even a renderer among the accepters.
  Ref<TestAccepter> yes, no;
  Ref<Renderer> picture, hidden;
};

// One scene per test holds the sources a state can ask. The tests change those sources and the
// state's own fields, then call match() without running a frame in between.
class GUIStateTest : public controlstest::ControlsTest {
 protected:
  void registerTestTypes(Registry& r) override {
    ControlsTest::registerTestTypes(r);
    r.add<TestAccepter>("TestAccepter");
  }
  void SetUp() override {
    // The illness and the goal stand beside the GUI, while the baby is below it, where the state
    // looks for one. The light is on from the start because a state requires it by default.
    loadScene(R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene", "sceneName": "Inline"}],
      "children": [
        {"name": "Illness", "components": [{"type": "IllnessObjective"}]},
        {"name": "Goal", "components": [{"type": "Objective"}]},
        {"name": "GUI", "components": [{"type": "GUIInfo", "lighted": true}], "children": [
          {"name": "Baby", "components": [{"type": "CharacterBase"}]},
          {"name": "Wardrobe", "children": [{"name": "Dresses", "components": [{"type": "CharacterManageDresses"}]}]},
          {"name": "Yes", "components": [{"type": "TestAccepter"}]},
          {"name": "No", "components": [{"type": "TestAccepter", "answer": false}]},
          {"name": "Picture", "components": [{"type": "MeshRenderer"}]},
          {"name": "Hidden", "components": [{"type": "MeshRenderer"}]}]}]}]})");
    auto find = [this](const char* path) { return world().find(path); };
    info = find("Root/GUI")->getComponent<GUIInfo>();
    // The set-up functions of the cases receive only the Scene, so the context is kept there as
    // well as in the fixture.
    scene.info = info;
    scene.illness = find("Root/Illness")->getComponent<game::IllnessObjective>();
    scene.goal = find("Root/Goal")->getComponent<game::Objective>();
    scene.baby = find("Root/GUI/Baby")->getComponent<game::CharacterBase>();
    scene.dresses = find("Root/GUI/Wardrobe/Dresses")->getComponent<game::CharacterManageDresses>();
    scene.wardrobe = find("Root/GUI/Wardrobe");
    scene.yes = find("Root/GUI/Yes")->getComponent<TestAccepter>();
    scene.no = find("Root/GUI/No")->getComponent<TestAccepter>();
    scene.picture = find("Root/GUI/Picture")->getComponent<Renderer>();
    scene.hidden = find("Root/GUI/Hidden")->getComponent<Renderer>();
    // A fatal failure in SetUp skips the test body, so the tests can use these pointers without
    // checking them again.
    ASSERT_TRUE(info && scene.illness && scene.goal && scene.baby && scene.dresses && scene.yes && scene.no &&
                scene.picture && scene.hidden);
    // With "Picture" left enabled, the two renderers give one example of each state for both the
    // required and the forbidden list.
    scene.hidden->setEnabled(false);
  }
  // A fresh state, so each case finds the illness objective and the garments manager anew.
  GUIState* newState() {
    // States made earlier stay in the scene under the same name, so callers work with the returned
    // pointer and do not look the state up by path.
    Object* o = world().createObject("State", world().find("Root/GUI"));
    return o->addComponent<GUIState>();
  }

  GUIInfo* info = nullptr;
  Scene scene;
};

// An objective without an engine is current when it is fixed, initialised and outside any window (and, for
// the illness objective, the baby is ill today).
void makeCurrent(game::Objective& o, bool current) {
  // Passing false clears all three fields, which is how the case loop undoes an objective that an
  // earlier case made current.
  o.baseObjective = current;
  o.alwaysActive = current;
  o.initialized = current;
}

// Each case starts from the same reset sources and a new state, changes one or both of them, and
// compares a single match() with the expected answer.
TEST_F(GUIStateTest, eachRequirementAgainstTheContextAndItsSources) {
  struct Case {
    const char* requirement;
    std::function<void(Scene&, GUIState&)> setUp;
    bool holds;
  };
  using T = Scene;
  // Captured by value, because the returned function runs long after this call has ended. As an
  // example of the text, "0 1 -1 0 1" reads as ill today, while "3 1 -1 0 1" differs only in its
  // first number and reads as not ill.
  auto illnessText = [](const char* text, bool current) {
    return [=](T& t, GUIState& s) {
      t.illness->setParameter(text);
      makeCurrent(*t.illness, current);
    };
  };
  // Joins two set-ups into one that runs them in order. It keeps copies of both, since the
  // arguments are temporaries in the table below.
  auto both = [](auto a, auto b) {
    return [=](T& t, GUIState& s) {
      a(t, s);
      b(t, s);
    };
  };
  auto ill = [](bool wanted) {
    // A requirement is a pair of fields: the first switches the test on, the second gives the
    // value that must be found.
    return [=](T&, GUIState& s) { s.requireIllnessActive = true, s.illnessActive = wanted; };
  };
  auto cure = [](bool wanted) { return [=](T&, GUIState& s) { s.requireCureActive = true, s.cureActive = wanted; }; };
  // The disease list has no separate switch: filling it is enough to turn the test on. Disease 2
  // is in {1, 2} and passes, disease 0 is not and fails.
  auto diseases = [](T&, GUIState& s) { s.illnesses = {1, 2}; };
  // The cases that say nothing about the light still depend on it, because it is required unless a
  // case clears requireLight. The loop therefore turns it on before each one.
  const Case cases[] = {
      {"nothing configured, light on", [](T&, GUIState&) {}, true},
      {"nothing configured, light off", [](T& t, GUIState&) { t.info->lighted = false; }, false},
      {"light not required, light off",
       [](T& t, GUIState& s) {
         t.info->lighted = false;
         // The context is as dark as in the case before, so only this cleared flag can make the
         // state hold.
         s.requireLight = false;
       },
       true},
      {"gifts waiting, none", [](T&, GUIState& s) { s.requireGift = true; }, false},
      {"light not switchable, switchable",
       [](T&, GUIState& s) { s.requireTurnableLight = true, s.turnableLight = false; }, false},
      {"camera at rest (the context starts there)", [](T&, GUIState& s) { s.requireCameraReseted = true; }, true},
      {"sub-camera on, off", [](T&, GUIState& s) { s.requireSubCamera = true, s.subCamera = true; }, false},
      {"quilt up from the context",
       [](T& t, GUIState& s) {
         // The baby's own quilt stays down here, so the state can hold only by reading the
         // context's copy.
         s.requireQuiltUp = true, s.quiltUp = true, s.quiltUpFromInfo = true;
         t.info->quiltUp = true;
       },
       true},
      {"quilt up from the baby, which has it down though the context says up",
       [](T& t, GUIState& s) {
         // Same context as the case before but without quiltUpFromInfo: the baby is asked instead,
         // and its quilt is down.
         s.requireQuiltUp = true, s.quiltUp = true;
         t.info->quiltUp = true;
       },
       false},
      {"baby awake (its live state)", [](T&, GUIState& s) { s.requireAwake = true, s.awake = true; }, true},
      {"ill today and current", both(illnessText("0 1 -1 0 1", true), ill(true)), true},
      {"ill today but not current", both(illnessText("0 1 -1 0 1", false), ill(true)), false},
      {"unreadable text: no illness", both(illnessText("ill", true), ill(true)), false},
      {"unreadable text: healthy holds", both(illnessText("", true), ill(false)), true},
      {"illness due in days", both(illnessText("3 1 -1 0 1", true), ill(false)), true},
      {"cure running", both(illnessText("0 -1 700000000000000000 1 1", true), cure(true)), true},
      {"cure time kept while the disease is on reads as none", both(illnessText("0 1 6380 1 1", true), cure(true)),
       false},
      {"listed disease", both(illnessText("0 2 -1 0 2", true), diseases), true},
      {"disease not listed", both(illnessText("0 0 -1 0 0", true), diseases), false},
      {"no disease while curing passes the list", both(illnessText("0 -1 5 1 0", true), diseases), true},
      {"no illness objective: the illness tests are skipped",
       [](T& t, GUIState& s) {
         // The state already exists when this runs, so the absence of the objective has to be
         // noticed in match() and not at creation.
         t.illness->object().setActive(false);
         s.requireIllnessActive = true, s.requireCureActive = true, s.cureActive = true;
         s.illnesses = {7};
       },
       true},
      {"required objective current",
       [](T& t, GUIState& s) {
         // The loop leaves the goal not current, so this call is the whole difference from the
         // next case, where the same requirement fails.
         makeCurrent(*t.goal, true);
         s.requiredObjectives = {Ref<game::Objective>(t.goal)};
       },
       true},
      {"required objective not current",
       [](T& t, GUIState& s) { s.requiredObjectives = {Ref<game::Objective>(t.goal)}; }, false},
      {"refused objective current",
       [](T& t, GUIState& s) {
         makeCurrent(*t.goal, true);
         s.refusedObjectives = {Ref<game::Objective>(t.goal)};
       },
       false},
      {"accepter accepts", [](T& t, GUIState& s) { s.accepters = {t.yes}; }, true},
      {"accepter refuses", [](T& t, GUIState& s) { s.accepters = {t.no}; }, false},
      {"refuser refuses", [](T& t, GUIState& s) { s.refusers = {t.no}; }, true},
      {"refuser accepts", [](T& t, GUIState& s) { s.refusers = {t.yes}; }, false},
      {"renderer enabled", [](T& t, GUIState& s) { s.requiredEnabled = {t.picture}; }, true},
      {"renderer that must be enabled is not", [](T& t, GUIState& s) { s.requiredEnabled = {t.hidden}; }, false},
      {"renderer that must be disabled is", [](T& t, GUIState& s) { s.requiredDisabled = {t.hidden}; }, true},
      {"renderer that must be disabled is not", [](T& t, GUIState& s) { s.requiredDisabled = {t.picture}; }, false},
      {"garments locked as required",
       [](T& t, GUIState& s) {
         t.dresses->locked = true;
         // Without this object the state has no manager to ask and the lock test is skipped, as
         // the last case shows.
         s.childForManageDresses = t.wardrobe;
         s.dressesLockedRequired = true, s.dressesLocked = true;
       },
       true},
      {"garments not locked as required",
       [](T& t, GUIState& s) {
         // The manager is found, but the loop has left it unlocked, so the wanted true meets a
         // false.
         s.childForManageDresses = t.wardrobe;
         s.dressesLockedRequired = true, s.dressesLocked = true;
       },
       false},
      {"no garments manager to ask", [](T&, GUIState& s) { s.dressesLockedRequired = true, s.dressesLocked = true; },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requirement);
    // The scene is loaded once for all the cases, so whatever a case may have changed in it is put
    // back here, before the next set-up runs.
    info->lighted = true;
    info->quiltUp = false;
    // One case switches this object off; left so, the illness tests of the later cases would be
    // skipped.
    scene.illness->object().setActive(true);
    scene.illness->setParameter("");
    makeCurrent(*scene.illness, false);
    makeCurrent(*scene.goal, false);
    scene.dresses->locked = false;
    // A new state also drops the requirements of the case before, which would otherwise add up.
    GUIState* state = newState();
    c.setUp(scene, *state);
    EXPECT_EQ(state->match(), c.holds);
  }
}

// The place compared with the list is the effective one: feeding turns Hug into Feed, and washing
// turns Dress into Wash. With {Hug} listed, place Hug and feed on, the state looks for Feed, does
// not find it and fails.
TEST_F(GUIStateTest, placeListedOrNotAndTheEffectivePlace) {
  struct Case {
    std::vector<Place> places;
    // Turns the list into places to avoid, but an empty list still matches.
    bool inverted;
    Place place;
    bool feed, wash;
    bool holds;
  };
  const Case cases[] = {
      {{}, false, Place::Store, false, false, true},
      {{}, true, Place::Store, false, false, true},  // empty matches every place, inverted too
      {{Place::Room, Place::Bed}, false, Place::Bed, false, false, true},
      {{Place::Room, Place::Bed}, false, Place::Store, false, false, false},
      {{Place::Room, Place::Bed}, true, Place::Bed, false, false, false},
      {{Place::Room, Place::Bed}, true, Place::Store, false, false, true},
      {{Place::Feed}, false, Place::Hug, true, false, true},
      {{Place::Hug}, false, Place::Hug, true, false, false},
      {{Place::Hug}, false, Place::Hug, false, false, true},
      {{Place::Wash}, false, Place::Dress, false, true, true},
      {{Place::Dress}, false, Place::Dress, false, true, false},
      {{Place::Feed}, false, Place::Dress, true, false, false},  // feeding changes only the hug
  };
  // One state serves all the rows, because each row sets the place fields of both the state and
  // the context. This works only as long as match() reads them afresh.
  GUIState* state = newState();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "place " << static_cast<int>(c.place) << " inverted " << c.inverted);
    state->places = c.places;
    state->invertedPlace = c.inverted;
    // Written straight into the context without change(): match() does not depend on an evaluation
    // having run.
    info->place = c.place;
    info->feed = c.feed;
    info->wash = c.wash;
    EXPECT_EQ(state->match(), c.holds);
  }
}

// Configuration faults: each is one error line naming the state, however often it is asked, and the
// state never holds.
TEST_F(GUIStateTest, configurationFaultsAreReportedOnceAndTheStateNeverHolds) {
  struct Case {
    const char* fault;
    std::function<void(Scene&, GUIState&)> setUp;
    // The complete expected error text with the state's path and the line end, since it is
    // compared exactly.
    std::string line;
  };
  const Case cases[] = {
      {"an accepter entry that is no accepter",
       [](Scene& t, GUIState& s) {
         // The first entry is valid, so the report has to point at index 1, counted from 0. A
         // renderer is a component but does not implement IAccepter.
         s.accepters = {t.yes, t.picture};
       },
       "GUIState on \"Root/GUI/State\": accepters[1] is missing or does not accept or refuse: the state never "
       "holds\n"},
      {"a missing refuser", [](Scene& t, GUIState& s) { s.refusers = {Ref<Component>()}; },
       "GUIState on \"Root/GUI/State\": refusers[0] is missing or does not accept or refuse: the state never "
       "holds\n"},
      {"the baby's state without a baby",
       [](Scene& t, GUIState& s) {
         t.baby->object().setActive(false);
         // The wanted value keeps its default: with no baby to compare it with, the state fails
         // whichever value is wanted.
         s.requireSleeping = true;
       },
       "GUIState on \"Root/GUI/State\": the baby's state is required but no baby is below the GUIInfo\n"},
      {"no interface context",
       [](Scene& t, GUIState& s) {
         // Both steps are needed. With only the reference cleared, a search below the scene root
         // could find the context again; with only the object switched off, the state would still
         // hold its reference.
         s.info = nullptr;
         t.info->object().setActive(false);
       },
       "GUIState on \"Root/GUI/State\": no GUIInfo below the scene root: the state never holds\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // Undoes the switched-off objects of earlier cases, before the new state is created and looks
    // for its context.
    info->object().setActive(true);
    scene.baby->object().setActive(true);
    // Cleared for each case, so the comparison below sees only the lines caused by this state.
    log.clear();
    GUIState* state = newState();
    c.setUp(scene, *state);
    EXPECT_FALSE(state->match());
    // The second call is the point of the test: the state must fail again, yet the log must still
    // hold a single line.
    EXPECT_FALSE(state->match());
    EXPECT_EQ(errorLines(), c.line);
  }
}

TEST_F(GUIStateTest, contextFoundBelowTheSceneRootWhenUnset) {
  GUIState* state = newState();
  // Nothing has assigned the reference, so the state must have found the context itself.
  EXPECT_EQ(state->info.get(), info);
  // The same search works without a state, as a static call.
  EXPECT_EQ(GUIState::getInfo(), info);
}

}  // namespace
