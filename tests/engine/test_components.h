/*
 * Gives the engine tests a shared journal of strings and two behaviours that write to it: one
 * records its lifecycle hooks, the other the messages it receives with their arguments. The
 * fixture registers both types, empties the journal before each test and hands out its entries on
 * request. A test adds labelled components, steps the world or sends messages, and compares what
 * was written, in order.
 */
#pragma once
// Small components the engine tests build scenes from.
#include <string>
#include <vector>

#include "engine/registry.h"
#include "engine/world.h"
#include "support/world_fixture.h"

namespace enginetest {

// Every hook call, as "label:hook", in order.
inline std::vector<std::string>& journal() {
  // A static local in an inline function is one object for the whole program, so components and
  // tests in different source files see the same journal.
  static std::vector<std::string> j;
  return j;
}

class Recorder : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  std::string label = "r";
  static void describe(engine::TypeBuilder<Recorder>& b) { b.field("label", &Recorder::label); }
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void note(const std::string& what) { journal().push_back(label + ":" + what); }
};

// A message record.
struct Poke : engine::MessagePayload {
  int strength = 0;
};

// Receives messages and records what arrived.
class Receiver : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  std::string label = "rx";
  // Each name is bound to a handler with a different parameter type, so together they cover the
  // argument kinds a message can carry.
  static void describe(engine::TypeBuilder<Receiver>& b) {
    b.field("label", &Receiver::label)
        .method("ping", &Receiver::ping)
        .method("number", &Receiver::number)
        .method("ratio", &Receiver::ratio)
        .method("text", &Receiver::text)
        .method("poke", &Receiver::poke)
        .method("component", &Receiver::component)
        .method("who", &Receiver::who);
  }
  void ping() { journal().push_back(label + ":ping"); }
  void number(int n) { journal().push_back(label + ":number " + std::to_string(n)); }
  // std::to_string writes six decimals, so 0.5 is recorded as "ratio 0.500000".
  void ratio(float f) { journal().push_back(label + ":ratio " + std::to_string(f)); }
  void poke(const Poke& p) { journal().push_back(label + ":poke " + std::to_string(p.strength)); }
  void text(std::string s) { journal().push_back(label + ":text " + s); }
  // A null reference is recorded as "null" instead of being followed, so tests can send one.
  void component(Recorder* r) { journal().push_back(label + ":component " + (r ? r->label : "null")); }
  void who(engine::Object* o) { journal().push_back(label + ":who " + (o ? o->name() : "null")); }
};

class EngineTest : public testing_support::WorldFixture {
 protected:
  // The journal outlives each test in the process, so entries left by an earlier one have to go.
  EngineTest() { journal().clear(); }
  void registerTestTypes(engine::Registry& r) override {
    r.add<Recorder>("Recorder");
    r.add<Receiver>("Receiver");
    registerMore(r);
  }
  // Derived fixtures add their types here, which keeps them from replacing registerTestTypes and
  // losing the two above.
  virtual void registerMore(engine::Registry&) {}
  // The journal's entries since the last call.
  std::vector<std::string> take() {
    auto out = journal();
    journal().clear();
    return out;
  }
  template <class T>
  T* add(engine::Object* o, std::string label) {
    // Added inactive so the label is set before creation runs, then activated.
    bool was = o->activeSelf();
    o->setActive(false);
    T* c = o->addComponent<T>();
    c->label = std::move(label);
    // An object that was inactive before stays inactive, so its new component is not activated
    // here.
    o->setActive(was);
    return c;
  }
};

}  // namespace enginetest
