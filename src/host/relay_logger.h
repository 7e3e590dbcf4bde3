#pragma once
// A demonstration component that the scenes' relays call through their bound events, so that what they do
// shows in the transcript: "say"(text) writes "LABEL: text"; "answer"(bool) writes "LABEL: QUESTION: yes" or
// "LABEL: QUESTION: no".
#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace host {

class RelayLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<RelayLogger>& b);
  std::string label = "relays";
  std::string question;

  void say(std::string what);
  void answer(bool yes);
};

}  // namespace host
