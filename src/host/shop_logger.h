#pragma once
// A demonstration component that writes the coin shop to the log as a player sees it, on the buy button,
// while the shop's carousel is open: "LABEL: 200 coins" whenever the balance changes, "LABEL: "Pacifier" for 150 coins"
// when the carousel centres an item for sale, "LABEL: button reads "..."" when the button's price text changes, and
// "LABEL: "pacifier" owned (1 copy)" when a purchase adds a copy of the centred item, and "LABEL: message box
// open" / "closed" around the notice of a refused purchase.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "objects/object_viewer.h"

namespace host {

class ShopLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ShopLogger>& b);
  std::string label = "shop";
  engine::Ref<game::ObjectViewer> viewer;  // the shop's carousel

  void lateUpdate() override;

 private:
  void say(const std::string& what) const;
  int balance_ = -1;
  bool balanceKnown_ = false;
  std::string centred_;    // the item last written as centred
  std::string text_;       // the button text last written
  int copies_ = -1;        // the centred item's copies last seen
  bool boxShown_ = false;  // a message box (a refused purchase) was open
};

}  // namespace host
