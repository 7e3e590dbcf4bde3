/*
 * Runs a sliding bar of icons: places them in slots, slides them on and off the screen, and turns
 * finger gestures into a selection. Each bar is an automaton that goes from Hidden through Show,
 * Draggable and Hide back to Hidden, with Cancel as a short detour out of Draggable and back. An
 * icon's record reaches its bar, which passes it to the panel first and then acts on its own icons
 * and state. The panel keeps the selection, the icon size, the idle timer and the gesture arbiter,
 * so its awake() has to run before a bar's setup() registers swipes there. An expandible icon
 * carries a second bar on its own object, fits it to the main one and opens or closes it from its
 * update().
 */
#include "controls/icon_pannel.h"

#include <algorithm>
#include <cmath>

#include "engine/component_log.h"
#include "engine/format.h"
#include "engine/world.h"

namespace game {

namespace {
constexpr float kSelectedAlpha = 0.2f;
constexpr float kSlideSpeed = 5;  // 1 / the slide's 0.2 seconds

engine::Vec2 screenSize(const engine::Component& c) {
  const engine::App& app = c.world().app();
  return {static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)};
}

// Seconds over which an icon fades from its current alpha: 0.25 s from full alpha.
float fadeTimeFrom(const Icon& icon) { return icon.alpha() / 0.8f * 0.2f; }
}  // namespace

// ---- IconPannel ----

void IconPannel::describe(engine::TypeBuilder<IconPannel>& b) {
  b.field("IconSizeX", &IconPannel::IconSizeX)
      .field("IconSizeY", &IconPannel::IconSizeY)
      .field("hiddenTime", &IconPannel::hiddenTime)
      .field("hiddenTimeAfterAction", &IconPannel::hiddenTimeAfterAction)
      .field("selectedIcon", &IconPannel::selectedIcon)
      .field("resizeDimensions", &IconPannel::resizeDimensions)
      .field("baseResolution", &IconPannel::baseResolution)
      .field("minSize", &IconPannel::minSize)
      .field("maxSize", &IconPannel::maxSize);
}

void IconPannel::awake() {
  sm = getComponent<DraggableInputStateMachine>();
  if (resizeDimensions) {
    const engine::Vec2 screen = screenSize(*this);
    if (baseResolution.x > 0 && baseResolution.y > 0) {
      // The tighter axis decides, so the icons keep their shape: a base of 1024 by 768 on a screen
      // of 2048 by 1152 gives min(2, 1.5) = 1.5, and a 64 pixel icon becomes 96 before the limits
      // apply.
      const float k = std::min(screen.x / baseResolution.x, screen.y / baseResolution.y);
      // Halves round to the even integer.
      IconSizeX = std::nearbyint(std::clamp(k * IconSizeX, minSize.x, std::max(minSize.x, maxSize.x)));
      // std::clamp needs its upper bound at or above the lower one, which the max() ensures; a
      // maxSize below minSize pins the size to minSize.
      IconSizeY = std::nearbyint(std::clamp(k * IconSizeY, minSize.y, std::max(minSize.y, maxSize.y)));
      if (DraggableInputStateMachine* bar = sm.get()) bar->leftSpace *= k;
    } else {
      engine::logError(*this, "resizeDimensions needs a baseResolution above zero: the icon size is kept");
    }
  }
  world().service<engine::Input>().multiTouchEnabled = true;
  inputBank = getComponent<AutomataBankBasicTouches>();
  basicBank = getComponent<AutomataBankBasicEvents>();
  if (!inputBank.get() || !basicBank.get())
    engine::logError(*this,
                     "the panel's object needs an AutomataBankBasicTouches and an AutomataBankBasicEvents "
                     "for its multitouch arbiter; gestures registered with it get no touches");
  // Made even when a bank is missing, so the bars still find an arbiter to register with.
  multiTouchBank = std::make_unique<AutomataBankMultitouch>(inputBank.get(), basicBank.get(), true);
  timeStart = world().time();
  afterAction = false;
  // The start selection goes straight to the icon and not through the bar, so it needs no open bar
  // and no drop area.
  if (Icon* first = selectedIcon.get()) {
    changeSelection(first);
    Icon::FirstSelectionAction act(first);
    first->doAction(act);
  }
}

