/*
 * Three components that each drive a small state machine: a chain of logging states, a pair that
 * flips on touch events, and a menu of round buttons. In the menu, a touch that passes Clickable's
 * hit test reaches touched(), which raises "expand" on the message bank; BasicState::message()
 * filters it and calls OnClick(). Expansion and Compression then move the two small buttons over
 * time, driven by the update delegate. onEnable() creates a machine only when there is none, and
 * onDestroy() disposes of it.
 */
#include "input/test_automata.h"

#include <string>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/render/texture.h"
#include "engine/world.h"

namespace game {

// ---- testAutomata ----

void testAutomata::TestAutomata::State::OnEnter() {
  engine::Log::info(messaggio);
  automata->setState(transizione);
}

void testAutomata::TestAutomata::OnCreate() {
  for (const char* m : {"s1", "s2", "s3"}) owned_.push_back(std::make_unique<State>(this, m));
  // Entering a state moves straight on to its `transizione`, so the log reads s1, s2, s3. The last
  // state is given no successor here.
  owned_[0]->transizione = owned_[1].get();
  owned_[1]->transizione = owned_[2].get();
  for (auto& s : owned_) addState(s.get());
  initialState = owned_[0].get();
}

void testAutomata::onEnable() {
  // Enabling again after a disable keeps the existing machine and its current state.
  if (automata) return;
  automata = std::make_unique<TestAutomata>();
  automata->Create();
  automata->Play();
}

void testAutomata::onDestroy() {
  if (automata) automata->dispose();
}

// ---- testAutomataInput ----

void testAutomataInput::TestAutomata::TouchState::OnEnter() { engine::Log::info("not touched"); }

void testAutomataInput::TestAutomata::TouchState::OnRegister() {
  if (AutomataBankBasicTouches* bank = input.get()) bank->BeginTouchDelegate.add(this, &TouchState::touch);
}

void testAutomataInput::TestAutomata::TouchState::OnUnRegister() {
  if (AutomataBankBasicTouches* bank = input.get()) bank->BeginTouchDelegate.remove(this, &TouchState::touch);
}

// Shared by both states; only `next` differs, so the same handler leads from untouched to touched
// and back.
void testAutomataInput::TestAutomata::TouchState::touch(const engine::Touch&) { automata->setState(next); }

void testAutomataInput::TestAutomata::TouchedState::OnEnter() { engine::Log::info("touched"); }

void testAutomataInput::TestAutomata::TouchedState::OnRegister() {
  if (AutomataBankBasicTouches* bank = input.get()) {
    // `touch` belongs to TouchState, so the delegate is given a pointer of that type.
    // OnUnRegister() must pass the same pair for the removal to match.
    TouchState* self = this;
    bank->EndTouchDelegate.add(self, &TouchState::touch);
    bank->CancelTouchDelegate.add(self, &TouchState::touch);
  }
}

void testAutomataInput::TestAutomata::TouchedState::OnUnRegister() {
  if (AutomataBankBasicTouches* bank = input.get()) {
    TouchState* self = this;
    bank->EndTouchDelegate.remove(self, &TouchState::touch);
    bank->CancelTouchDelegate.remove(self, &TouchState::touch);
  }
}

void testAutomataInput::TestAutomata::OnCreate() {
  touch_ = std::make_unique<TouchState>(this);
  touched_ = std::make_unique<TouchedState>(this);
  touch_->next = touched_.get();
  touched_->next = touch_.get();
  addState(touch_.get());
  addState(touched_.get());
  initialState = touch_.get();
}

void testAutomataInput::onEnable() {
  if (automata) return;
  automata = std::make_unique<TestAutomata>(std::vector<std::any>{getComponent<AutomataBankBasicTouches>()});
  automata->Create();
  automata->Play();
}

void testAutomataInput::onDestroy() {
  if (automata) automata->dispose();
}

// ---- testAutomataGUI: the round button ----

namespace {
constexpr float kMultiTapInterval = 0.3f;
constexpr float kPressedSize = 120, kNormalSize = 100;
}  // namespace

testAutomataGUI::RoundButton::Clickable::Clickable(AutomataBankBasicTouches* touches, AutomataBankMessagePassing* bank,
                                                   RoundButton* owner)
    : AutomataBankClickable(touches, kMultiTapInterval, true), messageBank(bank), parent(owner) {}

bool testAutomataGUI::RoundButton::Clickable::clickablePoint(engine::Vec2 position) {
  const AutomataBankBasicTouches* bank = input.get();
  if (!bank) return false;
  // The centre is in screen fractions, the radius in pixels.
  const engine::App& app = bank->world().app();
  const engine::Vec2 c{center.x * app.screenWidth, center.y * app.screenHeight};
  const engine::Vec2 d = position - c;
  // Comparing squares avoids a root. With a squared radius of 10000, a point 60 pixels across and
  // 80 up gives 3600 + 6400 and still counts, as the edge is included.
  return d.x * d.x + d.y * d.y <= squareRadius;
}

void testAutomataGUI::RoundButton::Clickable::touched(engine::Vec2, int times) {
  // Only the first touch of a series acts, so a quick double tap does not open and close the menu
  // at once.
  if (times != 1) return;
  parent->setTexture(parent->clicked);
  parent->setSize(kPressedSize, kPressedSize);
  // The receiver casts to exactly std::string and Clickable*. A plain string literal would arrive
  // as another type and be ignored.
  if (messageBank) messageBank->GenericMessageDelegate2.raise(std::string("expand"), this);
}

void testAutomataGUI::RoundButton::Clickable::releaseTouch() {
  parent->setTexture(parent->texture);
  parent->setSize(kNormalSize, kNormalSize);
}

// The banks are read by position: touches first, messages second. The base receives a copy,
// because `inputBanks` must still be filled when `clickable` is initialised. A bank of another
// type makes the cast throw.
testAutomataGUI::RoundButton::RoundButton(engine::World& world, engine::Transform* parentTransform,
                                          std::vector<std::any> inputBanks, std::shared_ptr<engine::Texture> normal,
                                          std::shared_ptr<engine::Texture> pressed, bool visible)
    : GuiElement(world, parentTransform, inputBanks, visible),
      clickable(inputBanks.empty() ? nullptr : std::any_cast<AutomataBankBasicTouches*>(inputBanks[0]),
                inputBanks.size() < 2 ? nullptr : std::any_cast<AutomataBankMessagePassing*>(inputBanks[1]), this),
      texture(std::move(normal)),
      clicked(std::move(pressed)) {
  setTexture(texture);
  clickable.squareRadius = static_cast<float>(texture->width()) * static_cast<float>(texture->height());
}

void testAutomataGUI::RoundButton::setPosition(engine::Vec2 position) {
  GuiElement::setPosition(position);
  // The hit area has to follow the picture, or touches would be tested against the old place.
  clickable.center = position;
}

// ---- testAutomataGUI: the states ----

void testAutomataGUI::BasicState::OnAcquire() { messageBank = automata->bank<AutomataBankMessagePassing>(); }

void testAutomataGUI::BasicState::OnRegister() {
  if (messageBank) messageBank->GenericMessageDelegate2.add(this, &BasicState::message);
}

void testAutomataGUI::BasicState::OnUnRegister() {
  if (messageBank) messageBank->GenericMessageDelegate2.remove(this, &BasicState::message);
}

void testAutomataGUI::BasicState::message(const std::any& what, const std::any& sender) {
  // The pointer form of any_cast yields null on a type mismatch, so foreign messages fall through
  // without an exception.
  const auto* text = std::any_cast<std::string>(&what);
  const auto* from = std::any_cast<RoundButton::Clickable*>(&sender);
  const auto* machine = static_cast<TestAutomata*>(automata);
  // Only the main button opens and closes the menu.
  if (text && *text == "expand" && from && machine->button && *from == &machine->button->clickable) OnClick();
}

void testAutomataGUI::TransitionState::OnAcquire() {
  basicBank = automata->bank<AutomataBankBasicEvents>();
  auto* machine = static_cast<TestAutomata*>(automata);
  // Raw pointers into the machine, which must have made its buttons before the states acquire
  // them; OnCreate() keeps that order.
  b = machine->button.get();
  b1 = machine->sb1.get();
  b2 = machine->sb2.get();
}

void testAutomataGUI::TransitionState::OnRegister() {
  if (AutomataBankBasicEvents* bank = basicBank.get()) bank->updateDelegate.add(this, &TransitionState::update);
}

void testAutomataGUI::TransitionState::OnUnRegister() {
  if (AutomataBankBasicEvents* bank = basicBank.get()) bank->updateDelegate.remove(this, &TransitionState::update);
}

void testAutomataGUI::TransitionState::OnEnter() { start = static_cast<TestAutomata*>(automata)->now(); }

float testAutomataGUI::TransitionState::progress() const {
  // Not clamped: the updates take a value above 1 as the sign that the transition is over.
  return static_cast<float>((static_cast<TestAutomata*>(automata)->now() - start) / kDuration);
}

void testAutomataGUI::Expansion::OnEnter() {
  TransitionState::OnEnter();
  for (RoundButton* s : {b1, b2}) {
    s->setVisibility(true);
    // Placed at the start point on entry, so the buttons do not show at an old position before the
    // first update.
    s->setPosition(pf);
  }
  b->clickable.disable();
}

void testAutomataGUI::Expansion::update() {
  const float t = progress();
  if (t <= 1) {
    b1->setPosition(along(pf, p1, t));
    b2->setPosition(along(pf, p2, t));
    return;
  }
  // Frames seldom land on exactly 1, so the end positions are set outright.
  b1->setPosition(p1);
  b2->setPosition(p2);
  for (RoundButton* s : {b, b1, b2}) s->clickable.enable(true);
  automata->setState(expanded);
}

void testAutomataGUI::Compression::OnEnter() {
  TransitionState::OnEnter();
  for (RoundButton* s : {b, b1, b2}) s->clickable.disable();
}

void testAutomataGUI::Compression::update() {
  const float t = progress();
  if (t <= 1) {
    // The same path run backwards: at t = 0.25 the buttons stand where the expansion had them at
    // 0.75.
    b1->setPosition(along(pf, p1, 1 - t));
    b2->setPosition(along(pf, p2, 1 - t));
    return;
  }
  // The small buttons were disabled on entry and stay so while hidden; only the main one becomes
  // clickable again.
  for (RoundButton* s : {b1, b2}) s->setVisibility(false);
  b->clickable.enable(true);
  automata->setState(compressed);
}

// ---- testAutomataGUI: the machine ----

testAutomataGUI::TestAutomata::TestAutomata(std::vector<std::any> banks, testAutomataGUI& owner)
    : Automata(std::move(banks)), transform(&owner.transform()), buttons(owner.buttons), clicked(owner.clicked) {}

double testAutomataGUI::TestAutomata::now() const { return transform->object().world().time(); }

void testAutomataGUI::TestAutomata::OnCreate() {
  engine::World& world = transform->object().world();
  button = std::make_unique<RoundButton>(world, transform, eventBanks, buttons[0], clicked[0], true);
  button->setPosition({0.1f, 0.8f});
  sb1 = std::make_unique<RoundButton>(world, transform, eventBanks, buttons[1], clicked[1], false);
  sb2 = std::make_unique<RoundButton>(world, transform, eventBanks, buttons[2], clicked[2], false);
  float layer = -1;
  for (RoundButton* s : {sb1.get(), sb2.get()}) {
    s->clickable.disable();
    // Gives -1 to the first small button and -2 to the second, so the first is drawn above the
    // second.
    s->setLayer(layer--);
  }
  compressed_ = std::make_unique<Compressed>(this);
  expanded_ = std::make_unique<Expanded>(this);
  expansion_ = std::make_unique<Expansion>(this);
  compression_ = std::make_unique<Compression>(this);
  // The links form a ring: compressed, expansion, expanded, compression and back to compressed.
  // They are plain pointers; the machine's members own the states.
  compressed_->expansion = expansion_.get();
  expansion_->expanded = expanded_.get();
  expanded_->compression = compression_.get();
  compression_->compressed = compressed_.get();
  for (AutomataState* s :
       std::initializer_list<AutomataState*>{compressed_.get(), expanded_.get(), expansion_.get(), compression_.get()})
    addState(s);
  initialState = compressed_.get();
}

void testAutomataGUI::describe(engine::TypeBuilder<testAutomataGUI>& b) {
  b.field("buttons", &testAutomataGUI::buttons).field("clicked", &testAutomataGUI::clicked);
}

void testAutomataGUI::onEnable() {
  if (automata) return;
  // The menu needs a normal and a pressed picture for each of its three buttons.
  for (auto [name, list] : {std::pair{"buttons", &buttons}, std::pair{"clicked", &clicked}}) {
    int present = 0;
    // Only the first three slots count, and empty ones do not: five entries with a gap in the
    // second give 2 and are refused.
    for (size_t i = 0; i < list->size() && i < 3; ++i) present += (*list)[i] ? 1 : 0;
    if (present < 3) {
      engine::Log::error(object().path() + ": testAutomataGUI." + name + ": expected three pictures, found " +
                         std::to_string(present) + "; the menu is not built");
      // `automata` is still null here, so a later enable checks the pictures again.
      return;
    }
  }
  messages_ = std::make_unique<AutomataBankMessagePassing>();
  // The order of the first two banks matters, as RoundButton reads them by index, while the states
  // ask by type. The machine holds a raw pointer to `messages_`, which therefore has to exist
  // first and stay alive.
  automata =
      std::make_unique<TestAutomata>(std::vector<std::any>{getComponent<AutomataBankBasicTouches>(), messages_.get(),
                                                           getComponent<AutomataBankBasicEvents>()},
                                     *this);
  automata->Create();
  automata->Play();
}

void testAutomataGUI::onDestroy() {
  if (automata) automata->dispose();
}

}  // namespace game
