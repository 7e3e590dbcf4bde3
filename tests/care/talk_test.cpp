// Talking to the baby and the music boxes, in a small room of the objectives engine: the baby, the talk button
// (picture, voice, playback source and Talk, its press binding AudioPlay) and a music box and a drag toy with
// their tunes. The microphone hears a generated tone. The calming counter (CharacterBase.stopCryNumber) and the
// cry and sleep blocks must come back to 0 however a press, an answer or a tune ends.
#include <gtest/gtest.h>

#include <string>

#include "baby/character_base.h"
#include "care/music_boxes.h"
#include "care/talk.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/microphone.h"
#include "engine/render/screen_picture.h"
#include "input/input_object.h"
#include "objectives_fixture.h"
#include "objects/drag_animation.h"
#include "state/baby_data.h"
#include "text/internationalization_named_parameter.h"

namespace {

using caretest::kOpen;
using caretest::objective;
using Info = game::FollowingGesture::DragInfo;
// Every step made by run() has this length, so times in the tests are met to within one frame of
// 0.05 s.
constexpr float kFrame = 0.05f;
constexpr const char* kPermission = "android.permission.RECORD_AUDIO";

// Builds the room from text and drives it by direct calls. A derived room changes the chance of a
// right answer by setting startingPercentage before this SetUp pastes it into the scene.
class TalkRoom : public caretest::ObjectivesRoom {
 protected:
  void SetUp() override {
    at(2024, 5, 1, 10);
    game::InternationalizationNamedParameter::resetValues();
    // The store, tune and clip are written before the scene, which refers to them by name, is
    // entered.
    writeResource("data", kStoreWithBaby);
    writeResource("backStack", R"({"object": {"name": "backStack", "components": [{"type": "BackStack"}]}})");
    writeResource("tune", R"({"kind": "audioClip", "length": 3})");
    writeResource("open", R"({"kind": "clip", "length": 1, "wrapMode": "ClampForever"})");
    // Minimum and maximum calming times are equal, which takes chance out of the delay: it is 1 s
    // for the box and for the toy. The tune lasts 3 s, and the waiting times in the tests build on
    // both.
    writeScene("Room", std::string(kCareRoomOpening) + objective("ObjectiveSimple", "talk", kOpen) + ", " +
                           objective("ObjectiveSimple", "cryHouse", kOpen) + R"(]},
          {"name": "Baby", "components": [{"type": "CharacterBase"}]},
          {"name": "TalkButton", "components": [
              {"type": "ScreenPicture"},
              {"type": "InputObject"},
              {"type": "AudioSource", "playOnAwake": false},
              {"type": "Talk", "babyReference": "Room/Baby", "audioSourcePlayback": "Room/TalkButton/Playback",
               "startingPercentage": )" +
                           startingPercentage +
                           R"(, "startRecording": [{"target": "Room/TalkButton", "method": "AudioPlay"}]}],
           "children": [{"name": "Playback", "components": [{"type": "AudioSource", "playOnAwake": false}]}]},
          {"name": "MusicBox", "components": [
              {"type": "CarillonAnimator", "target": "Room/MusicBox/Figure", "duration": 4,
               "minimumStopCrying": 1, "maximumStopCrying": 1},
              {"type": "InputObject", "enabled": false},
              {"type": "AudioSource", "clip": {"resource": "tune"}, "playOnAwake": false}],
           "children": [{"name": "Figure"}]},
          {"name": "SongToy", "components": [
              {"type": "Animation", "clip": {"resource": "open"}, "playAutomatically": false},
              {"type": "BonePositionInformations", "positions": [[0, 0, 0], [0.5, 0, 0], [1, 0, 0]]},
              {"type": "DragGesture"},
              {"type": "DragAnimation", "positions": "Room/SongToy", "joint": "Room/SongToy/Lid",
               "animationClip": {"resource": "open"}, "retractOnStart": true},
              {"type": "DragAnimatonSong", "minimumStopCrying": 1, "maximumStopCrying": 1},
              {"type": "AudioSource", "clip": {"resource": "tune"}, "playOnAwake": false}],
           "children": [{"name": "Lid"}]}
        ]}]})");
    enterRoom();
    baby = find("Room/Baby")->getComponent<game::CharacterBase>();
    talk = find("Room/TalkButton")->getComponent<game::Talk>();
    box = find("Room/MusicBox")->getComponent<game::CarillonAnimator>();
    song = find("Room/SongToy")->getComponent<game::DragAnimatonSong>();
    ASSERT_TRUE(baby && talk && box && song);
    baby->initialize(nullptr);
    // Device, permission and tone must all be in place before a press, since a press without the
    // permission gives no recording and so no answer.
    mic().devices = {"Built-in Microphone"};
    current().app().grantPermission(kPermission);
    mic().feedTone(440, 0.5f);
    // A press is ignored until the button is fully opaque, so the tests may only start after the
    // fade.
    run(1.5f);  // the button has faded in
  }

  engine::Object* find(const char* path) { return current().find(path); }
  engine::Microphone& mic() { return current().service<engine::Microphone>(); }
  void run(float seconds) {
    // The small margin absorbs rounding in the sum of steps. Without it, four steps of 0.05 could
    // add up to just under 0.2 and cause a fifth.
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) current().step(kFrame);
  }
  // Stands in for the gesture by handing Talk the start of a drag. No frame passes, so what a test
  // reads next is the immediate effect.
  void press() {
    Info i;
    i.start = true;
    talk->drag(i);
  }
  void release() {
    // The counterpart of press(): a drag with only its stop flag set, as when the finger is
    // lifted.
    Info i;
    i.stop = true;
    talk->drag(i);
  }
  // Speaks for `seconds` and lets go.
  void say(float seconds) {
    press();
    run(seconds);
    release();
  }
  // The source on the button itself, not the one on its Playback child. The tests read the
  // answer's clip, pitch and schedule from here.
  engine::AudioSource* voice() { return find("Room/TalkButton")->getComponent<engine::AudioSource>(); }
  // Looked up on every call and not kept, because a restart replaces the store and would leave an
  // old pointer behind.
  game::BabyData* record() { return store()->getData<game::BabyData>("baby"); }
  void setAbility(int n) { record()->talkingAbility = n; }
  template <class F>
  void change(F f) {
    // Goes through changeState() instead of writing the state directly, so that whatever depends
    // on the baby's state reacts, such as an answer that has to be cut short.
    baby->changeState(f);
  }
  // Nothing of the baby is held any more.
  void expectReleased() {
    // All three are counters, so a missing release leaves them above 0 and a double one takes them
    // below; only exactly 0 shows that holds and releases balance.
    EXPECT_EQ(baby->stopCryNumber, 0);
    EXPECT_EQ(baby->blockCry, 0);
    EXPECT_EQ(baby->blockSleep, 0);
  }

  // Kept as text because it is pasted into the scene as a JSON number. At ability 0 it is the
  // whole chance of a right answer.
  std::string startingPercentage = "0.1";
  game::CharacterBase* baby = nullptr;
  game::Talk* talk = nullptr;
  game::CarillonAnimator* box = nullptr;
  game::DragAnimatonSong* song = nullptr;

  static constexpr const char* kStoreWithBaby = R"({"object": {"name": "data",
      "components": [{"type": "Data", "fields": ["data/objectives", "data/babyStatus", "data/objects", "data/game",
                                                 "data/baby"], "gameData": "data/game"}],
      "children": [
        {"name": "objectives", "components": [{"type": "DataField", "fieldName": "objectives", "fieldType": 5}]},
        {"name": "babyStatus", "components": [{"type": "DataField", "fieldName": "babyStatus", "fieldType": 6}]},
        {"name": "objects", "components": [{"type": "DataField", "fieldName": "objects", "fieldType": 7}]},
        {"name": "game", "components": [{"type": "DataField", "fieldName": "game", "fieldType": 4}]},
        {"name": "baby", "components": [{"type": "DataField", "fieldName": "baby", "fieldType": 2}]}]}})";
};

