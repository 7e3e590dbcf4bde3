/*
 * Runs a row of hair icons that can be swiped, fading it in when enabled and fading it out before
 * it is deactivated. The bar lays out the icons and applies a choice to the baby, while each icon
 * settles once which item it stands for and derives its colour, mark and gestures from that item.
 * Opening rebuilds the row with setupIcons(false); a choice ends with setupIcons(true), which
 * refreshes the icons and keeps the swiped position.
 */
#include "care/hair_bar.h"

#include <algorithm>
#include <array>

#include "baby/character_dress.h"
#include "baby/character_generate_child.h"
#include "baby/character_hair_setup.h"
#include "baby/character_manage_dresses.h"
#include "care/dress.h"
#include "controls/move_icon.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "input/input_stack.h"
#include "objects/connected_template.h"
#include "scene/swap_scene.h"
#include "state/object_viewer_info.h"

namespace game {

// ---- HairBar ----

void HairBar::describe(engine::TypeBuilder<HairBar>& b) {
  b.field("setups", &HairBar::setups)
      .field("baby", &HairBar::baby)
      .field("xDistance", &HairBar::xDistance)
      .field("xSwipeCorrection", &HairBar::xSwipeCorrection)
      .field("fadeTime", &HairBar::fadeTime)
      .field("inputs", &HairBar::inputs)
      .field("startFade", &HairBar::startFade)
      .field("stopFade", &HairBar::stopFade)
      .method("close", &HairBar::close)
      .method("RemoveAccessories", &HairBar::RemoveAccessories)
      .method("setupIcons", &HairBar::setupIcons);
}

std::vector<CharacterHairSetup*> HairBar::hairSetups() const {
  std::vector<CharacterHairSetup*> list;
  for (const auto& s : setups)
    if (s) list.push_back(s.get());
  return list;
}

void HairBar::firstSetup() {
  if (collected_) return;
  collected_ = true;
  std::vector<HairIcon*> found = object().getComponentsInChildren<HairIcon>(true);
  // Hair styles come before accessories, and the stable sort keeps the found order inside each
  // group: accessory A, style B, style C, accessory D become B, C, A, D.
  std::stable_sort(found.begin(), found.end(),
                   [](const HairIcon* a, const HairIcon* b) { return !a->additive && b->additive; });
  for (HairIcon* i : found) icons.push_back(i);
  if (engine::Object* b = baby.get()) {
    characterGenerateChild = b->getComponentInChildren<CharacterGenerateChild>(true);
    characterManageDresses = b->getComponentInChildren<CharacterManageDresses>(true);
  }
}

void HairBar::onEnable() {
  firstSetup();
  setupIcons(false);
  stopAllRoutines();
  startRoutine("inOut", [this] { return setupInOut(true); });
}

std::vector<HairIcon*> HairBar::shownIcons() const {
  std::vector<HairIcon*> list;
  for (const auto& r : icons)
    if (HairIcon* i = r.get(); i && i->object().activeSelf()) list.push_back(i);
  return list;
}

// The first shown icon lands on x and each next one xDistance further: x = -50 with a distance of
// 100 gives -50, 50, 150.
void HairBar::placeIcons(float x) {
  for (HairIcon* i : shownIcons()) {
    if (MoveIcon* m = i->getComponent<MoveIcon>()) m->currentX = x;
    x += xDistance;
  }
}

// The full pass hides icons without an item and packs the others from 0 without gaps. If the
// second of three has none and xDistance is 100, the others stand at 0 and 100 and n is 2, which
// later bounds the swipe.
void HairBar::setupIcons(bool fast) {
  if (!fast) {
    n = 0;
    for (auto& r : icons) {
      HairIcon* i = r.get();
      if (!i) continue;
      const bool shown = i->setupIcon();
      i->object().setActive(shown);
      if (!shown) continue;
      if (MoveIcon* m = i->getComponent<MoveIcon>()) m->currentX = xDistance * static_cast<float>(n);
      ++n;
    }
  }
  for (auto& r : icons)
    if (HairIcon* i = r.get()) i->refreshIcon();
}

void HairBar::publishFade() {
  // The bar's fading shader reads the fading edge as fractions of the screen width: its left edge, its right
  // edge and the width between them.
  engine::RectTransform* edge = stopFade.get();
  if (!edge) return;
  engine::Camera* camera = engine::Camera::main(world());
  auto screenX = [camera](engine::Vec3 c) { return camera ? camera->worldToScreenPoint(c).x : c.x; };
  const std::array<engine::Vec3, 4> corners = edge->getWorldCorners();
  // Taking the minimum and maximum over all corners makes the result independent of their order.
  float left = screenX(corners[0]), right = left;
  for (const engine::Vec3& c : corners) {
    left = std::min(left, screenX(c));
    right = std::max(right, screenX(c));
  }
  // At least 1, so the divisions below never meet a zero width. An edge from 800 to 900 on a
  // screen 1000 wide gives 0.8, 0.9 and 0.1.
  const float width = static_cast<float>(std::max(1, world().app().screenWidth));
  engine::Material::setGlobalFloat("_StartFade", left / width);
  engine::Material::setGlobalFloat("_StopFade", right / width);
  engine::Material::setGlobalFloat("_FadeSize", (right - left) / width);
}

void HairBar::firstOpening() {
  if (opened_) return;
  opened_ = true;
  if (SwapScene* root = SwapScene::GetScene()) inputStack = root->inputStack();
  backStack = BackStack::getBackStack();
  canvas = object().getComponentInParent<engine::Canvas>(true);
  publishFade();
}

engine::Routine HairBar::setupInOut(bool opening) {
  firstOpening();
  InputStack* stack = inputStack.get();
  if (stack) stack->disableInputs({}, true, false);
  if (opening)
    if (BackStack* s = backStack.get()) s->addToStack(this);
  // Kept as references and checked on each use, because a graphic can disappear while the fade
  // yields.
  std::vector<engine::Ref<engine::Graphic>> pictures;
  for (engine::Graphic* g : object().getComponentsInChildren<engine::Graphic>(true)) pictures.push_back(g);
  auto setAlpha = [&pictures](float a) {
    for (auto& p : pictures)
      if (engine::Graphic* g = p.get()) g->color.a = a;
  };
  const double begun = world().time();
  for (;;) {
    // Halfway through fadeTime f is 0.5. A fadeTime of 0 gives 1 at once, so the final alpha is
    // set and the loop ends without yielding.
    const double part = fadeTime > 0 ? (world().time() - begun) / fadeTime : 1;
    const float f = static_cast<float>(std::clamp(part, 0.0, 1.0));
    setAlpha(opening ? f : 1 - f);
    if (f >= 1) break;
    co_yield nullptr;
  }
  // The stack is fetched again after the yields. The hold from the start of the fade is lifted
  // first, and only then does an opened bar apply its own `inputs` list.
  if ((stack = inputStack.get())) {
    stack->enableInputs();
    if (opening) stack->disableInputs(inputs, false, false);
  }
  if (!opening) object().setActive(false);
}

void HairBar::close() {
  BackStack* s = backStack ? backStack.get() : BackStack::getBackStack();
  if (s) s->goBack(this);
  else back();  // a scene without a back stack still closes the bar
}

bool HairBar::back() {
  stopAllRoutines();
  startRoutine("inOut", [this] { return setupInOut(false); });
  return true;
}

void HairBar::act() { close(); }

void HairBar::drag(const FollowingGesture::DragInfo& info) {
  if (info.ping) return;
  const std::vector<HairIcon*> shown = shownIcons();
  if (info.start) {
    MoveIcon* m = shown.empty() ? nullptr : shown.front()->getComponent<MoveIcon>();
    // Fixed for the whole drag: later calls add the delta to this starting point, not to the last
    // position.
    swipePosition = m ? m->currentX : 0;
  }
  engine::Canvas* c = canvas ? canvas.get() : object().getComponentInParent<engine::Canvas>(true);
  // Turns screen pixels into canvas units: at a scale factor of 2, a drag of 60 pixels moves the
  // row by 30.
  const float scale = c && c->scaleFactor > 0 ? c->scaleFactor : 1;
  // Five icons 100 apart with a correction of 300 can go down to -200. Two icons would give +100,
  // which the minimum turns into 0: a short row stays put, and std::clamp gets a lower bound that
  // is not above its upper one.
  const float lowest = std::min(-xDistance * static_cast<float>(n) + xSwipeCorrection, 0.0f);
  placeIcons(std::clamp(swipePosition + info.delta().x / scale, lowest, 0.0f));
}

void HairBar::setupHair(ObjectViewerInfo* info, HairIcon* icon) {
  if (!info) return;
  if (icon && icon->additive) {
    Dress::addElement(info->getComponent<ConnectedTemplate>(), characterGenerateChild.get(), false);
  } else if (CharacterGenerateChild* g = characterGenerateChild.get(); g && !info->hairList.empty()) {
    g->changeHair(info->hairList.front());
  }
  setupIcons(true);
}

void HairBar::RemoveAccessories() {
  if (CharacterManageDresses* m = characterManageDresses.get()) {
    // A copy is walked, so the loop does not depend on what Remove does to the manager's own list.
    std::vector<engine::Ref<CharacterDress>> worn = m->dresses;
    for (auto& r : worn) {
      CharacterDress* d = r.get();
      if (!d) continue;
      const auto& parts = d->dressParts;
      if (std::find(parts.begin(), parts.end(), CharacterManageDresses::DressPart::HairAccessory) != parts.end())
        d->Remove();
    }
  }
  setupIcons(true);
}

// ---- HairIcon ----

void HairIcon::describe(engine::TypeBuilder<HairIcon>& b) {
  b.field("checkedObject", &HairIcon::checkedObject)
      .field("normalColor", &HairIcon::normalColor)
      .field("disabledColor", &HairIcon::disabledColor)
      .field("infos", &HairIcon::infos)
      .field("sortID", &HairIcon::sortID)
      .field("additive", &HairIcon::additive)
      .method("refreshIcon", &HairIcon::refreshIcon);
}

HairBar* HairIcon::bar() {
  if (!hairBar) hairBar = object().getComponentInParent<HairBar>(true);
  return hairBar.get();
}

void HairIcon::sample() {
  if (sampled) return;
  // Set before the search, so an icon that finds nothing is not searched again and stays hidden.
  // Otherwise the first info that fits the bar's hair groups wins.
  sampled = true;
  HairBar* b = bar();
  const std::vector<CharacterHairSetup*> groups = b ? b->hairSetups() : std::vector<CharacterHairSetup*>{};
  for (auto& r : infos)
    if (ObjectViewerInfo* i = r.get(); i && i->canBeHair(groups)) {
      currentInfo = i;
      return;
    }
}

bool HairIcon::setupIcon() {
  sample();
  return static_cast<bool>(currentInfo);
}

void HairIcon::refreshIcon() {
  sample();
  ObjectViewerInfo* i = currentInfo.get();
  if (!i) return;
  // Ownership is applied first, because setActivated(true) then makes the icon activable. In the
  // other order, a current item that is not owned would end up greyed.
  setActivable(i->owned());
  setActivated(additive ? i->hairAccessoryCurrent() : i->hairCurrent());
}

void HairIcon::onEnable() { refreshIcon(); }

void HairIcon::setActivated(bool value) {
  activated_ = value;
  if (engine::Object* c = checkedObject.get()) c->setActive(value);
  if (value) setActivable(true);
  else applyInput();
}

void HairIcon::setActivable(bool value) {
  activable_ = value;
  if (!image) image = getComponent<engine::Image>();
  if (engine::Image* p = image.get()) {
    engine::Color c = value ? normalColor : disabledColor;
    // The alpha belongs to the bar's fade, which writes it on the same graphics; a refresh during
    // the fade must not reset it.
    c.a = p->color.a;
    p->color = c;
  }
  applyInput();
}

void HairIcon::applyInput() {
  // A current hair style cannot be chosen again; a worn accessory can (it takes the accessories off).
  const bool on = activable_ && (!activated_ || additive);
  for (TouchGesture* t : object().getComponents<TouchGesture>()) t->setEnabled(on);
}

void HairIcon::act() {
  HairBar* b = bar();
  if (!b) return;
  // Removes every worn hair accessory, not just the one this icon stands for.
  if (activated_) b->RemoveAccessories();
  else b->setupHair(currentInfo.get(), this);
}

}  // namespace game
