/*
 * Puts the component types of the care code into the engine's registry, each under a text name.
 * registerCareTypes() is one flat run of add() calls on the registry its caller passes in, and
 * keeps no state of its own. Each call names the type twice, as template argument and as string,
 * and the two agree throughout. A new component type needs its header above and its own call
 * below.
 */
#include "care/animation_on_touch.h"
#include "care/book_text.h"
#include "care/book_waiter.h"
#include "care/buy_action.h"
#include "care/child_animation_on_drag.h"
#include "care/child_animation_on_drag_generic.h"
#include "care/ciuccio.h"
#include "care/diaper_check.h"
#include "care/dress.h"
#include "care/dress_baby.h"
#include "care/example_mangiare.h"
#include "care/feed_milk.h"
#include "care/game_toy.h"
#include "care/hair_bar.h"
#include "care/hug_baby.h"
#include "care/illness_object.h"
#include "care/illness_objective.h"
#include "care/input_hug_baby.h"
#include "care/lavatoio_animation.h"
#include "care/music_boxes.h"
#include "care/objective.h"
#include "care/objective_crawling.h"
#include "care/objective_cry.h"
#include "care/objective_group.h"
#include "care/objective_hug.h"
#include "care/objective_manager.h"
#include "care/objective_recurring.h"
#include "care/objective_shower.h"
#include "care/objective_simple.h"
#include "care/objectives_book.h"
#include "care/paperelle.h"
#include "care/penzoloso.h"
#include "care/quilt_manager.h"
#include "care/quilt_state.h"
#include "care/shop.h"
#include "care/shop_loader.h"
#include "care/sonaglio.h"
#include "care/talk.h"
#include "care/text_monitor.h"
#include "care/turn_light.h"
#include "care/wash_baby.h"
#include "engine/registry.h"
#include "game.h"

