#pragma once
// The scene's interface context: where the player is and flags about the baby, the room and the activities.
// Writers set the flags and call change(), which makes every control synchroniser below re-evaluate. It sits
// on the common ancestor of the synchronised controls, one per scene.
#include "controls/gui_state.h"
#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class CharacterBase;
class DropArea;

class GUIInfo : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<GUIInfo>& b);

  GUIState::Place place = GUIState::Place::None;
  bool feed = false;
  bool wash = false;
  bool drNidora = false;
  bool gifts = false;     // gifts are waiting to be unwrapped
  bool lighted = false;   // the room light is on
  bool quiltUp = false;   // the quilt covers the baby
  bool sleeping = false;  // copies of the baby's state flags
  bool awake = false;
  bool inHugAction = false;
  bool washActived = false;
  bool turnableLight = true;   // the room light may be switched now
  bool cameraActived = false;  // free look on
  bool cameraReseted = true;   // free-look camera at its rest view
  bool subCamera = false;
  bool withPhotos = false;
  engine::Ref<DropArea> rescan;  // when set, rescanned after every change

  // Broadcasts "updateSync" to this object and its descendants, then rescans `rescan` when set.
  void change();
  // "updateGUIInfo", sent upwards by components that reach the context through their parents: change().
  void updateGUIInfo() { change(); }
  // "rescanAllAreas": broadcasts "rescanAreas" below, so the drop-area collections rebuild their lists.
  void rescanAllAreas();
  // The effective place: Feed for Hug in the feeding mode, Wash for Dress in the bath mode, else `place`.
  GUIState::Place getPlace() const;
  // The baby's behaviour: the first one below this object, cached once found.
  CharacterBase* baby();

  // The controls are evaluated once when the context first runs.
  void start() override;

 private:
  engine::Ref<CharacterBase> baby_;
};

}  // namespace game
