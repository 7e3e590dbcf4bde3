#pragma once
// The cot quilt's pattern. QuiltManager sits on the quilt's renderer: it shows the pattern saved in the room
// record, as the texture resource named by formatQuiltString with the number. The two default patterns follow
// the baby's sex (0 a boy's, 1 a girl's): a saved default of the other sex is swapped at creation. QuiltChanger
// is the toy-slot item that puts another pattern on and leaves the slot at once.
#include <string>

#include "care/game_toy.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "scene/extended_behaviour.h"

namespace game {

class ObjectViewerInfo;
class RoomData;

class QuiltManager : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<QuiltManager>& b);

  std::string roomDataString = "room";
  std::string babyDataString = "baby";
  std::string formatQuiltString = "quilts/{0}";  // texture resource of a pattern number

  // The saved pattern (0 without a room record).
  int quilt();
  // Saves the pattern in the room record and shows it; a missing texture leaves the quilt without one.
  void setQuilt(int number);

  void awake() override;
  void start() override;

 private:
  RoomData* roomData();
  // Swaps a default pattern of the other sex and shows the saved one; false without a save store.
  bool applySaved();
  bool applied_ = false;
};

class QuiltChanger : public Game {
 public:
  using Base = Game;
  static void describe(engine::TypeBuilder<QuiltChanger>& b);

  engine::Ref<QuiltManager> quiltManager;
  engine::Ref<ObjectViewerInfo> info;  // its own descriptor, found on first use

  // Puts its descriptor's pattern on the quilt and takes itself out of the slot.
  void start(SlotPositioningGames* slot) override;
};

}  // namespace game
