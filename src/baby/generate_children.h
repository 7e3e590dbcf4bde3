#pragma once
// GenerateChildren: the controller of the room scene "stanzetta". At its creation it makes the player's baby
// from a template, dresses the room for a boy or a girl, makes the "objects" record's item list from the
// descriptors of the viewers' lists, gives the items that are always given (and a new game's starter set),
// restores the pending gifts, registers with the status record (which has it credit the gifts earned by
// points), draws the gifts owed every frame for the gift button, puts the saved garments on in its first frame
// and starts growth one frame later. It carries the game clock
// that every time-of-day rule reads (the baby's awake windows, the objectives' windows, the room's light): the local
// time of day plus the saved offset, a fixed time for the room's own light and a fast fake clock. Every frame it
// derives the room's light from the clock (day and night mix, lamp, intensities, moving lights) and tells the interface
// context whether the lamp is on and whether it may be switched.
#include <optional>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "scene/extended_behaviour.h"
#include "state/baby_status_data.h"

namespace engine {
class Light;
class Renderer;
class TemplateResource;
class Texture;
}  // namespace engine

namespace game {

class CharacterBase;
class DataField;
class GiftAction;
class GUIInfo;
class GrowthManager;
class ObjectOwnerCollection;
class ObjectViewer;
class ObjectViewerInfo;
class ObjectsData;
class QuiltState;
class ReorderableListBoxCollider;
class SwapScene;
class SwipeAction;

class GenerateChildren : public ExtendedBehaviour, public GiftsUpdater {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<GenerateChildren>& b);

  static constexpr float kDaySeconds = 86400;

  // How the room is lit: by the mix of day and night, or by the lamp.
  enum class LightStateEnum { DayNight = 0, Light = 1 };
  struct LightState {
    float factor = 0;  // night weight: 0 at full day, 1 at full night
    LightStateEnum state = LightStateEnum::DayNight;
    bool sign = false;  // first half of the day window
  };
  // Shared with other scenes: the light computed last and whether it is night.
  static LightState staticState;
  static bool isNight;
  // Puts the shared fields back to their start values (tests).
  static void resetStatics();

  // ---- Configured ----
  engine::Ref<SwapScene> scene;
  std::shared_ptr<engine::TemplateResource> child;  // the baby's template
  std::vector<engine::Ref<engine::Object>> boyObjects, girlObjects;
  // Room surfaces that change with the light, paired with their texture names (up to the shorter list).
  std::vector<engine::Ref<engine::Renderer>> renderers;
  std::vector<std::string> textures;
  // Room surfaces with one texture per sex, paired the same way.
  std::vector<engine::Ref<engine::Renderer>> constantRenderers;
  std::vector<std::string> constantTextures;
  std::string basePath = "stanzetta";
  std::string malePath = "boy", femalePath = "girl";
  std::string dayPath = "day", nightPath = "night", lightPath = "light", alwaysPath = "always";
  // Lights whose intensity follows the night weight: maximumIntensity[i] at weight 0, minimumIntensity[i] at 1.
  std::vector<engine::Ref<engine::Light>> lights;
  std::vector<float> maximumIntensity, minimumIntensity;
  float powFactor = 2;
  std::vector<engine::Ref<engine::Light>> dayNightLights;  // on except under the lamp
  std::vector<engine::Ref<engine::Light>> ligthLights;     // on only under the lamp
  // Lights that turn with the time of day between rotation references, morning (Positive) and afternoon.
  std::vector<engine::Ref<engine::Light>> transformingLights;
  std::vector<engine::Ref<engine::Object>> transformingLightsPositiveMax, transformingLightsPositiveMin;
  std::vector<engine::Ref<engine::Object>> transformingLightsNegativeMax, transformingLightsNegativeMin;
  float minSeconds = 25200, maxSeconds = 72000;  // the day window, 07:00 to 20:00
  bool lighted = false;                          // the lamp switch
  bool autolight = false;                        // the lamp comes on by itself when it is dark enough
  float autolightMaximumFactor = 0.3f;
  float turnableStartTime = 14400, turnableStopTime = 72000;  // the lamp counts as on and cannot be switched
  engine::Ref<engine::Object> areas;                          // told "rescanAreas" one frame after creation
  std::vector<engine::Ref<ObjectOwnerCollection>> objectOwnerCollections;
  std::vector<std::string> objectDataStrings;
  std::vector<engine::Ref<SwipeAction>> dressCathegories, homeCathegories;
  // The viewers' item lists: box colliders whose objects carry the item descriptors.
  engine::Ref<ReorderableListBoxCollider> dressesObjects, homeObjects, gamesObjects, otherObjects, hairObjects;
  std::vector<engine::Ref<ObjectViewerInfo>> additionalObjects;  // descriptors in no viewer list
  static constexpr int kObjectsPerCathegory = 1, kMaxObjectsPerCathegory = 1000;
  int objectsPerCathegory = kObjectsPerCathegory;  // 0 to kMaxObjectsPerCathegory
  std::string objectsDataString = "objects";
  engine::Ref<GiftAction> giftAction;  // the gift button
  bool forceGiftGeneration = false;
  std::vector<engine::Ref<engine::Object>> baseDresses;  // holders of the garments put on in the first frame
  engine::Ref<QuiltState> quiltState;
  engine::Ref<ObjectViewer> diaperViewer;
  int diaperReference = 10;
  engine::Ref<GrowthManager> growthManager;
  std::string babyStatusDataString = "babyStatus";
  // Gifts credited by parent points: reaching giftPoints[i] credits giftAdded[i] gifts and shows
  // giftMarkers[i].
  std::vector<int> giftPoints, giftAdded;
  std::vector<engine::Ref<engine::Object>> giftMarkers;
  bool generateAllTheGifts = false;
  std::optional<LightState> forceLightState;  // replaces the light derived from the clock

