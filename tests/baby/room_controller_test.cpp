// The room controller: the light derived from the clock (day and night mix, lamp, intensities, moving lights,
// textures), the interface's lamp flags, the start-up steps, the room's dressing and the gifts credited by
// points.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "baby/generate_children.h"
#include "baby_fixture.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "objects/object_viewer.h"
#include "objects/open_object_viewer.h"
#include "objects/slot_positioning.h"
#include "scene/swap_scene.h"
#include "state/baby_data.h"
#include "state/baby_status_data.h"
#include "state/data.h"
#include "state/objects_data.h"

namespace babytest {
namespace {
using game::GenerateChildren;
using LightStateEnum = GenerateChildren::LightStateEnum;

// Counts the controller's start-up calls.
class CountingOperation : public game::GenerateChildrenOperation {
 public:
  using Base = game::GenerateChildrenOperation;
  static void describe(engine::TypeBuilder<CountingOperation>&) {}
  void operate() override { ++calls; }
  int calls = 0;
};

class RoomControllerTest : public BabyTest {
 protected:
  void registerTestTypes(engine::Registry& r) override { r.add<CountingOperation>("CountingOperation"); }

  // A picture for every texture name the room asks for, in each light folder of `sex`.
  void writeRoomTextures(const std::string& sex) {
    namespace fs = std::filesystem;
    const fs::path picture = fs::path(GAME_DATA_DIR) / "resources" / "Box" / "boy.png";
    for (const char* folder : {"day", "night", "light", "always"})
      for (const char* name : {"wall", "floor"}) {
        fs::path dir = root / "resources" / "stanzetta" / sex / folder;
        fs::create_directories(dir);
        fs::copy_file(picture, dir / (std::string(name) + ".png"), fs::copy_options::overwrite_existing);
        writeResource("stanzetta/" + sex + "/" + folder + "/" + name,
                      R"({"kind": "texture", "file": ")" + std::string(name) + R"(.png"})");
      }
  }

  // The room: one wall that mixes day and night, a constant floor, a lamp-dependent light pair, a light whose
  // intensity follows the night weight and one that turns with the time of day. `fields` go into the
  // controller.
  // `before` lists objects loaded ahead of the room (each with a trailing comma), `children` more children of
  // the room (each with a leading comma).
  void loadLitRoom(const std::string& fields = "", const std::string& before = "", const std::string& children = "") {
    writeRoomTextures("boy");
    writeResource("roomShader", R"({"kind": "shader", "properties": {"_MainTex": "texture", "_SecondTex": "texture",
      "_MixFactor": "float"}})");
    writeResource("wallMaterial", R"({"kind": "material", "shader": "roomShader"})");
    writeResource("Kid", R"({"object": {"name": "Kid"}})");
    loadScene(R"({"objects": [)" + before + R"({"name": "Room", "components": [{"type": "GUIInfo"},
      {"type": "GenerateChildren", "child": "Kid",
       "renderers": ["Room/Wall"], "textures": ["wall"],
       "constantRenderers": ["Room/Floor"], "constantTextures": ["floor"],
       "lights": ["Room/Sun"], "maximumIntensity": [1.2], "minimumIntensity": [0.2],
       "dayNightLights": ["Room/Sun"], "ligthLights": ["Room/Lamp"],
       "transformingLights": ["Room/Sun"],
       "transformingLightsPositiveMax": ["Room/MorningMax"], "transformingLightsPositiveMin": ["Room/MorningMin"],
       "transformingLightsNegativeMax": ["Room/AfternoonMax"], "transformingLightsNegativeMin": ["Room/AfternoonMin"])" +
              fields + R"(},
      {"type": "CountingOperation"}],
      "children": [
        {"name": "Wall", "components": [{"type": "MeshRenderer", "material": "wallMaterial"}]},
        {"name": "Floor", "components": [{"type": "MeshRenderer"}]},
        {"name": "Sun", "components": [{"type": "Light", "lightType": "Directional"}]},
        {"name": "Lamp", "components": [{"type": "Light"}]},
        {"name": "MorningMax"}, {"name": "MorningMin", "rotation": [0, 90, 0]},
        {"name": "AfternoonMax", "rotation": [0, 180, 0]}, {"name": "AfternoonMin", "rotation": [0, 270, 0]})" +
              children + "]}]}");
    engine::Object* room = world().find("Room");
    ASSERT_NE(room, nullptr);
    gc = room->getComponent<GenerateChildren>();
    gui = room->getComponent<game::GUIInfo>();
    sun = world().find("Room/Sun")->getComponent<engine::Light>();
    lamp = world().find("Room/Lamp")->getComponent<engine::Light>();
    wall = world().find("Room/Wall")->getComponent<engine::Renderer>();
    ASSERT_TRUE(gc && gui && sun && lamp && wall);
  }

  std::shared_ptr<engine::Texture> texture(const std::string& folder, const std::string& name = "wall") {
    return world().resources().load<engine::Texture>("stanzetta/boy/" + folder + "/" + name);
  }
  float mix() { return wall->material()->getFloat("_MixFactor"); }
  // How far, in degrees, the sun is from a turn of `degrees` about the up axis.
  float sunOff(float degrees) {
    return engine::maths::angle(sun->transform().localRotation(), engine::maths::angleAxis(degrees, {0, 1, 0}));
  }
  std::vector<std::string> roomLines() const {
    std::vector<std::string> out;
    for (const auto& l : log.lines())
      if (l.text.rfind("room: ", 0) == 0) out.push_back(l.text);
    return out;
  }

  GenerateChildren* gc = nullptr;
  engine::Light* sun = nullptr;
  engine::Light* lamp = nullptr;
  engine::Renderer* wall = nullptr;
};