// Hides an open bar that has been left alone. Each frame in which the bar is not open, an icon is
// held or a finger rests on one moves timeStart to now, so the limit counts from the end of the
// last use: with a limit of 5, a finger lifted at 12 s hides the bar at 17 s.
void IconPannel::update() {
  DraggableInputStateMachine* bar = sm.get();
  if (!bar || !bar->isOpen() || bar->iconAction) {
    timeStart = world().time();
    return;
  }
  for (const engine::Ref<Icon>& icon : bar->icons)
    if (icon.get() && icon->partiallyActive) {
      timeStart = world().time();
      return;
    }
  // A negative limit switches the automatic hiding off for that case.
  const float limit = afterAction ? hiddenTimeAfterAction : hiddenTime;
  if (limit >= 0 && world().time() - timeStart >= limit) {
    bar->hideAct();
    afterAction = false;
  }
}

// Reacts to drag records alone; other kinds fail the cast and are ignored. A record with an area
// is a drop and makes its icon the selection, one without is a cancelled drag, after which the
// current selection is marked and dimmed again.
void IconPannel::doAction(Icon::Action& action) {
  auto* drag = dynamic_cast<DraggableIcon::DragAction*>(&action);
  if (!drag) return;
  if (drag->area) {
    afterAction = true;
    changeSelection(drag->icon.get());
  } else if (Icon* current = selectedIcon.get()) {
    current->selectIcon(true);
    current->setTransparency(kSelectedAlpha, 0, false);
  }
}

void IconPannel::changeSelection(Icon* icon) {
  // Runs in full even when icon is already the selected one: at start-up its object gets "ExitDragAction"
  // before the first "DragAction".
  Icon* old = selectedIcon.get();
  if (old) {
    old->exitAction();
    old->deselectIcon();
    // While some other sibling is active the rest of the bar is dimmed, so the old icon stays dim
    // too. Being deselected by now, it is among those the bar fades back when the active icon is
    // released.
    bool otherActive = false;
    if (engine::Object* p = old->object().parent())
      for (engine::Object* sibling : p->children())
        for (Icon* i : sibling->getComponents<Icon>())
          if (i != old && i != icon && i->bactive) otherActive = true;
    if (!otherActive) old->setTransparency(1, 0, false);
  }
  if (icon) {
    icon->setTransparency(kSelectedAlpha, 0, false);
    // An enabled newcomer means the icons are in use, so the two swap: the new selection can't be
    // dragged again and the old one can. If it is disabled, both are left alone, and
    // Draggable::OnEnter() sets them when the bar opens.
    if (icon->isEnabled()) {
      icon->disable();
      if (old) old->enable(true);
    }
    // Comes after deselectIcon() above, so an icon that replaces itself still ends up selected.
    icon->selectIcon(true);
  }
  selectedIcon = icon;
}

// Length of n slots along the bar, scaled by the panel's world scale; 0 without a bar. With
// lenghtColumn 0.8, 4 icons per column and scale 1, two slots take 0.4.
float IconPannel::DraggableSize(int n) const {
  const DraggableInputStateMachine* bar = sm.get();
  if (!bar || bar->iconsPerColumn <= 0) return 0;
  const engine::Vec3 ws = transform().lossyScale();
  const float s = bar->horizontal ? ws.x : ws.y;
  // n slots of a column: a sub-bar shorter than a column gets its share, not nothing.
  return s * bar->lenghtColumn * (static_cast<float>(n) / static_cast<float>(bar->iconsPerColumn));
}

// The gap between neighbouring icons: the slot pitch less the icon's own share of the screen. A
// pitch of 0.8 / 4 = 0.2 and a 96 pixel icon on 960 pixels leave 0.1; icons larger than their slot
// give a negative gap.
float IconPannel::SeparatorSpace() const {
  const DraggableInputStateMachine* bar = sm.get();
  if (!bar || bar->iconsPerColumn <= 0) return 0;
  const engine::Vec3 ws = transform().lossyScale();
  const engine::Vec2 screen = screenSize(*this);
  const float s = bar->horizontal ? ws.x : ws.y;
  const float icon = bar->horizontal ? IconSizeX / screen.x : IconSizeY / screen.y;
  return s * (bar->lenghtColumn / static_cast<float>(bar->iconsPerColumn) - icon);
}

// ---- the bar's states ----

class DraggableInputStateMachine::Hidden : public AutomataState {
 public:
  using AutomataState::AutomataState;
  AutomataState* next = nullptr;
  std::unique_ptr<DragScreen> evt;
  DraggableInputStateMachine* bar() const { return static_cast<DraggableInputAutomata*>(automata)->parent; }
  // Runs while skipActivations is set, by setup() or by leaving Draggable, so the reports of the
  // deactivated icons don't make the bar enable them again.
  void OnEnter() override {
    for (const engine::Ref<Icon>& i : bar()->icons)
      if (Icon* icon = i.get()) {
        icon->deactivate();
        icon->show(false);
        icon->disable();
      }
    evt->enable(true);
  }
  void OnExit() override { evt->disable(); }
  // entered is raised before the switch, so its listeners still find the bar hidden.
  void show() {
    if (bar()->entered.count() > 0) bar()->entered.raise();
    automata->setState(next);
  }
};

