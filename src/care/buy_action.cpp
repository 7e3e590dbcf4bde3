/*
 * Carries a purchase from the button press to its result, and separately writes the price texts of
 * the item about to be centred. ActionSelected() picks the item, saves the input state, closes the
 * inputs and starts the shop's routine, whose callback ends in endBuy(). oldInputs and
 * wasExclusive hold the input state between those two, so they serve one purchase at a time.
 */
#include "care/buy_action.h"

#include <cmath>
#include <cstdlib>

#include "care/objective.h"
#include "care/shop.h"
#include "controls/wait.h"
#include "engine/component_log.h"
#include "engine/format.h"
#include "engine/ui/text/rich_text.h"
#include "input/input_stack.h"
#include "objects/object_viewer.h"
#include "scene/swap_scene.h"
#include "scene/text_box_shower.h"
#include "state/data.h"
#include "state/object_viewer_info.h"
#include "state/objects_data.h"
#include "text/internationalization_named_parameter.h"
#include "text/syncronize_text.h"

namespace game {

void BuyAction::describe(engine::TypeBuilder<BuyAction>& b) {
  using B = BuyAction;
  b.field("viewers", &B::viewers)
      .field("scene", &B::scene)
      .field("objectsDataString", &B::objectsDataString)
      .field("pointsParameter", &B::pointsParameter)
      .field("coinsGivenParameter", &B::coinsGivenParameter)
      .field("coinsParameter", &B::coinsParameter)
      .field("coins", &B::coins)
      .field("coinsString", &B::coinsString)
      .field("sizeMultiplier", &B::sizeMultiplier)
      .field("startColor", &B::startColor)
      .field("endColor", &B::endColor)
      .field("syncronizers", &B::syncronizers)
      .field("objective", &B::objective)
      .field("textBox", &B::textBox)
      .method("ActionSelected", &B::ActionSelected)
      .method("setupOverlayText", &B::setupOverlayText);
}

void BuyAction::awake() { advancedText = getComponent<engine::RichText>(); }

SwapScene* BuyAction::root() {
  // The root found here is stored in the configured field, so later calls skip the search while
  // the reference holds.
  if (!scene) scene = SwapScene::GetScene(&transform());
  return scene.get();
}

ObjectsData* BuyAction::objectsRecord() {
  SwapScene* r = root();
  Data* store = r ? r->GetData(&r->transform()) : SwapScene::GetData();
  return store ? store->getData<ObjectsData>(objectsDataString) : nullptr;
}

InputStack* BuyAction::stack() {
  SwapScene* r = root();
  return r ? r->inputStack() : nullptr;
}

// The value is widened before llabs because the lowest int has no positive counterpart in int.
// 1234567 gives "1 234 567" and -1500 gives "-1 500".
std::string BuyAction::grouped(int n) {
  // The pattern pads on the left and gives 0 as blanks alone; the minus goes right before the digits.
  const std::string text = engine::formatValue(std::llabs(static_cast<long long>(n)), "# ### ### ### ### ###");
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return (n < 0 ? "-" : "") + text.substr(first);
}

void BuyAction::restoreInputs(InputStack& inputs) {
  // The shop's set comes back with the back key still off; a stack that was not exclusive before the
  // purchase leaves exclusive mode again.
  if (wasExclusive) inputs.disableInputs(oldInputs, true, false);
  else inputs.enableInputs();
}

void BuyAction::ActionSelected() {
  ObjectViewer* chosen = nullptr;
  ObjectViewerInfo* item = nullptr;
  for (auto& v : viewers) {
    ObjectViewer* viewer = v.get();
    if (!viewer || !viewer->expanded()) continue;
    const int c = viewer->getCurrent(viewer->centralObject);
    // An open viewer without a centred item is passed over and the next one is tried. The first
    // item found ends the search, even if the test after the loop then finds that it is not for
    // sale.
    if (c < 0) continue;
    chosen = viewer;
    item = viewer->info(c);
    break;
  }
  if (!item || !item->buyable()) return;
  Shop* service = shop();
  // Tested before the inputs are closed and the wait starts, so this early return has nothing to
  // undo.
  if (!service) {
    engine::logError(*this, "no coin shop service: \"" + item->index + "\" cannot be bought");
    return;
  }

  InputStack* inputs = stack();
  if (inputs) {
    // A copy: the stack's own list is replaced when its exclusive set changes.
    oldInputs = inputs->exclusiveObjects;
    // Both saves must come before disableInputs(), which replaces the very state they record.
    wasExclusive = inputs->exclusiveMode;
    inputs->disableInputs({}, true, false);
  }
  if (SwapScene* r = root())
    if (Wait* w = r->waiter()) w->startWait(false);

  // The result arrives later, so the callback keeps references and resolves them only then.
  // endBuy() accepts null for the viewer and the item.
  engine::Ref<ObjectViewer> viewerRef(chosen);
  engine::Ref<ObjectViewerInfo> infoRef(item);
  engine::Ref<BuyAction> self(this);
  auto done = [self, viewerRef, infoRef](bool result) {
    if (BuyAction* b = self.get()) b->endBuy(viewerRef.get(), infoRef.get(), result);
  };
  startRoutine("buyObject", service->buyObject(item->index, done, infoRef, item->buyedObjects, true));
}

void BuyAction::endBuy(ObjectViewer* viewer, ObjectViewerInfo* info, bool result) {
  if (SwapScene* r = root())
    if (Wait* w = r->waiter()) w->stopWait(false);
  if (info) info->partialBuy = true;
  InputStack* inputs = stack();
  if (result) {
    if (info) {
      info->whenBought.raise();
      // buyable() is asked after whenBought has been raised, so changes made by its listeners
      // count. The material is set up only for an item that can no longer be bought and is not
      // consumable.
      if (viewer && !info->buyable() && !info->consumable) viewer->setupMaterial(info);
    }
    if (Objective* o = objective.get(); o && o->current()) o->setDone(true);
    if (inputs) restoreInputs(*inputs);
  } else if (TextBoxShower* box = textBox.get()) {
    // The box takes its copy of the list here, before oldInputs is cleared at the end.
    box->nextInputs = oldInputs;
    box->show();
  } else if (inputs) {
    restoreInputs(*inputs);  // without a message box nothing would give the inputs back
  }
  oldInputs.clear();
}

void BuyAction::setupOverlayText(ObjectViewer* viewer) {
  if (!viewer) return;
  const int at = viewer->nextCentralObject();
  ObjectViewerInfo* item = at >= 0 ? viewer->info(at) : nullptr;
  if (!item) return;
  // The digit groups are separated by blanks; the nobr tags keep a long number from being split
  // over two lines.
  InternationalizationNamedParameter::setupValue(pointsParameter, "<nobr>" + grouped(item->parentPoints) + "</nobr>");
  InternationalizationNamedParameter::setupValue(coinsGivenParameter,
                                                 "<nobr>" + grouped(item->coinReceived) + "</nobr>");
  engine::Color colour = startColor;
  if (coins) {
    const float font = advancedText ? advancedText->fontSize : 0;
    // With the default multiplier 50, a font size of 0.25 gives 12.5, which rounds to 12, and 0.75
    // gives 37.5, which rounds to 38. Without a text component the size is 0.
    const long long size = std::llrint(static_cast<double>(font) * sizeMultiplier);
    InternationalizationNamedParameter::setupValue(
        coinsParameter, engine::format(coinsString, std::max(item->coinPrice, 0), static_cast<long long>(size)));
    const ObjectsData* record = objectsRecord();
    const int balance = record ? record->unusedCoins() : 0;
    // Having exactly the price is enough: 100 coins pay for a price of 100. A missing record
    // counts as 0 coins, and a negative price is written as 0 but still greys the text.
    if (item->coinPrice < 0 || balance < item->coinPrice) colour = endColor;
  }
  if (engine::RichText* t = advancedText.get()) t->color = colour;
  // Refreshed last, when all the parameters have their new values.
  for (auto& s : syncronizers)
    if (SyncronizeOverText* sync = s.get()) sync->updateText();
}

}  // namespace game
