// Music of an intro and a loop joined on the audio clock, and the small sound players.
#include "scene/audio_loop.h"

#include <gmock/gmock.h>

#include "engine/animation/animator.h"
#include "engine/audio/audio_system.h"
#include "scene/audio_players.h"
#include "scene_fixture.h"
#include "state/data.h"
#include "state/game_data.h"

namespace {

using game::AudioLoop;

class Loops : public scenetest::SceneTest {
 protected:
  // A root "Music" with the sources Intro (2 s), Bridge (0.5 s) and Loop (4 s, looping), clips at the output
  // rate so that clip samples are clock samples, and an AudioLoop with `fields`.
  AudioLoop* music(const std::string& fields) {
    // At 48000 samples a second the intro is 96000 samples long, the bridge 24000 and the loop
    // 192000. The expected joins below are built from these numbers.
    writeResource("intro", R"({"kind": "audioClip", "length": 2, "frequency": 48000})");
    writeResource("bridge", R"({"kind": "audioClip", "length": 0.5, "frequency": 48000})");
    writeResource("loop", R"({"kind": "audioClip", "length": 4, "frequency": 48000})");
    // No source plays on awake, so whatever sounds was started by the AudioLoop.
    auto source = [](const std::string& name, const std::string& clip, bool loop) {
      return R"({"name": ")" + name + R"(", "components": [{"type": "AudioSource", "playOnAwake": false, "loop": )" +
             (loop ? "true" : "false") + R"(, "clip": {"resource": ")" + clip + R"("}}]})";
    };
    // The extra fields are put right after loopClip and must start with a comma. AudioLoop has its
    // own playOnAwake off too, so each test chooses the moment of play().
    loadScene(rootScene("Music", "",
                        source("Intro", "intro", false) + ", " + source("Bridge", "bridge", false) + ", " +
                            source("Loop", "loop", true) +
                            R"(, {"name": "Player", "components": [{"type": "AudioLoop", "playOnAwake": false,
                                "introClip": "Music/Intro", "loopClip": "Music/Loop")" +
                            fields + "}]}"),
              "Music");
    steps(1);
    return world().find("Music/Player")->getComponent<AudioLoop>();
  }
  engine::AudioSource* source(const std::string& name) {
    return world().find("Music/" + name)->getComponent<engine::AudioSource>();
  }
  engine::AudioSystem& audio() { return world().service<engine::AudioSystem>(); }
  // A source waiting for its start time also reports isPlaying(), so the scheduled ones are ruled
  // out. One at volume 0 runs but is not heard.
  static bool sounding(const engine::AudioSource* s) { return s->isPlaying() && !s->isScheduled() && s->volume > 0; }
};

