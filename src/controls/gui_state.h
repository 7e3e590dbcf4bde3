#pragma once
// A set of conditions over the interface context: the place, the context's flags, the baby's live state, the
// illness, objectives, accepters, renderers and the garments lock. A control synchroniser holds several in
// priority order; help elements ask one directly. The places and the accepter capability are shared with
// every control that names them.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace engine {
class Renderer;
}

namespace game {

class CharacterManageDresses;
class GUIInfo;
class IllnessObjective;
class Objective;
class ObjectViewerInfo;

class GUIState : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<GUIState>& b);

  enum class Place {
    None = 0,
    Room = 1,
    Store = 2,
    Bed = 3,
    Hug = 4,
    Feed = 5,
    Wash = 6,
    Dress = 7,
    Library = 8,
    Shelf = 9,
    CrawlPad = 10,
    HighChair = 11,
    Walker = 12,
    RockingChair = 13,
    Birthday = 14,
    Carpet = 15,
  };

  // A component that a state asks whether it holds.
  class IAccepter {
   public:
    virtual ~IAccepter() = default;
    virtual bool accepted() = 0;
  };

  engine::Ref<GUIInfo> info;   // unset: the first one below the current scene root
  std::vector<Place> places;   // empty: every place
  bool invertedPlace = false;  // hold everywhere except in `places`
  // When this state decides its synchroniser, these replace the synchroniser's input settings.
  bool changeClick = false, clickable = false;
  bool changeDrag = false, draggable = false;
  // Each pair: when the first is set, the context's flag of that name must equal the second.
  bool requireFeed = false, feed = true;
  bool requireWash = false, wash = true;
  bool requireWashActived = false, washActived = true;
  bool requireDrNidora = false, drNidora = true;
  bool requireGift = false, gifts = true;
  bool requireLight = true, lighted = true;  // on by default: an unconfigured state needs the light on
  bool requireInHugAction = false, inHugAction = true;
  bool requireTurnableLight = false, turnableLight = true;
  // The quilt, read from the context when quiltUpFromInfo, else from the baby's live state.
  bool requireQuiltUp = false, quiltUp = false, quiltUpFromInfo = false;
  bool requireSleeping = false, sleeping = false;  // the baby's live state
  bool requireAwake = false, awake = false;        // the baby's live state
  bool requireCameraActived = false, cameraActived = false;
  bool requireCameraReseted = false, cameraReseted = true;
  bool requireSubCamera = false, subCamera = false;
  bool requireWithPhotos = false, withPhotos = true;
  bool dressesLockedRequired = false, dressesLocked = false;  // the garments manager's lock
  engine::Ref<engine::Object> childForManageDresses;          // where the garments manager is looked for
  bool requireIllnessActive = false, illnessActive = true;    // the baby is ill today
  bool requireCureActive = false, cureActive = false;         // a cure is running
  std::vector<int> illnesses;                                 // non-empty: the current disease is one of these
  std::vector<engine::Ref<Objective>> requiredObjectives;     // each must be current for the controls
  std::vector<engine::Ref<Objective>> refusedObjectives;      // none may be current for the controls
  std::vector<engine::Ref<engine::Component>> accepters;      // each must be an IAccepter that accepts
  std::vector<engine::Ref<engine::Component>> refusers;       // each must be an IAccepter that refuses
  std::vector<engine::Ref<engine::Renderer>> requiredEnabled;
  std::vector<engine::Ref<engine::Renderer>> requiredDisabled;
  // Items that may be dragged out of the object viewer only while this state decides its synchroniser.
  std::vector<engine::Ref<ObjectViewerInfo>> draggableObjects;

  // Whether the state holds now; false at the first requirement that fails.
  bool match();
  // The first interface context below the current scene root; null without a current scene.
  static GUIInfo* getInfo();

  // The creation-time lookup of `info` (the creation hook's name is taken by the `awake` requirement).
  void onEnable() override;

 private:
  bool flagsMatch(const GUIInfo& context) const;
  bool babyMatches(GUIInfo& context);
  bool cameraMatches(const GUIInfo& context) const;
  bool illnessMatches();
  bool objectivesMatch() const;
  // False, with an error line, when an entry is not an accepter.
  bool acceptersMatch();
  bool renderersMatch() const;
  bool dressesMatch();
  bool placeMatches(const GUIInfo& context) const;
  // One error line per state and kind of configuration fault; answers false.
  bool reportOnce(bool& reported, const std::string& what);

  engine::Ref<IllnessObjective> illness_;
  engine::Ref<CharacterManageDresses> dresses_;
  bool reportedNoInfo_ = false;
  bool reportedNoBaby_ = false;
  bool reportedBadAccepter_ = false;
};

}  // namespace game