// cos((s - 07:00) / 13 h * pi), squared.
float nightWeight(float s) {
  float c = std::cos((s - at(7)) / (at(20) - at(7)) * 3.14159265f);
  return c * c;
}

TEST_F(RoomControllerTest, lightStateFollowsTheClock) {
  setLocal(12);
  loadLitRoom();
  struct Case {
    float time;
    bool lighted, autolight;
    float factor;
    LightStateEnum state;
    bool sign, night, ext;
  };
  const Case cases[] = {
      // No lamp: the night flag holds until the day is 0.3 on (10:54), and again after 20:00.
      {at(7), false, false, 1, LightStateEnum::DayNight, true, true, false},
      {at(10), false, false, nightWeight(at(10)), LightStateEnum::DayNight, true, true, false},
      {at(10, 53), false, false, nightWeight(at(10, 53)), LightStateEnum::DayNight, true, true, false},
      {at(10, 54), false, false, nightWeight(at(10, 54)), LightStateEnum::DayNight, true, false, false},
      {at(12), false, false, nightWeight(at(12)), LightStateEnum::DayNight, true, false, false},
      {at(15), false, false, nightWeight(at(15)), LightStateEnum::DayNight, false, false, false},
      {at(20), false, false, 1, LightStateEnum::DayNight, false, false, false},
      {at(20, 0, 1), false, false, 1, LightStateEnum::DayNight, false, true, true},
      {at(3), false, false, 1, LightStateEnum::DayNight, true, true, true},
      // The lamp switch: lamp light by day and by night.
      {at(22), true, false, 0, LightStateEnum::Light, false, true, true},
      {at(12), true, false, 0, LightStateEnum::Light, true, false, false},
      // The automatic lamp: on when the night weight exceeds 0.3, and all night.
      {at(18, 30), false, true, 0, LightStateEnum::Light, false, false, false},
      {at(12), false, true, nightWeight(at(12)), LightStateEnum::DayNight, true, false, false},
      {at(8), false, true, 0, LightStateEnum::Light, true, true, false},
      {at(2), false, true, 0, LightStateEnum::Light, true, true, true},
  };
  for (const Case& c : cases) {
    gc->fixedSeconds = c.time;
    gc->lighted = c.lighted;
    gc->autolight = c.autolight;
    GenerateChildren::LightState s = gc->getState();
    const std::string at = std::to_string(c.time) + (c.lighted ? " lighted" : "") + (c.autolight ? " auto" : "");
    EXPECT_NEAR(s.factor, c.factor, 1e-4) << at;
    EXPECT_EQ(s.state, c.state) << at;
    EXPECT_EQ(s.sign, c.sign) << at;
    EXPECT_EQ(GenerateChildren::isNight, c.night) << at;
    EXPECT_EQ(gc->ext, c.ext) << at;
  }
  EXPECT_NEAR(nightWeight(at(10)), 0.56f, 0.01f);
}

