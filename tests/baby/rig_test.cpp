// The bone-position generators sampling a bone along a clip, and the root-motion character built from a model
// template: its rig chain, the hips under the pivot, the frozen deformations and the clip ends that end a step.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "baby/bone_position_generator.h"
#include "baby/bone_position_informations.h"
#include "baby/character_animator.h"
#include "engine/animation/animation.h"
#include "engine/object.h"
#include "support/world_fixture.h"

namespace {

using game::BonePositionGenerator;
using game::BonePositionGeneratorInterval;

class BoneSampling : public testing_support::WorldFixture {
 protected:
  // The bone moves from x 0 to x 2 and y 0 to y 1 over the clip's two seconds; the sampled object stands at x 10.
  void load(const std::string& generator) {
    writeResource("clips/arc", R"({"kind": "clip", "length": 2, "curves": [
        {"path": "Bone", "property": "localPosition.x", "keys": [[0, 0, 1, 1], [2, 2, 1, 1]]},
        {"path": "Bone", "property": "localPosition.y", "keys": [[0, 0, 0.5, 0.5], [2, 1, 0.5, 0.5]]}]})");
    loadScene(R"({"objects": [{"name": "Handle", "position": [10, 0, 0], "components": [
        {"type": "Animation", "playAutomatically": false, "clip": "clips/arc"}, )" +
              generator + R"(], "children": [{"name": "Bone"}]}]})");
    steps(1);
  }
  // Runs the generator as the generator framework does, one call a frame; returns the calls made.
  int sample(game::BonePositionGeneratorBase& g) {
    int calls = 0;
    while (g.executeInFrame(true) && calls < 100) {
      ++calls;
      world().step(0.02);
    }
    return calls + 1;
  }
};

TEST_F(BoneSampling, theIntervalGeneratorSamplesEvenlySpacedNormalisedTimesFromStartToStop) {
  load(R"({"type": "BonePositionGeneratorInterval", "bone": "Handle/Bone", "startTime": 0, "stopTime": 1,
      "normalized": true, "numberOfSteps": 4})");
  auto* g = world().find("Handle")->getComponent<BonePositionGeneratorInterval>();
  EXPECT_TRUE(g->executeInFrame(false));  // not playing: it waits
  EXPECT_TRUE(g->positions.empty());
  const int calls = sample(*g);
  ASSERT_EQ(g->positions.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const float t = 0.25f * i;  // normalised: 0, 0.25, 0.5, 0.75, 1 of the two seconds
    EXPECT_NEAR(g->positions[i].x, 10 + 2 * t, 1e-4) << i;
    EXPECT_NEAR(g->positions[i].y, t, 1e-4) << i;
  }
  EXPECT_EQ(calls, 1 + 2 * 5);  // sizing, then a posing frame and a reading frame per sample

  engine::Object* made = g->generateTemplateObject(g);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "Handle");
  EXPECT_EQ(made->getComponent<game::BonePositionInformations>()->positions, g->positions);
  EXPECT_TRUE(g->changeMode(false));
  EXPECT_FALSE(g->changeMode(true));
}

TEST_F(BoneSampling, theListGeneratorTakesOneSamplePerBoneAndTimeInSecondsOrNormalised) {
  load(R"({"type": "BonePositionGenerator", "bone": ["Handle/Bone", "Handle/Bone"], "time": [0.5, 0.5, 1],
      "normalized": [false, true]})");
  auto* g = world().find("Handle")->getComponent<BonePositionGenerator>();
  sample(*g);
  ASSERT_EQ(g->positions.size(), 2u);           // as many as the shorter list
  EXPECT_NEAR(g->positions[0].x, 10.5f, 1e-4);  // 0.5 s
  EXPECT_NEAR(g->positions[1].x, 11.0f, 1e-4);  // half the clip
}

TEST_F(BoneSampling, withoutBonesOrStepsNothingIsSampled) {
  load(R"({"type": "BonePositionGeneratorInterval", "bone": "Handle/Bone", "numberOfSteps": 0})");
  auto* g = world().find("Handle")->getComponent<BonePositionGeneratorInterval>();
  EXPECT_FALSE(g->executeInFrame(true));
  EXPECT_TRUE(g->positions.empty());
  EXPECT_THAT(errorLines(), testing::HasSubstr("no bone to sample"));
}

