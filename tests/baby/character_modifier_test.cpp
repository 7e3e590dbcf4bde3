// The character's plug-ins: order and matching at the start, the hooks, and the plug-ins that add models,
// play sounds, show objects, queue start-up clips, follow bones and change textures.
#include <gtest/gtest.h>

#include "baby/character_add_instance.h"
#include "baby/character_add_model.h"
#include "baby/character_animation_audio.h"
#include "baby/character_set_texture.h"
#include "baby/character_setup_stack.h"
#include "baby/show_objects_when_start_new_character_animation.h"
#include "character_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/render/renderer.h"

namespace chartest {
namespace {

using Calls = std::vector<std::string>;

// Hears "newCharacterAnimation".
class NewClipListener : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  // The string registered here is the name a broadcast looks the method up by, so it has to match
  // the message text exactly; the C++ name heard plays no part in that.
  static void describe(engine::TypeBuilder<NewClipListener>& b) {
    b.method("newCharacterAnimation", &NewClipListener::heard);
  }
  void heard(std::string name) { names.push_back(name); }
  // Clip names in order of arrival, repeats included, so a doubled message would show up as a
  // doubled entry.
  Calls names;
};

class CharacterModifierTest : public CharacterTest {
 protected:
  // The base call comes first and has to stay: the fixture's own component types are registered
  // there, and a type must be known to the registry before load can create it from its "type"
  // string.
  void registerTestTypes(engine::Registry& r) override {
    CharacterTest::registerTestTypes(r);
    r.add<NewClipListener>("NewClipListener");
  }
  // Counts what the fixture's log has collected at Error level, so a test can check how often a
  // failure is reported and not only that it is.
  int errors() const { return log.count(engine::LogLevel::Error); }
};

TEST_F(CharacterModifierTest, plugInsStartInPriorityOrderAndOnlyFittingOnesHearTheHooks) {
  // Both arguments are JSON fragments that open with a comma because they continue text supplied
  // by the fixture: the first adds fields to the character, the second adds components. The
  // components are listed out of priority order on purpose, so that a start in listing order would
  // fail the test.
  load(R"(, "environment": "Room")",
       R"(, {"type": "Recorder", "label": "low", "priority": -1},
            {"type": "Recorder", "label": "outdoor", "priority": 6, "environment": "Outdoor"},
            {"type": "Recorder", "label": "high", "priority": 5},
            {"type": "Recorder", "label": "room", "priority": 4, "environment": "Room"},
            {"type": "Recorder", "label": "tie", "priority": 1})");
  // Highest priority goes first: 6, 5, 4, then the fixture's own "rec", then 1 and -1. Each
  // plug-in is matched and initialised before the next one is matched. "outdoor" is asked first
  // but does not fit the Room environment, so it gets no init.
  EXPECT_EQ(Recorder::calls, (Calls{"outdoor match", "high match", "high init", "room match", "room init", "rec match",
                                    "rec init", "tie match", "tie init", "low match", "low init"}));
  auto recorders = character->object().getComponents<Recorder>();
  for (Recorder* r : recorders) EXPECT_EQ(r->enabled(), r->label != "outdoor") << r->label;
  ASSERT_EQ(character->modifiers.size(), 9u);
  EXPECT_EQ(character->animations.size(), 2u) << "the model plug-ins registered Body and Hat";
  // Drops the start-up calls so that the next comparison covers the queue hooks alone.
  Recorder::calls.clear();
  character->appendAnimation("idle", 0, 0, false);
  character->emptyAnimationStack();
  // Each hook runs through the five fitting plug-ins before the next begins. The "new" hook runs
  // once per registered model, so one appended clip gives 2 x 5 calls for Body and Hat; emptying
  // the queue then gives 5 "end" and 5 "request" calls, 20 in all.
  EXPECT_EQ(Recorder::calls, (Calls{"high new idle", "room new idle", "rec new idle", "tie new idle", "low new idle",
                                    "high new idle", "room new idle", "rec new idle", "tie new idle", "low new idle",
                                    "high end idle", "room end idle", "rec end idle", "tie end idle", "low end idle",
                                    "high request",  "room request",  "rec request",  "tie request",  "low request"}));
}

TEST_F(CharacterModifierTest, newClipsAreBroadcastOncePerClip) {
  load("", R"(, {"type": "CharacterAnimationBroadcast"}, {"type": "NewClipListener"})");
  auto* listener = character->object().getComponent<NewClipListener>();
  character->appendAnimation("idle", 0, 0, false);
  character->appendAnimation("idle", 0, 0, false);
  character->appendAnimation("wave", 0, 0, false);
  // The first step goes from idle to the queued second idle, which must send nothing; the second
  // step reaches wave and sends the second name.
  character->changeAnimationInStack();
  character->changeAnimationInStack();
  EXPECT_EQ(listener->names, (Calls{"idle", "wave"})) << "two models, a repeated clip: one message per new clip";
}

TEST_F(CharacterModifierTest, clipSoundsLoopAcrossRepeatsAndStopWithoutAnEntry) {
  writeResource("sounds/cry", R"({"kind": "audioClip", "length": 10, "frequency": 1000})");
  writeResource("sounds/idle", R"({"kind": "audioClip", "length": 10, "frequency": 1000})");
  // playOnAwake is off so that any sound heard later was started by the plug-in. The name idle is
  // listed twice with different clips to settle which entry counts.
  load("", R"(, {"type": "AudioSource", "playOnAwake": false}, {"type": "CharacterAnimationAudio"},
              {"type": "CharacterAudioName", "audioName": "cry", "audioClip": "sounds/cry", "loop": true},
              {"type": "CharacterAudioName", "audioName": "idle", "audioClip": "sounds/cry"},
              {"type": "CharacterAudioName", "audioName": "idle", "audioClip": "sounds/idle"})");
  auto* source = character->object().getComponent<engine::AudioSource>();
  character->appendAnimation("cry", 0, 0, false);
  character->appendAnimation("cry", 0, 0, false);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->loop);
  frames(4);
  // The position is kept for comparison after the step to the second cry; a restarted sound would
  // fall back below it.
  const double at = source->time();
  EXPECT_GT(at, 0.3);
  character->changeAnimationInStack();  // the same looping clip again
  EXPECT_TRUE(source->isPlaying());
  EXPECT_GE(source->time(), at) << "not restarted";
  character->appendAnimation("wave", 0, 0, false);
  character->changeAnimationInStack();
  EXPECT_FALSE(source->isPlaying()) << "no entry for wave";
  // A sound that does not loop follows the clip's time and stops with the clip's end.
  character->appendAnimation("idle", 0, 0, false);
  character->changeAnimationInStack();
  EXPECT_EQ(source->clip->name(), "sounds/idle") << "a later entry of the same name wins";
  EXPECT_FALSE(source->loop);
  EXPECT_TRUE(source->isPlaying());
  character->appendAnimation("idle", 0, 0, false);
  character->changeAnimationInStack();
  EXPECT_TRUE(source->isPlaying()) << "the next idle plays it again";
  character->emptyAnimationStack();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(CharacterModifierTest, objectsShowDuringNamedClipsAfterTheWait) {
  load("", R"(, {"type": "ShowObjectsWhenStartNewCharacterAnimation", "animationNames": ["cry"], "waitTime": 1,
                 "show": ["Baby/Sock"], "hide": ["Baby/Hat"]})");
  // Sock starts out inactive and Hat active, so the plug-in has to change both, and later has to
  // change both back.
  engine::Object* sock = world().find("Baby")->findByName("Sock");
  engine::Object* hatObject = &hat->object();
  character->appendAnimation("cry", 0, 0, false);
  // The counts fit a frame of 0.125 s: seven frames make 0.875 s, short of the wait of 1, and the
  // eighth reaches it.
  frames(7);
  EXPECT_FALSE(sock->activeSelf()) << "not before the wait";
  frames(1);
  EXPECT_TRUE(sock->activeSelf());
  EXPECT_FALSE(hatObject->activeSelf());
  character->appendAnimation("idle", 0, 0, false);
  character->changeAnimationInStack();
  EXPECT_FALSE(sock->activeSelf()) << "at once for a clip that does not match";
  EXPECT_TRUE(hatObject->activeSelf());
  // A clip that does not match, arriving during the wait, cancels the pending switch.
  character->appendAnimation("cry", 0, 0, false);
  character->changeAnimationInStack();
  // Four frames are about half the wait. The eight that follow wave would be enough to complete
  // even a full wait, so a switch still pending would have shown Sock by then.
  frames(4);
  character->appendAnimation("wave", 0, 0, false);
  character->changeAnimationInStack();
  frames(8);
  EXPECT_FALSE(sock->activeSelf());
  EXPECT_TRUE(hatObject->activeSelf());
}

