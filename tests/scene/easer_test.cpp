// Easing through the curves of the shipped asset, and the linear fallback when curves are missing.
#include "scene/easer.h"
#include "scene/easer_example.h"

#include <filesystem>

#include "engine/device/input.h"
#include "scene_fixture.h"

using game::Easer;
using game::EaserEase;

namespace {

// Checks the static Easer service, which finds a curve by the ease's name in the easer_data
// resource and moves a value along it. What the service has loaded outlives a single test, so it
// is reset on both sides of each one, after the world exists and before it goes. A test therefore
// puts its easer_data in place before its first call to Ease. The last test reaches the same
// service through scene components and a key press.
class EaserTest : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    world();  // the service reads the resources of the running world
    Easer::reset();
  }
  void TearDown() override {
    Easer::reset();
    SceneTest::TearDown();
  }
};

TEST_F(EaserTest, shippedCurvesFollowTheirShapesAndRunFromZeroToOne) {
  useShippedResource("easer_data");
  const float at[] = {0.13f, 0.3f, 0.5f, 0.77f, 0.9f};
  struct Case {
    EaserEase ease;
    // The expected values are those of the usual easing formulas: InSine at 0.5 is 1 - cos(45
    // degrees) = 0.2929, and OutCubic at 0.3 is 1 - 0.7^3 = 0.657. An Out shape is its In shape
    // turned round, as with 0.125 and 0.875 for the cubic at 0.5. The tolerance of 0.01 leaves
    // room for curves stored as keys.
    std::array<float, 5> values;
  } cases[] = {
      {EaserEase::InSine, {0.0208f, 0.1090f, 0.2929f, 0.6465f, 0.8436f}},
      {EaserEase::OutSine, {0.2028f, 0.4540f, 0.7071f, 0.9354f, 0.9877f}},
      {EaserEase::InOutSine, {0.0411f, 0.2061f, 0.5000f, 0.8751f, 0.9755f}},
      {EaserEase::InBack, {-0.0228f, -0.0802f, -0.0877f, 0.2245f, 0.5912f}},
      {EaserEase::OutBack, {0.5089f, 0.9071f, 1.0877f, 1.0571f, 1.0143f}},
      {EaserEase::InOutBack, {-0.0561f, -0.0788f, 0.5000f, 1.0996f, 1.0375f}},
      {EaserEase::InCubic, {0.0022f, 0.0270f, 0.1250f, 0.4565f, 0.7290f}},
      {EaserEase::OutCubic, {0.3415f, 0.6570f, 0.8750f, 0.9878f, 0.9990f}},
      {EaserEase::InOutCubic, {0.0088f, 0.1080f, 0.5000f, 0.9513f, 0.9960f}},
      {EaserEase::InElastic, {0.0019f, -0.0039f, -0.0156f, 0.0212f, -0.2500f}},
      {EaserEase::OutElastic, {1.3710f, 0.8750f, 1.0156f, 1.0044f, 0.9980f}},
      {EaserEase::InOutElastic, {-0.0018f, 0.0239f, 0.5000f, 0.9963f, 0.9997f}},
      {EaserEase::InBounce, {0.0422f, 0.0694f, 0.2344f, 0.5999f, 0.9244f}},
      {EaserEase::OutBounce, {0.1278f, 0.6806f, 0.7656f, 0.9551f, 0.9881f}},
      {EaserEase::InOutBounce, {0.0081f, 0.0450f, 0.5000f, 0.8751f, 0.9700f}},
      {EaserEase::CustomCurve, {0.1300f, 0.3000f, 0.5000f, 0.7700f, 0.9000f}},
  };
  for (auto& c : cases) {
    const std::string name = game::easerEaseName(c.ease);
    // The ends must be exact even for shapes that overshoot in between.
    EXPECT_FLOAT_EQ(Easer::Ease(c.ease, 10, 20, 0), 10) << name;
    EXPECT_FLOAT_EQ(Easer::Ease(c.ease, 10, 20, 1), 20) << name;
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(Easer::Ease(c.ease, 0, 1, at[i]), c.values[i], 0.01) << name << " " << at[i];
  }
  // CustomCurve is a straight line here and so looks just like the fallback; only the silent log
  // proves that its entry was found.
  EXPECT_EQ(log.count(engine::LogLevel::Warning) + log.count(engine::LogLevel::Error), 0);
}