// ---- The root-motion character ----

class Step : public game::AnimationStep {
 public:
  explicit Step(int& removed) : removed_(removed) {}
  void Remove() override { ++removed_; }

 private:
  int& removed_;
};

class RootMotion : public testing_support::WorldFixture {
 protected:
  void load() {
    writeResource("clips/walk", R"({"kind": "clip", "length": 1})");
    writeResource("clips/jump", R"({"kind": "clip", "length": 1})");
    writeResource("clips/eye", R"({"kind": "clip", "length": 1})");
    writeResource("clips/ear", R"({"kind": "clip", "length": 1})");
    writeResource("Toddler", R"({"object": {"name": "Toddler", "components": [{"type": "Animation",
        "playAutomatically": false, "clips": ["clips/walk", "clips/jump", "clips/eye", "clips/ear"]}],
      "children": [{"name": "Bn_Hips", "position": [1, 2, 3]}]}})");
    loadScene(R"({"objects": [{"name": "Player", "position": [5, 0, 0], "components": [
        {"type": "CharacterAnimator"}, {"type": "DefaultPlayerGenerator", "model": "Toddler"},
        {"type": "StartPlayerGeneration"}]}]})");
    steps(1);
    animator = world().find("Player")->getComponent<game::CharacterAnimator>();
  }
  game::CharacterAnimator* animator = nullptr;
};

TEST_F(RootMotion, theGeneratedCharacterKeepsItsModelInPlaceWithThePivotUnderTheHips) {
  load();
  ASSERT_NE(animator, nullptr);
  engine::Object* pivot = world().find("Player/Translator/Antitranslator/Directionator");
  ASSERT_NE(pivot, nullptr);
  EXPECT_EQ(animator->mainJoint.get(), pivot);
  ASSERT_EQ(animator->animations.size(), 1u);
  EXPECT_EQ(animator->animations[0]->object().parent(), pivot);
  EXPECT_EQ(animator->refBone.get(), world().find("Player/Translator/Antitranslator/Directionator/Toddler/Bn_Hips"));
  // Every clip but the deformations has its manager.
  std::vector<std::string> managed;
  for (const auto& [name, manager] : animator->clips) managed.push_back(name);
  EXPECT_THAT(managed, testing::UnorderedElementsAre("walk", "jump"));
  EXPECT_FALSE(world().find("Player")->getComponent<game::StartPlayerGeneration>()->enabled());

  steps(1);
  const engine::Vec3 shift = world().find("Player/Translator")->transform().localPosition();
  EXPECT_NEAR(shift.x, 1, 1e-5);
  EXPECT_NEAR(shift.y, 0, 1e-5);  // the height is left alone
  EXPECT_NEAR(shift.z, 3, 1e-5);
  EXPECT_EQ(world().find("Player/Translator/Antitranslator")->transform().localPosition(), -shift);
  EXPECT_NEAR(animator->refBone->transform().position().x, 6, 1e-5);  // the model has not moved
}

TEST_F(RootMotion, deformationsAreFrozenOnTheirOwnLayerAndOffBelowZero) {
  load();
  engine::Animation* model = animator->animations[0].get();
  engine::AnimationState* eye = model->state("eye");
  ASSERT_NE(eye, nullptr);
  EXPECT_EQ(eye->layer, 31);
  EXPECT_EQ(eye->blendMode, engine::AnimationBlendMode::Additive);
  EXPECT_FALSE(eye->enabled);  // -0.5: switched off
  animator->deformations[0] = 0.5f;
  steps(1);
  EXPECT_TRUE(eye->enabled);
  EXPECT_NEAR(eye->normalizedTime(), 0.75f, 1e-5);
  EXPECT_EQ(eye->speed, 0);
}

TEST_F(RootMotion, theEndOfAManagedClipEndsTheCurrentStepOnce) {
  load();
  int removed = 0;
  animator->steps.push_back(std::make_unique<Step>(removed));
  animator->steps.push_back(std::make_unique<Step>(removed));
  animator->animations[0]->play("walk");
  for (int i = 0; i < 30; ++i) world().step(0.05);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(animator->steps.size(), 1u);
  animator->clips.at("jump")->Stop();
  EXPECT_FALSE(animator->animations[0]->isPlaying("jump"));
}

}  // namespace