class DraggableInputStateMachine::Show : public AutomataState {
 public:
  using AutomataState::AutomataState;
  AutomataState* next = nullptr;
  double time = 0;
  DraggableInputStateMachine* bar() const { return static_cast<DraggableInputAutomata*>(automata)->parent; }
  // Icons are moved to the start of the slide before they are shown; the other way round they
  // could appear for a moment where they last stood.
  void OnEnter() override {
    DraggableInputStateMachine* b = bar();
    for (const engine::Ref<Icon>& i : b->icons)
      if (Icon* icon = i.get()) icon->deactivate();
    b->moveIcons(0);
    for (const engine::Ref<Icon>& i : b->icons)
      if (Icon* icon = i.get()) icon->show(true);
    time = b->world().time();
    // The slide is driven by the panel's frame bank, so it needs a panel. OnExit() removes the
    // same pair, which keeps the delegate from calling a state that is no longer current.
    if (AutomataBankBasicEvents* frames = b->frameBank()) frames->updateDelegate.add(this, &Show::tick);
  }
  void OnExit() override {
    if (AutomataBankBasicEvents* frames = bar()->frameBank()) frames->updateDelegate.remove(this, &Show::tick);
  }
  // t grows from 0 to 1 in 0.2 s, so 0.1 s into the slide it is 0.5. The icons move before the end
  // is tested, so the last frame has put them in their slots when Draggable takes over.
  void tick() {
    DraggableInputStateMachine* b = bar();
    const float t = kSlideSpeed * static_cast<float>(b->world().time() - time);
    b->moveIcons(t);
    if (t >= 1) automata->setState(next);
  }
};

class DraggableInputStateMachine::Hide : public AutomataState {
 public:
  using AutomataState::AutomataState;
  AutomataState* next = nullptr;
  double time = 0;
  DraggableInputStateMachine* bar() const { return static_cast<DraggableInputAutomata*>(automata)->parent; }
  void OnEnter() override {
    time = bar()->world().time();
    if (AutomataBankBasicEvents* frames = bar()->frameBank()) frames->updateDelegate.add(this, &Hide::tick);
  }
  // The icons stay visible during the whole slide and vanish here.
  void OnExit() override {
    DraggableInputStateMachine* b = bar();
    if (AutomataBankBasicEvents* frames = b->frameBank()) frames->updateDelegate.remove(this, &Hide::tick);
    for (const engine::Ref<Icon>& i : b->icons)
      if (Icon* icon = i.get()) icon->show(false);
  }
  // The slide of Show run backwards: t falls from 1 to 0, and is 0.75 after 0.05 s.
  void tick() {
    DraggableInputStateMachine* b = bar();
    const float t = 1 - kSlideSpeed * static_cast<float>(b->world().time() - time);
    b->moveIcons(t);
    if (t <= 0) {
      // Unlike entered, exited is raised after the switch, so listeners are told once the slide is
      // over.
      automata->setState(next);
      if (b->exited.count() > 0) b->exited.raise();
    }
  }
};

class DraggableInputStateMachine::Draggable : public AutomataState {
 public:
  using AutomataState::AutomataState;
  AutomataState* hidden = nullptr;
  AutomataState* hide = nullptr;
  Cancel* cancel = nullptr;
  std::unique_ptr<DragScreen> evt;
  DraggableInputStateMachine* bar() const { return static_cast<DraggableInputAutomata*>(automata)->parent; }
  void OnEnter() override {
    DraggableInputStateMachine* b = bar();
    b->iconAction = false;
    // The selected icon stays disabled, so it can't be dragged onto its area a second time.
    for (const engine::Ref<Icon>& i : b->icons)
      if (Icon* icon = i.get()) icon->enable(!icon->isSelected());
    evt->enable(true);
    for (const engine::Ref<Icon>& i : b->icons)
      if (Icon* icon = i.get()) icon->deactivate();
    // Cleared last: the deactivations above would otherwise be taken for releases, and the bar
    // would enable and fade icons in answer.
    b->skipActivations = false;
  }
  void OnExit() override {
    DraggableInputStateMachine* b = bar();
    evt->disable();
    // Set before the icons are disabled, so activation reports they make from here on leave the
    // bar unchanged.
    b->skipActivations = true;
    for (const engine::Ref<Icon>& i : b->icons)
      if (Icon* icon = i.get()) icon->disable();
  }
  // close() runs while the bar still handles activations: a held expandible icon reports its
  // release, the others fade back to full, and then the bar leaves.
  void hideAct() {
    for (const engine::Ref<Icon>& i : bar()->icons)
      if (Icon* icon = i.get()) icon->close();
    automata->setState(hide);
  }
};

