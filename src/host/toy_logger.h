#pragma once
// A demonstration component that writes what the rattle does to the log ("rattle: out", "rattle: shaken",
// "rattle: put away"), so the host's transcript shows the phone's shakes reaching it.
#include <string>

#include "care/sonaglio.h"
#include "engine/component.h"
#include "engine/registry.h"

namespace host {

class ToyLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ToyLogger>& b);
  std::string label = "rattle";
  engine::Ref<game::Sonaglio> sonaglio;  // missing: the one on this object

  void lateUpdate() override;

 private:
  bool playing_ = false, shaking_ = false;
};

}  // namespace host
