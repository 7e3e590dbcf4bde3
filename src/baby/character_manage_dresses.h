#pragma once
// CharacterManageDresses: the garments the baby wears. Only its saved record and configuration are here
// so far.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/registry.h"
#include "state/base_data.h"

namespace game {

class CharacterManageDresses : public engine::Behaviour {
 public:
  // The saved record, section "dressed": the item keys of the worn garments, in the order put on.
  class DressingData : public BaseData {
   public:
    std::vector<std::string> dresses;  // "dresses"
    std::string hairAccessory;         // not saved
    void dataStream() override;
    // Empties the list without saving; Reset() empties it and saves.
    void reset();
    void Reset();
    const std::vector<std::string>& Dresses() const { return dresses; }
  };

  static void describe(engine::TypeBuilder<CharacterManageDresses>& b);

  std::string dressingDataString = "dressed";
  bool locked = false;  // dressing is locked while a game runs
  bool rescan = false;
  bool isHide = false;
  bool started = false;
};

}  // namespace game
