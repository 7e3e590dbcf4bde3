#include "sequences/sequence.h"

#include "baby/generate_children.h"
#include "controls/setup_gui.h"
#include "scene/swap_scene.h"
#include "state/data.h"
#include "state/game_data.h"

namespace game {

void SequenceAction::describe(engine::TypeBuilder<SequenceAction>& b) {
  b.field("order", &SequenceAction::order)
      .field("tutorial", &SequenceAction::tutorial)
      .field("skip", &SequenceAction::skip);
}

engine::Routine SequenceAction::act(SwapScene* /*scene*/) { co_yield nullptr; }

void Sequence::describe(engine::TypeBuilder<Sequence>& b) {
  b.field("scene", &Sequence::scene)
      .field("firstWait", &Sequence::firstWait)
      .field("gameDataString", &Sequence::gameDataString)
      .field("tutorialOff", &Sequence::tutorialOff)
      .field("doTutorial", &Sequence::doTutorial)
      .field("permitTutorial", &Sequence::permitTutorial)
      .field("generateChildren", &Sequence::generateChildren)
      .field("gui", &Sequence::gui)
      .method("updateTutorial", &Sequence::updateTutorial);
}

void Sequence::updateTutorial() {
  if (tutorialUpdated) return;
  if (doTutorial) {
    tutorial = true;
  } else {
    Data* store = SwapScene::GetData();
    GameData* game = store ? store->getData<GameData>(gameDataString) : nullptr;
    tutorial = game && game->withTutorial && permitTutorial;
  }
  tutorialUpdated = true;
}

bool Sequence::back() { return false; }

}  // namespace game
