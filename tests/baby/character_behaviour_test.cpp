// The baby's behaviour choosing its clips from the graph and playing them through its character: writes of
// the record, the end-of-frame append, the first clip, skipReset, the tap counter and the clip-end messages.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "baby/character.h"
#include "baby/character_base.h"
#include "engine/animation/animation.h"
#include "engine/registry.h"
#include "support/world_fixture.h"

namespace chartest {
namespace {
using game::CharacterBase;
using Names = std::vector<std::string>;

// Hears what the graph root's object and the whole scene are told.
class Heard : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Heard>& b) {
    // The strings are the names the messages are sent under; the methods record shorter words, and
    // ended adds the clip's name. The same class serves beside the graph root and on a separate
    // listener object.
    b.method("animationChange", &Heard::change)
        .method("animationSameWithStateChanged", &Heard::same)
        .method("babyAnimationEnded", &Heard::ended);
  }
  void change() { calls.push_back("change"); }
  void same() { calls.push_back("same"); }
  void ended(std::string name) { calls.push_back("ended " + name); }
  Names calls;
};

class CharacterBehaviourTest : public testing_support::WorldFixture {
 protected:
  // The scene in SetUp names a component type "Heard", so the type has to be registered before
  // loadScene builds the objects.
  void registerTestTypes(engine::Registry& r) override { r.add<Heard>("Heard"); }
  // The graph: crying → "cry"; else a tap → "happy"; else "idle", or "first" for the very first clip.
  void SetUp() override {
    for (const char* c : {"rest", "idle", "cry", "happy", "first"})
      writeResource(std::string("clips/") + c, R"({"kind": "clip", "length": 1})");
    // Each selection loops and keeps its branch until a reset. Later fails while firstAnimation is
    // set, so Idle then falls to its second string, "first".
    loadScene(R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene", "sceneName": "Inline"}],
      "children": [
        {"name": "Baby", "components": [
          {"type": "Character", "animationBaby": "Root/Baby/Body", "environment": "Room"},
          {"type": "CharacterBase", "priority": 10, "baseAnimation": "Root/Baby/Graph",
           "skipReset": "Root/Baby/Graph/Talking"},
          {"type": "CharacterAddModel", "model": "Root/Baby/Body", "priority": 1},
          {"type": "CharacterSendAnimationInfo"}],
         "children": [
          {"name": "Body", "components": [{"type": "Animation", "playAutomatically": false, "clip": "clips/rest",
             "clips": ["clips/idle", "clips/cry", "clips/happy", "clips/first"]},
             {"type": "RouteStopAnimation", "character": "Root/Baby"}]},
          {"name": "Graph", "components": [{"type": "CharacterComplexAnimationSelect", "loop": true,
             "playFirst": "Root/Baby/Graph/Crying", "firstAnimationString": "cry",
             "secondAnimation": "Root/Baby/Graph/Calm"}, {"type": "Heard"}],
           "children": [
            {"name": "Crying", "components": [{"type": "AnimationBoolean", "crying": "True"}]},
            {"name": "Talking", "components": [{"type": "AnimationBoolean", "talk": "True"}]},
            {"name": "Tapped", "components": [{"type": "AnimationBoolean", "touched": "True"}]},
            {"name": "Later", "components": [{"type": "AnimationBoolean", "hasOldState": "True"}]},
            {"name": "Calm", "components": [{"type": "CharacterComplexAnimationSelect", "loop": true,
               "playFirst": "Root/Baby/Graph/Tapped", "firstAnimationString": "happy",
               "secondAnimation": "Root/Baby/Graph/Idle"}]},
            {"name": "Idle", "components": [{"type": "CharacterComplexAnimationSelect", "loop": true,
               "playFirst": "Root/Baby/Graph/Later", "firstAnimationString": "idle",
               "secondAnimationString": "first"}]}]}]},
        {"name": "Listener", "components": [{"type": "Heard"}]}]}]})");
    baby = world().find("Root/Baby")->getComponent<CharacterBase>();
    character = world().find("Root/Baby")->getComponent<game::Character>();
    body = world().find("Root/Baby/Body")->getComponent<engine::Animation>();
    graph = world().find("Root/Baby/Graph")->getComponent<Heard>();
    scene = world().find("Root/Listener")->getComponent<Heard>();
    ASSERT_TRUE(baby && character && body && graph && scene);
    // Added before any frame has run, so that the very first clip, started in the first frame, is
    // recorded too.
    character->animationStarted.add([this](const std::string& name) { started.push_back(name); });
  }
  // Changes a copy of the record and hands it back whole through setState, so a call is one write
  // however many fields it changes. Two calls in one frame are two writes and make two choices.
  void write(const std::function<void(CharacterBase::State&)>& change) {
    CharacterBase::State s = baby->state();
    change(s);
    baby->setState(s);
  }
  Names queue() const { return {character->animationsQueue.begin(), character->animationsQueue.end()}; }
  // Counts only a state at full weight: while no enabled state has reached weight 1, as in the
  // middle of a cross-fade, the result is empty. Tests step some frames before asking, unless the
  // clip started without a fade.
  static std::string shown(const engine::Animation* a) {
    for (const engine::AnimationState* s : a->states())
      if (s->enabled && s->weight >= 1) return s->name;
    return "";
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world().step(kFrame);
  }
  // Eight frames make exactly 1 s, the length of each clip here, so frames(8) plays one clip
  // through.
  static constexpr double kFrame = 0.125;
  CharacterBase* baby = nullptr;
  game::Character* character = nullptr;
  engine::Animation* body = nullptr;
  Heard* graph = nullptr;
  Heard* scene = nullptr;
  Names started;
};

