// Input objects: their handler lists, what they yield to the stack, and how they drive their handlers.
#include "input_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using namespace inputtest;

class Objects : public InputTest {
 protected:
  // The cast to Probe is unchecked, so pass only lists whose handlers are all probes; a list
  // holding a DragGesture, for instance, would be undefined behaviour.
  static std::vector<std::string> labels(const std::vector<game::InputSpecialization*>& list) {
    std::vector<std::string> out;
    for (auto* s : list) out.push_back(static_cast<Probe*>(s)->label);
    return out;
  }
};

TEST_F(Objects, theFirstEnablingKeepsTheHandlersStatesAndLaterOnesDriveThem) {
  // "off" starts disabled, which lets the test tell a first enabling that leaves handler states
  // alone from a later one that switches every handler on.
  scene(inputObject("A", 0, probe("on", 0, "{}") + R"(, {"type": "Probe", "label": "off", "enabled": false})"));
  auto& a = on<game::InputObject>("A");
  auto& off = *static_cast<Probe*>(a.getAllTheElements()[1]);
  EXPECT_EQ(off.label, "off");
  EXPECT_FALSE(off.enabled());
  // elements() yields just the enabled handler here, while getAllTheElements() above also returned
  // the disabled one.
  EXPECT_THAT(labels(a.elements()), ElementsAre("on"));
  a.setEnabled(false);
  EXPECT_THAT(labels(a.elements()), IsEmpty());
  a.setEnabled(true);
  EXPECT_THAT(labels(a.elements()), ElementsAre("on", "off"));
  a.setEnabled(false);
  // The flag is set while both handlers are off, so the enabling that follows leaves them off and
  // the list stays empty.
  a.skipNextEnabling = true;
  a.setEnabled(true);
  EXPECT_THAT(labels(a.elements()), IsEmpty());
  // This flag covers disabling too: "off", switched on by hand, is still listed after its input
  // object is disabled.
  a.skipAllEnabling = true;
  off.setEnabled(true);
  a.setEnabled(false);
  EXPECT_THAT(labels(a.elements()), ElementsAre("off"));
  EXPECT_EQ(stack().unorderedObjects.size(), 1u);  // registered once, at the first enabling
}

TEST_F(Objects, aConfiguredListKeepsItsOrderUnlessReorderedAndLockedHandlersAreYieldedWhileAsleep) {
  // substr(2) drops the leading ", " of a probe's text where it opens a component array.
  scene(R"({"name": "Parts", "components": [)" + probe("low", 0.1f, "{}").substr(2) + probe("high", 0.4f, "{}") +
        R"(], "children": [{"name": "Asleep", "active": false, "components": [)" +
        probe("asleep", 0.9f, "{}").substr(2) +
        R"(, {"type": "Probe", "label": "locked", "base": 0.8, "locked": true}]}]}, )" +
        inputObject("Configured", 0, "", R"(, "specializations": [{"object": "Parts/Asleep", "component": "Probe"},
            "Parts", {"object": "Parts/Asleep"}])") +
        ", " +
        R"({"name": "Sorted", "components": [{"type": "InputObject", "reorderSpecializations": true,
            "specializations": ["Parts", {"object": "Parts/Asleep"}]}]})");
  // Path lookups give the first probe on each object; the locked one is yielded while its object sleeps.
  on<game::InputObject>("Configured").specializations.emplace_back(obj("Asleep")->getComponents<Probe>()[1]);
  // "asleep" is configured twice and appears twice: the list is neither sorted nor stripped of
  // duplicates.
  EXPECT_THAT(labels(on<game::InputObject>("Configured").getAllTheElements()),
              ElementsAre("asleep", "low", "asleep", "locked"));
  EXPECT_THAT(labels(on<game::InputObject>("Configured").elements()), ElementsAre("low", "locked"));
  // Configured as low (0.1) then asleep (0.9), the list comes back with the higher priority first.
  EXPECT_THAT(labels(on<game::InputObject>("Sorted").getAllTheElements()), ElementsAre("asleep", "low"));
  // Locking the input object itself makes it yield even the sleeping handlers that are not locked.
  on<game::InputObject>("Configured").locked = true;
  EXPECT_THAT(labels(on<game::InputObject>("Configured").elements()), ElementsAre("asleep", "low", "asleep", "locked"));
}

TEST_F(Objects, handlersAreBoundToTheFirstStackOnlyAndLeaveItWhenDestroyed) {
  scene(inputObject("A", 0, R"(, {"type": "DragGesture"})"));
  auto& drag = on<game::DragGesture>("A");
  EXPECT_TRUE(drag.initialized);
  EXPECT_EQ(drag.inputStack.get(), &stack());
  engine::Object* other = world().createObject("Other");
  auto* second = other->addComponent<game::InputStack>();
  // A second initialize with another stack must leave the first binding in place.
  drag.initialize(second);
  EXPECT_EQ(drag.inputStack.get(), &stack());
  // Counted before the destruction, so that exactly one listener fewer shows the handler
  // unsubscribed.
  const int listeners = stack().onReset.count();
  world().destroy(obj("A"));
  steps(2);
  EXPECT_EQ(stack().onReset.count(), listeners - 1);
  EXPECT_THAT(stack().unorderedObjects, IsEmpty());
}

TEST_F(Objects, anObjectInASceneWithoutAStackIsReportedAndLeftAlone) {
  // Loaded through loadScene directly, so the scene holds nothing but the input object.
  loadScene(R"({"objects": [)" + inputObject("Lonely", 0, probe("p", 0, "{}")) + "]}");
  steps(2);
  // Still one warning after two steps: it isn't repeated each frame.
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "InputObject on \"Lonely\": the scene has no input stack"), 1);
  EXPECT_FALSE(on<game::InputObject>("Lonely").added);
}

}  // namespace
