// The animated baby model: looks from the records, teeth, eyebrows and scale that follow the age, saved
// garments from the garment table, the weighted choice of InstantiateBaby and the clip sets.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "baby/animation_set.h"
#include "baby/baby.h"
#include "baby/extended_skinned_mesh_renderer.h"
#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "scene/swap_scene.h"
#include "state/baby_data.h"
#include "state/baby_status_data.h"
#include "state/data.h"
#include "support/world_fixture.h"

namespace {

using game::Baby;
// Seconds in a day, 24 * 3600, used to turn an age in days into an offset from the fake clock.
constexpr double kDay = 86400;

// SetUp only writes resources; the scene comes from loadModel, which a test calls itself so that
// it can edit the records before the baby starts. InstantiateBabyTest reuses the resources and the
// model text but builds its own scene, so it does not get the pointers that loadModel fills.
class BabyModelTest : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    useShippedResource("data");
    // The names carry the numbering that the tests check: skin and eye numbers count from 0, hair
    // numbers from 1, so hair number 3 must give "hair/3". There is no "hair/0", because a hair
    // number of 0 is expected to end at "hair/1".
    for (const char* t : {"skin/0", "skin/1", "skin/2", "eye/0", "eye/1", "hair/1", "hair/2", "hair/3"})
      writeResource(t, R"({"kind": "renderTexture", "width": 2, "height": 2})");
    // The parameters that the tests read back must be declared here. "nose" and "chin" have to
    // match the `deformations` list in model(), as the record's values are matched to those names
    // by position.
    writeResource("model", R"({"kind": "animatorController", "parameters": [{"name": "Days", "type": "Float"},
      {"name": "Scale", "type": "Float"}, {"name": "nose", "type": "Float"}, {"name": "chin", "type": "Float"},
      {"name": "Walk", "type": "Trigger"}, {"name": "Passeggino", "type": "Int"}]})");
    // The bone is called Head like the rig's own Kid/Rig/Head, which lets the test see the hair's
    // bone replaced by its namesake in the baby's skeleton. The long hair below has a plain mesh
    // and no bones.
    writeResource("hairs/short", R"({"object": {"name": "Short", "components": [{"type": "SkinnedMeshRenderer",
      "bones": ["Short/Head"]}], "children": [{"name": "Head"}]}})");
    writeResource("hairs/long", R"({"object": {"name": "Long", "components": [{"type": "MeshRenderer"}]}})");
    // "Feet" matches the entry Kid/Rig/Feet of the model's `hideList`, and the bone Foot has a
    // namesake in the rig. No layer is given, so the boots also show where a garment goes by
    // default.
    writeResource("clothes/boots", R"({"object": {"name": "Boots", "components": [
      {"type": "Dressable", "hideNames": ["Feet"], "tickness": 0.03},
      {"type": "SkinnedMeshRenderer", "bones": ["Boots/Foot"]}], "children": [{"name": "Foot"}]}})");
    // Thinner than the boots and with a layer of its own: worn together, the two garments must
    // give a thickness of 0.03, not the sum 0.04.
    writeResource("clothes/socks", R"({"object": {"name": "Socks", "components": [
      {"type": "Dressable", "tickness": 0.01, "layer": "Lower"}]}})");
    writeResource("clothes/hat",
                  R"({"object": {"name": "Hat", "components": [{"type": "Dressable", "hideNames": ["Head"]}]}})");
    writeResource("clothesTable", R"({"kind": "clothesReferences", "objects": [{"id": "b1", "obj": "clothes/boots"},
      {"id": "s1", "obj": "clothes/socks"}, {"id": "h1", "obj": "clothes/hat"}]})");
  }

  // The baby model object; `fields` go into Baby.
  static std::string model(const std::string& fields = "") {
    // `fields` is pasted straight after the last Baby field, so it must start with a comma. It may
    // repeat a key that is already there: drawnTeethOrderIsSaved passes a second `teethCouples`
    // and depends on the later list replacing the first.
    return R"({"name": "Kid", "components": [{"type": "Baby", "dressReferences": "clothesTable",
        "baseSkeleton": "Kid/Rig/Body", "bodyParts": ["Kid/Rig/Body"], "otherParts": ["Kid/Rig/Head"],
        "hideList": ["Kid/Rig/Feet", "Kid/Rig/Head"], "ClothesLayers": ["Kid/Upper", "Kid/Lower"],
        "eyes": ["Kid/Rig/Eye"], "eyebrows": "Kid/Rig/Brows", "bottomReferences": ["Kid/Rig/LeftFoot", "Kid/Rig/RightFoot"],
        "defaultMaleHairModel": "hairs/short", "defaultFemaleHairModel": "hairs/short",
        "femaleHairModels": [{"number": 3, "model": "hairs/long", "layer": "Kid/Upper"}],
        "maleHairTexture": ["hair/1", "hair/2", "hair/3"], "femaleHairTexture": ["hair/1", "hair/2", "hair/3"],
        "bodyTextures": ["skin/0", "skin/1", "skin/2"], "eyeColors": ["eye/0", "eye/1"], "deformations": ["nose", "chin"],
        "teethCouples": [{"toothOne": "Kid/Rig/T1", "toothTwo": "Kid/Rig/T2", "firstDay": 100, "secondDay": 120}])" +
           fields + R"(}],
      "children": [{"name": "Upper"}, {"name": "Lower"},
        {"name": "Rig", "components": [{"type": "Animator", "controller": "model"}], "children": [
          {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "rootBone": "Kid/Rig",
             "localBounds": {"center": [0, 0.5, 0], "extents": [0.5, 0.5, 0.5]}}]},
          {"name": "Head", "components": [{"type": "SkinnedMeshRenderer", "rootBone": "Kid/Rig",
             "localBounds": {"center": [0, 1.25, 0], "extents": [0.25, 0.25, 0.25]}}]},
          {"name": "Foot"},
          {"name": "Feet", "children": [{"name": "Sole", "components": [{"type": "MeshRenderer"}]}]},
          {"name": "Eye", "components": [{"type": "MeshRenderer"}]},
          {"name": "Brows", "components": [{"type": "MeshRenderer"}]},
          {"name": "LeftFoot", "position": [0, 0.2, 0], "scale": [1, 2, 1]},
          {"name": "RightFoot", "position": [0, 0.1, 0]},
          {"name": "T1", "components": [{"type": "SkinnedMeshRenderer"}]},
          {"name": "T2", "components": [{"type": "SkinnedMeshRenderer"}]}]}]})";
  }

  // The store's root, then the baby model; `before` edits the records before the model starts.
  void loadModel(const std::string& fields = "", const std::function<void(game::Data&)>& before = {}) {
    // Root comes first because its SwapScene provides the store that GetData returns below. The
    // records can be fetched as soon as the scene is loaded, while the baby waits for its first
    // frame.
    loadScene(R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene", "sceneName": "passeggino"}]}, )" +
              model(fields) + "]}");
    store = game::SwapScene::GetData();
    ASSERT_NE(store, nullptr);
    record = store->getData<game::BabyData>("baby");
    status = store->getData<game::BabyStatusData>("babyStatus");
    ASSERT_TRUE(record && status);
    // This has to run before the first step, since the model reads its looks, age and garments
    // when it starts. `baby` and `animator` are not set for this scene yet, so the callback may
    // use only the store, `record` and `status`.
    if (before) before(*store);
    baby = world().find("Kid")->getComponent<Baby>();
    ASSERT_NE(baby, nullptr);
    steps(1);  // the model starts
    animator = world().find("Kid/Rig")->getComponent<engine::Animator>();
  }
  // Moves the birth back from the fake clock's present: 40 days give a creation time 3,456,000
  // seconds ago. `status` must already be set, so it is called from loadModel's callback.
  void bornDaysAgo(double days) { status->creationTime = clock.localNow().addSeconds(-days * kDay); }
  // The path must name an object of the loaded scene, as the result of find is used directly.
  engine::Renderer* renderer(const std::string& path) { return world().find(path)->getComponent<engine::Renderer>(); }
  // The tests compare the returned pointer with the one in a material. That is a comparison by
  // identity, so it relies on the resources handing out one shared instance for each name.
  std::shared_ptr<engine::Texture> texture(const std::string& name) {
    return world().resources().load<engine::Texture>(name);
  }
  std::string errors() const { return errorLines({"Scene ", "Easer"}); }

  // Raw pointers into the current scene and its store. Each loadModel call sets them again, so a
  // test that loads more than once must not keep objects from an earlier scene.
  game::Data* store = nullptr;
  game::BabyData* record = nullptr;
  game::BabyStatusData* status = nullptr;
  Baby* baby = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(BabyModelTest, looksComeFromTheStoredRecords) {
  loadModel("", [&](game::Data&) {
    record->color = 7;  // beyond the list: the last skin
    record->eyeNumber = 1;
    record->male = true;
    record->hairNumber = 0;  // clamped to the first texture
    // Three values for two names: 0.25 goes to "nose" and -0.5 to "chin", while 0.75 has no
    // parameter to go to. The check of errors() at the end expects this surplus to pass without a
    // complaint.
    record->deformations = {0.25f, -0.5f, 0.75f};
  });
  EXPECT_TRUE(baby->isSetUp());
  EXPECT_EQ(renderer("Kid/Rig/Body")->material()->getTexture("_MainTex"), texture("skin/2"));
  EXPECT_EQ(renderer("Kid/Rig/Eye")->material()->getTexture("_MainTex"), texture("eye/1"));
  EXPECT_FLOAT_EQ(animator->getFloat("nose"), 0.25f);
  EXPECT_FLOAT_EQ(animator->getFloat("chin"), -0.5f);
  engine::Object* hair = baby->hairInstance.get();
  ASSERT_NE(hair, nullptr);
  EXPECT_EQ(hair->name(), "Short");
  EXPECT_EQ(hair->parent(), &baby->object()) << "no layer: under the baby";
  auto* hairMesh = hair->getComponent<engine::SkinnedMeshRenderer>();
  EXPECT_EQ(hairMesh->material()->getTexture("_MainTex"), texture("hair/1"));
  // Bound to the skeleton: the head bone of the rig, and the body's box.
  EXPECT_EQ(hairMesh->bones[0].get(), world().find("Kid/Rig/Head"));
  // The root bone is taken over from the body's renderer, so the hair's local box is measured from
  // Kid/Rig like the body's.
  EXPECT_EQ(hairMesh->rootBone.get(), world().find("Kid/Rig"));
  // The box is the union of the body and head boxes. The body spans 0 to 1 in height and 0.5 to
  // each side, the head 1 to 1.5 and 0.25 to each side, which together give -0.5 to 0.5 across and
  // 0 to 1.5 in height.
  ASSERT_TRUE(baby->currentBounds.has_value());
  EXPECT_EQ(baby->currentBounds->min, engine::Vec3(-0.5f, 0, -0.5f));
  EXPECT_EQ(baby->currentBounds->max, engine::Vec3(0.5f, 1.5f, 0.5f));
  EXPECT_EQ(hairMesh->localBounds.size(), engine::Vec3(1, 1.5f, 1));
  EXPECT_EQ(errors(), "");
}

