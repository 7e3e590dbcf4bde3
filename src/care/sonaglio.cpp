#include "care/sonaglio.h"

#include "baby/character_base.h"
#include "care/objective.h"

namespace game {

void Sonaglio::describe(engine::TypeBuilder<Sonaglio>& b) {
  b.field("minimumStopCrying", &Sonaglio::minimumStopCrying)
      .field("maximumStopCrying", &Sonaglio::maximumStopCrying)
      .field("maximumTime", &Sonaglio::maximumTime)
      .field("minimumMagnitude", &Sonaglio::minimumMagnitude)
      .field("smoothPower", &Sonaglio::smoothPower)
      .field("sonaglio", &Sonaglio::sonaglio)
      .field("characterBase", &Sonaglio::characterBase)
      .field("objective", &Sonaglio::objective)
      .method("stop", &Sonaglio::stop);
}

void Sonaglio::stop() {
  stopAllRoutines();
  if (CharacterBase* cb = characterBase.get()) {
    if (cb->state().rattling) cb->changeState([](CharacterBase::State& s) { s.rattling = false; });
    if (holdsCalming_) cb->canStartCry();
  }
  holdsCalming_ = false;
  if (engine::Object* model = sonaglio.get()) model->setActive(false);
  setEnabled(false);
  if (!inBack)
    if (BackStack* s = BackStack::getBackStack()) s->removeElement(this);
}

bool Sonaglio::back() {
  inBack = true;
  stop();
  inBack = false;
  return true;
}

}  // namespace game
