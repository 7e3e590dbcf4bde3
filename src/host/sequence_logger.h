#pragma once
// Loggers of the scripted scenes, each on the object it watches:
// - SequenceLogger on a runner: "LABEL: stage NAME" as each stage starts, "LABEL: STEP" for each step run
//   (its type, with its label when it has one), "LABEL: tutorial on" / "LABEL: tutorial over" as the runner's
//   mode changes and "LABEL: help plays" / "LABEL: help ends" around help executions.
// - TextLogger on a text: "LABEL: \"TEXT\"" when it shows a new text (the whole text, as it will stand once
//   revealed) and "LABEL: shown in full" once every character is drawn.
// - HandLogger on a pointing hand's picture: "LABEL: shown at X, Y" and "LABEL: hidden at X, Y", in screen pixels.
// - SlidesLogger on a picture show's receiver: "LABEL: open, the walk paused" (or "open" without a walk),
//   "LABEL: picture N of M" as each picture comes up, "LABEL: closed", and "LABEL: the walk goes on" once the
//   walk it held moves again.
#include <string>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {
class HelpSlides;
}

namespace host {

class SequenceLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SequenceLogger>& b);
  std::string label = "script";

  void lateUpdate() override;

 private:
  engine::Ref<engine::Object> stage_;
  engine::Ref<engine::Component> step_;
  bool tutorial_ = false, help_ = false;
};

class TextLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<TextLogger>& b);
  std::string label = "text";

  void lateUpdate() override;

 private:
  std::string text_;
  bool complete_ = false;
};

class HandLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<HandLogger>& b);
  std::string label = "hand";

  void lateUpdate() override;

 private:
  bool shown_ = false;
  engine::Vec2 at_{0, 0};
};

class SlidesLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SlidesLogger>& b);
  std::string label = "slides";
  engine::Ref<game::HelpSlides> show;  // missing: the one on this object

  void slides(bool open);
  void lateUpdate() override;

 private:
  game::HelpSlides* watched();
  int shown_ = -1;
  bool heldWalk_ = false;
};

}  // namespace host