// Number 3 has an entry in `femaleHairModels`, so the long model replaces the default short one
// and hangs under the layer named in that entry. The texture still follows the number: the third
// in the list.
TEST_F(BabyModelTest, specialHairModelGoesUnderItsLayer) {
  loadModel("", [&](game::Data&) {
    record->male = false;
    record->hairNumber = 3;
  });
  engine::Object* hair = baby->hairInstance.get();
  ASSERT_NE(hair, nullptr);
  EXPECT_EQ(hair->name(), "Long");
  EXPECT_EQ(hair->parent(), world().find("Kid/Upper"));
  EXPECT_EQ(hair->getComponent<engine::Renderer>()->material()->getTexture("_MainTex"), texture("hair/3"));
}

TEST_F(BabyModelTest, eyebrowsFollowTheAge) {
  struct Case {
    double days;
    bool active;
    float alpha;
  };
  for (Case c : {Case{10, false, 0}, Case{40, true, 0.5f}, Case{75, true, 1}}) {
    SCOPED_TRACE(c.days);
    // Each case loads a fresh scene, so the age is in place before the model starts; the eyebrows
    // therefore have to be fetched again after the load.
    loadModel("", [&](game::Data&) { bornDaysAgo(c.days); });
    engine::Object* brows = baby->eyebrows.get();
    ASSERT_NE(brows, nullptr);
    EXPECT_EQ(brows->activeSelf(), c.active);
    EXPECT_FLOAT_EQ(brows->getComponent<engine::Renderer>()->material()->getColor("_Color").a, c.alpha);
  }
}