TEST_F(CharacterModifierTest, aStartUpStackReplacesTheQueue) {
  load("", R"(, {"type": "CharacterSetupStack", "animations": ["wave", "idle"], "substitute": true, "blendTime": 0.5},
              {"type": "CharacterSetupStack", "animations": ["cry"], "onlyTutorial": true})");
  auto stacks = character->object().getComponents<game::CharacterSetupStack>();
  // With substitute set, the queue holds just the listed clips in their listed order. The cry of
  // the tutorial-only stack is absent because that plug-in has not acted.
  EXPECT_EQ(queue(), (Calls{"wave", "idle"}));
  EXPECT_FLOAT_EQ(weight(body, "wave"), 1) << "the first starts at once, without cross-fade";
  EXPECT_FALSE(stacks[0]->enabled());
  EXPECT_TRUE(stacks[1]->enabled()) << "no tutorial: it waits";
  frames(7);  // wave started at the character's start and played through that frame
  EXPECT_EQ(queue(), (Calls{"idle"}));
  // Two frames of 0.125 s are 0.25 s, half of the 0.5 s blend, hence a weight of 0.5.
  frames(2);
  EXPECT_NEAR(weight(body, "idle"), 0.5f, 1e-4) << "the second cross-fades over blendTime";
}

TEST_F(CharacterModifierTest, referencedModelsAreMadeOnceAndRegistered) {
  writeResource("hatModel", R"({"object": {"name": "BigHat", "components": [{"type": "Animation",
      "playAutomatically": false, "clip": "clips/rest", "clips": ["clips/idle"]}]}})");
  load("", R"(, {"type": "CharacterAddReferencedModel", "model": "hatModel", "priority": 4},
              {"type": "CharacterActivateReferenced", "gameObjects": ["Baby"]},
              {"type": "CharacterAddReferencedModel", "model": "nowhere"})");
  // The results come in the order the components are listed: index 0 names the existing template,
  // index 1 the one that cannot be found.
  auto referenced = character->object().getComponents<game::CharacterAddReferencedModel>();
  engine::Object* made = referenced[0]->reference();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->parent(), &character->object());
  EXPECT_EQ(made->name(), "BigHat");
  EXPECT_EQ(character->object().findByName("BigHat"), made);
  // Body and Hat from the fixture plus the Animation on BigHat. Being registered is what makes the
  // new model follow the idle queued below.
  EXPECT_EQ(character->animations.size(), 3u);
  EXPECT_EQ(referenced[0]->reference(), made) << "made once";
  character->appendAnimation("idle", 0, 0, false);
  EXPECT_EQ(shown(made->getComponent<engine::Animation>()), "idle");
  EXPECT_EQ(referenced[1]->reference(), nullptr);
  EXPECT_EQ(errors(), 1) << "the missing template is named once";
}

