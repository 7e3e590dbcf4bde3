// The baby's looks and garments: the "baby" record's skin, eyes, hair and face, garments that replace and
// hide each other, washing, and the "dressed" record that puts the garments on again after a reload.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "baby/baby_rig.h"
#include "baby/character.h"
#include "baby/character_add_instance.h"
#include "baby/character_deformations.h"
#include "baby/character_dress.h"
#include "baby/character_generate_child.h"
#include "baby/character_manage_dresses.h"
#include "baby/character_set_texture.h"
#include "engine/animation/animation.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "objects/connected_template.h"
#include "scene/swap_scene.h"
#include "state/baby_data.h"
#include "state/data.h"
#include "state/object_viewer_info.h"
#include "support/world_fixture.h"

namespace {

using game::CharacterDress;
using game::CharacterManageDresses;

// A garment template: slots, hidden body parts, hidden hair layer and the layers it hides in.
std::string garment(const std::string& name, const std::string& slots, const std::string& extra = "") {
  // Both arguments are pasted into the JSON as they stand: slots has to be an array text such as
  // "[0, 1]", and extra has to open with a comma because it follows the dressParts value. The
  // renderer sits on a child called Mesh, which is the name shown(CharacterDress*) looks up.
  return R"({"object": {"name": ")" + name + R"(", "components": [{"type": "CharacterDress", "dressParts": )" + slots +
         extra + R"(}], "children": [{"name": "Mesh", "components": [{"type": "MeshRenderer"}]}]}})";
}

// Builds one small scene with a store, a wardrobe and a baby out of written resources, then lets
// the tests dress the baby and compare three things: what the renderers show, what the manager
// wears and what the "dressed" record lists. loadBaby has to run first in a test, since it sets
// the pointers that the other helpers use.
class AppearanceTest : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    useShippedResource("data");
    // The textures differ only by name. The tests compare the loaded pointers and not the pixels,
    // so two by two is large enough.
    for (const char* t :
         {"skin/white", "skin/brown", "skin/black", "eyes/2", "eyes/3", "hair/m6", "hair/f3", "hair/f7"})
      writeResource(t, R"({"kind": "renderTexture", "width": 2, "height": 2})");
    // The baby's Body player holds both clips, rest as its main clip and idle in its list. The
    // socks test expects a garment's own player to end up with both.
    writeResource("clips/rest", R"({"kind": "clip", "length": 1})");
    writeResource("clips/idle", R"({"kind": "clip", "length": 1})");
    // h + 6 skips the six characters of "hairs/", so "hairs/curly" makes an object named "curly",
    // the name the tests check. The Back child hides with layer 2, the layer that the hood's
    // hideHairLayer names.
    for (const char* h : {"hairs/boy", "hairs/girl", "hairs/curly", "hairs/bun"})
      writeResource(h, std::string(R"({"object": {"name": ")") + (h + 6) +
                           R"(", "components": [{"type": "MeshRenderer"}], "children": [{"name": "Back",
                             "components": [{"type": "MeshRenderer"}, {"type": "CharacterHideWithLayer", "layer": 2}]}]}})");
    // Hat and cap both claim slot 3, so they cannot be worn together. Only the hat lies in layer
    // 2, as the bib does, which makes these two the garments that the hood hides.
    writeResource("garments/hat", garment("Hat", "[3]", R"(, "layers": [2])"));
    writeResource("garments/cap", garment("Cap", "[3]"));
    writeResource("garments/bib", garment("Bib", "[5]", R"(, "layers": [2])"));
    // The hideParts numbers are positions in the manager's "parts" list in loadBaby, counted from
    // 0: 1 is Baby/Upper and 5 is Baby/Arms. Reordering that list changes what every garment here
    // hides.
    writeResource("garments/shirt", garment("Shirt", "[0]", R"(, "hideParts": [1, 5])"));
    writeResource("garments/trousers", garment("Trousers", "[1]", R"(, "hideParts": [2])"));
    // Takes the slots of both the shirt and the trousers, but hides only Baby/Upper and
    // Baby/Lower. Swapping the shirt for the suit therefore has to bring the arms back.
    writeResource("garments/suit", garment("Suit", "[0, 1]", R"(, "hideParts": [1, 2], "isPajama": true)"));
    writeResource("garments/hood", garment("Hood", "[6]", R"(, "hideHairLayer": 2, "canHide": false)"));
    // Hand names the bone to follow and Grip the child that has to land on it. Grip is shifted by
    // 0.5 and turned by 30 degrees, so placing the ring's own origin on the bone would not pass
    // the test.
    writeResource("garments/ring", R"({"object": {"name": "Ring", "components": [{"type": "CharacterDress",
        "dressParts": [7], "follow": true, "reference": "Hand", "positionReference": "Grip"},
        {"type": "Animation", "playAutomatically": false}],
      "children": [{"name": "Mesh", "components": [{"type": "MeshRenderer"}]},
                   {"name": "Grip", "position": [0, 0.5, 0], "rotation": [0, 0, 30]}]}})");
    // The renderer is on the garment itself and there is no Mesh child, so shown(CharacterDress*)
    // does not suit the socks.
    writeResource("garments/socks",
                  R"({"object": {"name": "Socks", "components": [{"type": "CharacterDress", "dressParts": [4]},
                       {"type": "Animation", "playAutomatically": false}, {"type": "MeshRenderer"}]}})");
  }

  // One lower-case name serves as object name, template path and viewer index. The "dressed"
  // record lists this name, such as "hat", while worn() gives the garment's own object name,
  // "Hat".
  static std::string wardrobeItem(const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "ConnectedTemplate", "templateName": "garments/)" +
           name + R"("}, {"type": "ObjectViewerInfo", "index": ")" + name + R"("}]})";
  }

  // The store's root, the wardrobe and the baby; `look` adds fields to the look plug-in. `before` edits the
  // records before the baby starts.
  void loadBaby(const std::string& look = "", const std::function<void(game::Data&)>& before = {}) {
    std::string items;
    for (const char* g : {"hat", "cap", "bib", "shirt", "trousers", "suit", "hood", "socks", "ring"})
      items += (items.empty() ? "" : ", ") + wardrobeItem(g);
    // Yields "face0" to "face18" in quotes and separated by commas, 19 names in all. A name's
    // number is also its position in the record's deformation list.
    std::string names;
    for (int i = 0; i < 19; ++i) names += (i ? ", \"face" : "\"face") + std::to_string(i) + "\"";
    // The two extra hair lists of the look plug-in pair up by position: hair 4 goes with
    // hairs/curly and hair 7 with hairs/bun. The texture patterns take a number for {0}, so male
    // hair 6 loads "hair/m6".
    loadScene(R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene", "sceneName": "stanzetta"}]},
      {"name": "Wardrobe", "children": [)" +
              items + R"(]},
      {"name": "Baby", "components": [
        {"type": "Character", "animationBaby": "Baby/Body", "deformator": "Baby"},
        {"type": "CharacterAddModel", "model": "Baby/Body", "priority": 5},
        {"type": "CharacterDeformations", "deformations": [)" +
              names + R"(]},
        {"type": "CharacterAddInstance", "model": "hairs/boy", "baseAnimation": "Baby", "skipTransforms": true},
        {"type": "CharacterMaterialReferenceFromModel", "materialRenderer": "Baby/Skin"},
        {"type": "CharacterSetTexture", "material": "Baby", "textureName": "_MainTex"},
        {"type": "CharacterGenerateChild", "eyes": "eyes/{0}", "maleHairs": "hair/m{0}", "femaleHairs": "hair/f{0}",
         "whiteTexture": "skin/white", "brownTexture": "skin/brown", "blackTexture": "skin/black",
         "bodyTextures": ["Baby"], "eyeRenderers": ["Baby/Eye"], "deformator": "Baby", "hairModel": "Baby",
         "hairMaleModel": "hairs/boy", "hairFemaleModel": "hairs/girl",
         "extraModelsFemale": ["hairs/curly", "hairs/bun"], "extraModelsFemaleHairs": [4, 7])" +
              look + R"(},
        {"type": "CharacterManageDresses", "child": "Baby",
         "parts": ["Baby/Diaper", "Baby/Upper", "Baby/Lower", "Baby/Feet", "Baby/Trunk", "Baby/Arms"],
         "hidedParts": ["Baby/Diaper"]}],
       "children": [
        {"name": "Body", "components": [{"type": "Animation", "playAutomatically": false, "clip": "clips/rest",
           "clips": ["clips/idle"]}, {"type": "RouteStopAnimation", "character": "Baby"}]},
        {"name": "Skin", "components": [{"type": "MeshRenderer"}]},
        {"name": "Eye", "components": [{"type": "MeshRenderer"}]},
        {"name": "Diaper", "components": [{"type": "MeshRenderer"}]},
        {"name": "Upper", "components": [{"type": "MeshRenderer"}]},
        {"name": "Lower", "components": [{"type": "MeshRenderer"}]},
        {"name": "Feet", "components": [{"type": "MeshRenderer"}]},
        {"name": "Trunk", "components": [{"type": "MeshRenderer"}]},
        {"name": "Arms", "components": [{"type": "MeshRenderer"}]},
        {"name": "Arm", "position": [1, 1, 0], "children": [{"name": "Hand", "position": [0, 2, 3], "rotation": [0, 90, 0]}]}]}]})");
    // The store comes from the SwapScene on Root, so it can be read only after the scene is
    // loaded. Later loads in the same test find the earlier records in it, which the reload tests
    // build on.
    store = game::SwapScene::GetData();
    ASSERT_NE(store, nullptr);
    record = store->getData<game::BabyData>("baby");
    dressed = store->getData<CharacterManageDresses::DressingData>("dressed");
    ASSERT_TRUE(record && dressed);
    // Runs after record and dressed are set, so a callback can use these members directly, and
    // before the step that starts the character, so its edits count as saved data.
    if (before) before(*store);
    engine::Object* b = world().find("Baby");
    looks = b->getComponent<game::CharacterGenerateChild>();
    manager = b->getComponent<CharacterManageDresses>();
    character = b->getComponent<game::Character>();
    hair = b->getComponent<game::CharacterAddInstance>();
    ASSERT_TRUE(looks && manager && character && hair);
    // Has to come before the step, because the looks are applied from this record when the
    // character starts.
    looks->setBabyData(record);
    world().step(0.1);  // the character starts: the looks and the garments are applied
  }

  // Goes through the manager with the same two wardrobe components that a saved garment is found
  // by. The garment takes effect within the call: the tests read the renderers and the record
  // right after it without a step.
  CharacterDress* wear(const std::string& item) {
    engine::Object* o = world().find("Wardrobe/" + item);
    return manager->addDress(o->getComponent<game::ConnectedTemplate>(), o->getComponent<game::ObjectViewerInfo>());
  }
  // Gives the items in the order of the scene's list, hat first and ring last. The reload tests
  // save other orders, so a result in the saved order cannot come from this list.
  std::vector<game::ObjectViewerInfo*> wardrobe() {
    std::vector<game::ObjectViewerInfo*> list;
    for (engine::Object* o : world().find("Wardrobe")->children())
      list.push_back(o->getComponent<game::ObjectViewerInfo>());
    return list;
  }
  // Skips empty references and keeps the manager's order, in which a replaced garment leaves and
  // the new one joins at the end.
  std::vector<std::string> worn() const {
    std::vector<std::string> names;
    for (const auto& d : manager->dresses)
      if (d) names.push_back(d->object().name());
    return names;
  }
  // The path form is for body parts, whose renderer is on the object itself. The other overload
  // looks at a garment's Mesh child.
  bool shown(const std::string& path) { return world().find(path)->getComponent<engine::Renderer>()->enabled(); }
  bool shown(CharacterDress* d) { return d->object().findByName("Mesh")->getComponent<engine::Renderer>()->enabled(); }
  // Asks for the current hair instance each time, because changing the hair number can replace the
  // whole model.
  bool hairBackShown() {
    return hair->instanceObject()->findByName("Back")->getComponent<engine::Renderer>()->enabled();
  }
  std::shared_ptr<engine::Texture> texture(const std::string& name) {
    return world().resources().load<engine::Texture>(name);
  }

  // Error lines of the baby (the store's root reports the services this small scene lacks).
  std::string errors() const { return errorLines({"Scene ", "Easer"}); }

  // Plain pointers that each loadBaby call sets again. Garment pointers that a test got from
  // wear() belong to the scene before the reload and should not be used after it.
  game::Data* store = nullptr;
  game::BabyData* record = nullptr;
  CharacterManageDresses::DressingData* dressed = nullptr;
  game::CharacterGenerateChild* looks = nullptr;
  CharacterManageDresses* manager = nullptr;
  game::Character* character = nullptr;
  game::CharacterAddInstance* hair = nullptr;
};