// The couple has toothOne T1, toothTwo T2 and the days 100 and 120. The test moves the age from 30
// to 110 and then to 120 through `extraDays`, which adds to the days since birth, so that each
// tooth is seen crossing its own day.
TEST_F(BabyModelTest, teethAppearInTheRecordsOrderAndTheScaleFollowsTheDays) {
  loadModel("", [&](game::Data&) {
    record->firstTooth = 1;
    bornDaysAgo(30);
    status->extraDays = 0;
  });
  auto* one = world().find("Kid/Rig/T1")->getComponent<engine::SkinnedMeshRenderer>();
  auto* two = world().find("Kid/Rig/T2")->getComponent<engine::SkinnedMeshRenderer>();
  EXPECT_FALSE(one->enabled());
  EXPECT_FALSE(two->enabled());
  EXPECT_FLOAT_EQ(animator->getFloat("Days"), 30);
  EXPECT_FLOAT_EQ(animator->getFloat("Scale"), 0.5f);
  // Order 1: the second tooth shows from day 100, the first from day 120.
  status->extraDays = 80;  // day 110
  // The record is changed under a model that is already running, so frames have to pass before the
  // teeth are checked: one of an hour, then a short one.
  world().step(3600);
  world().step(0.1);
  EXPECT_FALSE(one->enabled());
  EXPECT_TRUE(two->enabled());
  EXPECT_GT(animator->getFloat("Scale"), 1.8f);
  // 30 days since birth plus 90 extra make day 120, the couple's `secondDay`, so the remaining
  // tooth is due as well.
  status->extraDays = 90;
  world().step(3600);
  world().step(0.1);
  EXPECT_TRUE(one->enabled());
  // A stored order that is valid, 0 or 1, is kept and not drawn again.
  EXPECT_EQ(record->firstTooth, 1);
}