// A room whose every answer is right at ability 0.
class TalkRoomAlwaysRight : public TalkRoom {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, which writes the value into the scene; set afterwards it
    // would have no effect on the loaded button.
    startingPercentage = "1";
    TalkRoom::SetUp();
  }
};

// A room whose answers are right only at the top ability.
class TalkRoomNeverRight : public TalkRoom {
 protected:
  void SetUp() override {
    // With a start of 0 the chance comes from the ability alone, so at ability 0 no answer can be
    // right.
    startingPercentage = "0";
    TalkRoom::SetUp();
  }
};

// ---- Talking ----

TEST_F(TalkRoom, theChanceOfARightAnswerGrowsWithTheAbilityToCertaintyAtTheTop) {
  // The chance runs in a straight line from the start value to 1 at ability 30: at 10 it is 0.1 +
  // 0.9 x 10 / 30 = 0.4, at 15 it is 0.55. The text shows the ability's share of 30 instead, so
  // ability 0 reads "0 %" beside a chance of 0.1.
  const struct {
    int ability;
    float percentage;
    const char* shown;
  } cases[] = {{0, 0.1f, "0 %"}, {10, 0.4f, "33 %"}, {15, 0.55f, "50 %"}, {30, 1.0f, "100 %"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ability);
    setAbility(c.ability);
    EXPECT_FLOAT_EQ(talk->Percentage(), c.percentage);
    talk->CalculateTalking();
    EXPECT_EQ(game::InternationalizationNamedParameter::getValue("talkingAbility"), c.shown);
  }
}

