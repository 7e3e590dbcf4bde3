/*
 * Holds the shared flags and passes an announced change down to the controls by broadcast message.
 * The fields are plain data, so a written flag reaches the controls only with the next change().
 * The first announcement comes from start(), and the baby is searched for on first demand.
 */
#include "controls/gui_info.h"

#include "baby/character_base.h"
#include "objects/drop_area.h"

namespace game {

void GUIInfo::describe(engine::TypeBuilder<GUIInfo>& b) {
  b.field("place", &GUIInfo::place)
      .field("feed", &GUIInfo::feed)
      .field("wash", &GUIInfo::wash)
      .field("drNidora", &GUIInfo::drNidora)
      .field("gifts", &GUIInfo::gifts)
      .field("lighted", &GUIInfo::lighted)
      .field("quiltUp", &GUIInfo::quiltUp)
      .field("sleeping", &GUIInfo::sleeping)
      .field("awake", &GUIInfo::awake)
      .field("inHugAction", &GUIInfo::inHugAction)
      .field("washActived", &GUIInfo::washActived)
      .field("turnableLight", &GUIInfo::turnableLight)
      .field("cameraActived", &GUIInfo::cameraActived)
      .field("cameraReseted", &GUIInfo::cameraReseted)
      .field("subCamera", &GUIInfo::subCamera)
      .field("withPhotos", &GUIInfo::withPhotos)
      .field("rescan", &GUIInfo::rescan)
      .method("change", &GUIInfo::change)
      .method("updateGUIInfo", &GUIInfo::updateGUIInfo)
      .method("rescanAllAreas", &GUIInfo::rescanAllAreas);
}

void GUIInfo::start() { change(); }

void GUIInfo::change() {
  broadcastMessage("updateSync");
  if (DropArea* area = rescan.get()) area->rescan();
}

void GUIInfo::rescanAllAreas() { broadcastMessage("rescanAreas"); }

GUIState::Place GUIInfo::getPlace() const {
  // The modes count only at their own place: with feed set, Hug reads as Feed, but Bed stays Bed.
  if (place == GUIState::Place::Hug && feed) return GUIState::Place::Feed;
  if (place == GUIState::Place::Dress && wash) return GUIState::Place::Wash;
  return place;
}

CharacterBase* GUIInfo::baby() {
  // A failed search is not remembered, so a baby created later is still found.
  if (!baby_) baby_ = object().getComponentInChildren<CharacterBase>();
  return baby_.get();
}

}  // namespace game