// With three couples the first keeps its order in `firstTooth` and the other two in
// `teethNextCouples`, hence the size of 2. The values -1 and 7 are no orders and must be replaced
// by a draw, while the valid 0 stays. A draw may give either order, so the checks accept both.
TEST_F(BabyModelTest, drawnTeethOrderIsSaved) {
  loadModel(R"(, "teethCouples": [{"toothOne": "Kid/Rig/T1", "toothTwo": "Kid/Rig/T2", "firstDay": 1, "secondDay": 2},
                {"toothOne": "Kid/Rig/T1", "toothTwo": "Kid/Rig/T2", "firstDay": 3, "secondDay": 4},
                {"toothOne": "Kid/Rig/T1", "toothTwo": "Kid/Rig/T2", "firstDay": 5, "secondDay": 6}])",
            [&](game::Data&) {
              record->firstTooth = -1;
              record->teethNextCouples = {0, 7};  // the second entry is no order: drawn
            });
  EXPECT_TRUE(record->firstTooth == 0 || record->firstTooth == 1);
  ASSERT_EQ(record->teethNextCouples.size(), 2u);
  EXPECT_EQ(record->teethNextCouples[0], 0);
  EXPECT_TRUE(record->teethNextCouples[1] == 0 || record->teethNextCouples[1] == 1);
}