TEST_F(EaserTest, withoutTheAssetOrWithoutAnEntryTheEaseIsLinearAndEachLookupWarns) {
  // The first round has no asset at all, the second has one that holds nothing but InSine.
  for (bool shortAsset : {false, true}) {
    // Without this the second round would go on using what the first one had loaded.
    Easer::reset();
    log.clear();
    if (!shortAsset) std::filesystem::remove(root / "resources" / "easer_data.json");
    else
      writeResource("easer_data", R"({"kind": "data", "data": {"eases": [{"name": "InSine",
          "curve": [[0, 0, 0, 0], [1, 1, 0, 0]]}]}})");
    EXPECT_FLOAT_EQ(Easer::Ease(EaserEase::OutSine, 10, 20, 0.25f), 12.5f);
    // The fallback clamps its parameter: 1.5 stops at 20 and, below, -1 stops at 10.
    EXPECT_FLOAT_EQ(Easer::Ease(EaserEase::OutSine, 10, 20, 1.5f), 20);
    EXPECT_FLOAT_EQ(Easer::Ease(EaserEase::CustomCurve, 10, 20, -1), 10);
    // The missing asset is reported once for three lookups, while the missing ease is reported at
    // each of them.
    EXPECT_EQ(log.count(engine::LogLevel::Error, "easer_data.asset not found"), shortAsset ? 0 : 1);
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "Ease of type 'OutSine' was not found"), 2);
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "Ease of type 'CustomCurve' was not found"), 1);
  }
}

TEST_F(EaserTest, vectorsColoursAndRotationsUseOneEasedParameterAndRotationsStopAtTheTarget) {
  writeResource("easer_data", R"({"kind": "data", "data": {"eases": [{"name": "InSine",
      "curve": [[0, 0, 0, 0], [0.5, 1.5, 0, 0], [1, 1, 0, 0]]}]}})");
  // The middle key lifts the curve to 1.5 at half time, so every component overshoots: 0 + 2 x 1.5
  // = 3, 10 + 10 x 1.5 = 25 and -2 + 4 x 1.5 = 4.
  EXPECT_EQ(Easer::EaseVector3(EaserEase::InSine, {0, 10, -2}, {2, 20, 2}, 0.5f), engine::Vec3(3, 25, 4));
  EXPECT_EQ(Easer::EaseVector2(EaserEase::InSine, {0, 0}, {2, -2}, 0.5f), engine::Vec2(3, -3));
  engine::Color c = Easer::EaseColor(EaserEase::InSine, {0, 0, 0, 0}, {0.2f, 0.4f, 0.6f, 0.8f}, 0.5f);
  EXPECT_NEAR(c.r, 0.3f, 1e-6f);
  // 0.8 x 1.5 = 1.2: colours are not cut at 1, so a caller may receive a channel above it.
  EXPECT_NEAR(c.a, 1.2f, 1e-6f);
  const engine::Quat from{1, 0, 0, 0};
  const engine::Quat to = glm::angleAxis(1.0f, engine::Vec3(0, 1, 0));
  const engine::Quat q = Easer::EaseQuaternion(EaserEase::InSine, from, to, 0.5f);
  // A dot product of 1 means the target itself, so the parameter of 1.5 was held at 1. Turning on
  // to 1.5 radians would give cos(0.25), about 0.969.
  EXPECT_NEAR(glm::dot(q, to), 1.0f, 1e-5f);
}

TEST_F(EaserTest, theExampleRowEasesEveryCubeOneStepForwardWhenReturnGoesDown) {
  useShippedResource("easer_data");
  loadScene(R"({"objects": [{"name": "Row", "components": [{"type": "EaserExampleScene", "_ease": 7,
      "_cubes": ["A", "B"]}]}, {"name": "A", "position": [0, 0, 0], "components": [{"type": "EaserExampleSceneCube"}]},
      {"name": "B", "position": [3, 1, 0], "rotation": [0, 0.7071068, 0, 0.7071068],
       "components": [{"type": "EaserExampleSceneCube"}]}]})");
  // Nothing may move until the key goes down.
  steps(5);
  engine::Object* b = world().find("B");
  EXPECT_NEAR(b->transform().position().x, 3, 1e-5);
  world().service<engine::Input>().pressKey(engine::KeyCode::Return);
  steps(16);  // about a quarter second: OutCubic is past half way
  EXPECT_GT(b->transform().position().x, 3.5f);
  EXPECT_LT(b->transform().position().x, 4);
  steps(60);
  EXPECT_NEAR(b->transform().position().x, 4, 1e-4);  // B faces +x
  // A has no rotation and so steps along +z; the step follows each cube's own forward direction.
  EXPECT_NEAR(world().find("A")->transform().position().z, 1, 1e-4);
  EXPECT_NEAR(b->transform().position().y, 1, 1e-4);
}

}  // namespace
