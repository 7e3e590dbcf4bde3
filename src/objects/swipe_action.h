#pragma once
// A category tab or an arrow of the object viewer: pressed, it steps the viewer once (an arrow) or runs it to
// the first item of its group by the shorter way; it is lit while the viewer's current item is of its group.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace engine {
class AudioSource;
}

namespace game {

class ObjectViewer;
class SelectableText;
class resizeText;

class SwipeAction : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  // The item groups by which viewers and gift draws sort items.
  enum class Cathegory {
    None = 0,
    Accessories = 1,
    Suits = 2,
    Shirts = 3,
    Pants = 4,
    Shoes = 5,
    Craddle = 6,
    Floor = 7,
    Wall = 8,
    Library = 9,
    Shelf = 10,
    HairAccessories = 11,
  };
  static void describe(engine::TypeBuilder<SwipeAction>& b);
  engine::Ref<ObjectViewer> viewer;  // set by the viewer when it shows its tabs
  Cathegory cathegory = Cathegory::None;
  bool singleSwipe = false;
  int singleSwipeDirection = 0;  // an arrow's step: 0 Left, 1 Right (ObjectViewer::Swipe)
  float singleTime = 0.2f;
  float maximumTime = 2;
  engine::Ref<engine::AudioSource> audioSource;
  bool generateObjects = false;                // the category takes part in a new game's starter set
  engine::Ref<SelectableText> selectableText;  // the one on this object when unset
  engine::Ref<resizeText> resizer;             // its pressed picture shows the lit state
  int swipeCounter = 0;                        // steps of a run still to end

  // The tab was pressed.
  void ActionSelected();
  // A run of n steps begins.
  void MultiSwipe(int n);
  // A step ended or the viewer's texts were shown: the tab lights by the current item's group.
  void SwipeDone();
  // The viewer's current item is of this tab's group.
  bool current() const;
  // Selects or deselects the text, or shows the pressed picture, by current().
  void SetupSwipe();
  void OnEnabled() { SetupSwipe(); }
  // Whether the tab is lit for the viewer's current group.
  bool lit() const;

  void start() override;
};

}  // namespace game
