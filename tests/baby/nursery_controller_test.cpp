// The nursery and outdoor controllers: the cots, the name plates, the other newborns' looks, calm and
// restless newborns, the bonnet, and the baby taken outdoors.
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "baby/character.h"
#include "baby/character_base.h"
#include "baby/character_deformations.h"
#include "baby/character_generate_child.h"
#include "baby/character_nursery_movements.h"
#include "baby/generate_children.h"
#include "baby/generate_children_nursery.h"
#include "controls/gui_info.h"
#include "engine/object.h"
#include "engine/render/renderer.h"
#include "scene/show_objects.h"
#include "scene/swap_scene.h"
#include "state/baby_data.h"
#include "state/data.h"
#include "support/world_fixture.h"

namespace {

using game::GenerateChildrenNursery;

// Counts the outdoor controller's start-up calls.
class CountingStartUp : public game::GenerateChildrenOperation {
 public:
  using Base = game::GenerateChildrenOperation;
  // No fields are described, so a scene names the type alone and `calls` starts from its
  // initialiser.
  static void describe(engine::TypeBuilder<CountingStartUp>&) {}
  void operate() override { ++calls; }
  int calls = 0;
};

// Builds a small nursery from written resources. A test calls load(), changes `record` or other
// inputs if it needs to, and then calls fadeIn(), which makes the newborns. Newborn 0 is the
// player's; the arrays `newborns` and `cots` share their index.
class NurseryController : public testing_support::WorldFixture {
 protected:
  // The controller keeps static settings such as `maxBabies`, which one test raises to 6.
  // Resetting them before and after each test keeps them from leaking into the next.
  NurseryController() { GenerateChildrenNursery::resetStatics(); }
  ~NurseryController() override { GenerateChildrenNursery::resetStatics(); }
  // Lets the outdoor scene name the counter as a component type in its JSON.
  void registerTestTypes(engine::Registry& r) override { r.add<CountingStartUp>("CountingStartUp"); }
  void SetUp() override { useShippedResource("data"); }  // the save store's records