TEST_F(RoomControllerTest, forcedLightStateChangesNothingElse) {
  setLocal(12);
  loadLitRoom(R"(, "forceLightState": {"factor": 0.25, "state": "Light", "sign": true})");
  EXPECT_FALSE(GenerateChildren::isNight);
  setLocal(23);
  world().step(1);
  EXPECT_FLOAT_EQ(GenerateChildren::staticState.factor, 0.25f);
  EXPECT_EQ(GenerateChildren::staticState.state, LightStateEnum::Light);
  EXPECT_FALSE(GenerateChildren::isNight) << "the forced state skips the night flag";
  EXPECT_FALSE(gc->ext);
  EXPECT_EQ(lamp->enabled(), true);
  EXPECT_FLOAT_EQ(sun->intensity, 0.75f * 1.2f + 0.25f * 0.2f);
}

TEST_F(RoomControllerTest, aDayAndANightOnTheClock) {
  setLocal(3);
  loadLitRoom();
  // 03:00: the night mix, the lamp off and switchable.
  EXPECT_EQ(wall->material()->mainTexture(), texture("day"));
  EXPECT_EQ(wall->material()->getTexture("_SecondTex"), texture("night"));
  EXPECT_EQ(world().find("Room/Floor")->getComponent<engine::Renderer>()->material()->mainTexture(),
            texture("always", "floor"));
  EXPECT_FLOAT_EQ(mix(), 1);
  EXPECT_FLOAT_EQ(sun->intensity, 0.2f);
  EXPECT_TRUE(sun->enabled());
  EXPECT_FALSE(lamp->enabled());
  EXPECT_FALSE(gui->lighted);
  EXPECT_TRUE(gui->turnableLight);

  struct Sample {
    int h, m;
    float factor;
    bool night, lampShown, turnable;
  };
  const Sample samples[] = {
      {4, 10, 1, true, true, false},  // the lamp span: shown on, not switchable
      {9, 0, nightWeight(at(9)), true, true, false},
      {12, 0, nightWeight(at(12)), false, true, false},
      {16, 0, nightWeight(at(16)), false, true, false},
      {20, 10, 1, true, false, true},
      {23, 50, 1, true, false, true},
  };
  for (const Sample& s : samples) {
    // Frames of ten minutes up to the sample's time.
    while (!(gc->getSeconds(true) >= at(s.h, s.m) - 1 && gc->getSeconds(true) < at(s.h, s.m) + 600)) world().step(600);
    world().step(1);
    const float f = s.h == 4 || s.h >= 20 ? 1.f : nightWeight(gc->getSeconds(true));
    const std::string when = std::to_string(s.h) + ":" + std::to_string(s.m);
    EXPECT_NEAR(mix(), f, 1e-3) << when;
    EXPECT_NEAR(sun->intensity, (1 - f) * 1.2f + f * 0.2f, 1e-3) << when;
    EXPECT_EQ(GenerateChildren::isNight, s.night) << when;
    EXPECT_EQ(GenerateChildren::staticState.state, LightStateEnum::DayNight) << when;
    EXPECT_EQ(gui->lighted, s.lampShown) << when;
    EXPECT_EQ(gui->turnableLight, s.turnable) << when;
    EXPECT_EQ(wall->material()->mainTexture(), texture("day")) << when;
  }
  const std::vector<std::string> expected = {"room: a boy's room", "room: night", "room: lamp off", "room: lamp on",
                                             "room: day",          "room: night", "room: lamp off"};
  EXPECT_EQ(roomLines(), expected);
}

