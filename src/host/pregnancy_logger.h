#pragma once
// A demonstration component of the scenes before the birth that writes to the log what the player sees:
// "ultrasound: the logo fades away" when a gesture begins, "ultrasound: gesture over, the picture at (X, Y),
// zoom step N" when it ends, "ultrasound: the logo is back" when its idle clip plays again; "feto: zoom step
// N" at each step of the picture on the recognisers and "feto: lifted, the picture at (X, Y)" when the fingers
// leave it; "foetus: the video plays", "foetus: the video is over" or "foetus: the video did not play, going
// on", and "foetus: the texts are shown" for the foetus sequence.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "minigames/pregnancy.h"

namespace host {

class PregnancyLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<PregnancyLogger>& b);
  engine::Ref<game::echographyInput> echography;
  engine::Ref<game::InputFeto> feto;
  engine::Ref<game::foetus2> sequence;
  engine::Ref<game::foetus3> texts;

  void start() override;
  void lateUpdate() override;

 private:
  void watchEchography();
  void watchFeto();
  void watchSequence();
  bool hidden_ = false, clipPlaying_ = true;  // the idle clip plays from the start
  int fetoStep_ = 0;
  bool fetoTouch_ = false;
  bool videoPlaying_ = false, finished_ = false, textsShown_ = true;
};

}  // namespace host
