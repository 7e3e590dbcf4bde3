/*
 * Holds a component that logs its own lifecycle calls, and the function that registers all the
 * host's logger types. Depending on its fields, the component can also survive scene changes, beat
 * at an interval, greet another object and load a scene after a delay. Those extras are set off in
 * awake and start, and the beat, the greeting and the scene change are reached by their registered
 * names.
 */
#include "host/lifecycle_logger.h"

#include "engine/log.h"
#include "engine/world.h"
#include "host/baby_state_logger.h"
#include "host/bar_logger.h"
#include "host/bath_logger.h"
#include "host/birthday_logger.h"
#include "host/car_walker_logger.h"
#include "host/card_logger.h"
#include "host/character_clip_logger.h"
#include "host/crawl_logger.h"
#include "host/drag_animation_logger.h"
#include "host/drop_logger.h"
#include "host/first_steps_logger.h"
#include "host/gesture_logger.h"
#include "host/host_types.h"
#include "host/hug_logger.h"
#include "host/input_logger.h"
#include "host/meal_logger.h"
#include "host/mobile_logger.h"
#include "host/pregnancy_logger.h"
#include "host/relay_logger.h"
#include "host/sequence_logger.h"
#include "host/settings_logger.h"
#include "host/shop_logger.h"
#include "host/slot_logger.h"
#include "host/talk_logger.h"
#include "host/toy_logger.h"
#include "host/video_logger.h"
#include "host/viewer_logger.h"

namespace host {

// The strings are what callers use: start asks for "beat" and "changeScene" by name, and a
// greeting of "hello" finds the method here. Renaming one means changing its callers and the scene
// data with it.
void LifecycleLogger::describe(engine::TypeBuilder<LifecycleLogger>& b) {
  b.field("label", &LifecycleLogger::label)
      .field("heartbeat", &LifecycleLogger::heartbeat)
      .field("nextScene", &LifecycleLogger::nextScene)
      .field("sceneDelay", &LifecycleLogger::sceneDelay)
      .field("persistent", &LifecycleLogger::persistent)
      .field("greet", &LifecycleLogger::greet)
      .field("greeting", &LifecycleLogger::greeting)
      .method("hello", &LifecycleLogger::hello)
      .method("beat", &LifecycleLogger::beat)
      .routine("changeScene", &LifecycleLogger::changeScene);
}

void LifecycleLogger::say(const std::string& what) const { engine::Log::info(label + ": " + what); }

// Persistence is asked for here, ahead of start, so it is in place before this component's own
// scene change can begin.
void LifecycleLogger::awake() {
  say("awake");
  if (persistent) world().dontDestroyOnLoad(&object());
}
void LifecycleLogger::onEnable() { say("enabled"); }
void LifecycleLogger::onDisable() { say("disabled"); }
void LifecycleLogger::onDestroy() { say("destroyed"); }

void LifecycleLogger::start() {
  say("start");
  // The same value serves as first delay and as interval, so a heartbeat of 2 beats after 2, 4 and
  // 6 seconds. Zero or less means no heartbeat.
  if (heartbeat > 0) invokeRepeating(std::string_view("beat"), heartbeat, heartbeat);
  // The label goes along as the argument: sent as "hello" from a component labelled A to another
  // of this type, it logs "hello from A" under the receiver's label. Both a target and a method
  // name are needed.
  if (greet && !greeting.empty()) world().send(greet.get(), greeting, label);
  if (!nextScene.empty()) startRoutine("changeScene");
}

void LifecycleLogger::hello(std::string from) { say("hello from " + from); }

// Raised before it is written, so the first beat is number 1.
void LifecycleLogger::beat() { say("heartbeat " + std::to_string(++beats_)); }

// A routine, so the delay and the load are spread over frames without blocking them. The final
// line needs this routine to be still running once the load is done, which matters when the load
// replaces the scene this object belongs to.
engine::Routine LifecycleLogger::changeScene() {
  co_yield engine::WaitSeconds{sceneDelay};
  say("loading scene \"" + nextScene + "\"");
  auto op = world().loadSceneAsync(nextScene);
  // The handle is kept across the wait, because whether the load succeeded is read from it only
  // afterwards.
  co_yield op;
  say(op->succeeded() ? "scene \"" + nextScene + "\" loaded" : "scene \"" + nextScene + "\" failed");
}

// Ties each type to the name it is known by, here the same as its class name. The templates need
// the full types, hence the logger headers included above, while callers need only host_types.h. A
// new logger takes its include and a line here.
void registerHostTypes(engine::Registry& registry) {
  registry.add<LifecycleLogger>("LifecycleLogger");
  registry.add<GestureLogger>("GestureLogger");
  registry.add<CharacterClipLogger>("CharacterClipLogger");
  registry.add<BabyStateLogger>("BabyStateLogger");
  registry.add<InputLogger>("InputLogger");
  registry.add<BarLogger>("BarLogger");
  registry.add<IconBarLogger>("IconBarLogger");
  registry.add<DropLogger>("DropLogger");
  // Declared in drop_logger.h beside DropLogger; a type sharing a header still needs its own
  // registration.
  registry.add<EntryLogger>("EntryLogger");
  registry.add<CrawlLogger>("CrawlLogger");
  registry.add<DragAnimationLogger>("DragAnimationLogger");
  registry.add<ViewerLogger>("ViewerLogger");
  registry.add<HugLogger>("HugLogger");
  registry.add<SlotLogger>("SlotLogger");
  registry.add<CardLogger>("CardLogger");
  registry.add<VideoLogger>("VideoLogger");
  registry.add<MobileLogger>("MobileLogger");
  registry.add<TalkLogger>("TalkLogger");
  registry.add<MusicBoxLogger>("MusicBoxLogger");
  registry.add<PramLogger>("PramLogger");
  registry.add<ShopLogger>("ShopLogger");
  registry.add<ToyLogger>("ToyLogger");
  registry.add<RockingChairLogger>("RockingChairLogger");
  registry.add<CarpetLogger>("CarpetLogger");
  registry.add<HighChairLogger>("HighChairLogger");
  registry.add<BathLogger>("BathLogger");
  registry.add<HairBarLogger>("HairBarLogger");
  registry.add<SequenceLogger>("SequenceLogger");
  registry.add<TextLogger>("TextLogger");
  registry.add<HandLogger>("HandLogger");
  registry.add<SlidesLogger>("SlidesLogger");
  // The toy car and the baby walker.
  registry.add<CarLogger>("CarLogger");
  registry.add<WalkerLogger>("WalkerLogger");
  // The birthday party.
  registry.add<BirthdayLogger>("BirthdayLogger");
  // The first-steps game.
  registry.add<FirstStepsLogger>("FirstStepsLogger");
  // The scenes' relays.
  registry.add<RelayLogger>("RelayLogger");
  // The scenes before the birth.
  registry.add<PregnancyLogger>("PregnancyLogger");
  // The settings and leaderboard panels.
  registry.add<MusicMixerLogger>("MusicMixerLogger");
  registry.add<LeaderboardLogger>("LeaderboardLogger");
}

}  // namespace host