// The room cannot be dressed without its textures: each missing one is an error line naming it and the
// controller, and the room goes on with the textures it has.
TEST_F(RoomControllerTest, aMissingRoomTextureIsReportedAndTheRestAreApplied) {
  setLocal(3);
  loadLitRoom(R"(, "alwaysPath": "gone", "nightPath": "dark")");
  steps(3);
  EXPECT_EQ(errorLines(),
            "GenerateChildren on \"Room\": no texture \"stanzetta/boy/gone/floor\" among the resources\n"
            "GenerateChildren on \"Room\": no texture \"stanzetta/boy/dark/wall\" among the resources\n");
  EXPECT_EQ(wall->material()->mainTexture(), texture("day"));
  EXPECT_EQ(wall->material()->getTexture("_SecondTex"), nullptr);
}

TEST_F(RoomControllerTest, movingLightsTurnWithTheTimeOfDay) {
  setLocal(10);
  loadLitRoom();
  // Morning: from the morning Max reference (0 degrees) towards its Min (90) by the night weight.
  EXPECT_LT(sunOff(90 * nightWeight(at(10))), 0.1);
  setLocal(15);
  world().step(1);
  EXPECT_LT(sunOff(180 + 90 * nightWeight(gc->getSeconds(true))), 0.1) << "the afternoon pair";
  // Under the lamp the light keeps its turn.
  const engine::Quat before = sun->transform().localRotation();
  gc->lighted = true;
  world().step(1);
  setLocal(16);
  world().step(1);
  EXPECT_LT(engine::maths::angle(sun->transform().localRotation(), before), 1e-3);
}

TEST_F(RoomControllerTest, switchingTheLampAtNightSwapsTexturesAndLights) {
  setLocal(22);
  loadLitRoom();
  EXPECT_EQ(wall->material()->mainTexture(), texture("day"));
  EXPECT_FLOAT_EQ(sun->intensity, 0.2f);
  gc->lighted = true;  // the lamp action
  gc->forceUpdate = true;
  world().step(1);
  EXPECT_EQ(gc->currentState.state, LightStateEnum::Light);
  EXPECT_EQ(wall->material()->mainTexture(), texture("light"));
  EXPECT_FLOAT_EQ(mix(), 0);
  EXPECT_FALSE(sun->enabled());
  EXPECT_TRUE(lamp->enabled());
  EXPECT_FLOAT_EQ(sun->intensity, 1.2f) << "every intensity at its maximum";
  EXPECT_TRUE(gui->lighted);
  EXPECT_TRUE(gui->turnableLight);
  // Textures are swapped only when the kind of light changes.
  wall->material()->setMainTexture(nullptr);
  world().step(1);
  EXPECT_EQ(wall->material()->mainTexture(), nullptr);
  gc->lighted = false;
  world().step(1);
  EXPECT_EQ(wall->material()->mainTexture(), texture("day"));
  EXPECT_FLOAT_EQ(mix(), 1);
  EXPECT_TRUE(sun->enabled());
  EXPECT_FALSE(lamp->enabled());
  EXPECT_FLOAT_EQ(sun->intensity, 0.2f);
  EXPECT_FALSE(gui->lighted);
  const std::vector<std::string> expected = {"room: a boy's room", "room: night", "room: lamp off", "room: lamp on",
                                             "room: lamp off"};
  EXPECT_EQ(roomLines(), expected);
}

TEST_F(RoomControllerTest, lampSpanTurnsTheSwitchOffAndLocksIt) {
  setLocal(3, 59, 50);
  loadLitRoom();
  gc->lighted = true;
  world().step(1);
  EXPECT_TRUE(gui->lighted);
  EXPECT_TRUE(gui->turnableLight);
  world().step(20);  // 04:00:11
  EXPECT_FALSE(gc->lighted) << "the switch is turned off when the span begins";
  EXPECT_TRUE(gui->lighted) << "the lamp counts as on";
  EXPECT_FALSE(gui->turnableLight);
  // 20:00: switchable again; off without the automatic lamp, on with it.
  for (bool automatic : {false, true}) {
    setLocal(19, 59, 58);
    world().step(1);
    EXPECT_FALSE(gui->turnableLight);
    gc->autolight = automatic;
    world().step(1);
    EXPECT_TRUE(gui->turnableLight) << automatic;
    EXPECT_EQ(gui->lighted, automatic);
  }
}

