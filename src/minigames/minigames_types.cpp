/*
 * Enters the mini-game component classes in the engine's registry, each under a string equal to
 * its C++ class name. A class's fields and methods are not listed here but in its own static
 * describe. The registry is passed in by the caller, and nothing is kept in this function between
 * calls.
 */
#include "engine/registry.h"
#include "game.h"
#include "minigames/birthday.h"
#include "minigames/buggy_mover.h"
#include "minigames/car.h"
#include "minigames/carpet.h"
#include "minigames/coin_generator.h"
#include "minigames/collect_coin.h"
#include "minigames/crawl_action.h"
#include "minigames/dynamic_collider.h"
#include "minigames/first_steps.h"
#include "minigames/first_steps_minigames.h"
#include "minigames/high_chair.h"
#include "minigames/minigame_action.h"
#include "minigames/move_pram.h"
#include "minigames/open_buggy.h"
#include "minigames/pregnancy.h"
#include "minigames/rocking_chair.h"
#include "minigames/street_pieces.h"
#include "minigames/walk_buttons.h"
#include "minigames/walk_pickups.h"
#include "minigames/walker.h"
#include "minigames/walking_person.h"

namespace game {
// Keep the quoted names stable when a C++ class is renamed: they are plain strings, so the
// compiler cannot notice when other code or data still uses the old one. No name appears twice in
// the list, and a new class needs its own line here as well as its describe.
void registerMinigamesTypes(engine::Registry& registry) {
  registry.add<CoinGroup>("CoinGroup");
  registry.add<Coin>("Coin");
  registry.add<CoinGenerator>("CoinGenerator");
  registry.add<CollectCoin>("CollectCoin");
  registry.add<DynamicCollider>("DynamicCollider");
  registry.add<SkipCollider>("SkipCollider");
  registry.add<BuggyMover>("BuggyMover");
  registry.add<Buggy>("Buggy");
  registry.add<OpenBuggy>("OpenBuggy");
  registry.add<BuggyTouch>("BuggyTouch");
  registry.add<ButtonBuggy>("ButtonBuggy");
  registry.add<LoadSceneBuggy>("LoadSceneBuggy");
  registry.add<WalkingPersonParameters>("WalkingPersonParameters");
  registry.add<WalkingPerson>("WalkingPerson");
  registry.add<WalkingPersonStart>("WalkingPersonStart");
  registry.add<PeopleGenerator>("PeopleGenerator");
  // The shared frame comes ahead of the two classes that name it as their Base, MinigameController
  // and MinigameAction.
  registry.add<MinigameFrame>("MinigameFrame");
  registry.add<MinigameController>("MinigameController");
  // Usable without a C++ subclass: its onStart and onStop events let the scene supply the game's
  // own start and stop.
  registry.add<MinigameAction>("MinigameAction");
  registry.add<CrawlAction>("CrawlAction");
  registry.add<CrawlDragAction>("CrawlDragAction");
  // The play carpet.
  registry.add<CarpetObject>("CarpetObject");
  registry.add<CarpetAction>("CarpetAction");
  // The high chair.
  registry.add<HighChairAction>("HighChairAction");
  registry.add<DropSpoon>("DropSpoon");
  registry.add<ChildAnimationOnDragSpoon>("ChildAnimationOnDragSpoon");
  registry.add<ChildAnimationOnDragWater>("ChildAnimationOnDragWater");
  registry.add<FeedGame>("FeedGame");
  // The rocking chair.
  registry.add<RockingChair>("RockingChair");
  registry.add<RockingChairAction>("RockingChairAction");
  registry.add<RockingChairInGame>("RockingChairInGame");
  registry.add<RockingChairCoin>("RockingChairCoin");
  // The first steps and their sub-games.
  registry.add<FirstSteps>("FirstSteps");
  registry.add<FirstStepsClipEvents>("FirstStepsClipEvents");
  registry.add<FirstStepsMinigame>("FirstStepsMinigame");
  registry.add<FirstStepsMinigameArrows>("FirstStepsMinigameArrows");
  registry.add<FirstStepsMinigameRadar>("FirstStepsMinigameRadar");
  registry.add<FirstStepsMinigameRadarGUI>("FirstStepsMinigameRadarGUI");
  registry.add<FirstStepsMinigameLines>("FirstStepsMinigameLines");
  registry.add<FirstStepsMinigameLinesRefNumber>("FirstStepsMinigameLinesRefNumber");
  registry.add<FirstStepsMinigamePoints>("FirstStepsMinigamePoints");
  // The toy car and the baby walker.
  registry.add<CarPad>("CarPad");
  registry.add<CarInGame>("CarInGame");
  registry.add<CarAction>("CarAction");
  registry.add<Car>("Car");
  registry.add<DraggableObjectManager>("DraggableObjectManager");
  registry.add<DraggableObject>("DraggableObject");
  registry.add<WalkerInGame>("WalkerInGame");
  registry.add<WalkerAction>("WalkerAction");
  registry.add<Walker>("Walker");
  // The physics pram walk, its street and its pickups.
  registry.add<SelectPram>("SelectPram");
  // GeneratePram::awake compares a template's raw "type" text with "MovePram" to find the pram's
  // id, so a change to this string must be made there too. Otherwise the pramId is passed over and
  // the template is matched by its root's name.
  registry.add<MovePram>("MovePram");
  registry.add<GeneratePram>("GeneratePram");
  // Abstract, since step() is pure virtual: no object can be made of this class itself, and the
  // entry serves classes derived from it that supply step().
  registry.add<OutdoorSimulator>("OutdoorSimulator");
  // Works as a marker for MovePram::onTriggerEnter, which ignores a trigger unless the other
  // collider's object carries this component.
  registry.add<LoseCoinsOnTrigger>("LoseCoinsOnTrigger");
  registry.add<BrakePramWhenEntering>("BrakePramWhenEntering");
  registry.add<PlaySoundWhenEntering>("PlaySoundWhenEntering");
  registry.add<TriggerBabyInPramWhenEntering>("TriggerBabyInPramWhenEntering");
  registry.add<TurnPeople>("TurnPeople");
  registry.add<PeopleTriggerScale>("PeopleTriggerScale");
  registry.add<PeopleTriggerStriscie>("PeopleTriggerStriscie");
  registry.add<RNDPeopleScale>("RNDPeopleScale");
  registry.add<SewerCoverGenerator>("SewerCoverGenerator");
  registry.add<MoveTo>("MoveTo");
  // Holds the static coin count that MovePram::Collide lowers by one for a hit.
  registry.add<Collect>("Collect");
  registry.add<AutoCollect>("AutoCollect");
  registry.add<ChangeCollectedObject>("ChangeCollectedObject");
  registry.add<SelectGift>("SelectGift");
  registry.add<EndPramScene>("EndPramScene");
  // The birthday party.
  registry.add<BirthdayPackAction>("BirthdayPackAction");
  registry.add<BirthdayAction>("BirthdayAction");
  registry.add<BirthdayCandle>("BirthdayCandle");
  registry.add<ManipulateFlameBirthday>("ManipulateFlameBirthday");
  // The scenes before the birth.
  registry.add<echographyInput>("echographyInput");
  // The strings repeat the class names letter for letter, including the lower-case first letters
  // in this group.
  registry.add<InputFeto>("InputFeto");
  registry.add<foetus1>("foetus1");
  registry.add<foetus2>("foetus2");
  registry.add<foetus3>("foetus3");
}
}  // namespace game