TEST_F(BabyModelTest, savedGarmentsComeFromTheTable) {
  loadModel("", [&](game::Data& d) {
    d.getData<game::CharacterManageDresses::DressingData>("dressed")->dresses = {"s1", "unknown", "b1"};
  });
  ASSERT_EQ(baby->currentClothes.size(), 2u) << "the unknown id is skipped";
  engine::Object* socks = baby->currentClothes[0].get();
  engine::Object* boots = baby->currentClothes[1].get();
  // Watches the boots without keeping them alive: it reads null once they are destroyed, whereas
  // the raw `boots` pointer must not be used after the change of clothes below.
  engine::Ref<engine::Object> bootsRef(boots);
  EXPECT_EQ(socks->name(), "Socks");
  EXPECT_EQ(socks->parent(), world().find("Kid/Lower")) << "its own clothes layer";
  EXPECT_EQ(boots->parent(), world().find("Kid/Upper")) << "the default layer";
  // The garment came with its own bone Boots/Foot; being worn swaps it for the rig's bone of the
  // same name, so the boots move with the baby.
  EXPECT_EQ(boots->getComponent<engine::SkinnedMeshRenderer>()->bones[0].get(), world().find("Kid/Rig/Foot"));
  EXPECT_FLOAT_EQ(baby->DressesTickness, 0.03f);
  // The garment names Feet, but the renderer sits on its child Sole, so hiding has to reach the
  // objects below the named one.
  EXPECT_FALSE(renderer("Kid/Rig/Feet/Sole")->enabled());
  // Feet: the lower of the two references, less the thickness times the larger vertical scale.
  EXPECT_NEAR(baby->VerticalPosition(), 0.1f - 0.03f * 2, 1e-6);
  EXPECT_NEAR(baby->VerticalDisplacement(), -0.04f, 1e-6) << "the baby stands at 0, its soles above";
  // Other garments: the boots go, the feet show again.
  baby->SetupClothes({"h1"});
  // The frame lets the removal of the old garments take effect before the reference is read.
  world().step(0.1);
  ASSERT_EQ(baby->currentClothes.size(), 1u);
  EXPECT_EQ(bootsRef.get(), nullptr);
  EXPECT_TRUE(renderer("Kid/Rig/Feet/Sole")->enabled());
  // The hat states no thickness, so nothing of the boots' 0.03 may remain.
  EXPECT_FLOAT_EQ(baby->DressesTickness, 0);
  EXPECT_EQ(errors(), "");
}

// "b1" is a valid id that the previous test wears, so the empty list here can come only from the
// switch and not from a failed lookup.
TEST_F(BabyModelTest, withoutClothesSetupTheRecordIsNotWorn) {
  loadModel(R"(, "setupClothes": false)",
            [&](game::Data& d) { d.getData<game::CharacterManageDresses::DressingData>("dressed")->dresses = {"b1"}; });
  EXPECT_TRUE(baby->currentClothes.empty());
}

// The values are read back with no frame in between, so the trigger is still set when getBool
// looks at it.
TEST_F(BabyModelTest, animatorCallsReachTheModel) {
  loadModel();
  baby->SetupInt("Passeggino", 2);
  EXPECT_EQ(animator->getInteger("Passeggino"), 2);
  baby->SetupTrigger("Walk");
  EXPECT_TRUE(animator->getBool("Walk"));
}

// Calls CopyBonesTo directly on small skeletons, without a Baby or any resources, so the box
// arithmetic can be checked by hand.
class RebindTest : public testing_support::WorldFixture {};

