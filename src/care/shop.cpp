#include "care/shop.h"

namespace game {

void Shop::describe(engine::TypeBuilder<Shop>& b) { b.field("objectsDataString", &Shop::objectsDataString); }

}  // namespace game
