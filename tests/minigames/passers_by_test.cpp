// The walk's passers-by: when they react to being bumped and to hits elsewhere on the road, and how the pram's
// trigger sets them off.
#include <gmock/gmock.h>

#include "engine/animation/animation.h"
#include "engine/random.h"
#include "minigames/dynamic_collider.h"
#include "minigames/walking_person.h"
#include "support/world_fixture.h"

namespace {

using game::WalkingPerson;

// Drives one walking person, or a generator of them, by sending messages straight to objects, so
// no pram or physics contact is needed. The fixture writes two clips, one for the reaction to a
// hit and one for the walk, and each test loads its scene after that. Reactions are read from
// whether the hit clip plays, walking from the local x of the animated body.
class PassersBy : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    writeResource("hit", R"({"kind": "clip", "length": 1, "curves": [{"path": "", "property": "localEulerAngles.z",
        "keys": [[0, 0, 0, 0], [1, 10, 0, 0]]}]})");
    // Ten units in ten seconds with a slope of 1 at both keys gives a steady pace, so x equals the
    // seconds walked.
    writeResource("stroll", R"({"kind": "clip", "length": 10, "curves": [{"path": "", "property": "localPosition.x",
        "keys": [[0, 0, 1, 1], [10, 10, 1, 1]]}]})");
  }
  // Neither clip plays automatically, so a playing clip can only come from a message the test
  // sent.
  void person(bool repeatEachTime, bool repeatOtherHits) {
    loadScene(R"({"objects": [{"name": "Person", "components": [
        {"type": "Animation", "clip": {"resource": "hit"}, "playAutomatically": false},
        {"type": "WalkingPerson", "hitAnimation": "hit", "anim": "Person", "secondAnim": "Person/Body",
         "walkingPersonStart": "Person/Start", "repeatEachTime": )" +
              std::string(repeatEachTime ? "true" : "false") + R"(, "repeatOtherHits": )" +
              (repeatOtherHits ? "true" : "false") + R"(}],
      "children": [
        {"name": "Body", "components": [{"type": "Animation", "clip": {"resource": "stroll"},
                                         "playAutomatically": false}]},
        {"name": "Start", "components": [{"type": "WalkingPersonStart", "walkingPerson": "Person",
                                          "walkingPersonTarget": "Person", "destroyTime": 5}]}]}]})");
  }
  WalkingPerson* walker() { return world().find("Person")->getComponent<WalkingPerson>(); }
  engine::Animation* hit() { return world().find("Person")->getComponent<engine::Animation>(); }
  // Sends one message and tells whether the person played its hit clip.
  bool reacts(const char* message) {
    // Without this stop, a clip still running from the previous message would count as a new
    // reaction, as no time passes between messages.
    hit()->stop();
    world().send(world().find("Person"), message, engine::Vec2(0, 3));
    return hit()->isPlaying("hit");
  }
};