TEST_F(RebindTest, boundsAroundAnUnrotatedRootBoneKeepTheirSize) {
  loadScene(R"({"objects": [
    {"name": "Rig", "position": [5, 0, 0], "children": [{"name": "Arm"}, {"name": "Body",
      "components": [{"type": "SkinnedMeshRenderer", "rootBone": "Rig"}]}]},
    {"name": "Sleeve", "components": [{"type": "SkinnedMeshRenderer", "bones": ["Sleeve/Arm", "Sleeve/Cuff"]}],
      "children": [{"name": "Arm"}, {"name": "Cuff"}]}]})");
  auto* body = world().find("Rig/Body")->getComponent<engine::SkinnedMeshRenderer>();
  auto* sleeve = world().find("Sleeve")->getComponent<engine::SkinnedMeshRenderer>();
  // The box is given in world space: its centre is (5, 0, 0) and its size 2 each way. The root
  // bone also stands at x = 5, so in the bone's space the centre must become 0 and the size stay
  // 2.
  game::ExtendedSkinnedMeshRenderer::CopyBonesTo(*body, *world().find("Sleeve"),
                                                 game::MinMaxBounds{{4, -1, -1}, {6, 1, 1}});
  EXPECT_EQ(sleeve->bones[0].get(), world().find("Rig/Arm"));
  // The slot of an unmatched bone stays in the list as null, so the positions of the other bones
  // do not shift.
  EXPECT_EQ(sleeve->bones[1].get(), nullptr) << "no namesake in the skeleton";
  EXPECT_EQ(sleeve->rootBone.get(), world().find("Rig"));
  EXPECT_EQ(sleeve->localBounds.center, engine::Vec3(0));
  EXPECT_EQ(sleeve->localBounds.size(), engine::Vec3(2));
}

TEST_F(RebindTest, boundsAroundATurnedRootBoneStillHoldTheWholeBox) {
  loadScene(R"({"objects": [
    {"name": "Rig", "position": [5, 0, 0], "rotation": [0, 0, 45], "children": [{"name": "Body",
      "components": [{"type": "SkinnedMeshRenderer", "rootBone": "Rig"}]}]},
    {"name": "Sleeve", "components": [{"type": "SkinnedMeshRenderer"}]}]})");
  auto* body = world().find("Rig/Body")->getComponent<engine::SkinnedMeshRenderer>();
  auto* sleeve = world().find("Sleeve")->getComponent<engine::SkinnedMeshRenderer>();
  // The half sizes are 1, 2 and 1 about the root bone. Turned by 45 degrees, a half size along x
  // or y becomes 1 * cos 45 + 2 * sin 45 = 3 / sqrt(2), about 2.12, so the whole side is about
  // 4.24. The turn is about z, so depth stays 2.
  game::ExtendedSkinnedMeshRenderer::CopyBonesTo(*body, *sleeve, game::MinMaxBounds{{4, -2, -1}, {6, 2, 1}});
  // Along each turned axis the 2 x 4 x 2 box reaches (1 + 2) / sqrt(2) either way.
  const float reach = 2 * 3 / std::sqrt(2.0f);
  EXPECT_NEAR(sleeve->localBounds.size().x, reach, 1e-4);
  // This axis shows why all corners count: turning just the minimum and maximum corners would give
  // a side of 2 / sqrt(2), about 1.41, and cut off most of the box.
  EXPECT_NEAR(sleeve->localBounds.size().y, reach, 1e-4);
  EXPECT_NEAR(sleeve->localBounds.size().z, 2, 1e-4);
  EXPECT_NEAR(glm::length(sleeve->localBounds.center), 0, 1e-4);
}

