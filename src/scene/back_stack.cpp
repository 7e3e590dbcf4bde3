#include "scene/back_stack.h"

#include <algorithm>

#include "engine/device/input.h"
#include "engine/world.h"
#include "scene/swap_scene.h"
#include "scene/text_box_shower.h"

namespace game {
namespace {
IBackStack* element(const engine::Ref<engine::Component>& c) { return dynamic_cast<IBackStack*>(c.get()); }
engine::Ref<engine::Component> refTo(IBackStack* e) {
  return engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(e));
}
}  // namespace

void BackStack::describe(engine::TypeBuilder<BackStack>& b) {
  b.field("backWithBack", &BackStack::backWithBack)
      .field("blockForSync", &BackStack::blockForSync)
      .method("changeScene", &BackStack::changeScene);
}

BackStack* BackStack::getBackStack() {
  SwapScene* root = SwapScene::GetScene();
  return root ? root->backStack() : nullptr;
}

void BackStack::addToStack(IBackStack* e) {
  if (auto r = refTo(e)) stack.push_back(r);
}

void BackStack::removeElement(IBackStack* e) {
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (element(*it) == e) {
      stack.erase(std::next(it).base());
      return;
    }
}

void BackStack::removeLast() {
  if (!stack.empty()) stack.pop_back();
}

void BackStack::goBack() {
  if (stack.empty()) {
    SwapScene* root = SwapScene::GetScene();
    if (!root) root = defaultScene.get();
    if (root && root->boxFallback) root->boxFallback->show();
    return;
  }
  if (locked()) return;
  IBackStack* e = element(stack.back());
  // A destroyed element answers nothing any more: it counts as closed. An element may take itself off the
  // stack inside back(), so the closed one is removed by identity rather than popped.
  if (!e) stack.pop_back();
  else if (e->back()) removeElement(e);
  followUps();
}

void BackStack::goBack(IBackStack* e) {
  if (locked() || !e) return;
  if (e->back()) removeElement(e);
  followUps();
}

void BackStack::followUps() {
  while (removeNextElement || skipNextElement) {
    // The named element is asked first and the request cleared after: a further element it names while
    // closing is dropped, so one close never reaches past the element its closer named.
    if (auto next = removeNextElement) {
      if (IBackStack* e = element(next); e && e->back()) removeElement(e);
      removeNextElement.reset();
    }
    if (skipNextElement) {
      skipNextElement = false;
      goBack();
    }
  }
}

void BackStack::update() {
  if (backWithBack && !blockForSync && world().service<engine::Input>().getKeyDown(engine::KeyCode::Escape)) goBack();
}

void BackStack::changeScene(SwapScene* scene) {
  skipNextElement = false;
  removeNextElement.reset();
  stack.clear();
  blocked = false;
  blockForSync = false;
  defaultScene = scene;
}

}  // namespace game