TEST_F(AppearanceTest, recordLooksReachTheModel) {
  struct Case {
    int color;
    const char* skin;
  };
  // Colour 3 has no texture of its own and is expected to take the black one, the same as colour
  // 2.
  for (Case c : {Case{0, "skin/white"}, Case{1, "skin/brown"}, Case{2, "skin/black"}, Case{3, "skin/black"}}) {
    SCOPED_TRACE(c.color);
    // The lambda reads the member record when it is called, and by then loadBaby has pointed it at
    // the newly loaded scene's record.
    loadBaby("", [&](game::Data&) {
      record->color = c.color;
      record->eyeNumber = 2;  // plus eyesBase 1
      record->male = true;
      record->hairNumber = 6;
    });
    const auto skin = texture(c.skin);
    EXPECT_EQ(world().find("Baby/Skin")->getComponent<engine::Renderer>()->material()->getTexture("_MainTex"), skin);
    EXPECT_EQ(world().find("Baby/Eye")->getComponent<engine::Renderer>()->material()->getTexture("_MainTex"),
              texture("eyes/3"));
    EXPECT_EQ(looks->hairTexture, texture("hair/m6"));
    EXPECT_EQ(hair->instanceObject()->name(), "boy");
  }
  EXPECT_EQ(errors(), "");
}

