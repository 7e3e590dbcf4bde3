/*
 * Logs drops onto an area and moves through an entry animation. DropLogger is called by its area
 * with hover and release, and names its configured kind; EntryLogger gets the animation's
 * callbacks and also polls the interface context for a change of place. Both turn enum values into
 * words through the tables here.
 */
#include "host/drop_logger.h"

#include <array>

#include "controls/gui_info.h"
#include "engine/log.h"

namespace host {

namespace {
// Indexed by the numeric value of DraggingType, so the order must follow that enum: index 7 gives
// "Wash".
constexpr std::array<const char*, 12> kKinds = {"Observe",         "Object", "Use",   "Food",  "Dress",     "SlotRoom",
                                                "SlotAccessories", "Wash",   "Other", "Water", "HighChair", "Illness"};
// Indexed by the numeric value of the context's place, in the same way: index 6 gives "Wash".
constexpr std::array<const char*, 16> kPlaces = {"None",   "Room",         "Store",    "Bed",   "Hug",      "Feed",
                                                 "Wash",   "Dress",        "Library",  "Shelf", "CrawlPad", "HighChair",
                                                 "Walker", "RockingChair", "Birthday", "Carpet"};

// A value outside the table is written as its number, so 16 in a table of 16 names gives "16"
// instead of reading past the end.
template <size_t N>
std::string nameOf(const std::array<const char*, N>& names, int value) {
  return value >= 0 && value < static_cast<int>(N) ? names[value] : std::to_string(value);
}
}  // namespace

void DropLogger::describe(engine::TypeBuilder<DropLogger>& b) {
  b.field("label", &DropLogger::label).field("kind", &DropLogger::kind);
}

void DropLogger::act() { engine::Log::info(label + ": " + nameOf(kKinds, static_cast<int>(kind)) + " dropped"); }

void DropLogger::partialAct(bool highlight) {
  engine::Log::info(label + ": " + nameOf(kKinds, static_cast<int>(kind)) + (highlight ? " over" : " left"));
}

// The plain and the "Use" names lead to the same two handlers, so both pairs of messages log
// alike.
void EntryLogger::describe(engine::TypeBuilder<EntryLogger>& b) {
  b.field("label", &EntryLogger::label)
      .field("guiInfo", &EntryLogger::guiInfo)
      .method("startPlayAnimation", &EntryLogger::startPlayAnimation)
      .method("endPlayAnimation", &EntryLogger::endPlayAnimation)
      .method("startPlayAnimationUse", &EntryLogger::startPlayAnimation)
      .method("endPlayAnimationUse", &EntryLogger::endPlayAnimation);
}

void EntryLogger::lateUpdate() {
  const game::GUIInfo* g = guiInfo.get();
  // shownPlace_ starts at -1, which is no index of the table, so the first place read is logged.
  if (!g || static_cast<int>(g->place) == shownPlace_) return;
  shownPlace_ = static_cast<int>(g->place);
  engine::Log::info(label + ": place " + nameOf(kPlaces, shownPlace_));
}

void EntryLogger::startPlayAnimation(bool back) { engine::Log::info(label + (back ? ": leaving" : ": entering")); }

void EntryLogger::endPlayAnimation(bool back) { engine::Log::info(label + (back ? ": left" : ": inside")); }

}  // namespace host
