#pragma once
// The hair bar: a horizontal row of hair icons (hair styles, then hair accessories) that fades in over the
// room, scrolls by dragging and, on a tap of an icon, changes the baby's hair or puts an accessory on. While
// it is open only its own inputs work; the back key or a tap on its background closes it.
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "input/following_gesture.h"
#include "input/touch_gesture.h"
#include "scene/back_stack.h"

namespace engine {
class Canvas;
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class BackStack;
class CharacterGenerateChild;
class CharacterHairSetup;
class CharacterManageDresses;
class HairIcon;
class InputObject;
class InputStack;
class ObjectViewerInfo;

class HairBar : public engine::Behaviour,
                public IBackStack,
                public TouchGesture::ITouchGesture,
                public FollowingGesture::IDragGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<HairBar>& b);

  // ---- Configured ----
  std::vector<engine::Ref<CharacterHairSetup>> setups;  // the hair groups of the wardrobe
  engine::Ref<engine::Object> baby;
  float xDistance = 50;  // icon spacing, canvas units
  float xSwipeCorrection = 50;
  float fadeTime = 1;
  std::vector<engine::Ref<InputObject>> inputs;  // usable while the bar is open
  engine::Ref<engine::RectTransform> startFade, stopFade;

  // ---- Run time ----
  std::vector<engine::Ref<HairIcon>> icons;  // styles first, then accessories
  engine::Ref<CharacterGenerateChild> characterGenerateChild;
  engine::Ref<CharacterManageDresses> characterManageDresses;
  engine::Ref<InputStack> inputStack;
  engine::Ref<BackStack> backStack;
  engine::Ref<engine::Canvas> canvas;
  float swipePosition = 0;
  int n = 0;  // icons shown

  std::vector<CharacterHairSetup*> hairSetups() const;
  // Closes through the back stack.
  void close();
  // The hair style or accessory of `info` goes on the baby; then the icons are refreshed.
  void setupHair(ObjectViewerInfo* info, HairIcon* icon);
  // Takes off every hair accessory the baby wears; then the icons are refreshed.
  void RemoveAccessories();
  // Without `fast` the row is laid out again (icons without an item for this baby hidden); every icon is
  // refreshed.
  void setupIcons(bool fast);

  bool back() override;
  // A tap on the bar's background.
  void act() override;
  // Scrolling.
  void drag(const FollowingGesture::DragInfo& info) override;

  void onEnable() override;

 private:
  void firstSetup();
  void firstOpening();
  void publishFade();
  std::vector<HairIcon*> shownIcons() const;
  void placeIcons(float x);
  engine::Routine setupInOut(bool opening);
  bool collected_ = false;
  bool opened_ = false;
};

class HairIcon : public engine::Behaviour, public TouchGesture::ITouchGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<HairIcon>& b);

  // ---- Configured ----
  engine::Ref<engine::Object> checkedObject;  // the check mark shown while the item is current
  engine::Color normalColor = engine::Color::white;
  engine::Color disabledColor = engine::Color::gray;
  std::vector<engine::Ref<ObjectViewerInfo>> infos;  // candidate wardrobe items
  int sortID = 0;
  bool additive = false;  // a hair accessory rather than a hair style

  // ---- Run time ----
  engine::Ref<ObjectViewerInfo> currentInfo;
  bool sampled = false;  // currentInfo is settled
  engine::Ref<engine::Image> image;
  engine::Ref<HairBar> hairBar;

  bool activated() const { return activated_; }
  // Shows the check mark when true; a current item is activable.
  void setActivated(bool value);
  bool activable() const { return activable_; }
  // Colours the picture (alpha kept) and switches the input.
  void setActivable(bool value);

  // True when the icon has an item for this baby.
  bool setupIcon();
  void refreshIcon();
  // A tap: a current accessory takes every accessory off; otherwise the item goes on.
  void act() override;

  void onEnable() override;

 private:
  void sample();
  void applyInput();
  HairBar* bar();
  bool activated_ = false;
  bool activable_ = false;
};

}  // namespace game