TEST_F(AppearanceTest, girlsSpecialHairModelsFollowTheHairNumber) {
  loadBaby("", [&](game::Data&) {
    record->male = false;
    record->hairNumber = 7;  // listed second
  });
  EXPECT_EQ(hair->instanceObject()->name(), "bun");
  EXPECT_EQ(looks->hairTexture, texture("hair/f7"));
  // The address is kept only for comparison and is not followed later. The Ref beside it is what
  // tells whether the object still exists.
  engine::Object* firstModel = hair->instanceObject();
  engine::Ref<engine::Object> first(firstModel);
  looks->changeHair(3);  // not listed: the default model is rebuilt
  world().step(0.1);
  EXPECT_EQ(record->hairNumber, 3);
  EXPECT_EQ(hair->instanceObject()->name(), "girl");
  EXPECT_NE(hair->instanceObject(), firstModel);
  EXPECT_EQ(first.get(), nullptr) << "the old model is destroyed";
  EXPECT_EQ(looks->hairTexture, texture("hair/f3"));
}

TEST_F(AppearanceTest, hairGroupMatchesSexAndNumber) {
  loadBaby();
  engine::Object& b = *world().find("Baby");
  // Both setups list number 5, so only the sex can decide between them. Number 2 is in neither
  // list and has to give null and not some default group.
  auto* boys = b.addComponent<game::CharacterHairSetup>();
  boys->male = true;
  boys->hairColors = {1, 5};
  auto* girls = b.addComponent<game::CharacterHairSetup>();
  girls->male = false;
  girls->hairColors = {5};
  record->male = false;
  record->hairNumber = 5;
  EXPECT_EQ(looks->hairGroup(), girls);
  // No step follows the change, so hairGroup has to read the record on each call and may not keep
  // an earlier answer.
  record->male = true;
  EXPECT_EQ(looks->hairGroup(), boys);
  record->hairNumber = 2;
  EXPECT_EQ(looks->hairGroup(), nullptr);
}

