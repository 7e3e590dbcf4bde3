#include "baby/character_manage_dresses.h"

namespace game {

void CharacterManageDresses::DressingData::dataStream() { dataStringArray(dresses, "dresses"); }

void CharacterManageDresses::DressingData::reset() { dresses.clear(); }

void CharacterManageDresses::DressingData::Reset() {
  dresses.clear();
  change();
}

void CharacterManageDresses::describe(engine::TypeBuilder<CharacterManageDresses>& b) {
  b.field("dressingDataString", &CharacterManageDresses::dressingDataString)
      .field("locked", &CharacterManageDresses::locked);
}

}  // namespace game