TEST_F(TalkRoom, atTheTopAbilityEveryAnswerIsRightAndTheAbilityNeverGrowsFurther) {
  setAbility(30);
  // Repeated because a single right answer could be luck; a chance below 1 would probably fail
  // somewhere in twelve rounds.
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    say(0.5f);
    ASSERT_TRUE(talk->talking);
    EXPECT_TRUE(talk->talkingRight);
    EXPECT_FLOAT_EQ(voice()->pitch, 1);
    // Covers the answer's wait of 2 s and its 0.5 s of playback, so each round starts with nothing
    // under way.
    run(3);
    EXPECT_FALSE(talk->talking);
  }
  EXPECT_EQ(record()->talkingAbility, 30);
  EXPECT_TRUE(goal("talk")->done());
  expectReleased();
}

// Follows one answer through its times: 1 s recorded, 2 s of waiting, then 1 s of playback. The
// ability rises only once the answer has ended, and only while the objective is open.
TEST_F(TalkRoomAlwaysRight, aRightAnswerPlaysTheRecordingForwardsRaisesTheAbilityOnceAndSavesIt) {
  say(1);
  EXPECT_FALSE(talk->pressed);
  EXPECT_TRUE(talk->talking);
  EXPECT_EQ(baby->blockCry, 1);
  EXPECT_EQ(baby->blockSleep, 1);
  EXPECT_EQ(baby->stopCryNumber, 1);  // the answer's hold; the press gave its own back
  EXPECT_FLOAT_EQ(voice()->pitch, 1);
  EXPECT_EQ(voice()->clip, talk->recording);
  EXPECT_TRUE(voice()->isScheduled());  // the answer waits its two seconds
  run(2.1f);
  EXPECT_TRUE(baby->state().talk);
  EXPECT_TRUE(baby->state().talkRight);
  // A source that is waiting also counts as scheduled, so both checks are needed to tell that the
  // sound has really begun.
  EXPECT_TRUE(voice()->isPlaying() && !voice()->isScheduled());
  // Brings the time since the release to 3.3 s, past the end of the playback at 3 s.
  run(1.2f);
  EXPECT_FALSE(talk->talking);
  EXPECT_FALSE(baby->state().talk);
  EXPECT_EQ(record()->talkingAbility, 1);
  EXPECT_TRUE(goal("talk")->done());
  expectReleased();

  // With the objective done, a second right answer gains nothing.
  say(1);
  run(3.5f);
  EXPECT_EQ(record()->talkingAbility, 1);

  restart();
  // Fetched anew after the restart, so the value comes from what was saved and not from the old
  // record.
  game::BabyData* reloaded = store()->getData<game::BabyData>("baby");
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->talkingAbility, 1);
}