TEST_F(AppearanceTest, recordDeformationsReachTheModelAndFollowLaterChanges) {
  loadBaby("", [&](game::Data&) {
    record->deformations.clear();
    // Each position gets its own value, 0 for face0, 0.2 for face4 and 0.9 for face18, so a
    // shifted or swapped index would show.
    for (int i = 0; i < 19; ++i) record->deformations.push_back(i / 20.0f);
  });
  for (int i = 0; i < 19; ++i) EXPECT_FLOAT_EQ(character->getDeform("face" + std::to_string(i)), i / 20.0f) << i;
  // Written straight into the list without calling change(), so the next step alone has to carry
  // the new value to the character.
  record->deformations[4] = -0.5f;  // growth changes the face
  world().step(0.1);
  EXPECT_FLOAT_EQ(character->getDeform("face4"), -0.5f);
}

TEST_F(AppearanceTest, shortDeformationListIsFilledWithTheNeutralValue) {
  // Two values for 19 names: face1 takes the last one given, and the names from face2 on have
  // nothing in the record. The last name, face18, stands for the filled ones and gets -1.
  loadBaby("", [&](game::Data&) { record->deformations = {0.25f, 0.5f}; });
  EXPECT_FLOAT_EQ(character->getDeform("face1"), 0.5f);
  EXPECT_FLOAT_EQ(character->getDeform("face18"), -1);
  EXPECT_EQ(record->deformations.size(), 2u) << "the record keeps its own list";
}

