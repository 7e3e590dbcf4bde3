#pragma once
// What the relay tests share: a component that writes down the messages it hears, and a world fixture that
// registers it.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/registry.h"
#include "support/world_fixture.h"

namespace relaytest {

// The messages heard, as "<object> <message>[ <argument>]", in order.
inline std::vector<std::string> heard;

class Recorder : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Recorder>& b) {
    b.method("Ping", &Recorder::Ping)
        .method("Pong", &Recorder::Pong)
        .method("ActionSelected", &Recorder::ActionSelected)
        .method("cameraPostRender", &Recorder::cameraPostRender)
        .method("Answer", &Recorder::Answer);
  }
  void Ping(std::string s) { note("Ping" + (s.empty() ? "" : " " + s)); }
  void Pong() { note("Pong"); }
  void ActionSelected() { note("ActionSelected"); }
  void Answer(bool b) { note(b ? "Answer true" : "Answer false"); }
  void cameraPostRender(engine::Component* c) { note("cameraPostRender " + (c ? c->typeName() : "none")); }

 private:
  void note(const std::string& what) { heard.push_back(object().name() + " " + what); }
};

template <class Fixture = testing_support::WorldFixture>
class RelayTestOver : public Fixture {
 protected:
  void registerTestTypes(engine::Registry& r) override {
    Fixture::registerTestTypes(r);
    r.add<Recorder>("Recorder");
  }
  void SetUp() override {
    Fixture::SetUp();
    heard.clear();
  }
  // The errors logged so far that name `what`.
  bool loggedError(const std::string& what) const { return this->errorLines().find(what) != std::string::npos; }
};
using RelayTest = RelayTestOver<>;

}  // namespace relaytest
