/*
 * Tells the hug, its calming and its feeding by polling the components on the same object each
 * frame. The hug's flags are reduced to one phase, and a line is said when the phase changes; the
 * tilt, bottle and spoon are then compared with what was last told. Without a hug component
 * nothing is read.
 */
#include "host/hug_logger.h"

#include "care/feed_milk.h"
#include "care/hug_baby.h"
#include "care/input_hug_baby.h"
#include "engine/format.h"
#include "engine/log.h"

namespace host {

void HugLogger::describe(engine::TypeBuilder<HugLogger>& b) { b.field("label", &HugLogger::label); }

void HugLogger::say(const std::string& what) const { engine::Log::info(label + ": " + what); }

void HugLogger::lateUpdate() {
  const game::HugBaby* hug = getComponent<game::HugBaby>();
  if (!hug) return;
  // Any one of these four flags counts as an animation still under way.
  const bool legsRunning = hug->isPlaying || hug->isPlaying2 || hug->playUpdateStop || hug->playTerminateStop;
  // The order decides: being held wins over the rest, and a stopping hug counts as leaving only
  // while an animation runs, after which it falls through to Idle.
  const Phase now = hug->held()                          ? Phase::Holding
                    : hug->stopping && legsRunning       ? Phase::Leaving
                    : hug->inAnimation && !hug->stopping ? Phase::Entering
                                                         : Phase::Idle;
  if (now != phase_) {
    if (now == Phase::Entering) say("picks the baby up from the cot");
    if (now == Phase::Holding) say("holds the baby in the arms; rock the phone to calm it");
    if (now == Phase::Leaving) say("puts the baby back");
    if (now == Phase::Idle) say("the baby is back in the cot");
    phase_ = now;
    // A new phase starts the gauge afresh. This comes before the tilt is read, so the same frame
    // can already tell the new phase's progress.
    gaugeQuarter_ = 0;
    calmed_ = false;
  }
  if (const game::InputHugBaby* tilt = getComponent<game::InputHugBaby>(); tilt && tilt->enabled()) {
    // The cast cuts down to whole quarters: a reduction of 0.6 gives 2.4, so 2, told as 50 %.
    const int quarter = static_cast<int>(tilt->reduction * 4);
    if (quarter > gaugeQuarter_ && tilt->crying) say("calming " + std::to_string(quarter * 25) + " %");
    // Stored also when the gauge drops, so climbing back to a quarter tells it again.
    gaugeQuarter_ = quarter;
    if (!tilt->crying && !calmed_) say("rocking has calmed the baby");
    calmed_ = !tilt->crying;
  }
  // Only a change of isFeeding is told, with the bottle level as it is when feeding begins.
  if (const game::FeedMilk* feed = getComponent<game::FeedMilk>(); feed && feed->isFeeding != feeding_) {
    feeding_ = feed->isFeeding;
    say(feeding_ ? engine::format("feeding from a bottle level of {0:F2}", feed->position) : "feeding ends");
  }
  if (const game::FeedMedicine* spoon = getComponent<game::FeedMedicine>(); spoon && spoon->giving() != medicine_) {
    medicine_ = spoon->giving();
    say(medicine_ ? "gives a spoonful of medicine" : "the medicine is taken");
  }
}

}  // namespace host
