// The rendering set-ups: fades of a number, merged meshes, scrolling shader phases, the time of day on an
// animator, material and texture switchers, camera snapshots, lighting set-ups and screen-picture helpers.
#include <gmock/gmock.h>

#include "baby/generate_children.h"
#include "engine/render/light.h"
#include "engine/render/quality.h"
#include "engine/ui/graphic.h"
#include "scene/rendering_components.h"
#include "support/world_fixture.h"

namespace {

using engine::Vec3;

// Records what bound events and broadcasts bring it.
class Probe : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  // The scenes bind Value, Seen and Hidden by these names, and SetupScreenTexture sends the other
  // two as messages. A method missing from this list could not be reached by its name.
  static void describe(engine::TypeBuilder<Probe>& b) {
    b.method("Value", &Probe::Value)
        .method("Seen", &Probe::Seen)
        .method("Hidden", &Probe::Hidden)
        .method("generateRectMessage", &Probe::generateRectMessage)
        .method("setupPushable", &Probe::setupPushable);
  }
  // Numbers and plain calls are kept in separate lists, each in order of arrival, so a test can
  // check the whole sequence.
  std::vector<float> values;
  std::vector<std::string> calls;
  void Value(float v) { values.push_back(v); }
  void Seen() { calls.push_back("Seen"); }
  void Hidden() { calls.push_back("Hidden"); }
  void generateRectMessage() { calls.push_back("generateRectMessage"); }
  void setupPushable() { calls.push_back("setupPushable"); }
};

// Base of all the fixtures here: it adds the Probe type, short access to components and a small
// mesh to the plain world fixture.
class Rendering : public testing_support::WorldFixture {
 protected:
  void registerTestTypes(engine::Registry& r) override { r.add<Probe>("Probe"); }
  // The night flag and the pool of temporary textures are static and outlive the world, so a test
  // that changes them would otherwise affect the next one.
  void TearDown() override {
    game::GenerateChildren::isNight = false;
    engine::RenderTexture::clearTemporaryPool();
  }
  // Neither the object nor the component is checked for null, so the path must exist and carry a
  // T. The tests fetch the reference again after each loadScene instead of keeping it.
  template <class T>
  T& the(std::string_view path) {
    return *world().find(path)->getComponent<T>();
  }
  // `offset` is pasted into the JSON as the z of all three corners, so it has to be the text of a
  // number. The triangle has legs of length 1 along x and y.
  void writeTriangle(const std::string& name, const std::string& offset = "0") {
    writeResource(name, R"({"kind": "mesh", "vertices": [[0, 0, )" + offset + R"(], [1, 0, )" + offset +
                            R"(], [0, 1, )" + offset + R"(]], "triangles": [0, 1, 2]})");
  }
};

// ---- CrossFadeFloat ----

class CrossFade : public Rendering {
 protected:
  // Frames of 1/8 s, so the steps of a fade at speed 1 add up exactly.
  static constexpr double kFrame = 0.125;
  // F reports each change of its value to the Probe on P. Loading alone is not enough: the first
  // frame is needed for the start value, which the first test then finds in the list.
  void SetUp() override {
    loadScene(R"({"objects": [{"name": "P", "components": [{"type": "Probe"}]},
        {"name": "F", "components": [{"type": "CrossFadeFloat", "currentValue": 0, "speed": 1,
            "onChangeValue": [{"target": "P", "method": "Value"}]}]}]})");
    world().step(kFrame);  // start raises the value once
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world().step(kFrame);
  }
  // Both helpers look the component up on each call, so fade() still works after a test loads
  // another scene. values() needs a P in that scene.
  game::CrossFadeFloat& fade() { return the<game::CrossFadeFloat>("F"); }
  std::vector<float>& values() { return the<Probe>("P").values; }
};

TEST_F(CrossFade, risesEveryFrameAndEndsExactlyOnTheTargetAfterASecond) {
  EXPECT_THAT(values(), testing::ElementsAre(0.0f));
  values().clear();
  fade().CrossFade(1);
  EXPECT_TRUE(values().empty());  // the first step comes with the next frame
  // Eight frames are enough for the way from 0 to 1; the four extra ones must raise nothing.
  frames(12);
  // Exact comparison works because 0.125 and its multiples are represented exactly in binary.
  EXPECT_THAT(values(), testing::ElementsAre(0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f));
  EXPECT_EQ(fade().currentValue, 1.0f);
}

TEST_F(CrossFade, theLastStepIsClampedOntoTheTarget) {
  values().clear();
  // The steps would be 0.125, 0.25 and 0.375. The third passes 0.3, so the target itself is
  // raised, and the two frames left over raise nothing.
  fade().CrossFade(0.3f);
  frames(5);
  EXPECT_THAT(values(), testing::ElementsAre(0.125f, 0.25f, 0.3f));
}

