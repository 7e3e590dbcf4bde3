/*
 * Answers whether a set of configured requirements holds at this moment. match() finds the GUIInfo
 * context, then runs the group checks in turn and stops at the first that fails; a requirement
 * left unset passes. Flags and place are read from the context, while illness and garments come
 * from live objects that are searched for when first needed and then kept. A missing context, baby
 * or accepter that a check needs is logged once and counts as not holding.
 */
#include "controls/gui_state.h"

#include <algorithm>

#include "baby/character_base.h"
#include "baby/character_manage_dresses.h"
#include "care/illness_objective.h"
#include "care/objective.h"
#include "controls/gui_info.h"
#include "engine/component_log.h"
#include "engine/render/renderer.h"
#include "engine/world.h"
#include "scene/swap_scene.h"
#include "state/object_viewer_info.h"

namespace game {

void GUIState::describe(engine::TypeBuilder<GUIState>& b) {
  b.field("info", &GUIState::info)
      .field("places", &GUIState::places)
      .field("invertedPlace", &GUIState::invertedPlace)
      .field("changeClick", &GUIState::changeClick)
      .field("clickable", &GUIState::clickable)
      .field("changeDrag", &GUIState::changeDrag)
      .field("draggable", &GUIState::draggable)
      .field("requireFeed", &GUIState::requireFeed)
      .field("feed", &GUIState::feed)
      .field("requireWash", &GUIState::requireWash)
      .field("wash", &GUIState::wash)
      .field("requireWashActived", &GUIState::requireWashActived)
      .field("washActived", &GUIState::washActived)
      .field("requireDrNidora", &GUIState::requireDrNidora)
      .field("drNidora", &GUIState::drNidora)
      .field("requireGift", &GUIState::requireGift)
      .field("gifts", &GUIState::gifts)
      .field("requireLight", &GUIState::requireLight)
      .field("lighted", &GUIState::lighted)
      .field("requireInHugAction", &GUIState::requireInHugAction)
      .field("inHugAction", &GUIState::inHugAction)
      .field("requireTurnableLight", &GUIState::requireTurnableLight)
      .field("turnableLight", &GUIState::turnableLight)
      .field("requireQuiltUp", &GUIState::requireQuiltUp)
      .field("quiltUp", &GUIState::quiltUp)
      .field("quiltUpFromInfo", &GUIState::quiltUpFromInfo)
      .field("requireSleeping", &GUIState::requireSleeping)
      .field("sleeping", &GUIState::sleeping)
      .field("requireAwake", &GUIState::requireAwake)
      .field("awake", &GUIState::awake)
      .field("requireCameraActived", &GUIState::requireCameraActived)
      .field("cameraActived", &GUIState::cameraActived)
      .field("requireCameraReseted", &GUIState::requireCameraReseted)
      .field("cameraReseted", &GUIState::cameraReseted)
      .field("requireSubCamera", &GUIState::requireSubCamera)
      .field("subCamera", &GUIState::subCamera)
      .field("requireWithPhotos", &GUIState::requireWithPhotos)
      .field("withPhotos", &GUIState::withPhotos)
      .field("dressesLockedRequired", &GUIState::dressesLockedRequired)
      .field("dressesLocked", &GUIState::dressesLocked)
      .field("childForManageDresses", &GUIState::childForManageDresses)
      .field("requireIllnessActive", &GUIState::requireIllnessActive)
      .field("illnessActive", &GUIState::illnessActive)
      .field("requireCureActive", &GUIState::requireCureActive)
      .field("cureActive", &GUIState::cureActive)
      .field("illnesses", &GUIState::illnesses)
      .field("requiredObjectives", &GUIState::requiredObjectives)
      .field("refusedObjectives", &GUIState::refusedObjectives)
      .field("accepters", &GUIState::accepters)
      .field("refusers", &GUIState::refusers)
      .field("requiredEnabled", &GUIState::requiredEnabled)
      .field("requiredDisabled", &GUIState::requiredDisabled)
      .field("draggableObjects", &GUIState::draggableObjects);
}

void GUIState::onEnable() {
  if (!info) info = getInfo();
}

GUIInfo* GUIState::getInfo() { return SwapScene::FindInCurrent<GUIInfo>(); }

bool GUIState::match() {
  // Repeats the lookup of onEnable(), for a state that found no context then or is asked before it
  // was enabled.
  if (!info) info = getInfo();
  GUIInfo* context = info.get();
  if (!context) return reportOnce(reportedNoInfo_, "no GUIInfo below the scene root: the state never holds");
  // The chain stops at the first false, so the scene search in illnessMatches() and the calls to
  // the accepters run only after the flag, baby and camera checks have passed.
  return flagsMatch(*context) && babyMatches(*context) && cameraMatches(*context) && illnessMatches() &&
         objectivesMatch() && acceptersMatch() && renderersMatch() && dressesMatch() && placeMatches(*context);
}

namespace {
// A require flag with its wanted value against the context's actual one.
bool holds(bool required, bool wanted, bool actual) { return !required || wanted == actual; }
}  // namespace

// With requireLight set and lighted true, a context whose lighted is false fails here; with
// requireLight false either value passes.
bool GUIState::flagsMatch(const GUIInfo& c) const {
  return holds(requireFeed, feed, c.feed) && holds(requireWash, wash, c.wash) &&
         holds(requireWashActived, washActived, c.washActived) && holds(requireDrNidora, drNidora, c.drNidora) &&
         holds(requireGift, gifts, c.gifts) && holds(requireLight, lighted, c.lighted) &&
         holds(requireInHugAction, inHugAction, c.inHugAction) &&
         holds(requireTurnableLight, turnableLight, c.turnableLight);
}

bool GUIState::cameraMatches(const GUIInfo& c) const {
  return holds(requireCameraActived, cameraActived, c.cameraActived) &&
         holds(requireCameraReseted, cameraReseted, c.cameraReseted) &&
         holds(requireSubCamera, subCamera, c.subCamera) && holds(requireWithPhotos, withPhotos, c.withPhotos);
}

// The result is false on repeated calls too, so callers can log and fail in one return statement.
// The flag is a member passed by reference: it outlasts the call and keeps repeated evaluations
// from flooding the log.
bool GUIState::reportOnce(bool& reported, const std::string& what) {
  if (!reported) engine::logError(*this, what);
  reported = true;
  return false;
}

bool GUIState::babyMatches(GUIInfo& c) {
  // The baby is fetched only when one of its live values is tested, so a scene without a baby can
  // still satisfy states that ask for none of them.
  bool needsBaby = (requireQuiltUp && !quiltUpFromInfo) || requireSleeping || requireAwake;
  // The context's quilt flag is settled before the early return below, because comparing it needs
  // no baby.
  if (requireQuiltUp && quiltUpFromInfo && c.quiltUp != quiltUp) return false;
  if (!needsBaby) return true;
  // The baby's live record, not the context's copies: those lag behind writes that skip the mirror.
  CharacterBase* baby = c.baby();
  if (!baby) return reportOnce(reportedNoBaby_, "the baby's state is required but no baby is below the GUIInfo");
  const CharacterBase::State& s = baby->record();
  if (requireQuiltUp && !quiltUpFromInfo && s.quiltUp != quiltUp) return false;
  if (requireSleeping && s.sleeping != sleeping) return false;
  return !requireAwake || s.awake == awake;
}

bool GUIState::illnessMatches() {
  if (!requireIllnessActive && !requireCureActive && illnesses.empty()) return true;
  // A walk of the whole scene, so only for states that test the illness.
  if (!illness_) illness_ = world().findObjectOfType<IllnessObjective>();
  IllnessObjective* o = illness_.get();
  // Without an illness objective the illness requirements count as met, unlike a missing baby,
  // which fails the state.
  if (!o) return true;
  // Ill means both zero days left and a current objective: with illnessActive true, zero days but
  // an objective that is not current gives false, and the state fails.
  if (requireIllnessActive && ((o->daysToIllness() == 0 && o->current()) != illnessActive)) return false;
  // A cure counts as running from 0 upwards; a negative healtyAtTicks() means there is none.
  if (requireCureActive && ((o->healtyAtTicks() >= 0) != cureActive)) return false;
  if (!illnesses.empty()) {
    int disease = o->currentDisease();
    // A negative disease passes whatever the list holds: with illnesses 1 and 2, the values -1 and
    // 2 pass and 3 fails.
    if (disease >= 0 && std::find(illnesses.begin(), illnesses.end(), disease) == illnesses.end()) return false;
  }
  return true;
}

bool GUIState::objectivesMatch() const {
  // An empty reference fails the state here but is ignored among the refused objectives below:
  // what does not exist cannot be current.
  for (auto& o : requiredObjectives)
    if (!o || !o->currentForSync()) return false;
  for (auto& o : refusedObjectives)
    if (o && o->currentForSync()) return false;
  return true;
}

// Both lists share one check and one reported flag, so a state with bad entries in both logs only
// the first it meets. Entries are asked in list order up to the first unwanted answer; a bad entry
// behind that one goes unreported until the earlier ones agree.
bool GUIState::acceptersMatch() {
  auto answers = [this](const std::vector<engine::Ref<engine::Component>>& list, bool wanted, const char* field) {
    for (size_t i = 0; i < list.size(); ++i) {
      // The lists hold plain components, so the capability is found by a cast, which yields null
      // for an empty reference as well as for a component of another kind.
      auto* a = dynamic_cast<IAccepter*>(list[i].get());
      if (!a)
        return reportOnce(reportedBadAccepter_, std::string(field) + "[" + std::to_string(i) +
                                                    "] is missing or does not accept or refuse: the state never holds");
      if (a->accepted() != wanted) return false;
    }
    return true;
  };
  return answers(accepters, true, "accepters") && answers(refusers, false, "refusers");
}

bool GUIState::renderersMatch() const {
  for (auto& r : requiredEnabled)
    if (!r || !r->enabled()) return false;
  // A missing renderer cannot be enabled, so it satisfies this list although it fails the one
  // above.
  for (auto& r : requiredDisabled)
    if (r && r->enabled()) return false;
  return true;
}

bool GUIState::dressesMatch() {
  // The search runs again on later calls until a manager is found, then the kept reference is
  // used.
  if (engine::Object* where = childForManageDresses.get(); where && !dresses_)
    dresses_ = where->getComponentInChildren<CharacterManageDresses>();
  CharacterManageDresses* manager = dresses_.get();
  // A missing manager satisfies the lock requirement.
  return !dressesLockedRequired || !manager || manager->locked == dressesLocked;
}

bool GUIState::placeMatches(const GUIInfo& c) const {
  // Decided before the inversion, so invertedPlace has no effect on an empty list.
  if (places.empty()) return true;
  // Compares the effective place: while feed is set at Hug, a state listing Hug is not matched,
  // but one listing Feed is.
  bool listed = std::find(places.begin(), places.end(), c.getPlace()) != places.end();
  // Being listed and being inverted must differ. With only Bed listed and invertedPlace set, Bed
  // gives true against true and fails, while Room gives false against true and holds.
  return listed != invertedPlace;
}

}  // namespace game