TEST_F(CharacterModifierTest, instancesFollowTheirBoneAndHideByLayer) {
  // Knot sits one unit off the bow's root, so aligning the root with the target instead of Knot
  // would miss by 1. The two renderers carry different layers so that hiding one can be told from
  // hiding both.
  writeResource("bow", R"({"object": {"name": "Bow", "components": [{"type": "Animation", "playAutomatically": false,
      "clip": "clips/rest"}], "children": [
        {"name": "Knot", "position": [1, 0, 0], "components": [{"type": "MeshRenderer"}, {"type": "CharacterHideWithLayer", "layer": 2}]},
        {"name": "Tail", "components": [{"type": "MeshRenderer"}, {"type": "CharacterHideWithLayer", "layer": 3}]}]}})");
  load("", R"(, {"type": "CharacterAddInstance", "model": "bow", "reference": "Knot", "position": "Baby/Hat",
                 "baseAnimation": "Baby"})");
  // Hat is moved and turned before the frame runs, since the alignment is checked after it. If the
  // bow moves as a whole, the quarter turn about z carries Knot's offset from (1, 0, 0) to (0, 1,
  // 0), which puts the root at (5, 1, 0).
  hat->object().transform().setPosition({5, 2, 0});
  hat->object().transform().setRotation(glm::angleAxis(glm::radians(90.0f), engine::Vec3(0, 0, 1)));
  auto* plugin = character->object().getComponent<game::CharacterAddInstance>();
  frames(1);
  engine::Object* knot = plugin->find("Knot");
  ASSERT_NE(knot, nullptr);
  EXPECT_EQ(plugin->instanceObject()->parent(), &character->object());
  EXPECT_NEAR(glm::distance(knot->transform().position(), hat->object().transform().position()), 0, 1e-4);
  // Makes sure the bow came to the hat; the distance check alone would also pass if the hat had
  // been moved to the knot.
  EXPECT_NEAR(hat->object().transform().position().y, 2, 1e-4);
  // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1
  // for equal rotations; the absolute value accepts both.
  EXPECT_NEAR(std::abs(glm::dot(knot->transform().rotation(), hat->object().transform().rotation())), 1, 1e-4);
  plugin->hide(2);
  EXPECT_FALSE(knot->getComponent<engine::Renderer>()->enabled());
  EXPECT_TRUE(plugin->find("Tail")->getComponent<engine::Renderer>()->enabled());
  plugin->show(true);
  EXPECT_TRUE(knot->getComponent<engine::Renderer>()->enabled());
  EXPECT_EQ(character->animations.size(), 3u);
  // From here on knot refers to a part of the replaced instance. It may be compared as an address,
  // as below, but not dereferenced. A count of 4 would mean that the old Animation had stayed
  // registered.
  plugin->reinit();
  EXPECT_EQ(character->animations.size(), 3u) << "the old instance gave way to a fresh one";
  EXPECT_NE(plugin->find("Knot"), knot);
}