class DraggableInputStateMachine::Cancel : public AutomataState {
 public:
  using AutomataState::AutomataState;
  AutomataState* next = nullptr;
  engine::Ref<Icon> icon;
  // Puts the icon back in its slot and goes straight on to Draggable. Since that state is left and
  // entered again, its icons and its closing swipe are set up afresh after a failed drag.
  void OnEnter() override {
    if (Icon* i = icon.get()) i->reposition();
    automata->setState(next);
  }
};

DraggableInputStateMachine::DraggableInputAutomata::DraggableInputAutomata(DraggableInputStateMachine* bar)
    : parent(bar) {}

DraggableInputStateMachine::DraggableInputAutomata::~DraggableInputAutomata() = default;

// Makes the states, links them and starts in Hidden. The opening swipe runs along direction and
// the closing one against it, so setup() must have fixed direction before.
void DraggableInputStateMachine::DraggableInputAutomata::OnCreate() {
  hidden = std::make_unique<Hidden>(this);
  show = std::make_unique<Show>(this);
  hide = std::make_unique<Hide>(this);
  draggable = std::make_unique<Draggable>(this);
  cancel = std::make_unique<Cancel>(this);
  Hidden* h = hidden.get();
  Draggable* d = draggable.get();
  // The callbacks keep plain pointers to the states, which own the swipes and so outlive them.
  hidden->evt = std::make_unique<DragScreen>(parent, parent->direction, [h] { h->show(); });
  draggable->evt = std::make_unique<DragScreen>(parent, -parent->direction, [d] { d->hideAct(); });
  hidden->next = show.get();
  show->next = draggable.get();
  hide->next = hidden.get();
  cancel->next = draggable.get();
  draggable->hidden = hidden.get();
  draggable->hide = hide.get();
  draggable->cancel = cancel.get();
  addState(hidden.get());
  addState(show.get());
  addState(hide.get());
  addState(cancel.get());
  addState(draggable.get());
  // The swipes exist even for a bar that is not draggable, because the states enable and disable
  // them regardless; such a bar just doesn't register them, and moves through show() and hideAct()
  // alone.
  if (parent->draggable)
    if (IconPannel* p = parent->pannel.get(); p && p->multiTouchBank) {
      p->multiTouchBank->register_(hidden->evt.get());
      p->multiTouchBank->register_(draggable->evt.get());
    }
  initialState = hidden.get();
}

// ---- DragScreen ----

DraggableInputStateMachine::DragScreen::DragScreen(DraggableInputStateMachine* bar, engine::Vec2 dir,
                                                   std::function<void()> a)
    : MultitouchEvent(true, 0.5f), direction(dir), act(std::move(a)), sm(bar) {
  // Screen fractions become pixels once, when the swipe is made: an area with x 0.9 and width 0.1
  // on a 1000 pixel wide screen covers 900 to 1000.
  const engine::Vec2 screen = screenSize(*bar);
  area = {bar->area.x * screen.x, bar->area.y * screen.y, bar->area.width * screen.x, bar->area.height * screen.y};
  // The swipe must still be inside the area it started in when it is accepted.
  targetArea = area;
}

void DraggableInputStateMachine::DragScreen::listenEvent(std::optional<int>) {
  const AutomataBankMultitouch& bank = *parent;
  if (!enabled) {
    // No claim left standing for when the state that owns the swipe comes back.
    shouldBeActive = false;
    return;
  }
  if (bank.touchCount == 0) correctTouchNumber = true;
  // Sticks until all fingers are up: a second finger spoils the whole touch, even after one of the
  // two is lifted.
  if (bank.touchCount > 1 || !completeRelease) correctTouchNumber = false;
  if (bank.touchCount != 1 || !correctTouchNumber || bank.touches.empty()) return;
  if (area.contains(bank.touches.begin()->second.start)) shouldBeActive = true;
}