  // Configured clock settings.
  bool fakeSeconds = false;    // fast fake clock on
  float baseFakeSeconds = 0;   // current time of the fake clock, seconds of the day
  float speedFakeSeconds = 0;  // game seconds per second of the fake clock; above 0 while it is on
  float fixedSeconds = -1;     // 0 or more: fixed time of day for the room's own light

  // ---- Run time ----
  int deltaSeconds = 0;      // clock offset, taken from the "baby" record at creation
  float factor = 0;          // the last night weight
  bool ext = false;          // the clock lay outside the day window at the last light computation
  bool forceUpdate = false;  // redo the full light update next frame
  bool male = true;
  engine::Random r = engine::Random::fromClock();
  std::string sexPath;
  bool firstTime = true;  // the first-frame garments are pending
  engine::Ref<engine::Object> baby;
  engine::Ref<GUIInfo> guiInfo;
  engine::Ref<CharacterBase> characterBase;
  LightState currentState;  // the state last applied
  bool doGeneration = false;
  bool firstTimeInit = true;  // the first light update is pending
  bool oldLight = false;      // the lamp state last given to the interface
  bool updating = false;      // updateGifts is under way (its save reaches the status record again)
  std::vector<engine::Ref<ObjectViewerInfo>> giftList;  // the pending gifts; the record's "gifts" mirrors it
  bool endedGifts = false;                              // a draw found no candidate: no further draws in this scene
  bool unselectable = false;                            // the last draw found no candidate

  // ---- Clock ----
  // The game clock in seconds of the day, in [0, 86400). Only the room's own light passes true.
  float getSeconds(bool onlyRoom = false) const;
  // Whether the game clock lies in the span from start to stop (seconds of the day). A span whose start is
  // not before its stop holds for stop < s <= start: it never runs past midnight.
  bool inTime(float start, float stop, bool onlyInRoom = false) const;
  // The span test on a given time of day.
  static bool inSpan(float seconds, float start, float stop);
  // Scale of waiting times: the fake clock's speed while it runs, else 1. A speed of 0 or less would
  // stop the sleep schedule's next window edge from ever lying ahead; it is reported and the fake clock
  // runs at kFakeClockSpeed.
  static constexpr float kFakeClockSpeed = 1;
  float timeSpeed();

