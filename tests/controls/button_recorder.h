/*
 * Turns the messages a bar button sends to its parents into lines of text that tests can compare.
 * Handlers bound by message name each append one line to a single list shared by all recorders, so
 * the lines stand in order of arrival. Taking the messages copies the list and empties it; as it
 * lives until the program ends, a test must clear it before it starts.
 */
#pragma once
// A component that records the bar-button messages its object receives, as "Object:message Button x,y".
#include <string>
#include <vector>

#include "controls/my_button.h"
#include "engine/format.h"
#include "engine/registry.h"

namespace controlstest {

inline std::vector<std::string>& buttonMessages() {
  static std::vector<std::string> h;
  return h;
}
// The messages recorded since the last call.
inline std::vector<std::string> takeButtonMessages() {
  auto out = buttonMessages();
  buttonMessages().clear();
  return out;
}

class ButtonRecorder : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ButtonRecorder>& b) {
    b.method("ButtonClicked", &ButtonRecorder::clicked)
        .method("ButtonDragging", &ButtonRecorder::dragging)
        .method("ButtonContinueDragging", &ButtonRecorder::continueDragging)
        .method("ButtonDragged", &ButtonRecorder::dragged);
  }
  void clicked(engine::Object* o) {
    buttonMessages().push_back(object().name() + ":ButtonClicked " + (o ? o->name() : "none"));
  }
  void dragging(const game::MyButton::DragInfo& i) { note("ButtonDragging", i); }
  void continueDragging(const game::MyButton::DragInfo& i) { note("ButtonContinueDragging", i); }
  void dragged(const game::MyButton::DragInfo& i) { note("ButtonDragged", i); }

 private:
  void note(const std::string& m, const game::MyButton::DragInfo& i) {
    // A drag step gives for example "Bar:ButtonDragging Item 540,1060"; a message without a button
    // says "none" in its place.
    buttonMessages().push_back(object().name() + ":" + m + " " + (i.button ? i.button->name() : "none") + " " +
                               engine::format("{0},{1}", i.position.x, i.position.y));
  }
};

}  // namespace controlstest