// Judges the swipe on each event while it holds the input: one finger, quick, straight along
// direction and inside the area. Any failed test cancels; a swipe still too short to judge waits
// for the next event.
void DraggableInputStateMachine::DragScreen::listenEventActive(std::optional<int>) {
  const AutomataBankMultitouch& bank = *parent;
  if (bank.lastEvent == AutomataBankMultitouch::eventType::Cancel || bank.fingersCounted() != 1 ||
      bank.touches.empty()) {
    cancel(false);
    return;
  }
  const AutomataBankMultitouch::InfoTouch& info = bank.touches.begin()->second;
  if (info.totalDeltaTime > 0.1f) {
    cancel(false);
    return;
  }
  const engine::Vec2 d = info.totalDrag;
  const float d2 = glm::dot(d, d);
  const float dirLength = glm::length(direction);
  // The drag's angle is judged once it is longer than 2 pixels, which also keeps the division away
  // from a zero length. The cosine must reach 0.8, about 37 degrees: along (1, 0), a drag of (6,
  // 3) gives 0.89 and goes on, (6, 5) gives 0.77 and is cancelled.
  if (d2 > 4 && (dirLength == 0 || glm::dot(d, direction) / (std::sqrt(d2) * dirLength) < 0.8f)) {
    cancel(false);
    return;
  }
  const bool ended = bank.lastEvent == AutomataBankMultitouch::eventType::End;
  // Compares squares: 8 pixels complete the swipe with the finger still down, while a lifted
  // finger needs just 2.
  if (!ended && d2 < 64) return;
  if (ended && d2 < 4) {
    cancel(false);
    return;
  }
  if (!targetArea.contains(info.pos)) {
    cancel(false);
    return;
  }
  // Marked as done before act(), because act() changes the bar's state and that disables this very
  // gesture.
  isEnded = true;
  isConfirmed = true;
  if (act) act();
}

bool DraggableInputStateMachine::DragScreen::cancel(bool force) {
  isCancelled = true;
  return true;
}

// ---- DraggableInputStateMachine ----

void DraggableInputStateMachine::describe(engine::TypeBuilder<DraggableInputStateMachine>& b) {
  b.field("area", &DraggableInputStateMachine::area)
      .field("iconsPerColumn", &DraggableInputStateMachine::iconsPerColumn)
      .field("leftSpace", &DraggableInputStateMachine::leftSpace)
      .field("horizontalInnerSpace", &DraggableInputStateMachine::horizontalInnerSpace)
      .field("lenghtColumn", &DraggableInputStateMachine::lenghtColumn)
      .field("initialSpace", &DraggableInputStateMachine::initialSpace)
      .field("extraStartSpace", &DraggableInputStateMachine::extraStartSpace)
      .field("horizontal", &DraggableInputStateMachine::horizontal)
      .field("inverseDirection", &DraggableInputStateMachine::inverseDirection)
      .field("draggable", &DraggableInputStateMachine::draggable)
      .field("reverseShow", &DraggableInputStateMachine::reverseShow)
      .field("overrideStartingPosition", &DraggableInputStateMachine::overrideStartingPosition)
      .field("startingPosition", &DraggableInputStateMachine::startingPosition)
      .field("startingOrder", &DraggableInputStateMachine::startingOrder);
}

IconPannel* DraggableInputStateMachine::getPannel(engine::Transform* t) {
  return t ? t->object().getComponentInParent<IconPannel>(true) : nullptr;
}

// The names of the icons' objects decide their slots; equal names keep the order of the children,
// as the sort is stable.
bool DraggableInputStateMachine::sortIcons(const Icon* x, const Icon* y) {
  return engine::cultureCompare(x->object().name(), y->object().name()) < 0;
}

AutomataBankBasicEvents* DraggableInputStateMachine::frameBank() const {
  IconPannel* p = pannel.get();
  return p ? p->basicBank.get() : nullptr;
}

// Runs once; later calls return at once. The order matters: direction and iconsPerColumn are fixed
// and the icons collected before the automaton starts, since its swipes copy direction and its
// first state hides and disables the icons.
void DraggableInputStateMachine::setup() {
  if (setupDone_) return;
  setupDone_ = true;
  pannel = getPannel(&transform());
  IconPannel* p = pannel.get();
  if (!p) engine::logError(*this, "sits below no IconPannel: its icons get no touches");
  direction = horizontal ? engine::Vec2{1, 0} : engine::Vec2{0, -1};
  if (inverseDirection) direction = -direction;
  if (iconsPerColumn < 1) {
    engine::logError(*this, "iconsPerColumn must be 1 or more: taken as 1");
    iconsPerColumn = 1;
  }
  skipActivations = true;
  std::vector<Icon*> found;
  for (engine::Object* child : object().children())
    if (Icon* icon = child->getComponent<Icon>()) found.push_back(icon);
  std::stable_sort(found.begin(), found.end(), sortIcons);
  icons.clear();
  float o = startingOrder;
  for (Icon* icon : found) {
    icons.emplace_back(icon);
    // Registering comes before sizing: an expandible icon gives its child icons a size of 1 by 1
    // when registered, and the pixel size passed on afterwards replaces it.
    icon->registerWith(p);
    if (p) icon->setSize(p->IconSizeX, p->IconSizeY);
    icon->setOrder(o);
    // Neighbours get orders one apart: from 10, three icons get 10, 9 and 8, or 10, 11 and 12 with
    // reverseShow.
    o += reverseShow ? 1 : -1;
  }
  automata = std::make_unique<DraggableInputAutomata>(this);
  automata->Create();
  automata->Play();
  iconAction = false;
}