// A pitch of -1 plays the recording in reverse. It takes as long as forwards, so the same times
// apply, but the baby talks without the right flag and neither ability nor objective moves.
TEST_F(TalkRoomNeverRight, aWrongAnswerPlaysBackwardsFromTheEndAndGainsNothing) {
  say(1);
  ASSERT_TRUE(talk->talking);
  EXPECT_FALSE(talk->talkingRight);
  EXPECT_FLOAT_EQ(voice()->pitch, -1);
  run(2.1f);
  EXPECT_TRUE(baby->state().talk);
  EXPECT_FALSE(baby->state().talkRight);
  run(1.2f);
  EXPECT_FALSE(talk->talking);
  EXPECT_EQ(record()->talkingAbility, 0);
  EXPECT_FALSE(goal("talk")->done());
  expectReleased();
}

TEST_F(TalkRoom, theMicrophoneRecordsWithEverySoundMutedAndStopsByItselfAfterTenSeconds) {
  press();
  run(0.2f);
  EXPECT_TRUE(talk->playing);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0);
  // Together with the first 0.2 s the press is held for 11.2 s, beyond the limit of ten, so the
  // stop seen below is not caused by a release.
  run(11);
  EXPECT_FALSE(talk->pressed);  // the press ended at 10 s, the finger still down
  EXPECT_FALSE(talk->playing);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
  // A full recording counts one sample less than ten seconds' worth. Code that uses the count as a
  // length must allow for that last sample.
  EXPECT_EQ(talk->recordedSamples, 10 * game::Talk::kFrequency - 1);
  release();  // the finger's late release changes nothing
  EXPECT_FALSE(talk->pressed);
}

