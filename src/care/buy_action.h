#pragma once
// The buy button of the shop place: buys the item in the centre of the open buy-mode viewer, and writes the
// price texts of the centred item (its points, the coins it gives back and its coin price with the coin
// picture). While a purchase runs every input is off and the busy indicator turns; a success gives the
// shop's inputs back, a failure shows the message box, which gives them back when it closes.
#include <string>
#include <vector>

#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "scene/extended_behaviour.h"

namespace engine {
class RichText;
}

namespace game {

class InputObject;
class InputStack;
class Objective;
class ObjectViewer;
class ObjectViewerInfo;
class ObjectsData;
class SwapScene;
class SyncronizeOverText;
class TextBoxShower;

class BuyAction : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<BuyAction>& b);

  // ---- Configured ----
  std::vector<engine::Ref<ObjectViewer>> viewers;  // the carousels whose centred item is bought
  engine::Ref<SwapScene> scene;                    // the current scene root when unset
  std::string objectsDataString = "objects";
  std::string pointsParameter = "store_points";          // parent points the centred item gives
  std::string coinsGivenParameter = "store_coinsGiven";  // coins the centred item gives back
  std::string coinsParameter = "store_coins";            // the coin price with the coin picture
  bool coins = false;  // the coin price text is written and the text greys out when it cannot be paid
  std::string coinsString = "<quad material=1 size={1} x=0 y=0 width=1 height=1 /> {0}";  // {0} price, {1} size
  float sizeMultiplier = 50;  // picture size = the button text's font size x this, halves to even
  engine::Color startColor = engine::Color::white;
  engine::Color endColor{0.5f, 0.5f, 0.5f, 1};
  std::vector<engine::Ref<SyncronizeOverText>> syncronizers;  // refreshed after the parameters change
  engine::Ref<Objective> objective;                           // completed by a purchase while current
  engine::Ref<TextBoxShower> textBox;                         // shown when a purchase fails

  // ---- Run time ----
  bool withCoins = false;                           // the price is paid in coins (set by the viewer)
  engine::Ref<engine::RichText> advancedText;       // the button's text, on the same object
  std::vector<engine::Ref<InputObject>> oldInputs;  // the exclusive inputs when the purchase started
  bool wasExclusive = false;                        // the stack was in exclusive mode then

  // The button's press: buys the centred item of the first open viewer that has one, when it is for sale.
  void ActionSelected();
  // "setupOverlayText" from a viewer about to show its next centred item: writes its price texts.
  void setupOverlayText(ObjectViewer* viewer);
  // The purchase's end.
  void endBuy(ObjectViewer* viewer, ObjectViewerInfo* info, bool result);

  // A number in groups of three digits with one blank between them; 0 gives "".
  static std::string grouped(int n);

  void awake() override;

 private:
  SwapScene* root();
  ObjectsData* objectsRecord();
  InputStack* stack();
  // Gives the inputs saved at the press back.
  void restoreInputs(InputStack& inputs);
};

}  // namespace game
