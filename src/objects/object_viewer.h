#pragma once
// The carousel in which the player chooses an item (clothes, furniture, toys, food, gifts, the shop's
// items). Its items are the box colliders of a ReorderableListBoxCollider; each item's object normally
// carries an item descriptor. Opening flies the current item from its button to the centre of the screen and
// brings its two neighbours in at the edges; steps move the strip one item at a time; a tap on the centre
// closes it and hands the chosen item back ("objectSelected" to the item, "objectSelectedExtra" to the extra
// receivers). It is a back-stack element: the back key closes it without a choice.
#include <string>
#include <vector>

#include "controls/editor_event.h"
#include "engine/maths.h"
#include "engine/physics/collider.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/camera.h"
#include "engine/render/render_codecs.h"
#include "engine/render/renderer.h"
#include "engine/routine.h"
#include "scene/back_stack.h"
#include "scene/extended_behaviour.h"

#include "objects/object_viewer_input.h"
#include "objects/swipe_action.h"

namespace engine {
class RichText;
class Image;
}  // namespace engine

namespace game {

class BarDragInfo;
class BookText;
class BuyAction;
class ExtraText;
class FullscreenPlane;
class GUIInfo;
class InputHighlighterButton;
class InputObject;
class InputSpecialization;
class MyButton;
class ObjectViewerInfo;
class ObjectViewerInput;
class ObjectViewerShower;
class ReorderableListBoxCollider;
class SyncronizeOverText;
class SequenceWait;

class ObjectViewer : public ExtendedBehaviour, public IBackStack {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<ObjectViewer>& b);

  // Step directions: Right brings the left neighbour (getNext) to the centre, Left the right one.
  enum class Swipe { Left = 0, Right = 1 };

  // An item may veto being dragged out.
  class Draggable {
   public:
    virtual ~Draggable() = default;
    virtual bool draggable() = 0;
  };

  // A pose: world position and rotation, local scale.
  struct TransformInfo {
    engine::Vec3 position{0};
    engine::Quat rotation = engine::maths::identity();
    engine::Vec3 scale{1};
    static TransformInfo read(const engine::Transform& t);
    void write(engine::Transform& t) const;
    // f clamped to 0..1; position and scale linear, rotation spherical.
    static void interpolate(engine::Transform& t, const TransformInfo& from, const TransformInfo& to, float f);
  };

  // ---- Items ----
  engine::Ref<ReorderableListBoxCollider> objectsToExpand;  // the list on this object when unset
  int centralObject = 0;                                    // negative at first activation: the last item
  bool showAll = false;
  bool buyMode = false;
  bool circular = true;
  bool likeIfOnlyOne = false;
  bool hideOtherObjectsWithOne = true;
  bool showOtherObjects = true;
  // ---- Geometry ----
  engine::Ref<engine::Camera> expansionCamera;  // the main camera when unset
  float depth = 10;
  float expansionTime = 0.5f;
  engine::Ref<engine::SphereCollider> reference;  // where the closed item sits; else the button's rectangle
  engine::Ref<engine::Camera> referenceCamera;    // the main camera when unset
  float referenceMultiplier = 1;
  bool withCenter = false;
  bool stretch = false;
  float rotatedResize = 0.3f;
  engine::Ref<FullscreenPlane> plane;
  bool alwaysHidden = false;
  // ---- Opening ----
  bool expandOnClick = true;
  bool expandAtStart = false;
  float startingTime = -1, endingTime = -1;  // seconds after local midnight; -1: no time window
  std::string outsideTimeMessage;
  engine::Ref<MyButton> button;  // the one on this object when unset
  engine::Ref<BarDragInfo> bar;
  engine::Ref<GUIInfo> guiInfo;  // found in the parents when unset
  // ---- Switch lists ----
  std::vector<engine::Ref<engine::Behaviour>> enable, disable;     // on / off while open
  std::vector<engine::Ref<engine::Behaviour>> sendEnabling;        // push buttons told "viewerChanged"
  std::vector<engine::Ref<engine::Object>> unactive;               // hidden while open
  std::vector<engine::Ref<engine::Behaviour>> behavioursToEnable;  // on once fully open, off at closing
  bool skipNextDisabling = false;
  // ---- Inputs ----
  bool withInput = true;
  bool unlockInput = true;
  bool immediateRetract = false;
  std::vector<engine::Ref<InputObject>> permanentInputs;
  bool exclusiveMode = false;
  engine::Ref<InputSpecialization> inputToLock;
  engine::Ref<InputObject> inputObjectToLock;
  // ---- Receivers ----
  engine::Ref<engine::Object> receiver;
  std::vector<engine::Ref<engine::Object>> extraReceivers;
  engine::Ref<SequenceWait> waitExpansion;
  EditorEvent<> setupObjects, executeOnAct, executeOnRetract;
  // ---- Texts and tabs ----
  engine::Ref<engine::Object> textArea, textAreaStable, textAreaEmpty;
  std::vector<engine::Ref<engine::Behaviour>> pushableGuis;  // the category tabs (each with a SwipeAction)
  std::vector<engine::Ref<ExtraText>> extraTexts;            // shown only for the items they match
  std::vector<engine::Ref<BookText>> pages;                  // rendered again, and awaited, at each opening
  float showHideMaximumTime = 1;
  // ---- Looks ----
  float selectedFactor = 0.7f;
  engine::Color selectedColor = engine::Color::black;
  float baseFactor = 0;
  engine::Color baseColor = engine::Color::white;
  bool selectedWhenNotDraggable = true;
  // ---- Shop ----
  engine::Ref<BuyAction> coinPriceAction;                // the buy button whose price texts follow the viewer
  engine::Ref<SyncronizeOverText> coinPriceSyncronizer;  // the price label
  std::string baseStringCoins = "store_buy_coins";       // the price label's key for a price in coins
  // ---- Memory ----
  int preloadingPower = -1;  // -1: no preloading
  bool unloadWhenFinished = true;
  bool hideWhenSelected = false;

