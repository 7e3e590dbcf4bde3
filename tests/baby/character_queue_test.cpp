// The character's clip queue: clips on every model, cross-fades, clip ends of the master model, the
// end-of-frame append, duplicates, late garments, deformations.
#include <gtest/gtest.h>

#include "character_fixture.h"

namespace chartest {
namespace {

using Calls = std::vector<std::string>;

// Drives one character with two models, body and hat, and checks its clip queue from three sides:
// the names queued, the clip and weights a model shows, and the calls a Recorder logs. A test
// starts with load() and often clears Recorder::calls before an action, so the list compared
// belongs to that action. A clip appended to an empty queue starts at once unless it is appended
// as fast; later ones wait until the body's clip end or changeAnimationInStack() drops the front
// entry. A frame lasts 0.125 s, and the frame counts are worked out from that.
class CharacterQueueTest : public CharacterTest {};

TEST_F(CharacterQueueTest, queuedClipCrossFadesOnEveryModelWhenTheMasterClipEnds) {
  load();
  EXPECT_EQ(shown(body), "rest") << "registered models show their default clip";
  int ended = 0;
  character->animationEnded.add([&] { ++ended; });
  Recorder::calls.clear();
  character->appendAnimation("idle", -1, 0, false);
  // The very first clip starts at once, without cross-fade.
  EXPECT_FLOAT_EQ(weight(body, "idle"), 1);
  EXPECT_FLOAT_EQ(weight(hat, "idle"), 1);
  EXPECT_FLOAT_EQ(weight(body, "rest"), 0);
  character->appendAnimation("cry", 0.5f, 0, false);
  EXPECT_EQ(queue(), (Calls{"idle", "cry"}));
  // No "rec end" comes first, since no queued clip was playing before idle.
  EXPECT_EQ(Recorder::calls, (Calls{"rec new idle", "rec new idle"})) << "once per model";
  Recorder::calls.clear();
  // Seven frames bring idle to 0.875 s of its 1 s; the eighth reaches the clip end.
  frames(7);
  EXPECT_EQ(shown(body), "idle") << "a queued clip waits for the master's clip end";
  frames(1);  // idle reaches its length
  EXPECT_EQ(queue(), (Calls{"cry"}));
  EXPECT_EQ(ended, 1);
  // The end call comes once for the character and names cry, the clip that takes over, while the
  // new call comes once for each model.
  EXPECT_EQ(Recorder::calls, (Calls{"rec end cry", "rec new cry", "rec new cry"}))
      << "the hat lacks cry and shows its default, and still takes part in the clip";
  // The 0.5 s fade spans four frames, so after one frame both clips carry part of the weight, and
  // the four frames that follow complete it.
  frames(1);
  for (const engine::Animation* m : {body, hat}) {
    const std::string next = m == body ? "cry" : "rest";
    EXPECT_GT(weight(m, next), 0) << next;
    EXPECT_LT(weight(m, next), 1) << next << ": fading in";
    EXPECT_GT(weight(m, "idle"), 0) << "fading out";
  }
  frames(4);
  EXPECT_FLOAT_EQ(weight(body, "cry"), 1);
  EXPECT_FLOAT_EQ(weight(body, "idle"), 0);
  EXPECT_EQ(shown(hat), "rest");
  EXPECT_EQ(character->currentStates.size(), 2u) << "cry is normal for the hat by its name";
  // cry (2 s) ends: the queue runs empty and the plug-ins are asked for a clip.
  Recorder::calls.clear();
  // Five frames of cry have passed, 0.625 s; eleven more make 16 x 0.125 = 2 s, its full length.
  frames(11);
  EXPECT_TRUE(queue().empty());
  EXPECT_EQ(Recorder::calls, (Calls{"rec request"}));
  EXPECT_FLOAT_EQ(weight(body, "cry"), 1) << "the last clip holds its pose";
}

TEST_F(CharacterQueueTest, fastAppendWaitsAndEmptyingFreezesTheModels) {
  load();
  character->appendAnimation("idle", 0, 0, true);
  EXPECT_EQ(queue(), (Calls{"idle"}));
  EXPECT_EQ(shown(body), "rest") << "fast: queued without starting";
  character->changeAnimationInStack();
  character->appendAnimation("idle", 0, 0, false);
  frames(2);
  ASSERT_EQ(character->currentStates.size(), 2u);
  Recorder::calls.clear();
  character->emptyAnimationStack();
  EXPECT_TRUE(queue().empty());
  EXPECT_EQ(Recorder::calls, (Calls{"rec end idle", "rec request"}));
  // The x position stands for the whole pose: a clip still running would move it within the three
  // frames.
  float x = body->object().transform().localPosition().x;
  frames(3);
  EXPECT_FLOAT_EQ(body->object().transform().localPosition().x, x) << "frozen in its pose";
}

TEST_F(CharacterQueueTest, choicesWithinOneFrameCollapseIntoTheLastAtTheEndOfTheFrame) {
  load();
  character->appendAnimationOnce("idle", -1, 0, false);
  character->appendAnimationOnce("cry", -1, 0, false);
  EXPECT_TRUE(queue().empty()) << "nothing is queued before the end of the frame";
  world().step(kFrame);
  EXPECT_EQ(queue(), (Calls{"cry"}));
  EXPECT_EQ(shown(body), "cry");
  // A second frame end tells a deferred append that was cleared from one that would queue cry
  // again.
  world().step(kFrame);
  EXPECT_EQ(queue(), (Calls{"cry"})) << "an append runs once";
}

TEST_F(CharacterQueueTest, aClipRequestedAfterItselfPlaysItsDuplicateOnAllModels) {
  load();
  // The first wave starts and two wait. The second follows wave, so wave_duplicate plays; the
  // third follows the duplicate, so wave itself can play again.
  for (int i = 0; i < 3; ++i) character->appendAnimation("wave", 0, 0, false);
  for (const char* expected : {"wave", "wave_duplicate", "wave"}) {
    EXPECT_EQ(shown(body), expected);
    EXPECT_EQ(shown(hat), expected);
    character->changeAnimationInStack();
  }
  // A clip without a duplicate simply plays again.
  character->appendAnimation("idle", 0, 0, false);
  character->appendAnimation("idle", 0, 0, false);
  character->changeAnimationInStack();
  EXPECT_EQ(shown(body), "idle");
}

TEST_F(CharacterQueueTest, aModelAddedDuringAClipJoinsItInStep) {
  load();
  character->appendAnimation("idle", 0, 0, false);
  frames(4);
  // Set before the sock is registered, so its smile state can be switched on only from the values
  // the character has stored.
  character->deform("smile", 0);
  engine::Animation* sock = world().find("Baby")->findByName("Sock")->getComponent<engine::Animation>();
  sock->object().setActive(true);
  character->addModel(sock, false);
  ASSERT_NE(sock->state("idle"), nullptr);
  EXPECT_EQ(shown(sock), "idle");
  EXPECT_FLOAT_EQ(character->time(), 0.5f);
  // Stays 0 if no enabled idle state is found, so the check against 0.5, four frames of 0.125 s,
  // fails in that case too.
  float sockTime = 0;
  for (const engine::AnimationState* s : sock->states())
    if (s->enabled && s->name == "idle") sockTime = s->time;
  EXPECT_FLOAT_EQ(sockTime, 0.5f);
  EXPECT_TRUE(sock->state("smile")->enabled) << "the stored deformations apply to it";
  character->removeModel(sock);
  character->appendAnimation("wave", 0, 0, false);
  character->changeAnimationInStack();
  EXPECT_EQ(shown(body), "wave");
  EXPECT_EQ(shown(sock), "idle") << "a removed model keeps what it played";
}

TEST_F(CharacterQueueTest, deformationsFreezeAnAdditiveClipOrSwitchItOff) {
  load();
  engine::AnimationState* smile = body->state("smile");
  ASSERT_NE(smile, nullptr);
  EXPECT_FALSE(smile->enabled) << "switched off at the start";
  EXPECT_FLOAT_EQ(character->getDeform("smile"), -10);
  // The time follows (value + 1) / 2: 1 gives 1, -1 gives 0, 0 gives 0.5 and -10 gives -4.5. The
  // value -10 also disables the state, though its time is still set.
  struct Case {
    float value;
    bool on;
    float normalized;
  } cases[] = {{1, true, 1}, {-1, true, 0}, {0, true, 0.5f}, {-10, false, -4.5f}};
  for (const Case& c : cases) {
    character->deform("smile", c.value);
    EXPECT_EQ(smile->enabled, c.on) << c.value;
    EXPECT_EQ(smile->layer, 100);
    EXPECT_EQ(smile->blendMode, engine::AnimationBlendMode::Additive);
    EXPECT_FLOAT_EQ(smile->normalizedTime(), c.normalized) << c.value;
    // With speed 0 the value alone picks the pose; playback would carry the clip away from it.
    EXPECT_FLOAT_EQ(smile->speed, 0);
    EXPECT_FLOAT_EQ(character->getDeform("smile"), c.value);
  }
  EXPECT_EQ(hat->state("smile"), nullptr) << "a model without the clip is skipped";
  Recorder::calls.clear();
  character->appendAnimation("smile", 0, 0, false);
  EXPECT_TRUE(Recorder::calls.empty()) << "a deformation clip is not a normal clip";
  EXPECT_TRUE(character->currentStates.empty());
  EXPECT_FLOAT_EQ(character->animationLength("cry"), 2);
  EXPECT_FLOAT_EQ(character->animationLength("nothing"), 0);
}

TEST_F(CharacterQueueTest, noneOrAnUnknownNameShowsTheDefaultClipUntilTheNextAppend) {
  load();
  Recorder::calls.clear();
  character->appendAnimation("", 0, 0, false);
  EXPECT_EQ(shown(body), "rest");
  // Forty frames are 5 s, and the entry is still in front because no clip end event drops it.
  frames(40);
  EXPECT_EQ(queue(), (Calls{""})) << "a default clip has no clip end";
  EXPECT_TRUE(Recorder::calls.empty());
  character->appendAnimationOnce("jump", -1, 0, false);
  frames(1);
  character->changeAnimationInStack();
  EXPECT_EQ(shown(body), "rest");
  EXPECT_EQ(shown(hat), "rest");
  EXPECT_EQ(character->currentStates.size(), 2u) << "an unknown name is still a normal name";
  EXPECT_EQ(Recorder::calls, (Calls{"rec new jump", "rec new jump"}));
  EXPECT_EQ(clipEndEvents(*body->state("rest")->clip), 0) << "the default clip shown carries no clip end";
}

TEST_F(CharacterQueueTest, aGarmentLackingTheClipTakesPartInItWithItsDefaultClip) {
  load();
  character->appendAnimation("idle", 0, 0, false);
  Recorder::calls.clear();
  character->appendAnimation("cry", 0, 0, false);
  character->changeAnimationInStack();
  ASSERT_EQ(shown(hat), "rest");
  EXPECT_EQ(Recorder::calls, (Calls{"rec end cry", "rec new cry", "rec new cry"})) << "once per model";
  ASSERT_EQ(character->currentStates.size(), 2u);
  ASSERT_TRUE(character->currentState);
  EXPECT_EQ(character->currentState->name, "rest") << "the garment's state of the clip is its default clip";
  // currentState is the last entry of the list, here the hat's, so time() below reads the hat's
  // clip: 3 x 0.125 = 0.375 s.
  EXPECT_EQ(character->currentStates.back().get(), character->currentState.get());
  frames(3);
  EXPECT_FLOAT_EQ(character->time(), 0.375f) << "the clip's time is read from the garment";
  // Emptying freezes the garment's state too, as it does the body's.
  character->emptyAnimationStack();
  const float x = hat->object().transform().localPosition().x;
  frames(2);
  EXPECT_FLOAT_EQ(hat->object().transform().localPosition().x, x);
}

TEST_F(CharacterQueueTest, eachMasterClipEndsOneQueueEntry) {
  load();
  // Registering a clip again, as a clip set would, adds no second clip end.
  game::Character::RegisterClip reg;
  reg.animation = body;
  reg.clip = body->state("idle")->clip;
  // load() has registered this clip already. A second end event on it would drop two entries for
  // one clip played.
  world().send(&character->object(), "registerClip", reg);
  EXPECT_EQ(clipEndEvents(*body->state("idle")->clip), 1);
  EXPECT_EQ(clipEndEvents(*hat->state("idle")->clip), 0) << "only the master's clips end the queue";
  reg.animation = hat;
  reg.clip = hat->state("idle")->clip;
  world().send(&character->object(), "registerClip", reg);
  EXPECT_EQ(clipEndEvents(*hat->state("idle")->clip), 0);
  EXPECT_EQ(clipEndEvents(*body->state("rest")->clip), 0) << "nor the default clip";
  character->appendAnimation("idle", 0, 0, false);
  character->appendAnimation("wave", 0, 0, false);
  character->appendAnimation("cry", 0, 0, false);
  // Eight frames are 1 s, the length of idle, so one entry must go; a doubled end event would take
  // wave with it.
  frames(8);
  EXPECT_EQ(queue(), (Calls{"wave", "cry"}));
}

TEST_F(CharacterQueueTest, aClipCutShortCannotEndTheNextWhileFadingOut) {
  load();
  character->appendAnimation("idle", 0, 0, false);
  character->appendAnimation("cry", -1, 0, false);  // the default 0.2 s fade
  character->appendAnimation("wave", -1, 0, false);
  frames(7);                            // idle at 0.875 s of 1 s
  character->changeAnimationInStack();  // cut short: cry fades in over idle
  // Idle needs one more frame to reach its end, while the 0.2 s fade still plays it. If that end
  // counted, cry would be dropped and wave would show.
  frames(4);
  EXPECT_EQ(queue(), (Calls{"cry", "wave"}));
  EXPECT_EQ(shown(body), "cry");
}

}  // namespace
}  // namespace chartest