TEST_F(RoomControllerTest, startUpStepsRunOnceAtTheFirstLightUpdate) {
  setLocal(12);
  loadLitRoom();
  auto* op = world().find("Room")->getComponent<CountingOperation>();
  EXPECT_EQ(op->calls, 1);
  gc->forceUpdate = true;
  world().step(1);
  gc->lighted = true;
  world().step(1);
  EXPECT_EQ(op->calls, 1);
  EXPECT_FALSE(gc->firstTimeInit);
}

TEST_F(RoomControllerTest, babyComesFromTheTemplateIntoTheRoom) {
  setLocal(12);
  loadLitRoom();
  engine::Object* kid = gc->baby.get();
  ASSERT_NE(kid, nullptr);
  EXPECT_EQ(kid->transform().parent(), &gc->transform());
  EXPECT_TRUE(kid->activeInHierarchy());
  EXPECT_EQ(kid->transform().localPosition(), engine::Vec3(0));
  EXPECT_EQ(kid->transform().localScale(), engine::Vec3(1));
  EXPECT_EQ(gc->sexPath, "boy");
}

TEST_F(RoomControllerTest, startUpLinksTheGamesSlotAndTheDiaperPoint) {
  setLocal(12);
  writeResource("Kid", R"({"object": {"name": "Kid", "children": [
    {"name": "Points", "components": [{"type": "Reference", "reference": 3, "referenced": "Kid/Bottom"},
                                      {"type": "Reference", "reference": 10, "referenced": "Kid/Diaper"}]},
    {"name": "Bottom"},
    {"name": "Diaper", "components": [{"type": "OpenObjectViewer"}, {"type": "SphereCollider"}]}]}})");
  loadScene(R"({"objects": [{"name": "Room", "components": [
      {"type": "GenerateChildren", "child": "Kid", "diaperViewer": "Viewers/Diapers"},
      {"type": "slotPositioningOperation", "viewer": "Viewers/Games", "reference": 7}],
    "children": [{"name": "Shelf", "components": [{"type": "Reference", "reference": 7, "referenced": "Room/Shelf/Slot"}],
      "children": [{"name": "Slot", "active": false, "components": [{"type": "SlotPositioningGames"}]}]}]},
    {"name": "Viewers", "children": [{"name": "Diapers", "components": [{"type": "ObjectViewer"}]},
                                     {"name": "Games", "components": [{"type": "ObjectViewer"}]}]}]})");
  auto* slot = world().find("Room")->findPath("Shelf/Slot")->getComponent<game::SlotPositioningGames>();
  auto* games = world().find("Viewers/Games")->getComponent<game::ObjectViewer>();
  auto* diapers = world().find("Viewers/Diapers")->getComponent<game::ObjectViewer>();
  ASSERT_TRUE(slot && games && diapers);
  EXPECT_EQ(slot->viewer.get(), games) << "found by number, also on an inactive object";
  engine::Object* diaper = world().find("Room/Kid/Diaper");
  ASSERT_NE(diaper, nullptr);
  EXPECT_EQ(diaper->getComponent<game::OpenObjectViewer>()->target.get(), diapers);
  EXPECT_EQ(diapers->reference.get(), diaper->getComponent<engine::SphereCollider>());
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

