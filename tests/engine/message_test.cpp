// Messages by name: delivery rules, argument matching and required receivers.
#include <gmock/gmock.h>

#include "test_components.h"

using namespace engine;
using enginetest::Receiver;
using enginetest::Recorder;
using testing::ElementsAre;

namespace {

class Messages : public enginetest::EngineTest {
 protected:
  // Root(rx root) > A(rx a, disabled) > B(inactive, rx b); Root > C(rx c)
  void SetUp() override {
    loadScene(R"({"objects": [{"name": "Root", "components": [{"type": "Receiver", "label": "root"}], "children": [
        {"name": "A", "components": [{"type": "Receiver", "label": "a", "enabled": false}], "children": [
          {"name": "B", "active": false, "components": [{"type": "Receiver", "label": "b"}]}]},
        {"name": "C", "components": [{"type": "Receiver", "label": "c"}, {"type": "Receiver", "label": "c2"}]}]}]})");
    take();
  }
  Object* obj(std::string_view path) { return world().find(path); }
};

TEST_F(Messages, threeKindsReachTheirReceiversInOrder) {
  world().broadcast(obj("Root"), "ping");
  EXPECT_THAT(take(), ElementsAre("root:ping", "a:ping", "c:ping", "c2:ping"));  // B is inactive
  world().sendUpwards(obj("Root/C"), "ping");
  EXPECT_THAT(take(), ElementsAre("c:ping", "c2:ping", "root:ping"));
  world().send(obj("Root/A"), "ping");  // disabled components receive
  EXPECT_THAT(take(), ElementsAre("a:ping"));
  Object* b = obj("Root")->findByName("B");
  EXPECT_EQ(world().send(b, "ping"), 0);  // inactive objects do not
  EXPECT_TRUE(take().empty());
}

TEST_F(Messages, argumentsMatchOrAreAnErrorLine) {
  Object* c = obj("Root/C");
  world().send(c, "number", 7);
  world().send(c, "text", std::string("hi"));
  world().send(c, "ping", 3);  // no parameter: takes a message with an argument
  world().send(c, "number");   // no argument: the default value
  EXPECT_THAT(take(), ElementsAre("c:number 7", "c2:number 7", "c:text hi", "c2:text hi", "c:ping", "c2:ping",
                                  "c:number 0", "c2:number 0"));
  world().send(c, "number", std::string("seven"));
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(log.count(LogLevel::Error, "argument type does not match"), 2);
}

TEST_F(Messages, argumentsAsTheSenderWritesThem) {
  Object* a = obj("Root/A");
  world().send(a, "text", "literal");  // a string literal reaches a std::string
  world().send(a, "text", std::string_view("view"));
  world().send(a, "ratio", 0.5);   // a double to a float
  world().send(a, "ratio", 1);     // an int to a float
  world().send(a, "number", 2.0);  // a whole double to an int
  world().send(a, "number", 7L);
  world().send(a, "poke");  // a record receiver sent nothing gets a default record
  enginetest::Poke p;
  p.strength = 3;
  world().send(a, "poke", p);
  EXPECT_THAT(take(), ElementsAre("a:text literal", "a:text view", "a:ratio 0.500000", "a:ratio 1.000000", "a:number 2",
                                  "a:number 7", "a:poke 0", "a:poke 3"));
  // What does not fit the receiver's type is a mismatch, never a wrapped or truncated value.
  world().send(a, "number", 2.5);
  world().send(a, "number", 1e300);
  world().send(a, "number", 5000000000LL);
  world().send(a, "ratio", true);
  world().send(a, "text", 3);
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(log.count(LogLevel::Error, "argument type does not match"), 5);
}

TEST_F(Messages, componentAndObjectArgumentsMatchByClass) {
  Object* c = obj("Root/C");
  Recorder* rec = add<Recorder>(world().createObject("R"), "rec");
  take();
  world().send(c, "component", rec);      // derived pointer to a base parameter
  world().send(c, "component", nullptr);  // a null argument gives none
  world().send(c, "who", rec);            // a component stands for its object
  world().send(c, "who", Ref<Object>(obj("Root")));
  world().send(c, "component", c->getComponent<Receiver>());  // another class: mismatch
  EXPECT_THAT(take(), ElementsAre("c:component rec", "c2:component rec", "c:component null", "c2:component null",
                                  "c:who R", "c2:who R", "c:who Root", "c2:who Root"));
  EXPECT_EQ(log.count(LogLevel::Error), 2);
}

TEST_F(Messages, requiredReceiverMissingIsOneErrorLine) {
  EXPECT_EQ(world().send(obj("Root/C"), "nobodyAnswers", {}, true), 0);
  EXPECT_EQ(log.count(LogLevel::Error, "nobodyAnswers"), 1);
  world().send(obj("Root/C"), "nobodyAnswers");  // not required: silent
  world().send(nullptr, "ping", {}, true);       // missing target: nothing
  EXPECT_EQ(log.count(LogLevel::Error), 1);
}

// Destroys the other receivers of the message it is handling.
class Killer : public Behaviour {
 public:
  using Base = Behaviour;
  static void describe(TypeBuilder<Killer>& b) { b.method("ping", &Killer::ping); }
  void ping() {
    enginetest::journal().push_back("killer:ping");
    world().destroy(world().find("Root/C"));
    world().broadcast(&object(), "number", 1);  // dispatch is re-entrant
  }
};

class MessagesReentrant : public Messages {
  void registerMore(Registry& r) override { r.add<Killer>("Killer"); }
};

TEST_F(MessagesReentrant, receiverDestroyedMeanwhileIsSkipped) {
  obj("Root/A")->addComponent<Killer>();
  take();
  world().broadcast(obj("Root"), "ping");
  EXPECT_THAT(take(), ElementsAre("root:ping", "a:ping", "killer:ping", "a:number 1"));
}

}  // namespace