  // ---- Run time ----
  bool draggableStatus = false;  // the chosen item may be dragged out; a drop clears it
  bool empty = false, onlyOne = false, hidden = false;
  bool goBack = false;  // the back stack already removed the viewer
  bool swiping = false, inSwipe = false;
  engine::Ref<engine::Object> leftObject, rightObject;
  engine::Ref<ObjectViewerInput> input;
  engine::Ref<InputHighlighterButton> highlighter;
  engine::Ref<BarDragInfo> parentBar;
  engine::Ref<ObjectViewerInfo> currentInfo;
  std::vector<engine::Ref<ObjectViewerShower>> showers;  // of every item, in list order
  int maximumShowers = 0;
  int currentShowed = -1;

  bool expanded() const { return expanded_; }
  bool goneBack() const { return goneBack_; }
  int nextCentralObject() const { return nextCentralObject_; }

  // ---- The item list ----
  // The items' colliders (empty without a list).
  const std::vector<engine::Ref<engine::BoxCollider>>& items();
  int count() { return static_cast<int>(items().size()); }
  engine::Object* itemObject(int i);
  ObjectViewerInfo* info(int i);
  // Whether item i is shown now, optionally only within one category.
  bool isObjectShowed(int i, std::optional<SwipeAction::Cathegory> category = std::nullopt);
  // The first shown index among r, r-1, ... (all N); -1 when none.
  int getCurrent(int r);
  // The first shown index among r+1 ... r+N (getNext) or r-1 ... r-N (getPrevious); -1 when none.
  int getNext(int r);
  int getPrevious(int r);
  // The highest index shown for the category; -1 when none.
  int first(SwipeAction::Cathegory category);
  // Shown indexes met walking from start (included) to stop (excluded) by +1, or by -1 when `right`.
  int count(int start, int stop, bool right);
  // The scene object of the current item, or null.
  engine::Object* currentItem();
  // The category of the current item (None without a descriptor).
  SwipeAction::Cathegory currentCathegory();
  // Reading has side effects: it settles centralObject on a shown item and refreshes the interface context.
  bool draggable();
  bool isEmpty() { return getCurrent(centralObject) < 0; }

  // ---- Opening and closing ----
  void expand();
  void retract();
  // "clickAction" from the button's bar: opens when the time window allows it.
  void clickAction();
  bool back() override;

  // ---- Steps ----
  void swipe(Swipe s, float time);
  void multiSwipe(Swipe s, float time, int n);

  // ---- Preview window ----
  void load(int i);
  void unload();