TEST_F(CrossFade, aNewFadeStopsTheRunningOneAndTurnsBackFromTheCurrentValue) {
  fade().CrossFade(1);
  // Four frames of 0.125 bring the value to 0.5, halfway, so the next fade has to turn round and
  // go down.
  frames(4);
  EXPECT_EQ(fade().currentValue, 0.5f);
  values().clear();
  fade().CrossFade(0.25f);
  frames(8);
  // Two steps down from 0.5 reach 0.25. Eight frames ran, so a fade to 1 still alive would have
  // added further values.
  EXPECT_THAT(values(), testing::ElementsAre(0.375f, 0.25f));  // the old fade never raises again
}

TEST_F(CrossFade, aFadeToTheCurrentValueRaisesNothing) {
  values().clear();
  fade().CrossFade(0);
  frames(5);
  EXPECT_TRUE(values().empty());
}

TEST_F(CrossFade, aNegativeSpeedIsReportedAndTakesTheDefault) {
  // This scene replaces the one from SetUp and has no listener, so the test reads currentValue
  // instead of raised values.
  loadScene(R"({"objects": [{"name": "F", "components": [{"type": "CrossFadeFloat", "speed": -2}]}]})");
  world().step(kFrame);
  EXPECT_EQ(log.count(engine::LogLevel::Error, "speed"), 1);
  fade().CrossFade(0.25f);
  // Three frames last 0.375 s, so reaching 0.25 shows that the speed in use is positive and at
  // least 2/3 per second. With -2 the value could not arrive.
  frames(3);
  EXPECT_EQ(fade().currentValue, 0.25f);
}

// ---- CombineMeshes ----

TEST_F(Rendering, combineMeshesMergesInWorldSpaceKeepsTheBoundsAndHidesOnlyTheMergedChildren) {
  writeTriangle("tri");
  // With and without a mesh of its own: its own mesh is merged too, and its object never hides.
  for (bool ownMesh : {false, true}) {
    SCOPED_TRACE(ownMesh ? "own mesh" : "no own mesh");
    std::string own = ownMesh ? R"(, "mesh": "tri")" : "";
    // The parent is both moved and turned and the children have offsets and a scale, so a merge
    // that forgot one of these transforms would give other bounds. No frame is stepped: the merge
    // is done once loading ends.
    loadScene(R"({"objects": [{"name": "Set", "position": [10, 0, 0], "rotation": [0, 90, 0],
        "components": [{"type": "MeshFilter")" +
              own + R"(}, {"type": "MeshRenderer"}, {"type": "CombineMeshes"}],
        "children": [{"name": "A", "position": [1, 2, 3], "components": [{"type": "MeshFilter", "mesh": "tri"}]},
                     {"name": "B", "position": [-4, 0, 0], "scale": [2, 2, 2],
                      "components": [{"type": "MeshFilter", "mesh": "tri"}]},
                     {"name": "Off", "active": false, "components": [{"type": "MeshFilter", "mesh": "tri"}]}]}]})");
    engine::Object* set = world().find("Set");
    EXPECT_TRUE(set->activeSelf());
    // The merged vertices already are world positions. If the object kept its place and turn, they
    // would be applied a second time, so it is expected at the origin without rotation.
    EXPECT_TRUE(engine::maths::approximately(set->transform().position(), Vec3(0)));
    // The dot product of two unit quaternions is 1 when they are the same rotation.
    EXPECT_NEAR(glm::dot(set->transform().rotation(), engine::maths::identity()), 1, 1e-6);
    EXPECT_FALSE(set->findPath("A")->activeSelf());
    EXPECT_FALSE(set->findPath("B")->activeSelf());
    EXPECT_FALSE(set->findPath("Off")->activeSelf());  // left as it was, and not merged
    const engine::Mesh& merged = *set->getComponent<engine::MeshFilter>()->mesh;
    // Three vertices per triangle: A and B give 6, the object's own mesh makes it 9. Off would add
    // 3 more if it were merged.
    EXPECT_EQ(merged.vertices.size(), ownMesh ? 9u : 6u);
    EXPECT_EQ(merged.subMeshCount(), 1);
    engine::Bounds shown = set->getComponent<engine::MeshRenderer>()->bounds();
    // Parent at x 10 turned 90° about y: local (x, y, z) goes to world (10 + z, y, -x).
    // A covers local x 1..2, y 2..3, z 3; B covers x -4..-2, y 0..2, z 0.
    // Its own triangle (x 0..1, y 0..1, z 0) falls inside that box.
    Vec3 lo(10, 0, -2), hi(13, 3, 4);
    // No single child gives either corner. A's vertex (1, 3, 3) lands on (13, 3, -1) and B's (-4,
    // 0, 0) on (10, 0, 4): the lowest x comes from B, the lowest z from A.
    EXPECT_TRUE(engine::maths::approximately(shown.min(), lo))
        << shown.min().x << " " << shown.min().y << " " << shown.min().z;
    EXPECT_TRUE(engine::maths::approximately(shown.max(), hi))
        << shown.max().x << " " << shown.max().y << " " << shown.max().z;
  }
}