void DraggableInputStateMachine::onDestroy() {
  if (!automata) return;
  // A slide under way is unhooked from the frame bank.
  if (automata->currentState == automata->show.get()) automata->show->OnExit();
  if (automata->currentState == automata->hide.get()) automata->hide->OnExit();
  // Mirrors the registration in OnCreate(). The arbiter belongs to the panel and can outlive this
  // bar, so it must not keep pointers to swipes that go with the automaton.
  if (IconPannel* p = pannel.get(); p && p->multiTouchBank && draggable) {
    p->multiTouchBank->unregister_(automata->hidden->evt.get());
    p->multiTouchBank->unregister_(automata->draggable->evt.get());
  }
  automata->dispose();
}

bool DraggableInputStateMachine::isHidden() const {
  return automata && automata->currentState == automata->hidden.get();
}

bool DraggableInputStateMachine::isOpen() const {
  return automata && automata->currentState == automata->draggable.get();
}

// Ignored in any state but Hidden, so it may be called every frame; hideAct() likewise acts just
// on an open bar.
void DraggableInputStateMachine::show() {
  if (isHidden()) automata->hidden->show();
}

void DraggableInputStateMachine::hideAct() {
  if (isOpen()) automata->draggable->hideAct();
}

// Places the icons for slide position t: 0 is beyond the screen edge, 1 or more is in their slots.
// Between these, t goes through the automaton's acceleration curve and is clamped, so no curve can
// carry an icon past either end.
void DraggableInputStateMachine::moveIcons(float t) {
  const float a = std::clamp(automata ? automata->accelerationFunction(t) : t, 0.0f, 1.0f);
  const engine::Vec2 screen = screenSize(*this);
  const int perColumn = std::max(iconsPerColumn, 1);
  for (size_t i = 0; i < icons.size(); ++i) {
    Icon* icon = icons[i].get();
    if (!icon) continue;
    const engine::Vec3 ws = icon->transform().lossyScale();
    const engine::Vec3 ls = icon->transform().localScale();
    const float wsAxis = horizontal ? ws.x : ws.y;
    const float lsAxis = horizontal ? ls.x : ls.y;
    // The scale of the icon's parent along the bar. Dividing by it turns screen fractions into the
    // parent's space; a zero scale counts as 1 to avoid dividing by zero.
    float c = lsAxis != 0 ? wsAxis / lsAxis : 1;
    if (c == 0) c = 1;
    // Icons fill one column after another: with 4 per column, index 5 is row 1 of column 1.
    const int row = static_cast<int>(i) % perColumn;
    const int column = static_cast<int>(i) / perColumn;
    // Centre of the slot, counted from the far end. With lenghtColumn 0.8, 4 per column,
    // initialSpace 0.1 and c 1, row 0 lies at 1 - 0.1 - 0.1 = 0.8 and row 3 at 1 - 0.7 - 0.1 =
    // 0.2; inverseDirection mirrors them to 0.2 and 0.8.
    float p = 1 - lenghtColumn * ((row + 0.5f) / perColumn) / c - initialSpace / c;
    if (inverseDirection) p = 1 - p;
    const float q = leftSpace + horizontalInnerSpace * column;
    // Tests the raw t, so the end of the slide is exact whatever the curve returns. The slot is
    // stored here, and later reposition() calls depend on it.
    if (t >= 1) {
      if (horizontal) {
        icon->startX = p;
        icon->startY = q;
      } else {
        icon->startX = q;
        icon->startY = p;
      }
      icon->reposition();
      continue;
    }
    float h0 = startingPosition;
    if (!overrideStartingPosition) {
      const float s = horizontal ? icon->w : icon->h;
      const float S = horizontal ? screen.x : screen.y;
      // Every icon starts from a point half its size outside the edge, so it is just out of sight:
      // 96 pixels on 960 with no extra spaces gives 1.05, or -0.05 for the inverse direction.
      h0 = inverseDirection ? -s / 2 / S / c - extraStartSpace / c + initialSpace / c
                            : 1 + s / 2 / S / c + extraStartSpace / c - initialSpace / c;
    }
    // With a start of 1.05, a slot at 0.8 and a at 0.5, the icon stands at 0.925.
    const float along = h0 * (1 - a) + p * a;
    if (horizontal) icon->setPosition(along, q);
    else icon->setPosition(q, along);
  }
}

