#pragma once
// Character tests: a character with a master model (Body, relaying its clip ends) and a garment (Hat),
// added by two model plug-ins, and a recording plug-in. Clips move the model's x with their time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "baby/character.h"
#include "baby/character_modifier.h"
#include "engine/animation/animation.h"
#include "engine/registry.h"
#include "engine/world.h"
#include "support/world_fixture.h"

namespace chartest {

// Records its hooks as "<label> <hook> [name]" and, when asked for a clip, queues its next answer.
class Recorder : public game::CharacterModifier {
 public:
  using Base = game::CharacterModifier;
  static void describe(engine::TypeBuilder<Recorder>& b) {
    b.field("label", &Recorder::label).field("answers", &Recorder::answers);
  }
  static inline std::vector<std::string> calls;
  std::string label = "rec";
  std::vector<std::string> answers;

  bool match(game::Character& c) override {
    calls.push_back(label + " match");
    return CharacterModifier::match(c);
  }
  void initialize(game::Character* c) override {
    character = c;
    calls.push_back(label + " init");
  }
  void newAnimation(const std::string& name) override { calls.push_back(label + " new " + name); }
  void endAnimation(const std::string& name) override { calls.push_back(label + " end " + name); }
  void requestAnimation() override {
    calls.push_back(label + " request");
    if (next_ < answers.size() && character) character->appendAnimation(answers[next_++], -1, 0, false);
  }
  engine::Ref<game::Character> character;

 private:
  size_t next_ = 0;
};

class CharacterTest : public testing_support::WorldFixture {
 protected:
  CharacterTest() { Recorder::calls.clear(); }
  void registerTestTypes(engine::Registry& r) override { r.add<Recorder>("Recorder"); }

  // clips/NAME: x goes from 0 to `length` over the clip.
  void writeClip(const std::string& name, float length = 1) {
    const std::string l = std::to_string(length);
    writeResource("clips/" + name,
                  R"({"kind": "clip", "length": )" + l +
                      R"(, "curves": [{"path": "", "property": "localPosition.x", "keys": [[0, 0, 1, 1], [)" + l +
                      ", " + l + R"(, 1, 1]]}]})");
  }
  // `characterFields` and `components` (each with a leading comma) go onto the character's object; with
  // `start` one frame runs, in which the character starts.
  void load(const std::string& characterFields = "", const std::string& components = "", bool start = true) {
    for (const char* c : {"rest", "idle", "wave", "wave_duplicate", "smile"}) writeClip(c);
    writeClip("cry", 2);
    loadScene(R"({"objects": [{"name": "Baby", "components": [
        {"type": "Character", "animationBaby": "Baby/Body", "aliasAnimations": ["wave"],
         "deformator": "Baby")" +
              characterFields + R"(},
        {"type": "CharacterDeformations", "deformations": ["smile"], "values": [-10]},
        {"type": "CharacterAddModel", "model": "Baby/Body", "priority": 3},
        {"type": "CharacterAddModel", "model": "Baby/Hat", "priority": 2},
        {"type": "Recorder", "priority": 1})" +
              components + R"(],
      "children": [
        {"name": "Body", "components": [{"type": "Animation", "playAutomatically": false, "clip": "clips/rest",
           "clips": ["clips/idle", "clips/wave", "clips/wave_duplicate", "clips/cry", "clips/smile"]},
           {"type": "RouteStopAnimation", "character": "Baby"}]},
        {"name": "Hat", "components": [{"type": "Animation", "playAutomatically": false, "clip": "clips/rest",
           "clips": ["clips/idle", "clips/wave", "clips/wave_duplicate"]}]},
        {"name": "Sock", "active": false, "components": [{"type": "Animation", "playAutomatically": false,
           "clip": "clips/rest", "clips": ["clips/idle", "clips/smile"]}]}]}]})");
    character = world().find("Baby")->getComponent<game::Character>();
    body = world().find("Baby/Body")->getComponent<engine::Animation>();
    hat = world().find("Baby/Hat")->getComponent<engine::Animation>();
    ASSERT_TRUE(character && body && hat);
    if (start) world().step(kFrame);  // the character's start: plug-ins initialised, models registered
  }

  // The clip a model shows: its strongest playing state of layer 0.
  static std::string shown(const engine::Animation* a) {
    const engine::AnimationState* best = nullptr;
    for (const engine::AnimationState* s : a->states())
      if (s->enabled && s->layer == 0 && (!best || s->weight > best->weight)) best = s;
    return best ? best->name : "";
  }
  // The summed weight of a model's playing states of that name.
  static float weight(const engine::Animation* a, const std::string& name) {
    float w = 0;
    for (const engine::AnimationState* s : a->states())
      if (s->enabled && s->name == name) w += s->weight;
    return w;
  }
  static int clipEndEvents(const engine::AnimationClip& clip) {
    int n = 0;
    for (const auto& e : clip.events) n += e.function == "StopAnimationInternal";
    return n;
  }
  std::vector<std::string> queue() const {
    return {character->animationsQueue.begin(), character->animationsQueue.end()};
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world().step(kFrame);
  }

  static constexpr double kFrame = 0.125;  // exact in binary: clip ends fall on frame boundaries
  game::Character* character = nullptr;
  engine::Animation* body = nullptr;
  engine::Animation* hat = nullptr;
};

}  // namespace chartest