// ---- AnimateTexture ----

TEST_F(Rendering, animateTextureWritesEachPhaseBeforeItAdvancesAndWrapsKeepingTheSign) {
  // At speed -0.5 and frames of 0.5 s the phase moves by -0.25 per frame. Noise speed 0 is the
  // case that cuts the update short before the noise channels.
  loadScene(R"({"objects": [{"name": "W", "components": [{"type": "MeshRenderer"},
      {"type": "AnimateTexture", "speed": -0.5, "noiseSpeed": 0, "secondaryNoiseSpeed": 2, "offsetNoise": 0.3,
       "offsetSecondaryNoise": 0.2}]}]})");
  auto& r = the<engine::MeshRenderer>("W");
  std::vector<float> offsets;
  for (int i = 0; i < 6; ++i) {
    world().step(0.5);
    // Read after each frame, so the first entry is the untouched start value 0: the phase is
    // written first and advanced afterwards.
    offsets.push_back(r.material()->getFloat("_Offset"));
  }
  // 0, -0.25, -0.5, -0.75, then back to 0 (-1 wraps to 0) and on down.
  EXPECT_THAT(offsets,
              testing::Pointwise(testing::FloatNear(1e-5), std::vector<float>{0, -0.25f, -0.5f, -0.75f, 0, -0.25f}));
  // The wrap keeps the negative sign. Wrapping into 0..1 would turn -0.25 into 0.75 and make the
  // texture jump.
  for (float o : offsets) EXPECT_LE(o, 0);
  // A zero noise rate stops before the noise channels: neither is written, the secondary one does not advance.
  EXPECT_EQ(r.material()->getFloat("_AnimationNoise"), 0);
  // The configured offsets are 0.3 and 0.2, so a channel that had been written even once would not
  // read 0 here.
  EXPECT_EQ(r.material()->getFloat("_AnimationSecondaryNoise"), 0);
  EXPECT_EQ(the<game::AnimateTexture>("W").offsetSecondaryNoise, 0.2f);
}

TEST_F(Rendering, animateTextureDrivesEveryChannelWhileTheRatesAreSet) {
  loadScene(R"({"objects": [{"name": "W", "components": [{"type": "MeshRenderer"},
      {"type": "AnimateTexture", "speed": 0.25, "noiseSpeed": 0.5, "secondaryNoiseSpeed": 1.5}]}]})");
  auto& r = the<engine::MeshRenderer>("W");
  // Per frame the channels advance by 0.125, 0.25 and 0.75. The third frame writes what two
  // advances made, and its own advance is not seen yet.
  for (int i = 0; i < 3; ++i) world().step(0.5);
  // Written before each advance: the values of two steps, 0.5 s each.
  EXPECT_NEAR(r.material()->getFloat("_Offset"), 0.25f, 1e-5);
  EXPECT_NEAR(r.material()->getFloat("_AnimationNoise"), 0.5f, 1e-5);
  EXPECT_NEAR(r.material()->getFloat("_AnimationSecondaryNoise"), 0.5f, 1e-5);  // 1.5 wraps to 0.5
}

// ---- MatchTimeOfTheDay, RandomDeformator ----

class WithAnimator : public Rendering {
 protected:
  void SetUp() override {
    writeResource("face", R"({"kind": "animatorController",
        "parameters": [{"name": "TimeOfTheDay", "type": "Float"}, {"name": "Smile", "type": "Float", "default": 0.7},
                       {"name": "Frown", "type": "Float", "default": 0.4}],
        "layers": [{"name": "Base", "stateMachine": {"states": [{"name": "Idle"}]}},
                   {"name": "Smile", "weight": 0.8, "stateMachine": {"states": [{"name": "S"}]}},
                   {"name": "Frown", "weight": 0.6, "stateMachine": {"states": [{"name": "F"}]}}]})");
  }
};

