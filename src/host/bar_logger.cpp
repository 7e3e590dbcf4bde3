/*
 * Turns the state of an item bar and the messages of its buttons into log lines. The late updates
 * poll the bar and keep what was last written, so a line appears only on a change, while the drag
 * messages arrive through the registered methods and are logged one by one through step. Both
 * loggers look up their bar on their own object when none is set.
 */
#include "host/bar_logger.h"

#include <algorithm>

#include "controls/gui_sync.h"
#include "engine/format.h"
#include "engine/log.h"
#include "objects/drop_area.h"

namespace host {

void BarLogger::describe(engine::TypeBuilder<BarLogger>& b) {
  b.field("label", &BarLogger::label)
      .field("bar", &BarLogger::bar)
      .method("ButtonContinueDragging", &BarLogger::ButtonContinueDragging)
      .method("ButtonDragging", &BarLogger::ButtonDragging)
      .method("ButtonDragged", &BarLogger::ButtonDragged);
}

game::BarDragInfo* BarLogger::target() {
  if (!bar) bar = getComponent<game::BarDragInfo>();
  return bar.get();
}

// Only the ends count: the bounces of an opening dip below 1 and come back without a new line.
void BarLogger::lateUpdate() {
  const game::BarDragInfo* b = target();
  if (!b) return;
  // Between the two ends shown_ keeps its value: a bar that goes from 1 to 0.9 and back to 1 adds
  // no line, and one that goes on to 0 logs "closed" once.
  if (b->expansion == 1 && shown_ != Shown::Open) {
    shown_ = Shown::Open;
    engine::Log::info(label + ": open");
  } else if (b->expansion == 0 && shown_ != Shown::Closed) {
    shown_ = Shown::Closed;
    engine::Log::info(label + ": closed");
  }
  showMatches(*b);
}

void BarLogger::showMatches(const game::BarDragInfo& b) {
  for (const auto& ref : b.buttons) {
    const game::MyButton* button = ref.get();
    const game::GUISync* sync = button ? button->getComponent<game::GUISync>() : nullptr;
    if (!sync) continue;
    // Entries are found by the button's object and not by its place in the list, so a reordered
    // list does not mix up the readings.
    auto shown = std::find_if(matches_.begin(), matches_.end(),
                              [&](const ShownMatch& m) { return m.button.get() == &button->object(); });
    if (shown != matches_.end() && shown->on == sync->match()) continue;
    // A button without an entry is added and falls through to the log line, so a first reading of
    // "off" is written too.
    if (shown == matches_.end()) shown = matches_.insert(matches_.end(), {engine::Ref(&button->object()), false});
    shown->on = sync->match();
    engine::Log::info(label + ": " + button->object().name() + (shown->on ? " on" : " off"));
  }
}

void BarLogger::step(const char* message, const game::MyButton::DragInfo& info) {
  game::BarDragInfo* b = target();
  const engine::Object* button = info.button.get();
  const game::DropArea* area = b ? b->getArea(info.position) : nullptr;
  engine::Log::info(engine::format("{0}: {1} {2} at ({3:F0}, {4:F0}) over {5}", label, message,
                                   button ? button->name() : std::string("none"), info.position.x, info.position.y,
                                   area ? area->object().name() : std::string("no area")));
}

void IconBarLogger::describe(engine::TypeBuilder<IconBarLogger>& b) {
  b.field("label", &IconBarLogger::label).field("bar", &IconBarLogger::bar);
}

void IconBarLogger::lateUpdate() {
  if (!bar) bar = getComponent<game::DraggableInputStateMachine>();
  const game::DraggableInputStateMachine* b = bar.get();
  // Without a bar the selected icon below is not watched either.
  if (!b) return;
  if (b->isOpen() && shown_ != Shown::Open) {
    shown_ = Shown::Open;
    engine::Log::info(label + ": open");
  } else if (b->isHidden() && shown_ != Shown::Hidden) {
    shown_ = Shown::Hidden;
    engine::Log::info(label + ": hidden");
  }
  const game::IconPannel* p = getComponent<game::IconPannel>();
  if (!p || p->selectedIcon.get() == selected_.get()) return;
  // A cleared selection is stored without a line, so choosing the same icon again afterwards is
  // logged again.
  selected_ = p->selectedIcon;
  if (const game::Icon* icon = selected_.get()) engine::Log::info(label + ": " + icon->object().name() + " selected");
}

}  // namespace host
