/*
 * Each frame the open carousel's state is compared with what was last written, in a fixed order:
 * balance, button text, message box, then the centred item. Closing the carousel forgets the first
 * three and the item's name, so the next visit starts afresh.
 */
#include "host/shop_logger.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/ui/text/rich_text.h"
#include "scene/swap_scene.h"
#include "scene/text_box_shower.h"
#include "state/data.h"
#include "state/object_viewer_info.h"
#include "state/objects_data.h"

namespace host {

void ShopLogger::describe(engine::TypeBuilder<ShopLogger>& b) {
  b.field("label", &ShopLogger::label).field("viewer", &ShopLogger::viewer);
}

void ShopLogger::say(const std::string& what) const { engine::Log::info(label + ": " + what); }

void ShopLogger::lateUpdate() {
  game::ObjectViewer* v = viewer.get();
  if (!v || !v->expanded()) {
    // Outside the shop nothing is written; entering it again writes the balance and the price anew.
    balanceKnown_ = false;
    centred_.clear();
    text_.clear();
    // A box already open on the next visit is therefore announced again.
    boxShown_ = false;
    return;
  }
  game::Data* store = game::SwapScene::GetData(&transform());
  if (const game::ObjectsData* objects = store ? store->getData<game::ObjectsData>("objects") : nullptr) {
    const int coins = objects->unusedCoins();
    // The flag forces the first line of a visit: leaving with 200 coins and returning with 200
    // still writes the balance.
    if (!balanceKnown_ || coins != balance_) say(std::to_string(coins) + " coins");
    balance_ = coins;
    balanceKnown_ = true;
  }
  if (const engine::RichText* t = getComponent<engine::RichText>(); t && t->text != text_) {
    text_ = t->text;
    if (!text_.empty()) say("button reads \"" + text_ + "\"");
  }
  if (game::TextBoxShower::inShow != boxShown_) {
    boxShown_ = game::TextBoxShower::inShow;
    say(boxShown_ ? "message box open" : "message box closed");
  }
  engine::Object* item = v->currentItem();
  game::ObjectViewerInfo* info = item ? item->getComponent<game::ObjectViewerInfo>() : nullptr;
  // The lines above don't depend on an item, so they are written even when nothing is centred.
  if (!info) return;
  if (item->name() != centred_) {
    centred_ = item->name();
    // The count on arrival is the baseline, so copies owned before are not reported as a purchase.
    // Going from 0 to 1 while the item stays centred is.
    copies_ = info->totalObjects();
    say("\"" + centred_ + "\" for " + std::to_string(info->coinPrice) + " coins");
  } else if (info->totalObjects() != copies_) {
    copies_ = info->totalObjects();
    say("\"" + info->index + "\" owned (" + std::to_string(copies_) + (copies_ == 1 ? " copy)" : " copies)"));
  }
}

}  // namespace host