TEST_F(WithAnimator, matchTimeOfTheDayGivesTheFractionOfTheDayEveryUpdateTime) {
  // 18:00 is 18 of 24 hours, a fraction of 0.75. The clock is set before loading because the very
  // first frame already writes the parameter.
  clock.setLocal(engine::DateTime::make(2026, 5, 1, 18, 0, 0));
  loadScene(R"({"objects": [{"name": "Sky", "components": [{"type": "Animator", "controller": "face"},
      {"type": "MatchTimeOfTheDay", "updateTime": 10}]}]})");
  auto& a = the<engine::Animator>("Sky");
  world().step(0.5);
  EXPECT_NEAR(a.getFloat("TimeOfTheDay"), 0.75f, 1e-4);
  // The time jumps to noon, 0.5, while the component still waits. The old 0.75 must stay until the
  // 10 s of updateTime are over, even though the right value has changed.
  clock.setLocal(engine::DateTime::make(2026, 5, 2, 12, 0, 0));
  for (int i = 0; i < 18; ++i) world().step(0.5);  // 9 s: not yet
  EXPECT_NEAR(a.getFloat("TimeOfTheDay"), 0.75f, 1e-4);
  // With the first frame, 9.5 s have passed up to here. Three more frames make 11 s, beyond the
  // update time.
  for (int i = 0; i < 3; ++i) world().step(0.5);
  EXPECT_NEAR(a.getFloat("TimeOfTheDay"), 0.5f, 1e-3);
}

TEST_F(WithAnimator, randomDeformatorZeroesTheListedLayersAndTheirParameters) {
  // "Missing" is neither a parameter nor a layer of the controller. Its presence in the list must
  // not keep Smile from being handled.
  loadScene(R"({"objects": [{"name": "Face", "components": [{"type": "Animator", "controller": "face"},
      {"type": "RandomDeformator", "animator": "Face", "parameters": ["Smile", "Missing"]}]}]})");
  steps(1);
  auto& a = the<engine::Animator>("Face");
  // Both sides of the name are reset: the layer weight falls from 0.8 to 0 and the parameter from
  // 0.7 to 0.
  EXPECT_EQ(a.layerWeight(1), 0);
  EXPECT_EQ(a.getFloat("Smile"), 0);
  EXPECT_NEAR(a.layerWeight(2), 0.6f, 1e-6);  // not listed
  EXPECT_NEAR(a.getFloat("Frown"), 0.4f, 1e-6);
}

// ---- Material and texture switchers ----

class Switchers : public Rendering {
 protected:
  // The materials differ in colour and the textures in size. Tests can therefore recognise a
  // material by its colour even on a renderer's own copy.
  void SetUp() override {
    writeResource("night", R"({"kind": "material", "color": [0, 0, 1, 1]})");
    writeResource("day", R"({"kind": "material", "color": [1, 1, 0, 1]})");
    writeResource("ios", R"({"kind": "material", "color": [0, 1, 0, 1]})");
    writeResource("tex", R"({"kind": "renderTexture", "width": 4, "height": 4})");
    writeResource("tex2", R"({"kind": "renderTexture", "width": 8, "height": 8})");
  }
};

TEST_F(Switchers, onlyNightActsOnlyInARoomStartedAtNight) {
  for (bool night : {false, true}) {
    SCOPED_TRACE(night ? "night" : "day");
    // The flag has to be set before the scene loads, because it is the state at the start of the
    // room that counts.
    game::GenerateChildren::isNight = night;
    loadScene(R"({"objects": [{"name": "Lamp", "components": [{"type": "MeshRenderer", "material": "day"}]},
        {"name": "Rug", "components": [{"type": "MeshRenderer", "material": "day"}]},
        {"name": "S", "components": [
          {"type": "ChangeMaterial", "material": "night", "renderers": ["Lamp"], "onlyNight": true},
          {"type": "ChangeTexture", "texture": "tex", "renderers": ["Rug"], "onlyNight": true}]}]})");
    steps(1);
    game::GenerateChildren::isNight = true;  // night falling later changes nothing
    // Gives the switchers another frame with the flag now on; in the day round one that looked at
    // it again would switch here.
    steps(1);
    auto& lamp = the<engine::MeshRenderer>("Lamp");
    auto& rug = the<engine::MeshRenderer>("Rug");
    // The comparison itself is compared with `night`, so one line demands the new material at
    // night and the old one by day. The next line does the same for the texture.
    EXPECT_EQ(lamp.sharedMaterial()->name() == "night", night);
    EXPECT_EQ(rug.material()->mainTexture() != nullptr, night);
  }
}