TEST_F(Loops, theLoopTakesOverOnTheSampleTheIntroStopsAndSomethingIsHeardEveryFrame) {
  // With introSamples at 72000, the tail is 96000 - 72000 = 24000 samples and its half 12000, so
  // the join is at 84000. At 72001 the tail is 23999 and its half 11999.5; with
  // exceedInCalculation this counts as 12000, giving 84001. Half the bridge is also 12000, so with
  // both a bridge and a loop point the two halves cancel and the join is at 72000. The last case
  // lands on 84000 + 2400 = 86400.
  struct Case {
    const char* fields;
    std::int64_t join;  // clock samples from the intro's start to the join
  } cases[] = {
      {"", 96000},                                    // the whole intro, no bridge
      {R"(, "introSamples": 72000)", 72000 + 12000},  // half the tail beyond the loop point
      {R"(, "introSamples": 72001, "exceedInCalculation": true)", 72001 + 12000},
      {R"(, "interleaveClip": "Music/Bridge")", 96000 - 12000},  // the bridge centred on the join
      {R"(, "interleaveClip": "Music/Bridge", "introSamples": 72000)", 72000 - 12000 + 12000},
      {R"(, "interleaveClip": "Music/Bridge", "introSamples": 72000, "instantChange": false)", 72000},
      {R"(, "interleaveClip": "Music/Bridge", "extraShiftSamples": 2400)", 96000 - 12000 + 2400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // Each case loads the scene afresh, so the sources have to be looked up again after this call.
    AudioLoop* loop = music(c.fields);
    engine::AudioSource* intro = source("Intro");
    engine::AudioSource* bridge = source("Bridge");
    engine::AudioSource* tail = source("Loop");
    // Read right before play() with no frame between, so it is the clock sample on which the intro
    // starts.
    const std::int64_t begin = audio().dspSamples();
    loop->play();
    const std::int64_t join = begin + c.join;
    bool joined = false;
    // Runs half a second past the join. A centred bridge ends 12000 samples after the join, so its
    // end falls inside the watched stretch.
    while (audio().dspSamples() < join + 24000) {
      world().step();
      const std::int64_t now = audio().dspSamples();
      if (now < join) {
        ASSERT_TRUE(intro->isPlaying());
        // Checks the intro's position against the clock in each frame, so a late start or a drift
        // shows at once and not only at the join.
        EXPECT_EQ(intro->timeSamples(), now - begin);
        EXPECT_TRUE(tail->isScheduled());
      } else {
        joined = true;
        EXPECT_FALSE(intro->isPlaying());
        ASSERT_TRUE(tail->isPlaying());
        // Holds also when the join falls inside a frame. With frames of 800 samples and a join at
        // 84001, the first frame past it ends at 84800 and the loop must be at 799.
        EXPECT_EQ(tail->timeSamples(), now - join);
      }
      // From the join on the loop sounds, also in a frame that ends exactly on the join's sample.
      const bool loopHeard = now >= join && tail->isPlaying() && tail->volume > 0;
      // The loop has its own condition because sounding() turns away a source still marked as
      // scheduled. The first case needs this: 96000 is exactly 120 frames of 800 samples, so a
      // frame ends right on the join.
      EXPECT_TRUE(sounding(intro) || sounding(bridge) || loopHeard) << "a silent frame at sample " << now - begin;
    }
    EXPECT_TRUE(joined);
    EXPECT_FLOAT_EQ(tail->volume, 1);
  }
}

TEST_F(Loops, theVolumesChangeOnlyAGuardTimeAfterTheBridgeHasStarted) {
  AudioLoop* loop = music(R"(, "interleaveClip": "Music/Bridge", "introSamples": 72000, "instantChange": false)");
  engine::AudioSource* intro = source("Intro");
  engine::AudioSource* bridge = source("Bridge");
  const double begin = audio().dspTime();
  loop->play();
  // Half of the 0.5 s bridge. The loop point is 72000 / 48000 = 1.5 s, and taking off this quarter
  // second gives the 1.25 s checked next.
  EXPECT_DOUBLE_EQ(loop->shiftTime, 0.25);
  EXPECT_DOUBLE_EQ(loop->lenIntro, 1.25);
  // The bridge is due at 1.25 s, yet the intro must keep full volume up to 1.44 s, so for a while
  // both sound together. Only the later check at 2 s expects the volumes to have changed over.
  while (audio().dspTime() < begin + 1.44) {
    world().step();
    EXPECT_FLOAT_EQ(intro->volume, 1) << audio().dspTime() - begin;
  }
  EXPECT_TRUE(bridge->isPlaying() && !bridge->isScheduled());
  while (audio().dspTime() < begin + 2) world().step();
  EXPECT_FLOAT_EQ(intro->volume, 0);
  EXPECT_FLOAT_EQ(bridge->volume, 0);
  EXPECT_FLOAT_EQ(source("Loop")->volume, 1);
}

TEST_F(Loops, withoutAnIntroOnlyTheLoopIsScheduled) {
  // The key is now in the component twice, first from music() and then as null. The test relies on
  // the later one winning.
  AudioLoop* loop = music(R"(, "introClip": null)");
  loop->play(0.5f);
  EXPECT_TRUE(source("Loop")->isScheduled());
  EXPECT_FALSE(source("Intro")->isPlaying());
  EXPECT_FALSE(source("Bridge")->isPlaying());
}

TEST_F(Loops, aSynchronisedJoinWaitsForTheIntroAndLandsWhereTheIntroPositionSays) {
  AudioLoop* loop = music(R"(, "syncroTime": 0.5)");
  engine::AudioSource* tail = source("Loop");
  // The half second of syncroTime is 24000 samples; the wait below allows one more frame of 800
  // for the scheduling. At the end, the clock minus the loop's own position gives the sample on
  // which the loop began, which should be 96000 after this one.
  const std::int64_t begin = audio().dspSamples();
  loop->play();
  EXPECT_FALSE(tail->isScheduled());  // not before the intro has played half a second
  while (audio().dspSamples() < begin + 24000 + 800) world().step();
  EXPECT_TRUE(tail->isScheduled());
  while (!(tail->isPlaying() && !tail->isScheduled())) world().step();
  // The join lies a whole intro after the intro's start, to within the frame the position was read in.
  EXPECT_NEAR(static_cast<double>(audio().dspSamples() - tail->timeSamples() - begin), 96000, 800 + 1);
}

TEST_F(Loops, autoPlayWaitsItsDelayAndNeedsTheMusicOn) {
  struct Case {
    bool withMusic;
    bool plays;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    writeResource("intro", R"({"kind": "audioClip", "length": 2})");
    // The player leaves playOnAwake at its default here, so it starts by itself. Intro and loop
    // share one source, as only the moment of the start is tested.
    loadScene(rootScene("Music", "", R"({"name": "Intro", "components": [{"type": "AudioSource", "playOnAwake": false,
        "clip": {"resource": "intro"}}]}, {"name": "Player", "components": [{"type": "AudioLoop",
        "introClip": "Music/Intro", "loopClip": "Music/Intro"}]})"),
              "Music");
    // Set after the scene is loaded but before time passes, so the player finds the value when its
    // delay is over.
    world().find("Music")->getComponent<game::SwapScene>()->data()->dataType<game::GameData>()->withMusic = c.withMusic;
    // Stops just short of the delay and then goes just past it: silent at 1.9 s, playing at 2.1 s
    // if the music is on.
    world().advance(1.9);
    EXPECT_FALSE(source("Intro")->isPlaying());
    world().advance(0.2);
    EXPECT_EQ(source("Intro")->isPlaying(), c.plays) << c.withMusic;
  }
}