TEST_F(AppearanceTest, garmentsSharingASlotReplaceEachOther) {
  loadBaby();
  wear("hat");
  wear("bib");
  // The cap claims the hat's slot 3 and pushes it out, while the bib in slot 5 stays. The cap
  // joins at the end, hence Bib before Cap.
  CharacterDress* cap = wear("cap");
  ASSERT_NE(cap, nullptr);
  EXPECT_EQ(worn(), (std::vector<std::string>{"Bib", "Cap"}));
  EXPECT_EQ(dressed->dresses, (std::vector<std::string>{"bib", "cap"}));
  // Two slots at once.
  wear("shirt");
  wear("trousers");
  EXPECT_FALSE(shown("Baby/Upper"));
  EXPECT_FALSE(shown("Baby/Arms"));
  EXPECT_FALSE(shown("Baby/Lower"));
  // Slots 0 and 1 were held by two garments, so one call takes off both the shirt and the
  // trousers. Hidden parts have to be worked out again from what is still worn: Upper stays hidden
  // because the suit hides it too, but nothing hides the arms now.
  wear("suit");
  EXPECT_EQ(worn(), (std::vector<std::string>{"Bib", "Cap", "Suit"}));
  EXPECT_TRUE(manager->withPajama());
  EXPECT_TRUE(shown("Baby/Arms")) << "the shirt that hid the arms is off";
  EXPECT_FALSE(shown("Baby/Upper"));
  EXPECT_EQ(cap->object().transform().parent(), &character->transform());
  EXPECT_EQ(errors(), "");
}