// InstantiateBaby: a baby from a weighted list, aged by its description, built once.
class InstantiateBabyTest : public BabyModelTest {
 protected:
  void loadInstantiator(const std::string& descriptions) {
    // The template is the same model text that loadModel uses, stored as a resource so the spawner
    // can create it. Its paths start at "Kid", although the finished baby hangs below Spawner.
    writeResource("KidTemplate", R"({"object": )" + model() + "}");
    loadScene(R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene", "sceneName": "passeggino"}]},
      {"name": "Spawner", "components": [{"type": "InstantiateBaby", "baby": "KidTemplate", "babyData": [)" +
              descriptions + R"(]}]}]})");
    spawner = world().find("Spawner")->getComponent<game::InstantiateBaby>();
    ASSERT_NE(spawner, nullptr);
    // No frame has run yet, so the total is worked out here by hand; weightsDecideTheChoice reads
    // it without taking a step.
    spawner->CalculateTotalWeight();
  }
  game::InstantiateBaby* spawner = nullptr;
};

TEST_F(InstantiateBabyTest, singleDescriptionBuildsTheBabyOnce) {
  loadInstantiator(R"({"weight": 1, "gameDays": 40, "babyData": {"male": false, "color": 1, "hairNumber": 2,
                        "eyeNumber": 0}, "dressingData": {"dresses": ["b1"]}})");
  int created = 0;
  // The listener has to be added before the first step, because the baby is built in that step and
  // the event would otherwise be missed.
  spawner->onBabyCreated.listeners.add([&] { ++created; });
  steps(1);
  Baby* made = spawner->babyInstance.get();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->object().parent(), &spawner->object());
  EXPECT_EQ(created, 1);
  EXPECT_FLOAT_EQ(made->age(), 40);
  EXPECT_FALSE(made->babyData->male);
  // Searched by name from the instance, since the baby sits below Spawner and not at the root of
  // the scene.
  auto* body = made->object().findByName("Body")->getComponent<engine::Renderer>();
  EXPECT_EQ(body->material()->getTexture("_MainTex"), texture("skin/1"));
  EXPECT_EQ(made->currentClothes.size(), 1u);
  steps(2);  // the instance's own start builds nothing more
  EXPECT_EQ(created, 1);
  EXPECT_EQ(made->currentClothes.size(), 1u);
  int hairs = 0;
  // Hair number 2 has no special model, so the default "Short" hangs directly under the baby. A
  // second setup would leave a second child of that name, which this count would show.
  for (engine::Object* c : made->object().children()) hairs += c->name() == "Short";
  EXPECT_EQ(hairs, 1);
  EXPECT_EQ(errors(), "");
}

// The choice walks the running sum of the weights: values from 0 up to but not including 1 give
// the first entry, and from 1 up to 4 the second. A value equal to the total lies beyond both
// ranges and must still give an entry.
TEST_F(InstantiateBabyTest, weightsDecideTheChoice) {
  loadInstantiator(R"({"weight": 1, "gameDays": 1}, {"weight": 3, "gameDays": 2})");
  EXPECT_FLOAT_EQ(spawner->totalWeight, 4);
  EXPECT_EQ(spawner->choose(0).gameDays, 1);
  EXPECT_EQ(spawner->choose(0.99f).gameDays, 1);
  EXPECT_EQ(spawner->choose(1).gameDays, 2);
  EXPECT_EQ(spawner->choose(3.99f).gameDays, 2);
  EXPECT_EQ(spawner->choose(4).gameDays, 2) << "past the end: the last one";
}