TEST_F(Loops, theSimpleLoopStartsWhenTheSceneIsShownWithTheLoopAnticipated) {
  writeResource("intro", R"({"kind": "audioClip", "length": 2, "frequency": 48000})");
  writeResource("loop", R"({"kind": "audioClip", "length": 4, "frequency": 48000})");
  loadScene(rootScene("Music", "", R"({"name": "Intro", "components": [{"type": "AudioSource", "playOnAwake": false,
        "clip": {"resource": "intro"}}]}, {"name": "Loop", "components": [{"type": "AudioSource", "playOnAwake": false,
        "loop": true, "clip": {"resource": "loop"}}]}, {"name": "Player", "components": [{"type": "AudioLoopSimple",
        "delay": 1, "anticipationTime": 0.25, "introClip": "Music/Intro", "loopClip": "Music/Loop"}]})"),
            "Music");
  steps(1);
  // Taken in the same frame as the message below, because the delay counts from that message.
  const std::int64_t shown = audio().dspSamples();
  world().broadcast(world().find("Music"), "sceneCompletelyShowed");
  // The sources stay muted in the frame of the message and are heard from the next one on.
  EXPECT_TRUE(source("Intro")->mute);
  steps(1);
  EXPECT_FALSE(source("Intro")->mute);
  EXPECT_FALSE(source("Loop")->mute);
  while (!(source("Loop")->isPlaying() && !source("Loop")->isScheduled())) world().step();
  // The clock minus the loop's position is the sample it started on: 48000 for the one second
  // delay, plus 96000 for the intro, less 12000 for the anticipation, so 132000 after the scene
  // was shown.
  EXPECT_EQ(audio().dspSamples() - source("Loop")->timeSamples(), shown + 48000 + 96000 - 12000);
  EXPECT_TRUE(source("Intro")->isPlaying());  // the quarter second the two overlap
}

