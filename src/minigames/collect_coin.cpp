/*
 * Pays a pickup's points and coins into counters, hides it and completes its objective;
 * dynamicCollision() wraps trigger() with a check that the pickup is still there and with the
 * sound.
 */
#include "minigames/collect_coin.h"

#include "care/objective.h"
#include "care/text_monitor.h"
#include "engine/audio/audio_source.h"
#include "minigames/dynamic_collider.h"

namespace game {

void CollectCoin::describe(engine::TypeBuilder<CollectCoin>& b) {
  b.field("points", &CollectCoin::points)
      .field("coins", &CollectCoin::coins)
      .field("setupObjective", &CollectCoin::setupObjective)
      .field("coinAudio", &CollectCoin::coinAudio)
      .field("defaultCoins", &CollectCoin::defaultCoins)
      .field("defaultPoints", &CollectCoin::defaultPoints)
      .method("dynamicCollision", &CollectCoin::dynamicCollision);
}

// Each counter falls back on its own default, and one still missing is skipped. Earlier payment is
// not checked here: a direct caller is paid on every call.
void CollectCoin::trigger(TextMonitor* textMonitorPoints, TextMonitor* textMonitorCoins) {
  if (!textMonitorPoints) textMonitorPoints = defaultPoints.get();
  if (!textMonitorCoins) textMonitorCoins = defaultCoins.get();
  if (textMonitorPoints) textMonitorPoints->extraPoints += points;
  if (textMonitorCoins) textMonitorCoins->extraPoints += coins;
  object().setActive(false);
  if (Objective* objective = setupObjective.get()) objective->setDone(true);
}

void CollectCoin::dynamicCollision(DynamicCollider* collider) {
  if (!object().activeInHierarchy()) return;  // already taken
  // A null collider passes null counters, so the defaults are paid.
  trigger(collider ? collider->points.get() : nullptr, collider ? collider->coins.get() : nullptr);
  if (engine::AudioSource* audio = coinAudio.get()) audio->play();
}

}  // namespace game