TEST_F(Switchers, withoutOnlyNightTheSwitchersActByDay) {
  // Rug is given to both switchers, so the test also shows that the new texture and the new
  // material end up together on one renderer.
  loadScene(R"({"objects": [{"name": "Lamp", "components": [{"type": "MeshRenderer", "material": "day"}]},
      {"name": "Rug", "components": [{"type": "MeshRenderer", "material": "day"}]},
      {"name": "S", "components": [{"type": "ChangeMaterial", "material": "night", "renderers": ["Lamp", "Rug"]},
        {"type": "ChangeTexture", "texture": "tex", "renderers": ["Rug"]}]}]})");
  steps(1);
  EXPECT_EQ(the<engine::MeshRenderer>("Lamp").sharedMaterial()->name(), "night");
  auto& rug = the<engine::MeshRenderer>("Rug");
  // Compares pointers: loading a resource again by name gives the same texture object that the
  // switcher used.
  EXPECT_EQ(rug.material()->mainTexture(), world().resources().load<engine::Texture>("tex"));
  // The parentheses are needed: without them the preprocessor would split the macro's arguments at
  // the commas inside the braces.
  EXPECT_EQ(rug.material()->color(), (engine::Color{0, 0, 1, 1}));  // its own copy of the new material
}

TEST_F(Switchers, theFirstEntryForTheRunningPlatformGivesTheMaterial) {
  struct Case {
    const char* platform;
    const char* expected;
  } cases[] = {{"Android", "night"}, {"IPhonePlayer", "ios"}, {"WebGL", "day"}};
  // Android has two entries and takes the first, "night". IPhonePlayer finds its entry, and WebGL
  // has none and keeps the renderer's own "day".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform);
    // Set before loading, since the material is checked without stepping a frame.
    world().app().platform = c.platform;
    loadScene(R"({"objects": [{"name": "M", "components": [{"type": "MeshRenderer", "material": "day"},
        {"type": "ChangeMaterialWithPlatform", "materials": [{"platform": "IPhonePlayer", "material": "ios"},
          {"platform": "Android", "material": "night"}, {"platform": "Android", "material": "day"}]}]}]})");
    EXPECT_EQ(the<engine::MeshRenderer>("M").sharedMaterial()->name(), c.expected);
  }
}

TEST_F(Switchers, setupAlphaKeepsTheColourAndTheInvertedFormTakesTheComplement) {
  loadScene(R"({"objects": [{"name": "Own", "components": [{"type": "MeshRenderer", "material": "day"},
      {"type": "SetupMaterialAlpha"}]}, {"name": "Given", "components": [{"type": "SetupMaterialAlpha", "material": "ios"}]}]})");
  auto& own = the<game::SetupMaterialAlpha>("Own");
  // With no material configured, the component works on the material of the renderer on its own
  // object. Just the alpha may change, the yellow stays.
  own.SetupAlpha(0.25f);
  EXPECT_EQ(the<engine::MeshRenderer>("Own").material()->color(), (engine::Color{1, 1, 0, 0.25f}));
  EXPECT_EQ(world().resources().load<engine::Material>("day")->color().a, 1);  // the shared one is untouched
  // Given has a material and no renderer, so the loaded resource itself is changed. The inverted
  // form stores 1 - 0.25 = 0.75.
  world().send(world().find("Given"), "SetupAlphaInverted", 0.25f);
  EXPECT_EQ(world().resources().load<engine::Material>("ios")->color(), (engine::Color{0, 1, 0, 0.75f}));
}

TEST_F(Switchers, changeMaterialImagePutsTheImageBackWheneverItChanges) {
  loadScene(R"({"objects": [{"name": "Pic", "components": [{"type": "MeshRenderer", "material": "day"},
      {"type": "ChangeMaterialImage", "image": "tex"}]}]})");
  steps(1);
  auto& r = the<engine::MeshRenderer>("Pic");
  auto tex = world().resources().load<engine::Texture>("tex");
  EXPECT_EQ(r.material()->mainTexture(), tex);
  // Stands for other code replacing the picture: the component must notice and put its own image
  // back by the next frame.
  r.material()->setMainTexture(world().resources().load<engine::Texture>("tex2"));
  steps(1);
  EXPECT_EQ(r.material()->mainTexture(), tex);
  // Changing the field is enough, no call is needed: the next frame takes over the new image.
  the<game::ChangeMaterialImage>("Pic").image = world().resources().load<engine::Texture>("tex2");
  steps(1);
  EXPECT_EQ(r.material()->mainTexture()->name(), "tex2");
}

// ---- Camera snapshots ----

