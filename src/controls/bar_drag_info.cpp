/*
 * Places a row of buttons along one axis for a given expansion and moves the row between closed
 * and open. Layout goes through setupPositions, which the animation routine calls frame by frame
 * and finishAnimation calls for the exact end. Automatic closing rests on a counter of holds:
 * stopAutoRetract takes one, autoRetract gives one back, and the delayed close is scheduled when
 * none is left. The click and drag messages take and release those holds around use, and
 * setupActives sends the buttons the looks that follow. The buttons are collected in awake, so the
 * resize calls lay nothing out before it.
 */
#include "controls/bar_drag_info.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "controls/button_positioning.h"
#include "controls/gui_info.h"
#include "engine/app.h"
#include "engine/configured_check.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "objects/drop_area.h"
#include "sequences/sequence.h"

namespace game {

namespace {
// Invoking and cancelling have to use the same key, or a pending close could not be called off.
constexpr const char* kAutoRetract = "doAutoRetract";
}

void BarDragInfo::describe(engine::TypeBuilder<BarDragInfo>& b) {
  b.field("reposition", &BarDragInfo::reposition)
      .field("horizontal", &BarDragInfo::horizontal)
      .field("inverse", &BarDragInfo::inverse)
      .field("alignment", &BarDragInfo::alignment)
      .field("skipInitialSpace", &BarDragInfo::skipInitialSpace)
      .field("skipInitialInset", &BarDragInfo::skipInitialInset)
      .field("expandedInitialSpace", &BarDragInfo::expandedInitialSpace)
      .field("expandedInitialInterSpace", &BarDragInfo::expandedInitialInterSpace)
      .field("correctionStrength", &BarDragInfo::correctionStrength)
      .field("spaceCorrectionStrength", &BarDragInfo::spaceCorrectionStrength)
      .field("dropArea", &BarDragInfo::dropArea)
      .field("mainBar", &BarDragInfo::mainBar)
      .field("animationConstantTime", &BarDragInfo::animationConstantTime)
      .field("animationLinearTime", &BarDragInfo::animationLinearTime)
      .field("animationBounchMinHeight", &BarDragInfo::animationBounchMinHeight)
      .field("animationBounchFalloff", &BarDragInfo::animationBounchFalloff)
      .field("animationBounchFalloffTime", &BarDragInfo::animationBounchFalloffTime)
      .field("animationBounchMaxNumber", &BarDragInfo::animationBounchMaxNumber)
      .field("bounchContracting", &BarDragInfo::bounchContracting)
      .field("bounchExpanding", &BarDragInfo::bounchExpanding)
      .field("minimumTime", &BarDragInfo::minimumTime)
      .field("disabledButtons", &BarDragInfo::disabledButtons)
      .field("activeProcedure", &BarDragInfo::activeProcedure)
      .field("guiInfo", &BarDragInfo::guiInfo)
      .field("sequence", &BarDragInfo::sequence)
      .field("extraButtons", &BarDragInfo::extraButtons)
      .field("substituteButtonPositions", &BarDragInfo::substituteButtonPositions)
      .field("autoRetractTime", &BarDragInfo::autoRetractTime)
      .field("autoRetractTollerance", &BarDragInfo::autoRetractTollerance)
      .method("instantExpansion", &BarDragInfo::instantExpansion)
      .method("animate", &BarDragInfo::animate)
      .method("startAutoRetract", &BarDragInfo::startAutoRetract)
      .method("autoRetract", &BarDragInfo::autoRetract)
      .method("stopAutoRetract", &BarDragInfo::stopAutoRetract)
      .method("doAutoRetract", &BarDragInfo::doAutoRetract)
      .method("setupActives", &BarDragInfo::setupActives)
      .method("resizeIcon", &BarDragInfo::resizeIcon)
      .method("resizeIconInterSpace", &BarDragInfo::resizeIconInterSpace)
      .method("resizeTouchSizeIcon", &BarDragInfo::resizeTouchSizeIcon)
      .method("ButtonClicked", &BarDragInfo::ButtonClicked)
      .method("ButtonDragging", &BarDragInfo::ButtonDragging)
      .method("ButtonDragged", &BarDragInfo::ButtonDragged);
}

void BarDragInfo::awake() {
  std::vector<MyButton*> found;
  for (engine::Object* child : object().children())
    for (MyButton* b : child->getComponents<MyButton>()) found.push_back(b);
  // The position in this order is the button's default slot, so renaming an object can move it.
  // Names compare as text, which puts "b10" before "b2"; equal names keep the child order.
  std::stable_sort(found.begin(), found.end(),
                   [](MyButton* a, MyButton* b) { return a->object().name() < b->object().name(); });
  buttons.assign(found.begin(), found.end());
  resetExpansion(true);
  setupActives(true);
  created_ = true;
}

// Lays the bar out fully open first, because `area` is computed at expansion 1 alone and the extra
// buttons are set up in that state, then goes back to the remembered expansion. `force` is for
// awake, which runs this before created_ is set.
void BarDragInfo::resetExpansion(bool force) {
  if (!force && !created_) return;
  float remembered = expansion;
  setupPositions(1);
  for (auto& extra : extraButtons)
    if (ButtonPositioning* e = extra.get()) e->setup();
  setupPositions(remembered);
}

void BarDragInfo::setupPositions(float resize) {
  if (!reposition) return;
  expansion = std::clamp(resize, 0.0f, 1.0f);
  for (auto& extra : extraButtons)
    if (ButtonPositioning* e = extra.get()) e->expansion(resize);
  const float x = expansion;
  const float E = horizontal ? iconSize.height : iconSize.width;
  const float S = iconInterSpace;
  const float O = horizontal ? iconSize.y : iconSize.x;
  float cross = 0;
  // For an icon rectangle 100 wide and centred on its origin, O is -50; with a spacing of 20 the
  // offset is 10 + 50 = 60, half a gap plus half an icon, or -60 on the other side.
  if (alignment == Alignment::LeftOrUp) cross = S / 2 - O;
  else if (alignment == Alignment::RightOrDown) cross = -(S / 2 - O);
  const float a = skipInitialSpace ? 0.0f : 0.5f;
  const float bInset = skipInitialInset ? 0.0f : 0.5f;
  // The last k buttons take their slots from the substitutes: with 5 buttons and {7, 8}, buttons 3
  // and 4 go to slots 7 and 8. Capping k at n keeps the unsigned n - k from wrapping.
  const size_t n = buttons.size(), k = std::min(substituteButtonPositions.size(), n);
  float first = 0, last = 0;
  for (size_t i = 0; i < n; ++i) {
    MyButton* button = buttons[i].get();
    if (!button) continue;
    const int slot = i >= n - k ? substituteButtonPositions[i - (n - k)] : static_cast<int>(i);
    const float d = static_cast<float>(slot);
    // Blends the open place with a closed place that is the same for all slots. With S 20, E 100
    // and the default settings, slot 2 lies at 20 * 2.5 + 100 * 2.5 = 300 when open, at -50 when
    // closed and at 150 - 25 = 125 halfway.
    float p = x * (S * (d + a) + E * (d + bInset)) - (1 - x) * (E * correctionStrength + S * spaceCorrectionStrength) +
              x * E * expandedInitialSpace + x * S * expandedInitialInterSpace;
    p = std::nearbyint(p);  // halves to the even neighbour
    if (horizontal == inverse) p = -p;
    float z = button->localPosition().z;
    button->setLocalPosition(horizontal ? engine::Vec3(p, cross, z) : engine::Vec3(cross, p, z));
    button->show(expansion > 0);
    if (slot == 0) first = p;
    last = p;
  }
  // The exact comparison holds because clamp returns 1 itself for an input of 1 or more; partly
  // open layouts leave `area` as it was.
  if (expansion == 1) computeArea(first, last, cross, E, horizontal ? iconSize.width : iconSize.height);
}

void BarDragInfo::computeArea(float first, float last, float cross, float iconAcross, float iconAlong) {
  const engine::Rect safe = world().app().safeAreaOrScreen();
  const engine::Vec3 local = transform().localPosition();
  const engine::Vec2 anchor(safe.x + local.x * safe.width, safe.y + local.y * safe.height);
  const float along = horizontal ? anchor.x : anchor.y;
  const float across = horizontal ? anchor.y : anchor.x;
  const float S = iconInterSpace;
  // Half an icon and half a gap, signed with the run so that it extends both ends outwards. For a
  // downward run with 100 and 20, m is -60; from an anchor of 1000, first -60 and last -300 give
  // 1000 and 640, three slots of 120.
  const float m = (horizontal != inverse ? 1.0f : -1.0f) * (iconAlong + S) / 2;
  const float runA = along + first - m, runB = along + last + m;
  const float crossA = across + cross - (iconAcross + S) / 2, crossB = across + cross + (iconAcross + S) / 2;
  const float alongMin = std::floor(std::min(runA, runB)), alongMax = std::ceil(std::max(runA, runB));
  const float acrossMin = std::floor(std::min(crossA, crossB)), acrossMax = std::ceil(std::max(crossA, crossB));
  area = horizontal ? engine::Rect::fromMinMax(alongMin, acrossMin, alongMax, acrossMax)
                    : engine::Rect::fromMinMax(acrossMin, alongMin, acrossMax, alongMax);
  if (DropAreaRect* own = getComponent<DropAreaRect>()) own->rect = area;
}

void BarDragInfo::animate(bool contract) {
  // Two animations must not move the bar together. A run stopped here sends no "barExpansion"; the
  // one that replaces it reports its own end.
  stopAllRoutines();
  startRoutine("animation", animation(contract));
}

void BarDragInfo::finishAnimation(bool contract, bool armRetraction, bool onlyEnabledReceiver) {
  setupPositions(contract ? 0.0f : 1.0f);
  if (engine::Component* r = receiver.get()) {
    auto* behaviour = dynamic_cast<engine::Behaviour*>(r);
    if (!onlyEnabledReceiver || !behaviour || behaviour->enabled())
      world().send(&r->object(), "barExpansion", !contract);
  }
  if (armRetraction && !contract) {
    // autoRetract consumes this one hold and arms the close. It returns before counting when
    // retraction is off, so the counter is cleared afterwards.
    autoRetractIndentation = 1;
    autoRetract();
    autoRetractIndentation = 0;
  }
}

// A linear run to the end, then shrinking bounces back from it.
engine::Routine BarDragInfo::animation(bool contract) {
  stopAutoRetract();
  autoRetractIndentation = 0;
  const float r = contract ? expansion : 1 - expansion;
  const float direction = contract ? -1.0f : 1.0f;
  // Without a least length, bounces of no length would follow each other within one frame.
  engine::checkPeriod(*this, "minimumTime", minimumTime, kMinimumTime);
  float T = animationConstantTime + animationLinearTime * r;
  const bool bouncing = contract ? bounchContracting : bounchExpanding;
  float height = r;
  int count = 0;
  // With the default times a bar already at its end has T 0 and leaves here, before the division
  // by T.
  if (T < minimumTime) {
    finishAnimation(contract, true, true);
    co_return;
  }
  double start = world().time();
  while (world().time() - start < T) {
    setupPositions(expansion + direction * static_cast<float>(world().deltaTime()) / T * r);
    co_yield nullptr;
  }
  // Counting from the planned end, not from the present time, carries a frame's overrun into the
  // first bounce.
  start += T;
  if (bouncing) {
    for (;;) {
      ++count;
      // With the defaults a full opening run bounces to 0.05, 0.0025 and 0.000125; the fourth
      // bounce would have B near 0.00002, below minimumTime, and ends the routine.
      height *= animationBounchFalloff;
      bool mayContinue = count < animationBounchMaxNumber && height >= animationBounchMinHeight;
      T = animationConstantTime + animationLinearTime * height;
      const float B = T * animationBounchFalloffTime;
      if (B < minimumTime) {
        finishAnimation(contract, true);
        co_return;
      }
      if (!mayContinue) break;
      // A parabola that is 0 at t = 0 and flattens out at `height` when t = B, with three quarters
      // reached at B / 2. The second loop runs it backwards, so a bounce takes 2 * B.
      auto offset = [&](double t) { return static_cast<float>(t * (2 * height / B - height * t / (B * B))); };
      auto place = [&](float h) { setupPositions(contract ? h : 1 - h); };
      while (world().time() - start < B) {
        place(offset(world().time() - start));
        co_yield nullptr;
      }
      start += B;
      while (world().time() - start < B) {
        place(offset(B - (world().time() - start)));
        co_yield nullptr;
      }
      start += B;
    }
  }
  finishAnimation(contract, false);
}

void BarDragInfo::startAutoRetract() {
  continueAutoRetract = true;
  autoRetract();
}

void BarDragInfo::autoRetract() {
  if (!continueAutoRetract || autoRetractTime < 0) return;
  // At the default tolerance a bar at 0.9 or less does not count as open: nothing is scheduled and
  // outstanding holds are forgotten.
  if (expansion <= 1 - autoRetractTollerance) {
    autoRetractIndentation = 0;
    return;
  }
  cancelInvoke(kAutoRetract);
  // A release without a hold (the one that starts the retraction) must not leave credit behind, or the
  // next nested holds would need one release fewer than they took.
  autoRetractIndentation = std::max(0, autoRetractIndentation - 1);
  // Two nested stopAutoRetract calls make the counter 2: the first release leaves 1 and schedules
  // nothing, the second reaches 0 and starts the delay.
  if (autoRetractIndentation <= 0) invoke(kAutoRetract, autoRetractTime, [this] { doAutoRetract(); });
}

void BarDragInfo::stopAutoRetract() {
  // Counted under the same flag that autoRetract tests, so holds and releases match; the
  // cancelling does not depend on it.
  if (continueAutoRetract) ++autoRetractIndentation;
  cancelInvoke(kAutoRetract);
}

void BarDragInfo::doAutoRetract() {
  if (autoRetractIndentation <= 0) animate(true);
}

void BarDragInfo::setupActives(bool fast) {
  if (allHidden) {
    if (!activeProcedure) return;
    for (auto& b : buttons)
      if (MyButton* button = b.get(); button && button != hiddenException.get())
        buttonSendMessage(&button->object(), fast ? "fastSetInactive" : "setInactive");
    return;
  }
  for (auto& b : buttons) {
    MyButton* button = b.get();
    if (!button) continue;
    engine::Object* o = &button->object();
    bool disabled =
        o == activeButton.get() || std::any_of(disabledButtons.begin(), disabledButtons.end(),
                                               [o](const engine::Ref<engine::Object>& d) { return d.get() == o; });
    buttonSendMessage(o, disabled ? "fastSetInactive" : (fast ? "fastSetActive" : "setActive"));
  }
}

void BarDragInfo::setAllButtonsHidden(MyButton* exception, bool hidden) {
  hiddenException = exception;
  allHidden = hidden;
  setupActives(false);
}

MyButton* BarDragInfo::getActiveButton() const {
  engine::Object* o = activeButton.get();
  return o ? o->getComponent<MyButton>() : nullptr;
}

void BarDragInfo::setActiveButton(MyButton* newButton) { setActive(newButton ? &newButton->object() : nullptr); }

void BarDragInfo::setActive(engine::Object* button) {
  activeButton = button;
  setupActives(false);
}

void BarDragInfo::buttonSendMessage(engine::Object* button, std::string_view name, const engine::MessageArg& arg) {
  assert(button && "the bar sends only to its own buttons");
  bool wasActive = button->activeSelf();
  if (!wasActive) button->setActive(true);
  world().send(button, name, arg);
  if (!wasActive) button->setActive(false);
}

DropArea* BarDragInfo::getArea(engine::Vec2 position) {
  DropArea* area = dropArea.get();
  return area ? area->drop(position) : nullptr;
}

DropArea* BarDragInfo::getArea(engine::Vec2 position, InputHighlighterButton::DraggingType type) {
  DropArea* area = dropArea.get();
  return area ? area->drop(position, type) : nullptr;
}

DropArea* BarDragInfo::getArea(engine::Vec2 position, InputHighlighterButton::DraggingType type,
                               const std::vector<SlotObject::Property>& properties) {
  DropArea* area = dropArea.get();
  return area ? area->drop(position, type, properties) : nullptr;
}

void BarDragInfo::resizeIcon(engine::Rect r) {
  iconSize = r;
  resetExpansion(false);
}

void BarDragInfo::resizeIconInterSpace(float space) {
  iconInterSpace = space;
  if (created_) setupPositions(expansion);
  resetExpansion(false);
}

void BarDragInfo::resizeTouchSizeIcon(engine::Rect) { resetExpansion(false); }

bool BarDragInfo::tutorialRunning() const {
  Sequence* s = sequence.get();
  if (!s) return false;
  s->updateTutorial();
  return s->tutorial;
}

void BarDragInfo::lockForTutorial() {
  // Whatever the field listed before is lost. Undoing the lock takes two steps: emptying the list
  // and enabling the input objects again.
  disabledButtons.clear();
  for (auto& b : buttons) {
    MyButton* button = b.get();
    if (!button) continue;
    disabledButtons.emplace_back(&button->object());
    for (InputObject* input : button->object().getComponentsInChildren<InputObject>(true)) input->setEnabled(false);
  }
  setupActives(true);
  activeButton = nullptr;
}

void BarDragInfo::ButtonClicked(engine::Object* button) {
  if (!mainBar) return;
  // The lock comes before clickAction, so it cannot undo what the action's handlers enable.
  if (tutorialRunning()) lockForTutorial();
  if (button) world().send(button, "clickAction");
  // A click counts as use: take and release a hold, which restarts the retraction's delay.
  stopAutoRetract();
  autoRetract();
  if (GUIInfo* info = guiInfo.get()) info->change();
}

void BarDragInfo::ButtonDragging(const MyButton::DragInfo& info) {
  if (!mainBar) return;
  // This hold is released in ButtonDragged, so the two messages have to come in pairs; a repeated
  // start would leave a hold behind.
  stopAutoRetract();
  currentDragging = true;
  for (auto& b : buttons)
    if (MyButton* button = b.get(); button && &button->object() != info.button.get())
      buttonSendMessage(&button->object(), "fastSetInactive");
}

void BarDragInfo::ButtonDragged(const MyButton::DragInfo& info) {
  if (!mainBar) return;
  currentDragging = false;
  autoRetract();
  if (getArea(info.position)) {
    engine::Object* dragged = info.button.get();
    MyButton* button = dragged ? dragged->getComponent<MyButton>() : nullptr;
    activeButton = button && button->activable ? dragged : nullptr;
    setupActives(false);
    // Runs after setupActives so that the lock wins; it also clears the activeButton just set.
    if (tutorialRunning()) lockForTutorial();
  } else {
    setupActives(true);
  }
  setupPositions(expansion);  // the dropped button returns to its slot
  if (GUIInfo* g = guiInfo.get()) g->change();
}

}  // namespace game