void DraggableInputStateMachine::doAction(Icon::Action& action) {
  // The panel goes first, so the old selection gets its "ExitDragAction" before the new icon gets
  // its "DragAction" at the end of this method.
  if (IconPannel* p = getPannel(&transform())) p->doAction(action);
  if (auto* act = dynamic_cast<Icon::ActiveAction*>(&action)) {
    if (skipActivations) return;
    Icon* held = act->icon.get();
    if (act->active) {
      // While this is set the panel's idle timer keeps restarting, so the bar doesn't slide away
      // under a held icon.
      iconAction = true;
      for (const engine::Ref<Icon>& i : icons)
        if (Icon* other = i.get(); other && other != held) {
          other->deactivate();
          other->disable();
          other->setTransparency(0.2f, fadeTimeFrom(*other), false);
        }
    } else {
      // The selected icon is passed over and stays dim and disabled. The others return from alpha
      // 0.2 in 0.05 s, since the fade time follows the alpha they start from.
      for (const engine::Ref<Icon>& i : icons)
        if (Icon* other = i.get(); other && other != held && !other->isSelected()) {
          other->enable(true);
          other->setTransparency(1, fadeTimeFrom(*other), false);
        }
      iconAction = false;
    }
    return;
  }
  if (auto* drag = dynamic_cast<DraggableIcon::DragAction*>(&action)) {
    // The panel has already handled the record; a bar that is not open does nothing more with it.
    if (!isOpen()) return;
    Icon* icon = drag->icon.get();
    if (!drag->area) {
      automata->cancel->icon = icon;
      automata->setState(automata->cancel.get());
      return;
    }
    // Raised for a drop as well, although the bar itself stays open.
    if (exited.count() > 0) exited.raise();
    if (!icon) return;
    icon->reposition();
    // The icon's parent object is the one that carries this bar. If it is an expandible icon, the
    // drop folds its sub-bar away.
    if (engine::Object* owner = icon->object().parent())
      if (auto* expandible = owner->getComponent<ExpandibleIcon>()) expandible->deactivate();
    icon->doAction(action);
  }
}

// ---- ExpandibleIcon ----

ExpandibleIcon::ExpandibleIcon() : evt(std::make_unique<EIMultitouchEvent>(this)) { base_evt = evt.get(); }

void ExpandibleIcon::awake() {
  Icon::awake();
  expanded = false;
  pressed = false;
  redraw();
  // Starts at the picture's own pixel size; a bar with a panel replaces it with the panel's icon
  // size in setup().
  if (normal) setSize(static_cast<float>(normal->width()), static_cast<float>(normal->height()));
}

void ExpandibleIcon::onDestroy() {
  // The listener was added in register_() and must go before evt does. bank_ is a plain pointer,
  // so the reference to its owner tells whether it still exists.
  if (bank_ && pannel_.get()) bank_->EventDelegatePartialBackground.remove(evt.get(), &EIMultitouchEvent::listenEvent);
  Icon::onDestroy();
}

void ExpandibleIcon::setSize(float x, float y) {
  Icon::setSize(x, y);
  refreshSize();
}

void ExpandibleIcon::setSize(engine::Vec2 v) {
  Icon::setSize(v);
  refreshSize();
}

// Fits the sub-bar to the main bar. All child icons share one column, and at least 1 is counted
// because the slot sizes are divided by it.
void ExpandibleIcon::refreshSize() {
  sm = getComponent<DraggableInputStateMachine>();
  DraggableInputStateMachine* sub = sm.get();
  if (!sub) return;
  int n = 0;
  for (engine::Object* child : object().children())
    if (child->getComponent<Icon>()) ++n;
  sub->iconsPerColumn = std::max(n, 1);
  IconPannel* p = DraggableInputStateMachine::getPannel(&transform());
  DraggableInputStateMachine* main = p ? p->sm.get() : nullptr;
  if (!main) return;
  const engine::Vec2 screen = screenSize(*this);
  float size = 0, S = 1, r = 1;
  if (sub->horizontal == main->horizontal) {
    size = main->horizontal ? p->IconSizeX : p->IconSizeY;
    S = main->horizontal ? screen.x : screen.y;
  } else if (sub->horizontal) {
    size = p->IconSizeX;
    S = screen.x;
    // Turns a fraction of the height into one of the width for bars that cross: on 1600 by 800, r
    // is 0.5, and a gap of 0.1 of the height, 80 pixels, is 0.05 of the width.
    r = screen.y / screen.x;
  } else {
    size = p->IconSizeY;
    S = screen.y;
    r = screen.x / screen.y;
  }
  sub->leftSpace = 0;
  sub->horizontalInnerSpace = 0;
  // Half of an icon plus a gap, so the first slot begins past this icon's own half. The length
  // below spans as many main bar slots as there are children, which gives both bars the same
  // spacing.
  sub->initialSpace = (size / S + r * p->SeparatorSpace()) * 0.5f;
  sub->lenghtColumn = r * p->DraggableSize(sub->iconsPerColumn);
}

