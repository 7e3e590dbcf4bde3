/*
 * Turns engine messages into lines of text that tests can compare. A message reaches the method
 * registered for its name in describe, and that method appends a line to one list shared by the
 * probes, so the order across objects is kept. takeHeard hands the list over and empties it.
 */
#pragma once
// A component that records the messages it receives, as "object:message".
#include <string>
#include <vector>

#include "controls/icon.h"
#include "controls/my_button.h"
#include "engine/registry.h"

namespace controlstest {

// The list outlives a scene and a test, so take what loading caused before the part under test.
inline std::vector<std::string>& heard() {
  static std::vector<std::string> h;
  return h;
}

class Probe : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Probe>& b) {
    // The string is the name senders use; it may differ from the method's, as ButtonClicked does.
    b.method("updateSync", &Probe::updateSync)
        .method("clickAction", &Probe::clickAction)
        .method("ButtonClicked", &Probe::buttonClicked)
        .method("ActionSelected", &Probe::actionSelected)
        .method("textChanged", &Probe::textChanged)
        .method("barExpansion", &Probe::barExpansion)
        .method("DragAction", &Probe::dragAction)
        .method("ExitDragAction", &Probe::exitDragAction)
        .method("OnPanelOpening", &Probe::opening)
        .method("OnPanelClosing", &Probe::closing);
  }
  void note(const std::string& m) { heard().push_back(object().name() + ":" + m); }
  void updateSync() { note("updateSync"); }
  void clickAction() { note("clickAction"); }
  void buttonClicked(engine::Object* o) { note("ButtonClicked " + (o ? o->name() : std::string("none"))); }
  void actionSelected() { note("ActionSelected"); }
  void textChanged() { note("textChanged"); }
  void barExpansion(bool opened) { note(opened ? "barExpansion opened" : "barExpansion closed"); }
  void dragAction(const game::Icon::Action& a) { note("DragAction " + (a.icon ? a.icon->object().name() : "none")); }
  void exitDragAction(game::Icon* i) { note("ExitDragAction " + (i ? i->object().name() : std::string("none"))); }
  void opening() { note("OnPanelOpening"); }
  void closing() { note("OnPanelClosing"); }
};

// The messages heard since the last call.
inline std::vector<std::string> takeHeard() {
  // The copy has to come before the clearing, since heard returns a reference.
  auto out = heard();
  heard().clear();
  return out;
}

}  // namespace controlstest
