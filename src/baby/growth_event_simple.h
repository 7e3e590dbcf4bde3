#pragma once
// The payload of the growth message "growthSimpleEvent": a named growth step with its progress.
#include <string>

#include "engine/message.h"

namespace game {

class GrowthEventSimple {
 public:
  struct Event : engine::MessagePayload {
    std::string name;
    float parameter = 0;  // 0..1
  };
};

}  // namespace game
