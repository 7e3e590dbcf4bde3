// The busy indicator: counting open waits and driving its shade.
#include <gtest/gtest.h>

#include "controls/wait.h"
#include "controls_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "scene/swap_scene.h"

using namespace engine;
using game::FullscreenFade;
using game::Wait;

namespace {

class WaitTest : public controlstest::ControlsTest {
 protected:
  // The shipped "waiter": a disabled Wait whose shade (fadeFactor 0.5, 1 s from 0 to 1) is a child object.
  void SetUp() override {
    useShippedResource("waiter");
    useShippedResource("waiter/shade");
    Object* o = world().instantiate("waiter");
    ASSERT_NE(o, nullptr);
    wait = o->getComponent<Wait>();
    ASSERT_NE(wait, nullptr);
    shade = wait->fade.get();
    ASSERT_NE(shade, nullptr);
  }
  // Reads the alpha from the material the shade is drawn with, so a factor that never reaches the
  // screen is noticed.
  float shadeAlpha() { return shade->plane->sharedMaterial()->color().a; }
  Wait* wait = nullptr;
  FullscreenFade* shade = nullptr;
};

TEST_F(WaitTest, countsOpenWaitsAndIsEnabledWhileAnyIsOpen) {
  EXPECT_FALSE(wait->enabled());
  EXPECT_FALSE(shade->object().activeSelf());
  wait->startWait(true);
  wait->startWait(true);
  EXPECT_EQ(wait->counter, 2);
  EXPECT_TRUE(wait->enabled());
  EXPECT_TRUE(shade->object().activeSelf());
  wait->stopWait(true);
  EXPECT_TRUE(wait->enabled());
  wait->stopWait(true);
  EXPECT_FALSE(wait->enabled());
  // The count stops at zero. If it fell to -1, the next start would only bring it back to 0 and
  // the indicator would stay off during an open wait.
  wait->stopWait(true);  // more stops than starts
  EXPECT_EQ(wait->counter, 0);
  wait->startWait(true);
  EXPECT_EQ(wait->counter, 1);
  EXPECT_TRUE(wait->enabled());
}

// Passing true applies the whole change within the call, so no step is needed before the checks.
TEST_F(WaitTest, fastShadeJumpsAndDrivesTheVeilCamera) {
  wait->startWait(true);
  EXPECT_FLOAT_EQ(shade->factor(), 0.5f);
  EXPECT_FLOAT_EQ(shadeAlpha(), 0.5f);
  EXPECT_TRUE(shade->getComponent<Camera>()->enabled());
  wait->stopWait(true);
  EXPECT_FLOAT_EQ(shade->factor(), 0.0f);
  EXPECT_FALSE(shade->getComponent<Camera>()->enabled());
}

TEST_F(WaitTest, slowShadeMovesOverFramesAndTheLastStopHidesAfterTheFade) {
  wait->startWait(false);
  // At a rate of 1 a second the shade needs half a second to reach 0.5. Three steps fall inside
  // that time, and the full second below goes past it.
  steps(3);
  EXPECT_GT(shade->factor(), 0.0f);
  EXPECT_LT(shade->factor(), 0.5f);
  world().advance(1);
  EXPECT_FLOAT_EQ(shade->factor(), 0.5f);

  wait->startWait(true);
  wait->stopWait(false);  // one wait still open: the shade fades, the indicator stays
  world().advance(1);
  EXPECT_FLOAT_EQ(shade->factor(), 0.0f);
  EXPECT_TRUE(wait->enabled());
  EXPECT_TRUE(shade->object().activeSelf());

  wait->startWait(true);
  wait->stopWait(false);
  // The count is now 0, yet the indicator must outlive it: disabling it at once would cut the fade
  // short.
  wait->stopWait(false);  // restarts the fade-out; the indicator goes only when it ends
  steps(2);
  EXPECT_TRUE(wait->enabled());
  EXPECT_GT(shade->factor(), 0.0f);
  world().advance(1);
  EXPECT_FLOAT_EQ(shade->factor(), 0.0f);
  EXPECT_FALSE(wait->enabled());
}

TEST_F(WaitTest, startStopsARunningFadeOut) {
  wait->startWait(true);
  wait->stopWait(false);
  steps(2);
  // A fade-out left running would pull the shade to 0 and then disable the indicator while this
  // new wait is open.
  wait->startWait(true);
  world().advance(1);
  EXPECT_FLOAT_EQ(shade->factor(), 0.5f);
  EXPECT_TRUE(wait->enabled());
}

TEST_F(WaitTest, withoutAShadeTheIndicatorFollowsTheCountAtOnce) {
  Object* o = world().createObject("bare");
  Wait* bare = o->addComponent<Wait>();
  bare->setEnabled(false);
  bare->startWait(false);
  EXPECT_TRUE(bare->enabled());
  bare->stopWait(false);
  EXPECT_FALSE(bare->enabled());
}

TEST_F(WaitTest, spinnerIsCentredAndTurns) {
  auto tex = std::make_shared<Texture2D>(4, 4);
  wait->texture = tex;
  wait->startWait(true);
  world().step();
  auto& gui = world().service<ImmediateGui>();
  ASSERT_EQ(gui.calls().size(), 1u);
  // The side is a fifth of the width, 1080 / 5 = 216. Centring gives (1080 - 216) / 2 = 432 and
  // (1920 - 216) / 2 = 852.
  EXPECT_EQ(gui.calls()[0].rect, (Rect{432, 852, 216, 216}));  // 1080 x 1920
  world().advance(0.25);
  ASSERT_EQ(gui.calls().size(), 1u);
  double turned = glm::radians(360 * (world().time() - wait->time));  // one turn a second
  // Guards the checks below: near zero they would also pass for a spinner that never turns. A
  // quarter of a second is already about 1.57 radians.
  ASSERT_GT(turned, 1.0);
  // The zero in the fourth place drops the translation and leaves the turned x axis. Its y is
  // compared without sign, so the direction of the turn is left open.
  Vec3 right = Vec3(gui.calls()[0].matrix * Vec4(1, 0, 0, 0));
  EXPECT_NEAR(right.x, std::cos(turned), 1e-3);
  EXPECT_NEAR(std::abs(right.y), std::abs(std::sin(turned)), 1e-3);
}

// The loaded scene holds no indicator of its own, so the one returned must come from the shipped
// resource, with its shade linked and ready to use.
TEST_F(WaitTest, theSceneRootFindsTheShippedIndicator) {
  loadScene(R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene"}]}]})");
  Wait* found = world().find("Root")->getComponent<game::SwapScene>()->waiter();
  ASSERT_NE(found, nullptr);
  ASSERT_NE(found->fade.get(), nullptr);
  found->startWait(true);
  EXPECT_FLOAT_EQ(found->fade->factor(), found->fadeFactor);
}

}  // namespace
