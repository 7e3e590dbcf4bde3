// The video help panel: player operations that wait for the player and replace each other, the panel on the
// back stack, the choice of the video by the day's objectives, and the volume set-up.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/object.h"
#include "engine/services/video_player.h"
#include "engine/world.h"
#include "scene/back_stack.h"
#include "scene/scene_fixture.h"
#include "sequences/video_help.h"

namespace {

using testing_support::objectAt;

// Each test calls load or writes its own scene, then drives the panel by direct calls and reads
// the result from the player and the animator.
class VideoHelp : public scenetest::SceneTest {
 protected:
  // The controller declares nothing but triggers, and the tests read them back with getBool. Both
  // clips have length 2 and are later asked for without the videos/ prefix.
  void SetUp() override {
    SceneTest::SetUp();
    writeResource("panelAnimator", R"({"kind": "animatorController", "parameters": [{"name": "Show", "type": "Trigger"},
        {"name": "Hide", "type": "Trigger"}, {"name": "Ended", "type": "Trigger"}, {"name": "PlayAgain", "type": "Trigger"}]})");
    writeResource("videos/bath", R"({"kind": "videoClip", "length": 2})");
    writeResource("videos/food", R"({"kind": "videoClip", "length": 2})");
  }
  // The setup text is spliced into the SetupVideoSlides object right after its first value, so it
  // must be empty or begin with a comma.
  void load(const std::string& setup = "") {
    writeRootScene(
        "Room", "",
        R"({"name": "Panel", "active": false, "components": [{"type": "Animator", "controller": "panelAnimator"},
        {"type": "VideoSlidesController", "videoFrame": "Room/Panel/Video"}],
        "children": [{"name": "Video", "components": [{"type": "VideoPlayer", "playOnAwake": false}]}]},
        {"name": "Bath", "components": [{"type": "Objective", "objectiveName": "bath"}]},
        {"name": "Setup", "components": [{"type": "SetupVideoSlides", "videoSlideController": "Room/Panel"
        )" + setup +
            "}]}");
    ASSERT_TRUE(world().loadScene("Room"));
    steps(1);
    panel = objectAt(world(), "Room/Panel")->getComponent<game::VideoSlidesController>();
    player = objectAt(world(), "Room/Panel/Video")->getComponent<engine::VideoPlayer>();
    animator = objectAt(world(), "Room/Panel")->getComponent<engine::Animator>();
  }
  // Null until load has found the scene's objects, so a test calls load before it uses them.
  game::VideoSlidesController* panel = nullptr;
  engine::VideoPlayer* player = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(VideoHelp, operationsWaitForTheVideoAndTheLastOneReplacesTheOneWaiting) {
  load();
  // Activated by hand and not through Open, so the player has no clip yet and the operations below
  // have to wait.
  objectAt(world(), "Room/Panel")->setActive(true);
  steps(1);
  panel->Play();
  panel->Pause();
  steps(3);
  EXPECT_FALSE(player->isPlaying());
  player->clipName = "bath";
  ASSERT_TRUE(player->prepare());
  steps(2);
  // Only the pause ran, on a video that never played.
  EXPECT_FALSE(player->isPlaying());
  // This tells a replaced Play from a queued one: Play followed by Pause would leave the player
  // paused.
  EXPECT_FALSE(player->isPaused());

  panel->Play();
  EXPECT_TRUE(player->isPlaying());  // a ready player is served in the same frame
  panel->Pause();
  EXPECT_TRUE(player->isPaused());
  // No frame passes between these calls, so the stop and the new start both happen inside
  // StopAndPlay.
  panel->StopAndPlay();
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->time(), 0);
}

TEST_F(VideoHelp, aPlayerInItsErrorStateIsNotToldAnything) {
  load();
  // No clip resource has this name, which puts the player in its error state at once.
  panel->Open("nowhere");
  EXPECT_TRUE(player->hasError());
  panel->Play();
  panel->Stop();
  // Gives an operation that was wrongly kept waiting the frames to run in.
  steps(2);
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoHelp, theBackKeyTakesThePanelOutOnceAndTheEndShowsTheEndState) {
  load();
  panel->Open("bath");
  EXPECT_TRUE(objectAt(world(), "Room/Panel")->activeSelf());
  EXPECT_TRUE(animator->getBool("Show"));
  EXPECT_FALSE(animator->getBool("Hide"));
  panel->Play();
  // The clip has length 2, so a limit of 4 leaves room for its end to arrive.
  ASSERT_TRUE(runUntil([&] { return animator->getBool("Ended"); }, 4));

  EXPECT_TRUE(panel->back());
  EXPECT_TRUE(animator->getBool("Hide"));
  // The first back took the panel off the stack, so a second one has nothing to answer for.
  EXPECT_FALSE(panel->back());
  panel->Hide();
  EXPECT_FALSE(objectAt(world(), "Room/Panel")->activeSelf());

  // Opening again clears what the last showing left.
  panel->Open("food");
  EXPECT_FALSE(animator->getBool("Hide"));
  EXPECT_FALSE(animator->getBool("Ended"));
  // True again because Open put the panel back on the stack.
  EXPECT_TRUE(panel->back());
}

TEST_F(VideoHelp, setupOpensTheFirstEntryThatFitsAndAnEntryWithoutObjectiveAlwaysFits) {
  // The bath objective is not among the day's drawn ones (there is no objectives engine at all).
  load(R"(, "slides": [{"title": "help.bath", "video": "bath", "objective": "Room/Bath"},
                      {"title": "help.food", "video": "food"}])");
  auto* setup = objectAt(world(), "Room/Setup")->getComponent<game::SetupVideoSlides>();
  // Entries are tried in order: the first names Room/Bath, which does not fit, so the second, with
  // no objective, gives the clip "food".
  setup->Setup();
  EXPECT_TRUE(objectAt(world(), "Room/Panel")->activeSelf());
  EXPECT_EQ(player->clipName, "food");
}

TEST_F(VideoHelp, theVolumeIsSetOnceTheSoundIsThereAndLeftAloneByDefault) {
  // A negative volume means leave alone: the source keeps 0.5 and the player 1. With 0.25 both
  // become 0.25.
  for (float volume : {-1.0f, 0.25f}) {
    SCOPED_TRACE(volume);
    writeRootScene("Room", "",
                   R"({"name": "Movie", "components": [{"type": "VideoPlayer", "playOnAwake": false},
        {"type": "VolumeVideo", "volume": )" +
                       std::to_string(volume) + "}]}");
    ASSERT_TRUE(world().loadScene("Room"));
    engine::Object* movie = objectAt(world(), "Room/Movie");
    // These frames pass without an audio source, so the component has to keep waiting for one that
    // comes late.
    steps(4);
    auto* source = movie->addComponent<engine::AudioSource>();
    // Differs from both 0.25 and the player's 1, so an unwanted write would show.
    source->volume = 0.5f;
    steps(3);
    EXPECT_FLOAT_EQ(source->volume, volume < 0 ? 0.5f : volume);
    EXPECT_FLOAT_EQ(movie->getComponent<engine::VideoPlayer>()->volume, volume < 0 ? 1.0f : volume);
  }
}

}  // namespace
