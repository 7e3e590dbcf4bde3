#pragma once
// The distributor of typed events: offers each event to the InputControllers on its object and below it,
// those that handle an action in progress first, then by descending priority. A controller's answer narrows
// the event types that the controllers after it still receive in this dispatch.
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "input/input_controller.h"

namespace game {

class InputDispatcher : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<InputDispatcher>& b);

  struct Controller {
    engine::Ref<InputController> controller;
    int lastActions = 0;     // the in-progress types this controller has received
    bool filtering = false;  // it answered a mask to the last in-progress event of its action
  };
  std::vector<Controller> controllers;  // collected once, at start, inactive ones included

  // Offers one event; answers the mask left for what follows (`initialMask`, or All, narrowed by the answers).
  int dispatchEvent(const InputTypes::Event& evt, std::optional<int> initialMask = std::nullopt);

  void start() override;

 private:
  // Collects and resets the controllers, once.
  void collect();
  bool collected_ = false;
};

}  // namespace game
