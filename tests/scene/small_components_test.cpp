// The small shared components that other subsystems call or message directly.
#include <gmock/gmock.h>

#include <set>

#include "baby/generate_children.h"
#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "scene/enable_objects.h"
#include "scene/setup_order.h"
#include "scene/show_objects.h"
#include "support/world_fixture.h"

namespace {

// Tests here build a world from inline JSON, drive one component by a direct call or a broadcast
// message, and read the resulting object or component state back.
class SmallComponents : public testing_support::WorldFixture {
 protected:
  // The night flag is a static and outlives a test's world; without this reset the night set in
  // the enableObjects test would still hold in whichever test runs next.
  void TearDown() override { game::GenerateChildren::isNight = false; }
  // A top-level object by name, active or not.
  engine::Object* top(std::string_view name) {
    // Root objects are compared by name because a search by path does not find inactive objects,
    // and "Else" and "Lamp" start inactive. The first match wins.
    for (engine::Object* o : world().rootObjects())
      if (o->name() == name) return o;
    return nullptr;
  }
};

TEST_F(SmallComponents, showOnlyHidesEveryOtherChildAndShowsTheGivenObjectEvenWhenItIsNoChild) {
  loadScene(R"({"objects": [{"name": "Set", "components": [{"type": "ShowObjects"}],
      "children": [{"name": "A"}, {"name": "B", "active": false}, {"name": "C"}]}, {"name": "Else", "active": false}]})");
  engine::Object* root = world().find("Set");
  engine::Object *a = root->findPath("A"), *b = root->findPath("B"), *c = root->findPath("C");
  engine::Object* other = top("Else");
  ASSERT_TRUE(a && b && c && other);
  auto* set = root->getComponent<game::ShowObjects>();
  // B starts inactive, so the call has to switch B on as well as A and C off.
  set->showOnly(b);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  EXPECT_FALSE(c->activeSelf());
  // "Else" is a root outside "Set": B goes off because it is not the given object, and "Else"
  // comes on although it is no child.
  set->showOnly(other);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(other->activeSelf());
}

TEST_F(SmallComponents, seedsAreNonNegativeAndTwoGeneratorsDiffer) {
  loadScene(R"({"objects": [{"name": "G", "components": [{"type": "SeedGenerator"}, {"type": "SeedGenerator"}]}]})");
  auto gens = world().find("G")->getComponents<game::SeedGenerator>();
  std::set<int> first, second;
  for (int i = 0; i < 50; ++i) {
    int a = gens[0]->getSeed(), b = gens[1]->getSeed();
    EXPECT_GE(a, 0);
    EXPECT_GE(b, 0);
    first.insert(a);
    second.insert(b);
  }
  // The sets hold the distinct seeds of fifty draws. Two generators running through the same
  // sequence would leave equal sets.
  EXPECT_NE(first, second);
}

TEST_F(SmallComponents, setOrderMovesOnlyTheWorldDepth) {
  loadScene(R"({"objects": [{"name": "P", "position": [0, 0, 5], "children": [{"name": "Pic", "position": [1, 2, 3],
      "components": [{"type": "SetupOrder", "correction": 0.25}]}]}]})");
  auto* pic = world().find("P/Pic");
  // The parent stands at z 5 and the picture 3 further, so its world depth starts at 8. Order -2
  // plus the correction 0.25 gives -1.75, with no share of the parent's 5.
  pic->getComponent<game::SetupOrder>()->setOrder(-2);
  EXPECT_NEAR(pic->transform().position().x, 1, 1e-6);
  EXPECT_NEAR(pic->transform().position().y, 2, 1e-6);
  EXPECT_NEAR(pic->transform().position().z, -1.75, 1e-6);
}

TEST_F(SmallComponents, enableObjectsFollowsTheTriggerAndWithOnlyNightActsOnlyAtNight) {
  loadScene(R"({"objects": [{"name": "Lamp", "active": false}, {"name": "Shade"},
      {"name": "Post", "components": [{"type": "EnableObjects", "objects": ["Lamp"], "enable": true, "onlyNight": true},
          {"type": "EnableObjects", "objects": ["Shade"], "enable": false}]}]})");
  engine::Object* post = world().find("Post");
  engine::Object *lamp = top("Lamp"), *shade = top("Shade");
  // Both components on "Post" hear the message. The one for "Lamp" is held back by onlyNight in
  // daytime; the one for "Shade" has enable false and switches it off.
  world().broadcast(post, "dynamicCollision");
  EXPECT_FALSE(lamp->activeSelf());  // daytime
  EXPECT_FALSE(shade->activeSelf());
  world().broadcast(post, "dynamicCollisionExit");
  EXPECT_TRUE(shade->activeSelf());  // the opposite of `enable` when it leaves
  game::GenerateChildren::isNight = true;
  world().broadcast(post, "dynamicCollision");
  EXPECT_TRUE(lamp->activeSelf());
  // At night the exit reverses the lamp's component too: enable is true, so leaving switches the
  // lamp off.
  world().broadcast(post, "dynamicCollisionExit");
  EXPECT_FALSE(lamp->activeSelf());
}

TEST_F(SmallComponents, startAnimationPlaysOnceFromTheStartWithItsSound) {
  writeResource("swing", R"({"kind": "clip", "length": 1, "curves": [
      {"path": "", "property": "localPosition.x", "keys": [[0, 0, 10, 10], [1, 10, 10, 10]]}]})");
  writeResource("creak", R"({"kind": "audioClip", "length": 1})");
  // Neither the animation nor the sound starts by itself, so anything found playing later was
  // started by StartAnimation.
  loadScene(R"({"objects": [{"name": "Gate", "components": [
      {"type": "Animation", "clips": ["swing"], "clip": "swing", "playAutomatically": false},
      {"type": "AudioSource", "playOnAwake": false, "clip": {"resource": "creak"}},
      {"type": "StartAnimation", "animations": ["Gate"]}]},
      {"name": "Idle", "components": [{"type": "StartAnimation"}]}]})");
  engine::Object* gate = world().find("Gate");
  auto* animation = gate->getComponent<engine::Animation>();
  auto* sound = gate->getComponent<engine::AudioSource>();
  world().broadcast(gate, "dynamicCollision");
  EXPECT_TRUE(animation->isPlaying());
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_TRUE(gate->getComponent<game::StartAnimation>()->played);
  // Both are stopped by hand so that a second start would be visible. The message that follows
  // must leave them silent because `played` is already set.
  animation->stop();
  sound->stop();
  world().broadcast(gate, "dynamicCollision");
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_FALSE(sound->isPlaying());

  world().broadcast(world().find("Idle"), "dynamicCollision");  // nothing to play: stays ready
  EXPECT_FALSE(world().find("Idle")->getComponent<game::StartAnimation>()->played);
}

}  // namespace