TEST_F(CharacterModifierTest, aTextureChangeWaitsForTheCharactersStartAndRepeatsWhenEnabled) {
  // The last argument, false, holds back the character's start, which leaves room to set the
  // texture and look at the plug-in beforehand. The start then comes with the first frame.
  load("", R"(, {"type": "MeshRenderer"}, {"type": "CharacterMaterialReferenceFromModel", "materialRenderer": "Baby"},
              {"type": "CharacterSetTexture", "material": "Baby", "textureName": "_Skin"})",
       false);
  auto* setter = character->object().getComponent<game::CharacterSetTexture>();
  auto* renderer = character->object().getComponent<engine::Renderer>();
  auto pale = std::make_shared<engine::Texture2D>(2, 2);
  setter->texture = pale;
  EXPECT_FALSE(setter->enabled()) << "enabled before the start: it waits, disabled";
  EXPECT_EQ(renderer->material()->getTexture("_Skin"), nullptr);
  frames(1);
  // The change that was held back is applied during the start, without the test enabling the
  // plug-in again.
  EXPECT_EQ(renderer->material()->getTexture("_Skin"), pale);
  auto dark = std::make_shared<engine::Texture2D>(2, 2);
  setter->texture = dark;
  // Enabling after the start applies the texture within this call: no frame runs before the
  // checks. The plug-in then disables itself, so each further change needs another
  // setEnabled(true).
  setter->setEnabled(true);
  EXPECT_EQ(renderer->material()->getTexture("_Skin"), dark);
  EXPECT_FALSE(setter->enabled()) << "a one-shot change";
}

}  // namespace
}  // namespace chartest
