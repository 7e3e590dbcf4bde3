// The room's background music: the hold that toys take and release, forced tracks, and the volume caps.
#include "scene/background_audio.h"

#include <gmock/gmock.h>

#include "engine/audio/audio_clip.h"
#include "scene_fixture.h"
#include "state/data.h"
#include "state/game_data.h"

namespace {

using game::BackgroundAudio;

class Music : public scenetest::SceneTest {
 protected:
  // A root scene whose camera carries the music with one day track ("Day"), one night track and a
  // further source ("Tune") that a toy may force; `fields` are extra fields of the music component.
  BackgroundAudio* room(const std::string& fields = "", const std::string& rootFields = "") {
    writeResource("track", R"({"kind": "audioClip", "length": 60})");
    const std::string source = R"({"type": "AudioSource", "playOnAwake": false, "outputGroup": "music",
        "clip": {"resource": "track"}})";
    loadScene(rootScene("Room", "",
                        R"({"name": "Day", "components": [)" + source + R"(]},
        {"name": "Night", "components": [)" +
                            source + R"(]},
        {"name": "Tune", "components": [)" +
                            source + R"(]},
        {"name": "Controller", "components": [{"type": "GenerateChildren"}]},
        {"name": "Camera", "components": [{"type": "BackgroundAudio", "clips": ["Room/Day"],
            "nightClips": ["Room/Night"], "children": "Room/Controller")" +
                            fields + "}]}",
                        rootFields),
              "Room");
    return world().find("Room/Camera")->getComponent<BackgroundAudio>();
  }
  engine::AudioSource* source(const std::string& name) {
    return world().find("Room/" + name)->getComponent<engine::AudioSource>();
  }
  void seconds(double s) { world().advance(s); }
  void clockAt(int hour) { clock.setLocal(engine::DateTime::make(2025, 3, 3, hour, 0, 0, 0, engine::DateKind::Local)); }
  game::GameData* gameRecord() {
    return world().find("Room")->getComponent<game::SwapScene>()->data()->dataType<game::GameData>();
  }
  // Runs frames until `done` holds; the seconds that took (a failure after a minute).
  template <class F>
  double until(F done) {
    double t = 0;
    while (!done() && t < 60) world().step(), t += world().deltaTime();
    EXPECT_TRUE(done());
    return t;
  }
};

TEST_F(Music, aHoldFadesTheTrackPausesItForTheHeldTimeAndTheNextTrackFollowsAfterThePause) {
  BackgroundAudio* music = room();
  seconds(5.1);
  engine::AudioSource* day = source("Day");
  ASSERT_TRUE(day->isPlaying());
  EXPECT_FLOAT_EQ(day->volume, 1);

  EXPECT_FLOAT_EQ(music->waitForTime(10), 5);  // the fade-out at 0.2 a second
  EXPECT_FLOAT_EQ(music->wait, 15);
  EXPECT_NEAR(until([&] { return day->isPaused(); }), 5, 0.1);
  EXPECT_NEAR(until([&] { return !music->currentAudio; }), 15, 0.1);  // held, then retired
  EXPECT_FLOAT_EQ(music->wait, 5);                                    // the normal pause before the next track
  EXPECT_NEAR(until([&] { return day->isPlaying(); }), 5, 0.1);
}

TEST_F(Music, releasingAHoldBringsBackATrackThatHadNotFadedOut) {
  BackgroundAudio* music = room();
  seconds(5.1);
  engine::AudioSource* day = source("Day");
  EXPECT_FLOAT_EQ(music->waitForTime(30), 5);
  seconds(2.5);
  EXPECT_NEAR(day->volume, 0.5, 0.02);
  music->setTime(3);  // any non-negative time ends the hold at once
  EXPECT_FLOAT_EQ(music->wait, 0);
  seconds(1.0);
  EXPECT_TRUE(day->isPlaying());
  EXPECT_NEAR(day->volume, 0.7, 0.02);
  seconds(3);
  EXPECT_FLOAT_EQ(day->volume, 1);
}

TEST_F(Music, withNothingPlayingAHoldAnswersNoFadeOut) {
  BackgroundAudio* music = room();
  EXPECT_FLOAT_EQ(music->waitForTime(2), 0);
  EXPECT_FLOAT_EQ(music->wait, 7);  // the cap's fade-out plus the held time
}

TEST_F(Music, aForcedSourceReplacesTheDrawnTrackAfterTheCurrentOneHasFadedWithItsOwnPause) {
  BackgroundAudio* music = room();
  seconds(5.1);
  engine::AudioSource* day = source("Day");
  engine::AudioSource* tune = source("Tune");
  music->fixedSource = engine::Ref<engine::AudioSource>(tune);
  music->nextPause = 1;
  music->changeMusic = true;
  EXPECT_NEAR(until([&] { return day->isPaused(); }), 5, 0.1);
  EXPECT_FALSE(music->changeMusic);
  until([&] { return !music->currentAudio; });
  EXPECT_FALSE(day->isPlaying());
  EXPECT_FLOAT_EQ(music->wait, 1);  // the pause asked for, used once
  EXPECT_FLOAT_EQ(music->nextPause, -1);
  EXPECT_NEAR(until([&] { return tune->isPlaying(); }), 1, 0.1);
  EXPECT_EQ(music->currentAudio.get(), tune);
}

TEST_F(Music, aChangeAskedBetweenTracksIsServedByTheNextTrack) {
  BackgroundAudio* music = room();
  music->fixedSource = engine::Ref<engine::AudioSource>(source("Tune"));
  music->changeMusic = true;
  EXPECT_NEAR(until([&] { return source("Tune")->isPlaying(); }), 5, 0.1);
  EXPECT_FALSE(music->changeMusic);
  EXPECT_FALSE(source("Day")->isPlaying());
}

TEST_F(Music, theFirstVolumeSettingListingASourceCapsItAndTheOthersTakeTheListCap) {
  BackgroundAudio* music = room(R"(, "maxVolume": 0.8, "volumeSettings": [
      {"audioList": ["Room/Tune", "Room/Day"], "audioVolume": 0.3}, {"audioList": ["Room/Day"], "audioVolume": 0.6}])");
  seconds(0.1);
  music->played = BackgroundAudio::Played::Day;
  EXPECT_FLOAT_EQ(music->MaxVolumeSound(source("Day")), 0.3f);
  EXPECT_FLOAT_EQ(music->MaxVolumeSound(source("Night")), 0.8f);
  EXPECT_FLOAT_EQ(music->MaxVolumeSound(nullptr), 0.8f);
  seconds(5.1);
  EXPECT_FLOAT_EQ(source("Day")->volume, 0.3f);
}

TEST_F(Music, theRoomClockChoosesTheListAndCrossingTheEveningSwitchesTheNextTrackToTheNightList) {
  clockAt(10);
  BackgroundAudio* music = room(R"(, "maxVolumeNight": 0.5)");
  seconds(5.1);
  EXPECT_TRUE(source("Day")->isPlaying());
  EXPECT_EQ(music->played, BackgroundAudio::Played::Day);
  EXPECT_FLOAT_EQ(source("Day")->volume, 1);

  clockAt(22);  // the evening passes while the day track plays: it plays on
  seconds(1);
  EXPECT_TRUE(source("Day")->isPlaying());
  EXPECT_FALSE(source("Night")->isPlaying());
  music->changeMusic = true;  // ends the day track: faded, retired, the pause, then the next draw
  until([&] { return source("Night")->isPlaying(); });
  EXPECT_FALSE(source("Day")->isPlaying());
  EXPECT_EQ(music->played, BackgroundAudio::Played::Night);
  EXPECT_FLOAT_EQ(source("Night")->volume, 0.5f);  // the night cap

  clockAt(9);
  music->changeMusic = true;
  until([&] { return source("Day")->isPlaying(); });
  EXPECT_EQ(music->played, BackgroundAudio::Played::Day);
}

TEST_F(Music, musicOffMutesThePlayingTrackThroughTheMixerWhenTheRoomIsLeftAndMusicOnBringsItBack) {
  auto mixer = writeMixer();
  room("", R"(, "musicMixer": "mixer")");
  seconds(5.1);
  engine::AudioSource* day = source("Day");
  ASSERT_TRUE(day->isPlaying());
  EXPECT_FLOAT_EQ(day->effectiveVolume(), 1);

  gameRecord()->withMusic = false;
  steps(1);
  EXPECT_FALSE(world().find("Room/Camera")->getComponent<BackgroundAudio>()->enabled());
  EXPECT_TRUE(day->isPlaying());  // the track is not stopped...
  world().find("Room")->getComponent<game::SwapScene>()->exitSwap();
  EXPECT_EQ(mixer->currentSnapshot()->name, "WithoutMusic");
  EXPECT_FLOAT_EQ(day->effectiveVolume(), 0);  // ...the mixer silences it at once

  BackgroundAudio* again = room("", R"(, "musicMixer": "mixer")");  // entered again with the music on (a fresh store)
  ASSERT_TRUE(gameRecord()->withMusic);
  seconds(5.1);
  EXPECT_EQ(mixer->currentSnapshot()->name, "WithMusic");
  EXPECT_TRUE(again->enabled());
  ASSERT_TRUE(source("Day")->isPlaying());
  EXPECT_FLOAT_EQ(source("Day")->effectiveVolume(), 1);
}

TEST_F(Music, musicSwitchedOffInTheGameRecordStopsTheComponentBeforeAnyTrack) {
  BackgroundAudio* music = room();
  world().find("Room")->getComponent<game::SwapScene>()->data()->dataType<game::GameData>()->withMusic = false;
  seconds(6);
  EXPECT_FALSE(music->enabled());
  EXPECT_FALSE(source("Day")->isPlaying());
}

}  // namespace
