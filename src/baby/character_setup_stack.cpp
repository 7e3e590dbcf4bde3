/*
 * Turns the configured clip names into entries of the character's animation stack, after checking
 * the tutorial condition and settling one fade time for them.
 */
#include "baby/character_setup_stack.h"

#include "scene/swap_scene.h"
#include "state/data.h"
#include "state/game_data.h"

namespace game {

void CharacterSetupStack::describe(engine::TypeBuilder<CharacterSetupStack>& b) {
  b.field("animations", &CharacterSetupStack::animations)
      .field("substitute", &CharacterSetupStack::substitute)
      .field("blendTime", &CharacterSetupStack::blendTime)
      .field("onlyTutorial", &CharacterSetupStack::onlyTutorial)
      .field("gameDataString", &CharacterSetupStack::gameDataString);
}

void CharacterSetupStack::ready() {
  Character* c = character.get();
  if (!c) return;
  if (onlyTutorial) {
    Data* store = SwapScene::GetData();
    GameData* game = store ? store->getData<GameData>(gameDataString) : nullptr;
    if (!game || !game->withTutorial) return;
  }
  if (substitute) c->emptyAnimationStack();
  const float fade = blendTime <= -1 ? c->defaultBlendTime : blendTime;
  // With `substitute` and a fade of 0.3, clips a and b are added with 0 and 0.3; without it both
  // get 0.3.
  for (size_t i = 0; i < animations.size(); ++i)
    c->addAnimationToStack(animations[i], substitute && i == 0 ? 0 : fade, 0, false);
  setEnabled(false);
}

}  // namespace game