// Clip sets: players below the manager get copies of the set's clips; the main one tells the character.
class AnimationSetTest : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    for (const char* c : {"rest", "crawl", "walk", "sit"})
      writeResource(std::string("animations/") + c, std::string(R"({"kind": "clip", "length": 1})"));
    // An object template in place of a clip: a set that lists "wave" must take the clip from its
    // Animation component, which then appears under the clip's own name, "sit".
    writeResource("animations/wave", R"({"object": {"name": "Wave", "components": [{"type": "Animation",
      "clip": "animations/sit", "playAutomatically": false}]}})");
    // Body is the main player and has an extra clip "rest" of its own; Shirt is a plain one. The
    // Standing set also lists "missing", for which no resource is written, so the other entries
    // must still arrive despite it.
    loadScene(R"({"objects": [{"name": "Baby", "components": [{"type": "Character", "animationBaby": "Baby/Body"},
        {"type": "CharacterAddModel", "model": "Baby/Body"}, {"type": "AnimationSetManager"},
        {"type": "AnimationSet", "clips": ["crawl", "walk"]}],
      "children": [
        {"name": "Body", "components": [{"type": "Animation", "playAutomatically": false, "clip": "animations/rest"},
          {"type": "RouteStopAnimation", "character": "Baby"}, {"type": "AnimationSetObject", "mainObject": true}]},
        {"name": "Shirt", "components": [{"type": "Animation", "playAutomatically": false, "clip": "animations/rest"},
          {"type": "AnimationSetObject"}]},
        {"name": "Sets", "children": [{"name": "Standing", "components": [{"type": "AnimationSet",
          "clips": ["walk", "wave", "missing"]}]}]}]}]})");
    manager = world().find("Baby")->getComponent<game::AnimationSetManager>();
    body = world().find("Baby/Body")->getComponent<engine::Animation>();
    shirt = world().find("Baby/Shirt")->getComponent<engine::Animation>();
    ASSERT_TRUE(manager && body && shirt);
    // The players join the manager when they start, so one frame has to pass before a set is
    // handed out.
    steps(1);
  }
  // Counts the events that report a clip's end to the character. It returns -1 when the state or
  // its clip is absent, so a missing clip cannot be mistaken for one with no such event, which
  // gives 0.
  static int clipEnds(const engine::Animation* a, const std::string& name) {
    const engine::AnimationState* s = a->state(name);
    if (!s || !s->clip) return -1;
    int n = 0;
    for (const auto& e : s->clip->events) n += e.function == "StopAnimationInternal";
    return n;
  }
  game::AnimationSetManager* manager = nullptr;
  engine::Animation* body = nullptr;
  engine::Animation* shirt = nullptr;
};

TEST_F(AnimationSetTest, setReachesEveryPlayerAndReplacesTheLastOne) {
  EXPECT_EQ(manager->objects.size(), 2u);
  manager->setAnimationSet(world().find("Baby")->getComponent<game::AnimationSet>());
  EXPECT_NE(body->state("crawl"), nullptr);
  EXPECT_NE(shirt->state("walk"), nullptr);
  EXPECT_EQ(clipEnds(body, "crawl"), 1) << "the main player's copies end the character's clips";
  EXPECT_EQ(clipEnds(shirt, "crawl"), 0);
  // The player must hold a copy: an end event added to the shared resource would also turn up in
  // the shirt's clip, where 0 is expected.
  EXPECT_NE(body->state("crawl")->clip, world().resources().load<engine::AnimationClip>("animations/crawl"));
  manager->setAnimationSet(world().find("Baby/Sets/Standing")->getComponent<game::AnimationSet>());
  EXPECT_EQ(body->state("crawl"), nullptr) << "the previous set is dropped";
  EXPECT_NE(body->state("walk"), nullptr);
  EXPECT_NE(shirt->state("sit"), nullptr) << "a clip from an object template";
  // "walk" is in both sets, so it has been handed out twice by now; a single end event shows that
  // the second time did not add another to the same clip.
  EXPECT_EQ(clipEnds(body, "walk"), 1);
  EXPECT_NE(body->state("rest"), nullptr) << "the player's own clips stay";
}

TEST_F(AnimationSetTest, lateAndLeavingPlayers) {
  manager->setAnimationSet(world().find("Baby")->getComponent<game::AnimationSet>());
  engine::Object* sock = world().createObject("Sock");
  // Placed under Baby before the component is added, so the manager is above the player when it
  // starts.
  sock->setParent(world().find("Baby"), false);
  sock->addComponent<engine::Animation>();
  sock->addComponent<game::AnimationSetObject>();
  steps(1);  // it starts and joins
  EXPECT_EQ(manager->objects.size(), 3u);
  // The set was chosen before the sock existed, so the manager has to remember it and give it to
  // players that join later.
  EXPECT_NE(sock->getComponent<engine::Animation>()->state("walk"), nullptr);
  world().destroy(sock);
  steps(1);
  EXPECT_EQ(manager->objects.size(), 2u) << "a destroyed player leaves the manager";
}

}  // namespace