TEST_F(AppearanceTest, hairLayerHidesTheHairAndGarmentsOfThatLayerUntilTakenOff) {
  loadBaby();
  CharacterDress* hat = wear("hat");
  CharacterDress* bib = wear("bib");
  CharacterDress* shirt = wear("shirt");
  ASSERT_TRUE(hat && bib && shirt);
  // The hat and the bib are in layer 2 already, yet the hair shows: lying in a layer hides nothing
  // until a garment names that layer in hideHairLayer.
  EXPECT_TRUE(hairBackShown());
  // The hood hides layer 2, and with it the hair's Back, the hat and the bib. The shirt has no
  // layer, and the hood does not hide itself.
  CharacterDress* hood = wear("hood");
  ASSERT_NE(hood, nullptr);
  EXPECT_FALSE(hairBackShown());
  EXPECT_FALSE(shown(hat));
  EXPECT_FALSE(shown(bib));
  EXPECT_TRUE(shown(shirt));
  EXPECT_TRUE(shown(hood));
  // Called on the garment and not on the manager, but the result has to be the same: the layer
  // shows again and the hood leaves the saved list.
  hood->Remove();
  EXPECT_TRUE(hairBackShown());
  EXPECT_TRUE(shown(hat));
  EXPECT_TRUE(shown(bib));
  EXPECT_EQ(dressed->dresses, (std::vector<std::string>{"hat", "bib", "shirt"}));
}

TEST_F(AppearanceTest, washingHidesRemovableGarmentsAndRestoresTheView) {
  loadBaby();
  CharacterDress* shirt = wear("shirt");
  CharacterDress* hood = wear("hood");
  // The hood itself stays, yet its effect on the hair is lifted, so the Back shows. The diaper
  // goes the other way because the scene lists it in hidedParts.
  manager->setHide(true);
  EXPECT_FALSE(shown(shirt));
  EXPECT_TRUE(shown(hood)) << "a garment that cannot be hidden stays";
  EXPECT_TRUE(shown("Baby/Upper")) << "the whole body shows";
  EXPECT_FALSE(shown("Baby/Diaper"));
  EXPECT_TRUE(hairBackShown());
  // The view is worked out from the garments still worn, so the shirt covers Upper again and the
  // hood hides the hair again.
  manager->setHide(false);
  EXPECT_TRUE(shown(shirt));
  EXPECT_FALSE(shown("Baby/Upper"));
  EXPECT_TRUE(shown("Baby/Diaper"));
  EXPECT_FALSE(hairBackShown());
  // Taking all off keeps what cannot be hidden.
  manager->deleteAllDresses();
  // The hood was written with canHide false, which protects it here as well as during washing. The
  // record has to agree, or the next load would lose it.
  EXPECT_EQ(worn(), (std::vector<std::string>{"Hood"}));
  EXPECT_EQ(dressed->dresses, (std::vector<std::string>{"hood"}));
}

TEST_F(AppearanceTest, garmentPlaysTheBabysClipsAndLeavesTheCharacterWhenTakenOff) {
  loadBaby();
  CharacterDress* socks = wear("socks");
  ASSERT_NE(socks, nullptr);
  auto* player = socks->getComponent<engine::Animation>();
  ASSERT_NE(player, nullptr);
  // States go by the last part of the clip's resource name, so "clips/idle" is found as "idle".
  EXPECT_NE(player->state("idle"), nullptr);
  EXPECT_NE(player->state("rest"), nullptr);
  // Counts how often the garment's player is in the character's list, so that a player added twice
  // would show up as 2 and not pass as present.
  auto models = [&] {
    int n = 0;
    for (const auto& m : character->animations) n += m.get() == player;
    return n;
  };
  EXPECT_EQ(models(), 1);
  int changed = 0;
  manager->changedDresses.listeners.add([&] { ++changed; });
  manager->deleteDress(socks);
  // The player has to be out of the list as soon as deleteDress returns, before the object itself
  // goes. The pointer is only compared here, not followed.
  EXPECT_EQ(models(), 0);
  EXPECT_EQ(changed, 1);
  world().step(0.1);
  EXPECT_FALSE(world().find("Baby")->findByName("Socks"));
}