  // A newborn template whose deformation plug-in names `faces` deformations.
  void writeNewborn(int faces = 19) {
    std::string names;
    // The separator goes before every name but the first: two faces give "face0", "face1".
    for (int i = 0; i < faces; ++i) names += (i ? ", \"face" : "\"face") + std::to_string(i) + "\"";
    // Each hair list holds one number of its own, so a newborn's `hairNumber` tells which list it
    // was drawn from.
    writeResource("Newborn", R"({"object": {"name": "Newborn", "components": [
        {"type": "Character", "animationBaby": "Newborn/Body", "deformator": "Newborn"},
        {"type": "CharacterAddModel", "model": "Newborn/Body", "priority": 5},
        {"type": "CharacterDeformations", "deformations": [)" +
                                 names + R"(]},
        {"type": "CharacterGenerateChild", "deformator": "Newborn", "blackMaleHairs": [7], "blackFemaleHairs": [8],
         "whiteMaleHairs": [3], "whiteFemaleHairs": [4]},
        {"type": "CharacterNurseryMovements", "quietAnimations": ["rest", "idle"], "activeAnimations": ["idle"]}],
      "children": [{"name": "Body", "components": [{"type": "Animation", "playAutomatically": false}]}]}})");
  }
  // Writes the template and the plate materials before the scene that names them. Cot i stands at
  // x = i with its plate switched off, so a plate found active later was switched on by the
  // controller.
  void load(int cots = 5) {
    writeNewborn();
    writeResource("plates/shader", R"({"kind": "shader", "properties": {"_MainTex": "texture"}})");
    writeResource("plates/boy", R"({"kind": "material", "shader": "plates/shader"})");
    writeResource("plates/girl", R"({"kind": "material", "shader": "plates/shader"})");
    std::string children, positions, plates;
    for (int i = 0; i < cots; ++i) {
      const std::string c = "C" + std::to_string(i);
      children +=
          std::string(i ? ", " : "") + R"({"name": ")" + c + R"(", "position": [)" + std::to_string(i) +
          R"(, 0, 0], "children": [{"name": "Plate", "active": false, "components": [{"type": "MeshRenderer"}]}]})";
      positions += std::string(i ? ", " : "") + "\"Cots/" + c + "\"";
      plates += std::string(i ? ", " : "") + "\"Cots/" + c + "/Plate\"";
    }
    loadScene(R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene", "sceneName": "Nursery"}]},
      {"name": "Seeds", "components": [{"type": "SeedGenerator"}]},
      {"name": "Cots", "children": [)" +
              children + R"(]},
      {"name": "Nursery", "components": [{"type": "GenerateChildrenNursery", "babyTemplate": "Newborn",
        "babyPositions": [)" +
              positions + R"(], "targs": [)" + plates +
              R"(], "maleMaterial": "plates/boy", "femaleMaterial": "plates/girl", "generator": "Seeds"}]}]})");
    // The record comes from the SwapScene data, so it can be fetched only once the scene is
    // loaded.
    record = game::SwapScene::GetData()->getData<game::BabyData>("baby");
    ASSERT_NE(record, nullptr);
    nursery = world().find("Nursery")->getComponent<GenerateChildrenNursery>();
  }
  // What the scene's transition does when it fades in.
  void fadeIn() {
    // The routine is started by hand, and the two steps give it time to run to the point where the
    // newborns exist.
    nursery->startRoutine(nursery->fadeIn());
    steps(2);
  }
  game::BabyData& recordOf(int newborn) {
    return nursery->newborns[newborn]->getComponent<game::CharacterGenerateChild>()->babyData();
  }
  // Goes through `cots`, because a newborn's index is not its cot's: if cots[1] is 3, newborn 1
  // has the plate of C3.
  engine::Renderer* plateOf(int newborn) {
    return world().find("Cots/C" + std::to_string(nursery->cots[newborn]) + "/Plate")->getComponent<engine::Renderer>();
  }

  // Neither pointer is owned. load() sets both again, so after restartWorld() they must not be
  // used before the next load().
  game::BabyData* record = nullptr;
  GenerateChildrenNursery* nursery = nullptr;
};

TEST_F(NurseryController, thePlayersNewbornLiesInTheFirstCotAndTheOthersInDifferentCotsAmongTheNextThree) {
  std::set<std::set<int>> seen;
  // The cots are drawn at random, hence the many runs. If the three pairs are equally likely, the
  // chance that one is missing after 40 runs is about 3 * (2/3)^40, less than one in a million.
  for (int run = 0; run < 40; ++run) {
    load();
    fadeIn();
    ASSERT_EQ(nursery->cots.size(), 3u);
    EXPECT_EQ(nursery->cots[0], 0);
    EXPECT_NE(nursery->cots[1], nursery->cots[2]);
    // A set ignores the order, so cots 1 and 3 count as the same pair as 3 and 1.
    std::set<int> others{nursery->cots[1], nursery->cots[2]};
    for (int c : others) EXPECT_THAT(c, testing::AllOf(testing::Ge(1), testing::Le(3)));
    seen.insert(others);
    EXPECT_EQ(nursery->newborns[1]->parent(), world().find("Cots/C" + std::to_string(nursery->cots[1])));
    // With three newborns the others are drawn from cots 1 to 3, which leaves the fifth cot empty.
    EXPECT_FALSE(world().find("Cots/C4")->getComponentInChildren<game::Character>(true));
    restartWorld();
  }
  EXPECT_EQ(seen.size(), 3u);  // every pair of the three cots comes up
}

TEST_F(NurseryController, eachPlateShowsItsNewbornsSexAndTheOthersGetAFreshLook) {
  load();
  // Set between load() and fadeIn(), so that the newborn is made from the changed record.
  record->male = false;
  fadeIn();
  // The player's newborn shows the saved record.
  EXPECT_EQ(&recordOf(0), record);
  int boys = 0, girls = 0, blacks = 0, whites = 0;
  for (int j = 0; j < 3; ++j) {
    const game::BabyData& r = recordOf(j);
    engine::Renderer* plate = plateOf(j);
    EXPECT_TRUE(plate->object().activeSelf()) << j;
    EXPECT_EQ(plate->sharedMaterial()->name(), r.male ? "plates/boy" : "plates/girl") << j;
    (r.male ? boys : girls)++;
    // The player's newborn keeps its saved look; the checks below are for looks that were freshly
    // drawn.
    if (j == 0) continue;
    (r.black() ? blacks : whites)++;
    // Follows the template's four lists: a black girl must have hair 8, a white boy hair 3.
    EXPECT_EQ(r.hairNumber, r.black() ? (r.male ? 7 : 8) : (r.male ? 3 : 4)) << j;
    // 19 names: 18 face values around the middle and the last one switched off.
    ASSERT_EQ(r.deformations.size(), 19u) << j;
    for (int k = 0; k < 18; ++k) EXPECT_THAT(r.deformations[k], testing::AllOf(testing::Ge(0.f), testing::Le(1.f)));
    EXPECT_EQ(r.deformations[18], -1);
  }
  // With three newborns the others are one black and one white.
  EXPECT_EQ(blacks, 1);
  EXPECT_EQ(whites, 1);
  EXPECT_EQ(boys + girls, 3);
  EXPECT_FALSE(record->male);  // the player's newborn keeps its sex
  // One calm and one restless newborn at least, and all share the scene's seed generator.
  int calm = 0;
  for (int j = 0; j < 3; ++j) {
    auto* m = nursery->newborns[j]->getComponent<game::CharacterNurseryMovements>();
    // The template names no seed generator, so the one found here was handed over by the
    // controller.
    EXPECT_EQ(m->seedGenerator.get(), world().find("Seeds")->getComponent<game::SeedGenerator>());
    // `isQuiet` counts as 0 or 1, so a sum of 1 or 2 among three newborns means that both kinds
    // are present.
    calm += m->isQuiet;
  }
  EXPECT_THAT(calm, testing::AllOf(testing::Ge(1), testing::Le(2)));
}

TEST_F(NurseryController, theFirstGirlMetWearsTheBonnetWhetherSheIsThePlayersNewbornOrAnother) {
  bool playerCapped = false, otherCapped = false;
  // Who is met first varies from run to run, so the loop goes on until both outcomes have been
  // seen, for at most 40 runs.
  for (int run = 0; run < 40 && !(playerCapped && otherCapped); ++run) {
    load();
    // The player's newborn is a girl in every run, so when another girl wears the bonnet, it is
    // the order that decided it.
    record->male = false;
    fadeIn();
    int caps = 0;
    for (int j = 0; j < 3; ++j) {
      const game::BabyData& r = recordOf(j);
      if (!r.cap) continue;
      ++caps;
      EXPECT_FALSE(r.male) << j;
      (j == 0 ? playerCapped : otherCapped) = true;
    }
    EXPECT_EQ(caps, 1);  // a girl is always there: the player's
    restartWorld();
  }
  EXPECT_TRUE(playerCapped);
  EXPECT_TRUE(otherCapped);
}

TEST_F(NurseryController, moreNewbornsThanTheCotsAndTheirPoolHoldAreReportedAndTheOnesThatFitAreMade) {
  // Set before load() so that it is in force when the newborns are made; the fixture's destructor
  // resets it.
  GenerateChildrenNursery::maxBabies = 6;
  load(5);
  fadeIn();
  // Four newborns fill the pool: the player's in the first cot, the others in three of the next four.
  ASSERT_EQ(nursery->newborns.size(), 4u);
  // The set drops duplicates and sorts: a size of 4 proves four different cots, the first element
  // is the lowest cot and the last the highest.
  std::set<int> cots(nursery->cots.begin(), nursery->cots.end());
  EXPECT_EQ(cots.size(), 4u);
  EXPECT_EQ(*cots.begin(), 0);
  EXPECT_LE(*cots.rbegin(), 4);
  EXPECT_THAT(errorLines(), testing::HasSubstr("6 newborns but 5 cots for at most 4 of them: 4 are made"));
}

TEST_F(NurseryController, theOutdoorBabyIsMarkedOutdoorWearsTheSavedLookAndTheStartUpRunsOnce) {
  writeNewborn();
  writeResource("Kid", R"({"object": {"name": "Kid", "components": [
      {"type": "Character", "animationBaby": "Kid/Body"}, {"type": "CharacterBase"},
      {"type": "CharacterGenerateChild"}],
    "children": [{"name": "Body", "components": [{"type": "Animation", "playAutomatically": false}]}]}})");
  // GUIInfo and the counter sit on the controller's own object, and the scene gives the controller
  // no reference to either.
  loadScene(R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene", "sceneName": "Street"}]},
    {"name": "Out", "components": [{"type": "GUIInfo"}, {"type": "GenerateChildrenOutdoor", "scene": "Root",
      "child": "Kid"}, {"type": "CountingStartUp"}]}]})");
  // Unlike the nursery, nothing is started by hand here: a single step has to be enough to make
  // the baby.
  steps(1);
  auto* out = world().find("Out")->getComponent<game::GenerateChildrenOutdoor>();
  ASSERT_TRUE(out->baby);
  EXPECT_EQ(out->baby->parent(), world().find("Out"));
  EXPECT_EQ(out->guiInfo.get(), world().find("Out")->getComponent<game::GUIInfo>());
  EXPECT_EQ(out->baby->getComponent<game::Character>()->environment, game::Character::Environment::Outdoor);
  // Compares addresses, so the baby has to use the saved record itself and not a copy with equal
  // values.
  EXPECT_EQ(&out->baby->getComponent<game::CharacterGenerateChild>()->babyData(),
            game::SwapScene::GetData()->getData<game::BabyData>("baby"));
  // The flag outlives the behaviour's initialisation, which starts from the default record.
  auto* behaviour = out->baby->getComponent<game::CharacterBase>();
  // Being initialised is checked first, because the flag below only proves something once the
  // initialisation has run.
  EXPECT_TRUE(behaviour->initialized());
  EXPECT_TRUE(behaviour->state().outdoor);
  EXPECT_EQ(world().find("Out")->getComponent<CountingStartUp>()->calls, 1);
}

}  // namespace