TEST_F(Rendering, getCameraTextureSnapsTheCameraOnceIntoItsOwnMaterialAndHidesTheCameraAgain) {
  loadScene(R"({"objects": [{"name": "Eye", "active": false, "components": [{"type": "Camera"}]},
      {"name": "Screen", "components": [{"type": "MeshRenderer"},
        {"type": "GetCameraTexture", "referenceCamera": "Eye", "width": 64, "height": 32}]}]})");
  // Eye is inactive, so it is taken from the list of root objects instead of being looked up by
  // its path.
  engine::Object* eye = nullptr;
  for (engine::Object* o : world().rootObjects())
    if (o->name() == "Eye") eye = o;
  ASSERT_TRUE(eye);
  int renders = 0;
  eye->getComponent<engine::Camera>()->onPostRender.add([&](engine::Camera&) { ++renders; });
  // Three frames, but one render: the snapshot is taken a single time, not refreshed with each
  // frame.
  steps(3);
  EXPECT_EQ(renders, 1);
  EXPECT_FALSE(eye->activeSelf());
  // The camera lets go of the texture after the snapshot. If it kept it, a later render would draw
  // over the picture shown on Screen.
  EXPECT_EQ(eye->getComponent<engine::Camera>()->targetTexture, nullptr);
  // The cast gives null when the main texture is absent or of another kind, so the assertion has
  // to come before the sizes are read.
  auto shown =
      std::dynamic_pointer_cast<engine::RenderTexture>(the<engine::MeshRenderer>("Screen").material()->mainTexture());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->width(), 64);
  EXPECT_EQ(shown->height(), 32);
  // The scene sets width and height but no depth, so 16 is what the component chooses.
  EXPECT_EQ(shown->depth(), 16);
}

TEST_F(Rendering, renderWithMaterialCameraRendersIntoOneTemporaryTextureAtATime) {
  writeResource("flat", R"({"kind": "shader", "properties": {"_Color": "color"}})");
  for (bool depth : {false, true}) {
    SCOPED_TRACE(depth ? "depth" : "default");
    // The pool is shared by both rounds, so it is emptied to let each one count its textures in
    // use from zero.
    engine::RenderTexture::clearTemporaryPool();
    loadScene(
        std::string(
            R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "rect": {"x": 0, "y": 0, "width": 0.5, "height": 0.25}},
        {"type": "RenderWithMaterialCamera", "baseShader": "flat", "depth": )") +
        (depth ? "true" : "false") + "}]}]}");
    auto& rw = the<game::RenderWithMaterialCamera>("Cam");
    auto& cam = the<engine::Camera>("Cam");
    // The camera's pixel size on the screen (its rectangle then applies to the texture it draws into).
    EXPECT_EQ(cam.pixelWidth(), 540);
    EXPECT_EQ(cam.pixelHeight(), 480);
    auto first = rw.getTexture();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 540);
    EXPECT_EQ(first->height(), 480);
    EXPECT_EQ(first->depth(), 16);
    // The `depth` setting changes the format alone; size and depth bits are the same in both
    // rounds.
    EXPECT_EQ(first->format(), depth ? engine::RenderTextureFormat::Depth : engine::RenderTextureFormat::Default);
    // The camera draws with the configured baseShader in place of the shaders of the materials.
    EXPECT_EQ(cam.lastReplacementShader()->name(), "flat");
    // A second picture without a cleanUp in between. If the first texture were not returned, two
    // would be in use and each further call would add one.
    rw.getTexture();
    EXPECT_EQ(engine::RenderTexture::temporaryInUse(), 1);  // the first one went back
    rw.cleanUp();
    EXPECT_EQ(engine::RenderTexture::temporaryInUse(), 0);
    EXPECT_EQ(cam.targetTexture, nullptr);  // no longer drawing into a texture the pool may hand out
  }
}

// ---- Screen pictures, rows, copies ----

TEST_F(Rendering, setupScreenTextureStretchesByTheScreenAspectThenAsksItsHierarchyToLayOut) {
  loadScene(R"({"objects": [{"name": "Back", "scale": [1, 2, 1], "components": [{"type": "SetupScreenTexture"}],
      "children": [{"name": "Pic", "components": [{"type": "Probe"}]}]}]})");
  steps(1);
  // The starting scale of 2 is multiplied by 1080 / 1920 = 0.5625, which gives 1.125.
  EXPECT_NEAR(world().find("Back")->transform().localScale().y, 2 * 1080.0f / 1920.0f, 1e-5);
  // The messages reach the child, not just the object itself, and in this order: the rectangle is
  // generated before the pushable parts are set up.
  EXPECT_THAT(the<Probe>("Back/Pic").calls, testing::ElementsAre("generateRectMessage", "setupPushable"));
}