TEST_F(PassersBy, reactToTheirOwnBumpsAndToOtherHitsAsTheyAreSetTo) {
  struct Case {
    const char* what;
    bool repeatEachTime, repeatOtherHits;
    std::vector<bool> reactions;  // to globalHit, collided, collided, globalHit
  };
  // The order of messages matters. With repeatEachTime the first globalHit is ignored but the last
  // one, after two bumps, gets a reaction; with repeatOtherHits the opening globalHit gets the
  // only reaction, and the bumps after it get none.
  const Case cases[] = {
      {"first bump only", false, false, {false, true, false, false}},
      {"every bump", true, false, {false, true, true, true}},
      {"every hit on the road", false, true, {true, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Loading the scene anew gives each case a person that has not reacted yet.
    person(c.repeatEachTime, c.repeatOtherHits);
    std::vector<bool> seen;
    for (const char* message : {"globalHit", "collided", "collided", "globalHit"}) seen.push_back(reacts(message));
    EXPECT_EQ(seen, c.reactions);
  }
}

TEST_F(PassersBy, thePramsTriggerSetsAPersonOffOnceAndItLeavesTheRoadLater) {
  person(false, false);
  engine::Object* body = world().find("Person/Body");
  // The cast gives the null argument the pointer type; a bare nullptr would be passed as
  // std::nullptr_t.
  world().send(world().find("Person/Start"), "dynamicCollision", static_cast<game::DynamicCollider*>(nullptr));
  EXPECT_TRUE(body->getComponent<engine::Animation>()->isPlaying());
  world().advance(2);
  // Two seconds of walking bring x to about 2; the lower bound leaves room for a late start.
  EXPECT_GT(body->transform().localPosition().x, 1.5f);
  reacts("collided");  // bumped: stops where it is
  const float x = body->transform().localPosition().x;
  world().advance(1);
  // Exact equality holds because a stopped clip no longer writes the position. Only 3 s have
  // passed since the trigger, so the body still exists.
  EXPECT_EQ(body->transform().localPosition().x, x);
  // This makes 2 + 1 + 2.5 = 5.5 s since the trigger, past the destroyTime of 5, and the bump in
  // between does not prevent the removal.
  world().advance(2.5);
  EXPECT_FALSE(world().find("Person"));  // gone from the road
}

TEST_F(PassersBy, theGeneratorPutsPeopleOnSomeOfItsPlacesAndEachTakesItsPlacesParameters) {
  engine::SeedSource::fix(3);
  // The template names no secondAnim and its start has no walkingPerson, so the values checked
  // below must be filled in when a person is placed.
  writeResource("walker", R"({"object": {"name": "Walker", "components": [
      {"type": "Animation", "clip": {"resource": "hit"}, "playAutomatically": false},
      {"type": "WalkingPerson", "hitAnimation": "hit", "anim": "Walker", "walkingPersonStart": "Walker/Body/Start"}],
    "children": [{"name": "Body", "children": [{"name": "Start", "components": [{"type": "WalkingPersonStart"}]}]}]}})");
  loadScene(R"({"objects": [
      {"name": "Street", "components": [{"type": "Animation", "clip": {"resource": "stroll"}, "playAutomatically": false}],
       "children": [{"name": "Body"}]},
      {"name": "Places", "children": [
          {"name": "A", "position": [0, 0, 10], "components": [{"type": "WalkingPersonParameters", "time": 4,
                                                                 "distanceMultiplier": 0.5}]},
          {"name": "B", "position": [0, 0, 20]}, {"name": "C", "position": [0, 0, 30]}]},
      {"name": "People", "components": [{"type": "PeopleGenerator", "peopleReferences": ["Places/A", "Places/B", "Places/C"],
          "people": ["walker"], "numberOfPeople": 2, "baseAnim": "Street"}]}]})");
  steps(1);
  auto* generator = world().find("People")->getComponent<game::PeopleGenerator>();
  ASSERT_EQ(generator->placed.size(), 2u);
  // Different parents mean that no place was used twice.
  EXPECT_NE(generator->placed[0]->parent(), generator->placed[1]->parent());
  for (const auto& person : generator->placed) {
    auto* walker = person->getComponent<WalkingPerson>();
    EXPECT_TRUE(walker->firstTime);
    EXPECT_EQ(walker->secondAnim.get(), world().find("Street")->getComponent<engine::Animation>());
    // Both people come from the same template, so this shows that each start points to its own
    // walker and not to the other one.
    EXPECT_EQ(walker->walkingPersonStart->walkingPerson.get(), walker);
    // Two of three places are filled, so A may stay empty; a person on B or C, which carry no
    // parameters, must show time 0 and multiplier 1.
    const bool atA = person->parent()->name() == "A";
    EXPECT_EQ(walker->time, atA ? 4 : 0);
    EXPECT_EQ(walker->distanceMultiplier, atA ? 0.5f : 1);
  }
  engine::SeedSource::unfix();
}

}  // namespace