TEST_F(AppearanceTest, followingGarmentSitsOnItsBoneEveryFrame) {
  loadBaby();
  CharacterDress* ring = wear("ring");
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->enabled());
  engine::Object* hand = world().find("Baby")->findByName("Hand");
  engine::Object* grip = ring->object().findByName("Grip");
  ASSERT_EQ(ring->refBone.get(), hand);
  // The absolute value is needed because a quaternion and its negative describe the same turn. The
  // dot product is the cosine of half the angle between them, so 0.9999 lets through about 1.6
  // degrees.
  auto sits = [&] {
    const engine::Vec3 d = grip->transform().position() - hand->transform().position();
    EXPECT_LT(glm::length(d), 1e-4f);
    const float dot = std::fabs(glm::dot(grip->transform().rotation(), hand->transform().rotation()));
    EXPECT_GT(dot, 0.9999f);
  };
  world().step(0.1);
  sits();
  // Moves the bone's parent and leaves the bone's local position alone, so the garment has to
  // follow the world position.
  world().find("Baby")->findByName("Arm")->transform().setLocalPosition(engine::Vec3(-2, 0, 1));
  world().step(0.1);
  sits();
}

// A prop named like a bone, right below the character, is what the whole-character search meets first; with a
// rig the bone below the rig is taken.
TEST_F(AppearanceTest, aFollowingGarmentTakesItsBoneFromTheRigAndWithoutOneFromTheWholeCharacter) {
  for (bool rigged : {true, false}) {
    loadBaby();
    engine::Object* baby = world().find("Baby");
    // Created directly under the baby, while the real bone lies one level deeper below Arm. The
    // full path "Baby/Arm/Hand" tells the two apart in the check.
    engine::Object* prop = world().createObject("Hand", baby);
    if (rigged) baby->findByName("Arm")->addComponent<game::BabyRig>();
    CharacterDress* ring = wear("ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->refBone.get(), rigged ? world().find("Baby/Arm/Hand") : prop) << rigged;
    // Gives the second round a fresh world, without the first round's prop and rig.
    restartWorld();
  }
}

TEST_F(AppearanceTest, savedGarmentsAreWornAgainAfterAReload) {
  loadBaby();
  wear("bib");
  wear("suit");
  wear("hat");
  ASSERT_EQ(dressed->dresses, (std::vector<std::string>{"bib", "suit", "hat"}));
  // The room again, over the same store; a garment of an older wardrobe is in the record too.
  dressed->dresses = {"bib", "gone", "suit", "hat"};
  loadBaby();
  // The start alone puts nothing on, although the record has names. They become garments only when
  // load() is given the wardrobe items to match them with.
  EXPECT_TRUE(worn().empty());
  manager->load(wardrobe(), nullptr);
  EXPECT_EQ(worn(), (std::vector<std::string>{"Bib", "Suit", "Hat"}));
  EXPECT_EQ(dressed->dresses, (std::vector<std::string>{"bib", "suit", "hat"})) << "the unknown garment is dropped";
  EXPECT_FALSE(shown("Baby/Upper"));
  EXPECT_TRUE(manager->withPajama());
}

TEST_F(AppearanceTest, aSavedListRepeatingGarmentsPutsEachOnOnce) {
  loadBaby();
  // A damaged save: the same garments over and over, and many that no wardrobe has.
  std::vector<std::string> list;
  // Adds 200,000 entries, and the suit makes 200,001. The different names are hat, bib, suit and
  // gone0 to gone49, 53 in all, which are the two numbers in the expected error line. Round 0 adds
  // the hat, so it comes first in the result.
  for (int i = 0; i < 100'000; ++i) {
    list.push_back(i % 2 ? "bib" : "hat");
    list.push_back("gone" + std::to_string(i % 50));
  }
  list.push_back("suit");
  dressed->dresses = list;
  dressed->change();
  loadBaby();
  // Starting the room leaves the long list as it is, so the shortening below is the work of
  // load().
  ASSERT_EQ(dressed->dresses.size(), list.size());
  // Drops the lines of the two room loads, so the counts below belong to load() alone.
  log.clear();
  manager->load(wardrobe(), nullptr);
  EXPECT_EQ(worn(), (std::vector<std::string>{"Hat", "Bib", "Suit"}));
  EXPECT_EQ(dressed->dresses, (std::vector<std::string>{"hat", "bib", "suit"}));
  EXPECT_EQ(log.count(engine::LogLevel::Error, "\"dresses\" names 200001 garments but only 53 different ones"), 1)
      << errorLines();
  // 50 different names are in no wardrobe, so the limit of 11 shows that the warnings are capped
  // and do not grow with the list.
  EXPECT_LE(log.count(engine::LogLevel::Warning, "in no wardrobe"), 11);
}

}  // namespace

