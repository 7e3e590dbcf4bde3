// The small sound players: the finish watcher tells of every end of its source after its extra time, the
// music player plays its source, and the enabling follower switches its renderers with itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/renderer.h"
#include "scene/audio_players.h"
#include "scene/camera_followers.h"
#include "support/world_fixture.h"

namespace {

std::vector<double>& ends() {
  static std::vector<double> e;
  return e;
}

class EndListener : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<EndListener>& b) { b.method("heard", &EndListener::heard); }
  void heard() { ends().push_back(world().time()); }
};

class SoundPlayers : public testing_support::WorldFixture {
 protected:
  void registerTestTypes(engine::Registry& r) override { r.add<EndListener>("EndListener"); }
  void SetUp() override {
    ends().clear();
    writeResource("chime", R"({"kind": "audioClip", "length": 0.5})");
    loadScene(R"({"objects": [
      {"name": "Chime", "components": [{"type": "AudioSource", "clip": {"resource": "chime"}, "playOnAwake": true},
          {"type": "WhenAudioFinish", "waitForExtraSeconds": 0.25,
           "audioFinished": [{"target": "Listener", "method": "heard"}]}, {"type": "playMusic"}]},
      {"name": "Listener", "components": [{"type": "EndListener"}]},
      {"name": "Mute", "components": [{"type": "WhenAudioFinish"}]},
      {"name": "Lamp", "components": [{"type": "MeshRenderer"}], "children": [
        {"name": "Switch", "components": [{"type": "FollowEnabling", "behaviours": [
            {"object": "Lamp", "component": "MeshRenderer"}]}]}]}]})");
    source = world().find("Chime")->getComponent<engine::AudioSource>();
  }
  void runSeconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) steps(1);
  }
  engine::AudioSource* source = nullptr;
};

TEST_F(SoundPlayers, theFinishWatcherTellsOfEachEndAfterItsExtraTime) {
  runSeconds(0.6);  // the chime has ended, the extra quarter of a second not yet
  EXPECT_TRUE(ends().empty());
  runSeconds(0.3);
  ASSERT_EQ(ends().size(), 1u);
  EXPECT_NEAR(ends()[0], 0.75, 0.05);
  runSeconds(2);  // silent: no second report
  EXPECT_EQ(ends().size(), 1u);

  world().find("Chime")->getComponent<game::playMusic>()->play();  // played again: a second end
  EXPECT_TRUE(source->isPlaying());
  runSeconds(1);
  EXPECT_EQ(ends().size(), 2u);
}

TEST_F(SoundPlayers, aWatcherOrPlayerWithoutASourceSaysSoAndTheSceneGoesOn) {
  steps(1);  // the watcher starts with the first frame
  EXPECT_NE(errorLines().find("WhenAudioFinish on Mute: no audio source"), std::string::npos) << errorLines();
  world().find("Mute")->addComponent<game::playMusic>()->play();
  EXPECT_NE(errorLines().find("playMusic on Mute: no audio source"), std::string::npos) << errorLines();
  steps(3);
}

TEST_F(SoundPlayers, theEnablingFollowerSwitchesItsRenderersWithItself) {
  auto* lamp = world().find("Lamp")->getComponent<engine::Renderer>();
  auto* follower = world().find("Lamp/Switch")->getComponent<game::FollowEnabling>();
  follower->setEnabled(false);
  EXPECT_FALSE(lamp->enabled());
  follower->setEnabled(true);
  EXPECT_TRUE(lamp->enabled());
  world().find("Lamp/Switch")->setActive(false);  // deactivating its object disables it too
  EXPECT_FALSE(lamp->enabled());
}

}  // namespace