// Each case ends the answer under way by a state that forbids talking.
TEST_F(TalkRoomAlwaysRight, anAnswerCutShortLeavesNoTalkFlagsNoGainAndReleasesEveryHold) {
  // The answer would have been right in this room, so the missing gain is due to the cut alone.
  // Either state has to end the answer inside changeState(), before another frame runs.
  const struct {
    const char* name;
    void (*cut)(game::CharacterBase::State&);
  } cases[] = {{"pacifier", [](game::CharacterBase::State& s) { s.pacifier = true; }},
               {"quilt up", [](game::CharacterBase::State& s) { s.quiltUp = true; }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    say(1);
    // At 2.2 s the wait of 2 s is over and the playback of 1 s is still running, so the cut falls
    // in the middle of the answer.
    run(2.2f);
    ASSERT_TRUE(baby->state().talk);
    change(c.cut);
    EXPECT_FALSE(talk->talking);
    EXPECT_FALSE(baby->state().talk);
    EXPECT_FALSE(baby->state().talkRight);
    EXPECT_FALSE(voice()->isPlaying());
    expectReleased();
    // Runs to 4.2 s, past the 3 s at which the answer would have ended, to catch a gain that
    // arrives late.
    run(2);
    EXPECT_EQ(record()->talkingAbility, 0);
    EXPECT_FALSE(goal("talk")->done());
    // Both states are lifted again, or the baby could not answer in the next case.
    change([](game::CharacterBase::State& s) { s.pacifier = s.quiltUp = false; });
  }
}

// Enabling the button again starts its fade from anew, so 0.3 s later it is not yet opaque. The
// ignored press must take no calming hold either, since no answer would follow to give it back.
TEST_F(TalkRoom, aPressWhileTheButtonFadesInIsIgnored) {
  talk->setEnabled(false);
  run(1.5f);
  talk->setEnabled(true);
  run(0.3f);
  ASSERT_LT(talk->alpha, 1);
  press();
  EXPECT_FALSE(talk->pressed);
  EXPECT_EQ(baby->stopCryNumber, 0);
  run(1);
  EXPECT_FLOAT_EQ(talk->alpha, 1);
  press();
  EXPECT_TRUE(talk->pressed);
}

// Letting go without a recording must still return the calming that the press took. Two ways lead
// there: no frame between press and release, and a microphone that may not be used.
TEST_F(TalkRoom, aReleaseBeforeTheRecordingStartedGivesNoAnswer) {
  // In the frame of the press, before the microphone's first sample.
  press();
  release();
  EXPECT_FALSE(talk->talking);
  expectReleased();
  // Without the permission, however long the press.
  current().app().denyPermission(kPermission);
  say(2);
  EXPECT_FALSE(talk->talking);
  // The sound must be back at full volume although no recording took place, or the game would stay
  // mute.
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
  // Longer than the 2 s an answer waits, so one scheduled by mistake would show up here.
  run(3);
  EXPECT_FALSE(baby->state().talk);
  expectReleased();
}

// No release follows, so disabling has to do its work: stop the microphone, restore the volume and
// give back the calming, all before the next frame.
TEST_F(TalkRoom, disablingTheButtonDuringAPressEndsItAndGivesTheCalmingBack) {
  press();
  run(0.5f);
  ASSERT_TRUE(talk->playing);
  talk->setEnabled(false);
  EXPECT_FALSE(talk->pressed);
  EXPECT_FALSE(mic().isRecording(""));
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
  expectReleased();
}

// ---- The music box ----

TEST_F(TalkRoom, aMusicBoxPlacedAndRemovedUnplayedLeavesTheBabyAbleToCry) {
  box->instantiated();
  EXPECT_TRUE(box->getComponent<game::InputObject>()->enabled());
  box->deleted();
  EXPECT_FALSE(box->getComponent<game::InputObject>()->enabled());
  EXPECT_EQ(baby->stopCryNumber, 0);
  EXPECT_FALSE(baby->state().musicBox);
}

// The baby has to be crying and awake at once: crying while asleep does not count, nor does a
// quiet baby. The objective is reached while the music flag is still down, so it does not wait for
// the baby to calm.
TEST_F(TalkRoom, theMusicBoxCompletesCryHouseAtOnceOnlyWhenPlayedWhileTheBabyCriesAwake) {
  const struct {
    const char* name;
    bool crying, sleeping, completes;
  } cases[] = {{"asleep", true, true, false}, {"quiet", false, false, false}, {"crying awake", true, false, true}};
  for (const auto& c : cases) {  // the one that completes comes last
    SCOPED_TRACE(c.name);
    change([&](game::CharacterBase::State& s) {
      s.crying = c.crying;
      s.sleeping = c.sleeping;
    });
    box->instantiated();
    box->act();
    run(3.2f);  // spun up at 1 degree per second squared
    EXPECT_EQ(goal("cryHouse")->done(), c.completes);
    EXPECT_FALSE(baby->state().musicBox);  // before the baby calms
    // Long enough for the rest of the spin, the tune and the slowing down, so the next case starts
    // with the box at rest and no calming held.
    run(20);
    EXPECT_FALSE(box->getComponent<engine::AudioSource>()->isPlaying());
    EXPECT_EQ(box->speed, 0);
    EXPECT_EQ(baby->stopCryNumber, 0);
    EXPECT_FALSE(baby->state().musicBox);
  }
}

TEST_F(TalkRoom, tappingDuringTheTuneDoesNothingAndTheFigureSpinsWhileItPlays) {
  box->instantiated();
  box->act();
  // Waits for the tune itself instead of a fixed time, because its start depends on how long the
  // figure takes to spin up.
  ASSERT_TRUE(runUntil([&] { return box->getComponent<engine::AudioSource>()->isPlaying(); }, 10));
  engine::AudioSource* tune = box->getComponent<engine::AudioSource>();
  run(1);
  const double at = tune->time();
  box->act();
  run(0.5f);
  // The position was about 1 s at the tap. Had the tap restarted the tune, it would now stand near
  // 0.5 s and fail the comparison.
  EXPECT_GT(tune->time(), at);
  EXPECT_FLOAT_EQ(box->speed, box->activatedSpeed);
  EXPECT_EQ(baby->stopCryNumber, 1);
  EXPECT_NE(find("Room/MusicBox/Figure")->transform().localRotation(), engine::maths::identity());
  run(20);
  EXPECT_EQ(baby->stopCryNumber, 0);
}

// The second tap comes while a request is already held. If it added another, a single release at
// the end would leave the counter at 1 and the baby unable to cry.
TEST_F(TalkRoom, aTapBeforeTheTuneRestartsThePlayWithoutASecondCalmingRequest) {
  change([](game::CharacterBase::State& s) { s.crying = true; });
  box->instantiated();
  box->act();
  run(3.5f);  // spun up, calming requested, waiting for the tune
  ASSERT_EQ(baby->stopCryNumber, 1);
  box->act();
  run(25);
  EXPECT_EQ(baby->stopCryNumber, 0);
  EXPECT_FALSE(baby->state().musicBox);
}

// The checks follow deleted() with no frame between them, so flag, counter and sound must all be
// settled inside that call and not by a routine that would end with the box.
TEST_F(TalkRoom, removingAPlayingMusicBoxClearsItsFlagAndReleasesTheCalmingAtOnce) {
  change([](game::CharacterBase::State& s) { s.crying = true; });
  box->instantiated();
  box->act();
  run(5);  // calmed after its 1 s
  ASSERT_TRUE(baby->state().musicBox);
  box->deleted();
  EXPECT_FALSE(baby->state().musicBox);
  EXPECT_EQ(baby->stopCryNumber, 0);
  EXPECT_FALSE(box->getComponent<engine::AudioSource>()->isPlaying());
}

// While sleepNowActived is set, changeState(true) must not raise the flag of either toy. Calling
// it directly tests that guard without having to play a tune.
TEST_F(TalkRoom, duringAForcedNapTheToysLeaveTheBabysFlagAlone) {
  box->instantiated();
  baby->sleepNowActived = true;
  box->changeState(true);
  song->changeState(true);
  EXPECT_FALSE(baby->state().musicBox);
  EXPECT_FALSE(baby->state().peluche);
  baby->sleepNowActived = false;
}

// ---- The drag toy ----

TEST_F(TalkRoom, theDragToyOpenedPlaysItsTuneClosesItselfAndGivesEverythingBack) {
  // The baby is made to cry first, so that the toy has something to calm and its flag can come up.
  change([](game::CharacterBase::State& s) { s.crying = true; });
  song->instantiated();
  auto* drag = find("Room/SongToy")->getComponent<game::DragAnimation>();
  drag->expandFast(true, true);
  // Reports the opening to the song by hand. From here the song holds the toy: the gesture is off,
  // so the player cannot drag it shut during the tune.
  song->draggedExpansion(true);
  EXPECT_TRUE(song->playing);
  EXPECT_FALSE(song->dragGesture->enabled());
  // After 2 s the calming time of 1 s has passed and the tune of 3 s is still playing, so sound
  // and flag can be seen together.
  run(2);
  EXPECT_TRUE(song->getComponent<engine::AudioSource>()->isPlaying());
  EXPECT_TRUE(baby->state().peluche);
  song->draggedExpansion(true);  // opened again while it plays: nothing new
  EXPECT_EQ(baby->stopCryNumber, 1);
  // By 7 s the tune has ended and the song has closed the toy without help. The gesture must be on
  // again, or it could not be opened a second time.
  run(5);
  EXPECT_FALSE(song->playing);
  EXPECT_FALSE(drag->expanded);
  EXPECT_TRUE(song->dragGesture->enabled());
  EXPECT_FALSE(baby->state().peluche);
  EXPECT_EQ(baby->stopCryNumber, 0);
}

// Only the song is told of an opening here. Removal has to clear the flag and the calming inside
// deleted(), without waiting for the tune to end.
TEST_F(TalkRoom, aDragToyRemovedWhilePlayingReleasesAtOnce) {
  song->instantiated();
  song->draggedExpansion(true);
  run(2);
  song->deleted();
  EXPECT_FALSE(song->playing);
  EXPECT_FALSE(baby->state().peluche);
  EXPECT_EQ(baby->stopCryNumber, 0);
}

}  // namespace