  // ---- Looks and texts ----
  // Refreshes the item's draggable flag and highlight look; without renderers, every renderer below it.
  void setupMaterial(ObjectViewerInfo* info, std::vector<engine::Renderer*> renderers = {});
  // What the look of an item depends on, from its descriptor.
  struct ItemLook {
    bool fullyBought = false;  // every copy the item allows is bought
    bool consumable = false;
    bool draggable = true;
    bool forceAvoidBuy = false;
  };
  // The selected look: a fully bought non-consumable item in a buying viewer, an item that may not be
  // dragged in a viewer that marks such items, or an item barred from sale.
  bool selectedLook(const ItemLook& look) const;
  // Broadcasts "updateSync" to the item, then gives every material of the renderers (every renderer below
  // the item when none are given) that has "_HighlightColor" / "_HighlightFactor" the selected or the base
  // colour and factor.
  void applyItemLook(engine::Object& item, const ItemLook& look, std::vector<engine::Renderer*> renderers = {});
  void setupText(float alpha, bool fast);
  void activateText(bool show);
  void activateInput(bool on);
  void deactivateAll();

  void start() override;

 private:
  struct TextArea {
    std::vector<engine::Ref<engine::Renderer>> renderers;
    std::vector<engine::Ref<engine::RichText>> texts;
    std::vector<engine::Ref<engine::Image>> images;
    std::vector<engine::Ref<engine::Behaviour>> touches;  // the text buttons' touch components
  };
  void firstActivation();
  engine::Camera* camera();
  float screenWidth();
  float screenHeight();
  TransformInfo openPose(engine::Object& o);
  TransformInfo closedPose(engine::Object& o);
  TransformInfo edgePose(engine::Object& o, float x);
  TransformInfo offScreenPose(engine::Object& o, float x);
  float worldWidth(engine::Object& o, const TransformInfo& pose);
  engine::Object* copyItem(int i);
  void destroyCopy(engine::Ref<engine::Object>& o);
  void showRenderers(engine::Object* o, bool on);
  bool neighbourVisibility(int next, int c);
  void placeNeighbours(int c, int next, int previous, bool neighbours);
  void tellPushButtons(bool open);
  void sendBelow(engine::Object* o, const char* message, const engine::MessageArg& arg = {});
  void interruptSteps();
  void lookLater(engine::Object* o);
  engine::Routine opening();
  engine::Routine closing();
  engine::Routine step(Swipe s, float time);
  engine::Routine textFade(float time);
  void cacheTexts();
  void activateMainInput(bool on);
  static void setAlpha(const TextArea& area, float alpha);
  void setZoom();
  void copyHighlighterProperties(engine::Object* from);
  // The buy button and the price label switch to a price in coins.
  void showCoinPrice();
  engine::Object* textRoot() const;

  bool started_ = false;
  bool expanded_ = false;
  bool goneBack_ = false;
  int nextCentralObject_ = 0;
  bool textsCached_ = false;
  TextArea main_, stable_, empty_;
  std::vector<engine::Ref<engine::Object>> inFlight_;  // step copies not yet settled
  std::vector<engine::RoutineHandle> steps_;
  engine::RoutineHandle fade_;
  std::vector<engine::Ref<engine::Object>> pendingLooks_;
  engine::Ref<BackStack> backStack_;
};

// The ordered list of box colliders that make a viewer's items.
class ReorderableListBoxCollider : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ReorderableListBoxCollider>& b);
  std::vector<engine::Ref<engine::BoxCollider>> list;
  // The list as the viewer reads it.
  virtual const std::vector<engine::Ref<engine::BoxCollider>>& items() { return list; }
};

// A list filled from root objects and sorted by category, ordering and name (all descending, so the strip
// reads ascending from left to right).
class ReorderableListBoxColliderCathegories : public ReorderableListBoxCollider {
 public:
  using Base = ReorderableListBoxCollider;
  static void describe(engine::TypeBuilder<ReorderableListBoxColliderCathegories>& b);
  std::vector<engine::Ref<engine::Object>> objects;
  std::vector<SwipeAction::Cathegory> orderOfCathegories;
  bool filled = false;
  bool doFilter = true;
  const std::vector<engine::Ref<engine::BoxCollider>>& items() override;
  void setItems(std::vector<engine::Ref<engine::BoxCollider>> l);
};

}  // namespace game