TEST_F(Loops, aNamedClipPlaysAndStopsOnlyForItsOwnName) {
  writeResource("rattle", R"({"kind": "audioClip", "length": 2})");
  loadScene(rootScene("Toy", "", R"({"name": "Model", "components": [{"type": "PlayAudioClip", "clipName": "shake",
        "loop": true}], "children": [{"name": "Sound", "components": [{"type": "AudioSource", "playOnAwake": false,
        "clip": {"resource": "rattle"}}]}]})"),
            "Toy");
  steps(1);
  // The messages go to the model while the source sits on its child, so the component has to find
  // the source below itself.
  engine::Object* model = world().find("Toy/Model");
  auto* sound = world().find("Toy/Model/Sound")->getComponent<engine::AudioSource>();
  world().send(model, "PlayAudio", std::string("other"));
  EXPECT_FALSE(sound->isPlaying());
  world().send(model, "PlayAudio", std::string("shake"));
  EXPECT_TRUE(sound->isPlaying());
  // The source in the scene does not ask for looping; the value comes from the component's own
  // field.
  EXPECT_TRUE(sound->loop);
  world().send(model, "StopAudio", std::string("other"));
  EXPECT_TRUE(sound->isPlaying());
  world().send(model, "StopAudio", std::string("shake"));
  EXPECT_FALSE(sound->isPlaying());
}

TEST_F(Loops, animatorStatesPlayAndStopNamedClipsAndPutTheirOwnClipInTheSource) {
  writeResource("rattle", R"({"kind": "audioClip", "length": 2})");
  writeResource("bell", R"({"kind": "audioClip", "length": 1})");
  // The first state carries the same behaviour twice: one plays "shake" on entering, the other,
  // with playAtExit and stopInstead, stops it on leaving.
  writeResource("moves", R"({"kind": "animatorController", "parameters": [{"name": "Go", "type": "Trigger"}],
      "layers": [{"name": "Base", "stateMachine": {"defaultState": "Shaking", "states": [
        {"name": "Shaking", "behaviours": [{"type": "PlayAudioClipBehaviour", "clipName": "shake"},
            {"type": "PlayAudioClipBehaviour", "clipName": "shake", "playAtExit": true, "stopInstead": true}]},
        {"name": "Ringing", "behaviours": [{"type": "PlaySpecificAudioClipBehaviour", "clip": "bell"}]}],
        "transitions": [{"from": "Shaking", "to": "Ringing", "conditions": [{"parameter": "Go", "mode": "If"}]}]}}]})");
  loadScene(rootScene("Toy", "", R"({"name": "Model", "components": [{"type": "Animator", "controller": "moves"},
        {"type": "PlayAudioClip", "clipName": "shake"}], "children": [{"name": "Sound", "components": [
        {"type": "AudioSource", "playOnAwake": false, "clip": {"resource": "rattle"}}]}]})"),
            "Toy");
  auto* sound = world().find("Toy/Model/Sound")->getComponent<engine::AudioSource>();
  steps(1);
  EXPECT_TRUE(sound->isPlaying());  // entering the first state asked for "shake"
  EXPECT_EQ(sound->clip->name(), "rattle");
  // Silences the source by hand, so the sound found after the transition can only have been
  // started by it.
  sound->stop();
  world().find("Toy/Model")->getComponent<engine::Animator>()->setTrigger("Go");
  steps(1);
  // Leaving stopped "shake"; entering the second state put the bell in the source and started it.
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_EQ(sound->clip->name(), "bell");
}

}  // namespace