TEST_F(Rendering, backgroundRowListRepeatsItsLinesOverThePicturesAndRelaysOutOnChanges) {
  writeResource("cell", R"({"object": {"name": "Cell", "components": [{"type": "Image"}]}})");
  // Child 1 has no Image. It gets no sprite but still counts as a position, so child 2 keeps its
  // index.
  loadScene(R"({"objects": [{"name": "Row", "components": [{"type": "BackgroundRowList"}],
      "children": [{"name": "0", "components": [{"type": "Image"}]}, {"name": "1"},
                   {"name": "2", "components": [{"type": "Image"}]}]}]})");
  auto make = [] {
    return engine::Sprite::create(std::make_shared<engine::Texture2D>(4, 4), {0, 0, 4, 4}, {0.5f, 0.5f});
  };
  auto a = make(), b = make(), c = make();
  engine::Object* rowObject = world().find("Row");
  // Takes the index of the child in the row, which must carry an Image: asking for child 1 would
  // dereference null.
  auto shown = [&](int i) { return rowObject->child(i)->getComponent<engine::Image>()->sprite; };
  EXPECT_EQ(shown(0), nullptr);  // no lines: the pictures stay
  auto& row = the<game::BackgroundRowList>("Row");
  row.lines = {a, b};
  // Assigning `lines` directly tells the component nothing. Switching it off and on makes it lay
  // out again.
  row.setEnabled(false);
  row.setEnabled(true);
  EXPECT_EQ(shown(0), a);
  EXPECT_EQ(shown(2), a);  // child 2 takes line 2 mod 2
  row.SetElementToChange(0);
  // The change goes into lines[0], so each picture that repeats this line follows: child 0 and
  // child 2.
  row.ChangeElement(c);
  EXPECT_EQ(shown(0), c);
  EXPECT_EQ(shown(2), c);
  world().instantiate("cell", rowObject);
  steps(1);
  EXPECT_EQ(shown(3), b);
  // There are two lines, so 5 is out of range: the change is refused with an error and the lines
  // stay as they were.
  row.SetElementToChange(5);
  row.ChangeElement(a);
  EXPECT_EQ(log.count(engine::LogLevel::Error, "elementToChange 5 is outside lines"), 1);
  EXPECT_EQ(row.lines[0], c);
}

TEST_F(Rendering, copyModelCopiesEveryDescendantsLocalPoseButNotTheRoots) {
  // The names differ on purpose of the check: Arm goes to A and Hand to H by their position among
  // the children. Leg has no partner in Copy and Extra none in Model, and both are passed over.
  loadScene(R"({"objects": [{"name": "Model", "position": [9, 9, 9], "children": [
        {"name": "Arm", "position": [1, 2, 3], "rotation": [0, 45, 0], "scale": [2, 2, 2],
         "children": [{"name": "Hand", "position": [0, -1, 0]}]}, {"name": "Leg", "position": [4, 0, 0]}]},
      {"name": "Copy", "components": [{"type": "CopyModel", "model": "Model"}],
       "children": [{"name": "A", "children": [{"name": "H"}, {"name": "Extra", "position": [7, 7, 7]}]}]}]})");
  steps(1);
  engine::Object* copy = world().find("Copy");
  // Model stands at (9, 9, 9), but Copy stays where it was, so a copy can be placed anywhere.
  EXPECT_TRUE(engine::maths::approximately(copy->transform().position(), Vec3(0)));
  engine::Transform& a = copy->findPath("A")->transform();
  EXPECT_TRUE(engine::maths::approximately(a.localPosition(), Vec3(1, 2, 3)));
  EXPECT_TRUE(engine::maths::approximately(a.localScale(), Vec3(2, 2, 2)));
  EXPECT_NEAR(glm::dot(a.localRotation(), world().find("Model/Arm")->transform().localRotation()), 1, 1e-6);
  EXPECT_TRUE(engine::maths::approximately(copy->findPath("A/H")->transform().localPosition(), Vec3(0, -1, 0)));
  // A descendant without a partner in the model keeps its own pose instead of being reset.
  EXPECT_TRUE(engine::maths::approximately(copy->findPath("A/Extra")->transform().localPosition(), Vec3(7, 7, 7)));
}

// ---- Visibility, emission, lighting ----

TEST_F(Rendering, testVisibilityRaisesItsEventsWhenTheRendererComesIntoAndOutOfView) {
  writeTriangle("tri");
  // The camera stands at the origin and looks along positive z, so Toy at z 10 is in front of it.
  loadScene(
      R"({"objects": [{"name": "Cam", "components": [{"type": "Camera"}]}, {"name": "P", "components": [{"type": "Probe"}]},
      {"name": "Toy", "position": [0, 0, 10], "components": [{"type": "MeshFilter", "mesh": "tri"}, {"type": "MeshRenderer"},
        {"type": "TestVisibility", "onBecameVisible": [{"target": "P", "method": "Seen"}],
         "onBecameInvisible": [{"target": "P", "method": "Hidden"}]}]}]})");
  steps(1);
  EXPECT_THAT(the<Probe>("P").calls, testing::ElementsAre("Seen"));
  // At z -10 Toy is behind the camera. The list then holds one entry per change, so the event is
  // not repeated while the state stays the same.
  world().find("Toy")->transform().setPosition({0, 0, -10});
  steps(1);
  EXPECT_THAT(the<Probe>("P").calls, testing::ElementsAre("Seen", "Hidden"));
}