// The base class reports just a change, but the rest runs on every call, so expanded, pressed and
// the picture agree with b even when nothing changed.
void ExpandibleIcon::activate(bool b) {
  Icon::activate(b);
  expand(b);
  pressed = b;
  redraw();
}

void ExpandibleIcon::close() {
  if (IconPannel* p = DraggableInputStateMachine::getPannel(&transform())) {
    CloseAction act(this);
    p->doAction(act);
  }
  deactivate();
}

// The sub-bar follows expanded by polling. It obeys only at rest, hidden or open, so a toggle
// during a slide takes effect once that slide is over.
void ExpandibleIcon::update() {
  updateTransparency();
  DraggableInputStateMachine* sub = sm.get();
  if (!sub) return;
  if (expanded && sub->isHidden()) sub->show();
  if (!expanded && sub->isOpen()) sub->hideAct();
}

void ExpandibleIcon::EIMultitouchEvent::register_(AutomataBankMultitouch* bank) {
  MultitouchEvent::register_(bank);
  bank->EventDelegatePartialBackground.add(this, &EIMultitouchEvent::listenEvent);
  for (engine::Object* child : icon->object().children())
    if (Icon* sub = child->getComponent<Icon>()) sub->setSize(engine::Vec2{1, 1});
}

void ExpandibleIcon::EIMultitouchEvent::listenEvent(std::optional<int>) {
  const AutomataBankMultitouch& bank = *parent;
  qualify(correctTouch, 1);
  if (bank.touchCount != 1 || !correctTouch || bank.touches.empty() || bank.lastEventEnds()) return;
  const auto& [id, info] = *bank.touches.begin();
  touchNumber = id;
  // More than 20 pixels of travel (400 is 20 squared) makes it a drag and not a tap, which leaves
  // the finger to the bar's swipes or a dragged icon.
  if (glm::dot(info.totalDrag, info.totalDrag) > 400) {
    correctTouch = false;
    return;
  }
  if (icon->hitRect().contains(info.start)) {
    shouldBeActive = true;
    // Keeps the panel from hiding the bar while the finger is down; each way out of the gesture
    // clears it again.
    icon->partiallyActive = true;
  }
}

void ExpandibleIcon::EIMultitouchEvent::listenEventActive(std::optional<int>) {
  const AutomataBankMultitouch& bank = *parent;
  if (!enabled) {
    // Toggled before the cancel, because cancel() takes pressed from the icon's active state.
    icon->activate(!icon->isActive());
    cancel(false);
    return;
  }
  if (!isConfirmed) {
    isConfirmed = true;
    // Shows at once the state that lifting the finger will bring: an idle icon looks pressed, an
    // active one looks released.
    icon->pressed = !icon->isActive();
    icon->redraw();
  }
  auto it = bank.touches.find(touchNumber);
  if (bank.fingersCounted() != 1 || it == bank.touches.end() ||
      glm::dot(it->second.totalDrag, it->second.totalDrag) > 400) {
    cancel(false);
    return;
  }
  if (bank.lastEvent == AutomataBankMultitouch::eventType::Cancel) {
    cancel(false);
    return;
  }
  if (bank.lastEvent != AutomataBankMultitouch::eventType::End) return;
  // The tap counts when the finger lifts, so sliding away before that leaves the icon as it was.
  icon->activate(!icon->isActive());
  isEnded = true;
  icon->partiallyActive = false;
}

bool ExpandibleIcon::EIMultitouchEvent::cancel(bool force) {
  MultitouchEvent::cancel(force);
  // Takes back the preview shown during the press, so the picture matches the real state again.
  icon->pressed = icon->isActive();
  icon->redraw();
  icon->partiallyActive = false;
  return true;
}

}  // namespace game