  // ---- Light ----
  // The light for now (the forced one when set); sets isNight, ext and factor as it goes.
  LightState getState();
  // Applies a light state; `all` also swaps textures and light sets. (Not an overload of update(): the
  // frame loop tells the per-frame hook apart by its name.)
  void updateLight(LightState state, bool all);

  // A scripted generation request; the room only records it.
  void generate() { doGeneration = true; }
  // Credits the gifts earned by parent points to the objects record ("extraGifts", "giftsFromPoints")
  // and shows the marker of every threshold reached; saves. Re-entry through the status record's save
  // does nothing.
  void updateGifts() override;
  // Turns the gifts owed ("extraGifts") into pending gifts drawn from the four item lists (in test mode every
  // test gift, once), then saves the record and refreshes the gift button. Once a draw finds no candidate,
  // nothing more is drawn in this scene; what is still owed stays in the record. Runs every frame.
  void drawGifts();

  // One descriptor drawn with `r` from the lists whose flags are set (dresses, home, games, other), or
  // null. Candidates: of the category (when given), suiting the baby and allowed by the gift options
  // (`withAll` also admits items that are only given as gifts); each stays in the draw while its copies
  // are below its limit minus its occurrences in `skip`. The short form draws from all four lists.
  ObjectViewerInfo* selectObject(bool dresses, bool home, bool games, bool other, const SwipeAction* category,
                                 const std::vector<engine::Ref<ObjectViewerInfo>>* skip, bool withAll);
  ObjectViewerInfo* selectObject(const std::vector<engine::Ref<ObjectViewerInfo>>& skip) {
    return selectObject(true, true, true, true, nullptr, &skip, true);
  }
  // The descriptors of one item list, in list order; colliders without one are left out.
  static std::vector<ObjectViewerInfo*> descriptors(const ReorderableListBoxCollider* list);

  // The objects record named objectsDataString, or null.
  ObjectsData* objectData();
  // The status record this controller is registered with, or null.
  BabyStatusData* babyStatusData() const;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  void readClockOffset();
  void advanceFakeClock();
  void createBaby();
  void dressRoom();
  void registerWithStatus();
  void linkDiaper();
  void putOnBaseDresses();
  void fillItemList();
  void restorePlacements();
  void restoreGifts();
  void giveItems();
  void giveStarterSet();
  void storePendingGifts(ObjectsData& objects);
  // The record's list and the gift button follow the pending gifts (enable: the button is switched on).
  void publishPendingGifts(ObjectsData& objects, bool enable);
  ObjectsData& requireObjects();
  void runOperations();
  std::shared_ptr<engine::Texture> roomTexture(const std::string& lightFolder, const std::string& name);
  engine::Routine rescanAreasNextFrame();
  engine::Routine startGrowthNextFrame();

  engine::Ref<DataField> statusField_, objectsField_;
  bool lastNight_ = false, nightLogged_ = false;
};

// A start-up step of the room: the controller runs each one on its own object once, at its first light update.
class GenerateChildrenOperation : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  virtual void operate() = 0;
};

// Gives the games slot below it (found by reference number) the viewer it fills from.
class slotPositioningOperation : public GenerateChildrenOperation {
 public:
  using Base = GenerateChildrenOperation;
  static void describe(engine::TypeBuilder<slotPositioningOperation>& b);
  engine::Ref<ObjectViewer> viewer;
  int reference = 0;
  void operate() override;
};

}  // namespace game

namespace engine {
// A forced light state in scene data: {"factor": 0.5, "state": "Light", "sign": true}; null for none.
bool readLightState(const Json& j, std::optional<game::GenerateChildren::LightState>& v, LoadContext& ctx);
template <>
struct FieldCodec<std::optional<game::GenerateChildren::LightState>>
    : CopyByValue<std::optional<game::GenerateChildren::LightState>> {
  static bool read(const Json& j, std::optional<game::GenerateChildren::LightState>& v, LoadContext& ctx) {
    return readLightState(j, v, ctx);
  }
};
}  // namespace engine