TEST_F(Rendering, emissionGivesItsColourWhileEnabledAndBlackWhileNot) {
  loadScene(R"({"objects": [{"name": "Lamp", "components": [{"type": "MeshRenderer"},
      {"type": "Emission", "color": [1, 0.5, 0, 1]}]}]})");
  auto& settings = world().service<engine::RenderSettings>();
  auto& r = the<engine::MeshRenderer>("Lamp");
  // Read straight after loading: being enabled is enough to set the colour, no frame is needed.
  EXPECT_EQ(settings.emissive(r), (engine::Color{1, 0.5f, 0, 1}));
  the<game::Emission>("Lamp").setEnabled(false);
  // Switching off gives black with full alpha rather than leaving the last colour in place.
  EXPECT_EQ(settings.emissive(r), (engine::Color{0, 0, 0, 1}));
}

TEST_F(Rendering, lightingSetupsSwitchToTheRoomLevelAndOnlyReadTheProbes) {
  loadScene(R"({"objects": [{"name": "Probes", "position": [1, 0, 0], "components": [{"type": "LightProbeGroup",
        "probePositions": [[0, 0, 0], [2, 4, 0]]}]},
      {"name": "Setup", "components": [{"type": "DynamicGISetup"}, {"type": "RecalculateLighting"}]}]})");
  // No frame has run yet, so both set-ups do their work while the scene loads.
  auto& quality = world().service<engine::QualitySettings>();
  EXPECT_EQ(quality.levelName(), "Room");
  EXPECT_TRUE(quality.lastApplyExpensiveChanges());
  auto& lighting = the<game::RecalculateLighting>("Setup");
  EXPECT_EQ(lighting.probes, 2);
  // The probe positions are relative to their group at x 1, so in the world they are (1, 0, 0) and
  // (3, 4, 0), with (2, 2, 0) as the average. Without the group's position x would be 1.
  EXPECT_TRUE(engine::maths::approximately(lighting.average, Vec3(2, 2, 0)));
}

// ---- Missing references ----

TEST_F(Rendering, aMissingReferenceIsAnErrorLineNamingTheObjectAndNothingElseHappens) {
  struct Case {
    const char* components;
    const char* error;
  } cases[] = {
      {R"({"type": "GetCameraTexture"})", "GetCameraTexture on \"X\": no referenceCamera"},
      {R"({"type": "RenderWithMaterialCamera"})", "RenderWithMaterialCamera on \"X\": no camera on its object"},
      {R"({"type": "AnimateTexture"})", "AnimateTexture on \"X\": no renderer on its object"},
      {R"({"type": "Emission"})", "Emission on \"X\": no renderer on its object"},
      {R"({"type": "CombineMeshes"})", "CombineMeshes on \"X\": no mesh holder"},
      {R"({"type": "MatchTimeOfTheDay"})", "MatchTimeOfTheDay on \"X\": no animator on its object"},
      {R"({"type": "ChangeMaterial", "renderers": ["X"]})", "ChangeMaterial on \"X\": no material"},
      {R"({"type": "ChangeTexture", "texture": "tex", "renderers": [null]})",
       "ChangeTexture on \"X\": renderers[0] is missing"},
      {R"({"type": "SetupMaterialAlpha"})", "SetupMaterialAlpha on \"X\": no renderer on its object"},
      {R"({"type": "RandomDeformator", "parameters": ["Smile"]})", "RandomDeformator on \"X\": no animator"},
  };
  // The texture has to exist, so that the missing renderer is the one thing wrong in the
  // ChangeTexture case.
  writeResource("tex", R"({"kind": "renderTexture", "width": 4, "height": 4})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.components);
    // The count below must be exactly one, so lines from earlier cases have to go.
    log.clear();
    // ChangeMaterial lists X itself as its renderer. Giving X a MeshRenderer leaves the material
    // as the only missing reference.
    std::string withRenderer =
        std::string(c.components).find("ChangeMaterial") != std::string::npos ? R"({"type": "MeshRenderer"}, )" : "";
    loadScene(R"({"objects": [{"name": "X", "components": [)" + withRenderer + c.components + "]}]}");
    // Two frames, so that a component reporting its missing reference on each frame would exceed
    // the one line allowed.
    steps(2);
    // This component and SetupMaterialAlpha work when called, so the test makes the call. The
    // texture must be null and the call must return normally.
    if (auto* rw = world().find("X")->getComponent<game::RenderWithMaterialCamera>())
      EXPECT_EQ(rw->getTexture(), nullptr);
    if (auto* a = world().find("X")->getComponent<game::SetupMaterialAlpha>()) a->SetupAlpha(0.5f);
    EXPECT_EQ(log.count(engine::LogLevel::Error, c.error), 1) << errorLines();
  }
}

}  // namespace