namespace {

// The room as shipped: its baby shows the "baby" record's looks and says so once.
class ShippedLooksTest : public testing_support::WorldFixture {
 protected:
  void SetUp() override { useShippedScene("stanzetta"); }
};

TEST_F(ShippedLooksTest, roomBabyShowsTheRecordsLooks) {
  // The record as a saved game has it: a girl, black skin, eyes 1, hair 3.
  {
    // A small scene whose only purpose is to create the store, so that the record can be filled
    // before the real room starts and reads it.
    loadScene(R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene", "sceneName": "seed"}]}]})", "Seed");
    game::BabyData* record = game::SwapScene::GetData()->getData<game::BabyData>("baby");
    record->male = false;
    record->color = 2;
    record->eyeNumber = 1;
    record->hairNumber = 3;
    record->change();
  }
  ASSERT_TRUE(world().loadScene("stanzetta"));
  world().step(0.1);
  engine::Object* baby = world().find("stanzetta/Baby");
  ASSERT_NE(baby, nullptr);
  auto* looks = baby->getComponent<game::CharacterGenerateChild>();
  ASSERT_NE(looks, nullptr);
  auto texture = [&](const std::string& n) { return world().resources().load<engine::Texture>(n); };
  // Guards the comparison below: if the texture failed to load, two null pointers would compare
  // equal and the check would pass for nothing.
  EXPECT_NE(texture("looks/skin/black"), nullptr);
  EXPECT_EQ(baby->findPath("Skin")->getComponent<engine::Renderer>()->material()->getTexture("_MainTex"),
            texture("looks/skin/black"));
  // Eye number 1 in the record shows texture 2, because the base of 1 is added to it.
  EXPECT_EQ(baby->findPath("Eyes")->getComponent<engine::Renderer>()->material()->getTexture("_MainTex"),
            texture("looks/eyes/2"));
  EXPECT_EQ(looks->hairTexture, texture("looks/hair/female/3"));
  auto* hair = baby->getComponent<game::CharacterAddInstance>();
  ASSERT_NE(hair->instanceObject(), nullptr);
  EXPECT_EQ(hair->instanceObject()->name(), "GirlHair");
  // Compares whole lines, so a second report or one with other values changes the result. The log
  // is not cleared first, so a line from the seed scene would count too.
  int lines = 0;
  for (const auto& l : log.lines()) lines += l.text == "baby: a girl, skin 2, eyes 1, hair 3, wearing nothing";
  EXPECT_EQ(lines, 1);
  for (const auto& l : log.lines()) EXPECT_NE(l.level, engine::LogLevel::Warning) << l.text;
}

}  // namespace
