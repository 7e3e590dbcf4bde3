#pragma once
// The scene's back-navigation stack: elements that the back key and the on-screen back buttons close, the last
// opened on top. One per scene, made under the scene root from the resource "backStack".
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class SwapScene;

// An element the back stack can close: back() answers true when it has closed (and is then dropped).
class IBackStack {
 public:
  virtual ~IBackStack() = default;
  virtual bool back() = 0;
};

class BackStack : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BackStack>& b);

  // The open elements (components implementing IBackStack), the last opened at the back.
  std::vector<engine::Ref<engine::Component>> stack;
  // Backs the `locked` property: while true, closing does nothing (the fallback box still opens).
  bool blocked = false;
  bool locked() const { return blocked; }
  void setLocked(bool v) { blocked = v; }
  // The back key works.
  bool backWithBack = true;
  // The back key is ignored; cleared by "changeScene".
  bool blockForSync = true;
  // Follow-up requests an element's back() may set.
  engine::Ref<engine::Component> removeNextElement;
  bool skipNextElement = false;
  // The root named by the last "changeScene".
  engine::Ref<SwapScene> defaultScene;

  // The current scene root's back stack.
  static BackStack* getBackStack();
  // The back key's action: closes the top element, or opens the scene's fallback box on an empty stack.
  void goBack();
  // Closes a given element.
  void goBack(IBackStack* element);
  void addToStack(IBackStack* e);
  // Removes the topmost occurrence of the element.
  void removeElement(IBackStack* element);
  void removeLast();
  // "changeScene": empties the stack and starts listening to the back key.
  void changeScene(SwapScene* scene);

  // The back key: goBack() in the frame it goes down, unless the key is off or ignored.
  void update() override;

 private:
  void followUps();
};

}  // namespace game
