#pragma once
// What the toy games' rooms share: the gesture service, the "objects" and "game" records the games book into,
// the entry camera's clip, the frame's objects (the veil, the baby in its nest, the back control, the coin
// counter) and the frame's run and record helpers.
#include <string>

#include "scene/scene_fixture.h"
#include "scene/swap_scene.h"
#include "state/data.h"
#include "state/objects_data.h"

namespace minigametest {

class ToyGameRoom : public scenetest::SceneTest {
 protected:
  void writeFrameResources() {
    service("TouchManager", "GestureManager");
    writeResource("data", R"({"object": {"name": "data",
        "components": [{"type": "Data", "fields": ["data/objects", "data/game"], "gameData": "data/game"}],
        "children": [
          {"name": "objects", "components": [{"type": "DataField", "fieldName": "objects", "fieldType": 7}]},
          {"name": "game", "components": [{"type": "DataField", "fieldName": "game", "fieldType": 4}]}]}})");
    writeResource("entryCamera", R"({"kind": "clip", "length": 0.2, "curves": [
        {"path": "", "property": "localPosition.x", "keys": [[0, 0, 0, 0], [0.2, 1, 0, 0]]}]})");
  }
  // The veil, the baby in its nest, the back control and the coin counter, as scene objects of "Room".
  static std::string frameObjects() {
    return R"(
        {"name": "Veil", "components": [{"type": "FullscreenFade"}]},
        {"name": "Nest", "children": [{"name": "Baby", "components": [{"type": "CharacterBase"}]}]},
        {"name": "BackControl", "components": [{"type": "InputObject"}]},
        {"name": "Coins", "components": [{"type": "RichText"}, {"type": "TextMonitor"}]},)";
  }
  void run(double seconds) {
    runUntil([] { return false; }, seconds);
  }
  game::ObjectsData* objects() { return game::SwapScene::GetData()->getData<game::ObjectsData>("objects"); }
};

}  // namespace minigametest