namespace game {
void registerCareTypes(engine::Registry& registry) {
  // The compiler checks the template argument but not the string: renaming a class leaves its
  // string as it was, and a misspelt string still compiles. Whatever finds a type by its name
  // depends on the exact letters.
  registry.add<Shop>("Shop");
  // BuyAction asks for the shop service when it is pressed, not when it is registered, so it does
  // not depend on the order of these two calls.
  registry.add<BuyAction>("BuyAction");
  registry.add<ShopLoader>("ShopLoader");
  registry.add<QuiltState>("QuiltState");
  // BookText waits for Updater components; that type comes from the scene code and is not added in
  // this function.
  registry.add<BookText>("BookText");
  // A separate type from ChildAnimationOnDrag, with its own header; both need their own entry.
  registry.add<ChildAnimationOnDragGeneric>("ChildAnimationOnDragGeneric");
  registry.add<Dress>("Dress");
  registry.add<Dressable>("Dressable");
  // The buy button and the sponge both hold references of this type and complete an objective only
  // while its current() holds.
  registry.add<Objective>("Objective");
  registry.add<ObjectiveManager>("ObjectiveManager");
  registry.add<ObjectiveShower>("ObjectiveShower");
  registry.add<RecurringObjective>("RecurringObjective");
  registry.add<ObjectiveFeed>("ObjectiveFeed");
  registry.add<ObjectiveWash>("ObjectiveWash");
  registry.add<ObjectiveHighChair>("ObjectiveHighChair");
  registry.add<ObjectiveSimple>("ObjectiveSimple");
  registry.add<ObjectiveStore>("ObjectiveStore");
  registry.add<ObjectivePlaceObject>("ObjectivePlaceObject");
  registry.add<ObjectiveCry>("ObjectiveCry");
  registry.add<ObjectiveDiaper>("ObjectiveDiaper");
  registry.add<ObjectiveHug>("ObjectiveHug");
  registry.add<ObjectiveGroup>("ObjectiveGroup");
  registry.add<ObjectiveRandom>("ObjectiveRandom");
  registry.add<RunCountObjective>("RunCountObjective");
  registry.add<ObjectiveCrawling>("ObjectiveCrawling");
  registry.add<ObjectiveCar>("ObjectiveCar");
  registry.add<ObjectiveWalker>("ObjectiveWalker");
  registry.add<ObjectiveBuggy>("ObjectiveBuggy");
  registry.add<IllnessObjective>("IllnessObjective");
  registry.add<TextMonitor>("TextMonitor");
  // Both methods of this type are empty, but its describe() still publishes startWait and stopWait
  // by name, so the entry keeps those names available.
  registry.add<BookWaiter>("BookWaiter");
  registry.add<DressBaby>("DressBaby");
  // Works as a pair with ChildAnimationOnDrag, which sets `completed` on it just before closing
  // the bath place.
  registry.add<WashBaby>("WashBaby");
  registry.add<DiaperCheck>("DiaperCheck");
  registry.add<DiaperConfigurator>("DiaperConfigurator");
  registry.add<HugBaby>("HugBaby");
  registry.add<InputHugBaby>("InputHugBaby");
  registry.add<HugAction>("HugAction");
  registry.add<ChangeHugBabyParameters>("ChangeHugBabyParameters");
  registry.add<MirrorHugRef>("MirrorHugRef");
  registry.add<HugRoute>("HugRoute");
  registry.add<MilkReference>("MilkReference");
  registry.add<FeedMilk>("FeedMilk");
  registry.add<FeedMedicine>("FeedMedicine");
  registry.add<FeedUpdater>("FeedUpdater");
  registry.add<Game>("Game");
  registry.add<Sonaglio>("Sonaglio");
  registry.add<SonaglioGame>("SonaglioGame");
  registry.add<Ciuccio>("Ciuccio");
  registry.add<OggettoCiuccio>("OggettoCiuccio");
  // Paperelle and Paperella differ in one letter. Swapping their strings would still compile and
  // would register each type under the other's name.
  registry.add<Paperelle>("Paperelle");
  registry.add<Paperella>("Paperella");
  registry.add<ExampleMangiare>("ExampleMangiare");
  registry.add<IllnessObject>("IllnessObject");
  registry.add<LavatoioAnimation>("LavatoioAnimation");
  // Illness care; the quilt's pattern and the room light.
  registry.add<IllnessButton>("IllnessButton");
  registry.add<QuiltManager>("QuiltManager");
  registry.add<QuiltChanger>("QuiltChanger");
  registry.add<TurnLight>("TurnLight");
  // Dressing, hair and diapers: Hair, HairBar, HairIcon, DiaperHide, EnableDiaperHelp (Dress, Dressable,
  // DressBaby, DiaperCheck and DiaperConfigurator are listed above).
  registry.add<Hair>("Hair");
  registry.add<HairBar>("HairBar");
  registry.add<HairIcon>("HairIcon");
  registry.add<DiaperHide>("DiaperHide");
  registry.add<EnableDiaperHelp>("EnableDiaperHelp");
  // The bath: the sponge, its foam and the soap (WashBaby and LavatoioAnimation are listed above).
  registry.add<ChildAnimationOnDrag>("ChildAnimationOnDrag");
  // Declared together with the sponge, but a component in its own right: its size, life and speed
  // ranges are fields of its own describe().
  registry.add<Drop>("Drop");
  registry.add<AnimationOnTouch>("AnimationOnTouch");
  // The objective's announcement card and the objectives book (ObjectiveShower, BookText and BookWaiter are
  // listed above).
  registry.add<ObjectiveShowerLanguage>("ObjectiveShowerLanguage");
  registry.add<ObjectiveShowerProxy>("ObjectiveShowerProxy");
  registry.add<HideWithObjectiveInactive>("HideWithObjectiveInactive");
  registry.add<BookObjective>("BookObjective");
  registry.add<BookObjectiveManager>("BookObjectiveManager");
  registry.add<BookCameraSyncronizer>("BookCameraSyncronizer");
  // The cot mobile.
  registry.add<Penzoloso>("Penzoloso");
  registry.add<PenzolosoInput>("PenzolosoInput");
  registry.add<DropAreaPenzolosoInput>("DropAreaPenzolosoInput");
  // Talking to the baby, and the music boxes in the room's slots.
  registry.add<Talk>("Talk");
  registry.add<MusicToy>("MusicToy");
  registry.add<CarillonAnimator>("CarillonAnimator");
  // Class and string share this spelling. Changing only the string would compile and silently
  // change the registered name.
  registry.add<DragAnimatonSong>("DragAnimatonSong");
}
}  // namespace game