TEST_F(CharacterBehaviourTest, eachWriteQueuesExactlyOneClipAtTheEndOfItsFrame) {
  frames(1);  // the character starts and links the behaviour
  ASSERT_TRUE(baby->initialized());
  EXPECT_EQ(baby->character.get(), character);
  EXPECT_EQ(queue(), (Names{"first"})) << "the first clip is chosen with firstAnimation set";
  EXPECT_EQ(started, (Names{"first"}));
  write([](auto& s) { s.crying = true; });
  EXPECT_TRUE(queue().empty()) << "the clip in progress ended; the next waits for the end of the frame";
  frames(1);
  EXPECT_EQ(queue(), (Names{"cry"}));
  // Two more frames give cry 0.25 s to reach the full weight that shown() asks for.
  frames(2);
  EXPECT_EQ(shown(body), "cry") << "after the default cross-fade";
  // Two writes and an immediate start in one frame: one clip, the last choice, without cross-fade.
  write([](auto& s) { s.crying = false; });
  // The tap starts at 2. The choice made for this write takes it to 1 and the one made by
  // setupAnimationNow takes it to 0, yet the clip chosen is still happy, because the count drops
  // after the choice.
  write([](auto& s) { s.touched = 2; });
  baby->setupAnimationNow(false);
  EXPECT_EQ(baby->state().touched, 0) << "both choices counted the tap down";
  frames(1);
  EXPECT_EQ(queue(), (Names{"happy"}));
  EXPECT_EQ(shown(body), "happy");
  EXPECT_EQ(started, (Names{"first", "cry", "happy"}));
  // A restart with a clip queued behind the current one starts that clip instead of asking the graph.
  character->appendAnimation("idle", 0, 0, false);
  write([](auto& s) { s.crying = true; });
  // The restart ends happy at once and leaves idle at the front of the queue, although crying is
  // now set.
  EXPECT_EQ(queue(), (Names{"idle"}));
  frames(1);
  // A frame later nothing has been appended behind idle, so the write did not also leave a choice
  // waiting for the end of the frame.
  EXPECT_EQ(queue(), (Names{"idle"}));
}

TEST_F(CharacterBehaviourTest, skipResetKeepsTheClipAndTellsTheGraph) {
  frames(1);
  // Drops what the graph was told during the first frame, so that the comparison sees only the
  // messages of the next write.
  graph->calls.clear();
  // Talking is the skipReset condition and holds as soon as talk is true, so first plays on.
  // Clearing talk below makes it fail again, and that write restarts the choice.
  write([](auto& s) { s.talk = true; });
  EXPECT_EQ(graph->calls, (Names{"same"}));
  frames(1);
  EXPECT_EQ(queue(), (Names{"first"}));
  EXPECT_EQ(started, (Names{"first"}));
  graph->calls.clear();
  write([](auto& s) { s.talk = false; });
  EXPECT_EQ(graph->calls, (Names{"change", "change"})) << "the restart and the request it nests";
}

TEST_F(CharacterBehaviourTest, withResetAtNextEveryClipEndChoosesAfreshAndTheTapLastsTwoChoices) {
  frames(1);
  // A looping selection would give happy again and again until a reset, so the later move to idle
  // shows that the graph was reset at a clip end.
  baby->resetAtNext = true;
  write([](auto& s) { s.touched = 2; });
  frames(1);
  frames(8 * 3);  // three clips of 1 s
  // The range compared below reaches up to the fourth entry, so a shorter list has to stop the
  // test here.
  ASSERT_GE(started.size(), 4u);
  // Entry 0 is first. The choices then see the tap at 2, 1 and 0: the first two are above 0 and
  // give happy, the third gives idle.
  EXPECT_EQ(Names(started.begin() + 1, started.begin() + 4), (Names{"happy", "happy", "idle"}));
  EXPECT_EQ(baby->state().touched, 0);
}

TEST_F(CharacterBehaviourTest, theClipThatGaveWayIsAnnouncedToTheWholeScene) {
  frames(1);
  write([](auto& s) { s.crying = true; });
  frames(1);
  // The listener is not below the baby, so it hears the end of first only if the message goes out
  // to the whole scene.
  EXPECT_EQ(scene->calls, (Names{"ended first"}));
  EXPECT_EQ(graph->calls.back(), "ended first") << "broadcast from the scene root";
  frames(8);  // cry ends and plays again: no announcement for the same clip
  EXPECT_EQ(scene->calls, (Names{"ended first"}));
}

}  // namespace
}  // namespace chartest
