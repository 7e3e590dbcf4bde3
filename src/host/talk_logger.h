#pragma once
// Demonstration components that write to the log what a player hears of the talk button and the music boxes.
// TalkLogger, beside Talk: "LABEL: recording" when the microphone starts, "LABEL: no recording, no answer" when
// a press ends without one, "LABEL: answer right" or "LABEL: answer backwards" when the answer is under way,
// then "LABEL: talking ability N of M" after a right one, or "LABEL: cut short" when a state change ended it
// early. MusicBoxLogger, beside a music box or a drag toy: "LABEL: playing" when its tune starts and
// "LABEL: the baby is calmed" when the baby's flag of the toy goes up.
#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace host {

class TalkLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<TalkLogger>& b);
  std::string label = "talk";

  void lateUpdate() override;

 private:
  bool pressed_ = false, playing_ = false, talking_ = false, recorded_ = false;
  double answerEnd_ = 0;  // world time at which the answer under way ends by itself
  int ability_ = 0;
};

class MusicBoxLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<MusicBoxLogger>& b);
  std::string label = "music box";

  void lateUpdate() override;

 private:
  bool playing_ = false, calmed_ = false;
};

}  // namespace host