// A room with the save store: the "baby" record decides the sex, the status and objects records the gifts.
class StoredRoomTest : public RoomControllerTest {
 protected:
  void SetUp() override { useShippedResource("data"); }
  // The root with the store comes first in the room's scene; `setUp` edits the records before the room is made.
  void loadStoredRoom(const std::function<void(game::Data&)>& setUp, const std::string& fields = "") {
    writeRoomTextures("girl");
    // The records are set up by the first root; the room is made in a second load that keeps the store.
    loadScene(R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene", "sceneName": "stanzetta"}]}]})",
              "Store");
    store = game::SwapScene::GetData();
    ASSERT_NE(store, nullptr);
    setUp(*store);
    store->getData<game::BabyData>("baby")->change();  // saves the whole store
    loadLitRoom(R"(, "boyObjects": ["Room/BoyCot"], "girlObjects": ["Room/GirlCot"],
      "giftPoints": [100, 300], "giftAdded": [1, 2], "giftMarkers": ["Room/FirstMarker", "Room/SecondMarker"])" +
                    fields,
                R"({"name": "Root", "components": [{"type": "SwapScene", "sceneName": "stanzetta"}]},)",
                R"(, {"name": "BoyCot", "active": false}, {"name": "GirlCot", "active": false},
                   {"name": "FirstMarker", "active": false}, {"name": "SecondMarker", "active": false})");
    store = game::SwapScene::GetData();
    ASSERT_NE(store, nullptr);
  }
  engine::Object* child(const std::string& name) { return world().find("Room")->findPath(name); }
  game::ObjectsData* objects() { return store->getData<game::ObjectsData>("objects"); }
  game::BabyStatusData* status() { return store->getData<game::BabyStatusData>("babyStatus"); }
  game::Data* store = nullptr;
};

TEST_F(StoredRoomTest, girlsRoomUsesTheGirlFolderAndObjects) {
  setLocal(12);
  loadStoredRoom([](game::Data& d) {
    d.getData<game::BabyData>("baby")->male = false;
    d.getData<game::BabyData>("baby")->cap = true;
  });
  EXPECT_FALSE(gc->male);
  EXPECT_EQ(gc->sexPath, "girl");
  EXPECT_TRUE(child("GirlCot")->activeSelf());
  EXPECT_FALSE(child("BoyCot")->activeSelf());
  auto girl = [&](const std::string& folder) {
    return world().resources().load<engine::Texture>("stanzetta/girl/" + folder + "/wall");
  };
  EXPECT_EQ(wall->material()->mainTexture(), girl("day"));
  EXPECT_EQ(wall->material()->getTexture("_SecondTex"), girl("night"));
  EXPECT_FALSE(store->getData<game::BabyData>("baby")->cap) << "the room clears the cap flag";
  EXPECT_EQ(status()->generateChildren, gc);
  // The status record forgets the controller with the room.
  world().destroyImmediate(world().find("Room"));
  EXPECT_EQ(status()->generateChildren, nullptr);
}

TEST_F(StoredRoomTest, giftsCreditedByParentPoints) {
  setLocal(12);
  loadStoredRoom([](game::Data& d) { d.getData<game::BabyStatusData>("babyStatus")->parentPoints = 250; });
  // At 250 points the first threshold is reached.
  EXPECT_EQ(objects()->extraGiftsFromPointsGiven, 1);
  EXPECT_EQ(objects()->extraGifts, 1);
  EXPECT_TRUE(child("FirstMarker")->activeSelf());
  EXPECT_FALSE(child("SecondMarker")->activeSelf());
  // Saving the status record at 300 points credits the second threshold, once.
  status()->parentPoints = 300;
  status()->change();
  EXPECT_EQ(objects()->extraGiftsFromPointsGiven, 3);
  EXPECT_EQ(objects()->extraGifts, 3);
  EXPECT_TRUE(child("SecondMarker")->activeSelf());
  status()->change();
  EXPECT_EQ(objects()->extraGifts, 3);
  // Points fall back below the second threshold (credited 3, reached 1): the reached ones count anew.
  status()->parentPoints = 150;
  status()->change();
  EXPECT_EQ(objects()->extraGiftsFromPointsGiven, 1);
  EXPECT_EQ(objects()->extraGifts, 4);
  EXPECT_FALSE(child("SecondMarker")->activeSelf());
  EXPECT_FALSE(gc->updating);
}

}  // namespace
}  // namespace babytest
