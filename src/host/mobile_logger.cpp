/*
 * A finished drag opens a two-second watch; lateUpdate gathers the peaks meanwhile, writes them
 * once and goes idle. Another drag ending within that time restarts the watch and its peaks.
 */
#include "host/mobile_logger.h"

#include <algorithm>
#include <cmath>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/world.h"

namespace host {

void MobileLogger::describe(engine::TypeBuilder<MobileLogger>& b) { b.field("label", &MobileLogger::label); }

void MobileLogger::drag(const game::FollowingGesture::DragInfo& info) {
  if (info.ping || !info.stop) return;
  engine::Log::info(label + ": pushed");
  until_ = world().time() + 2;
  tilt_ = spin_ = 0;
}

void MobileLogger::lateUpdate() {
  if (until_ < 0) return;
  if (const game::Penzoloso* mobile = getComponent<game::Penzoloso>()) {
    // Tilt is the larger of the two axes, signs dropped: (-12, 5) gives 12.
    tilt_ = std::max({tilt_, std::fabs(mobile->pos.x), std::fabs(mobile->pos.y)});
    spin_ = std::max(spin_, std::fabs(mobile->rot));
  }
  // Tested after the peaks are taken, so the closing frame counts too.
  if (world().time() < until_) return;
  until_ = -1;
  engine::Log::info(
      engine::format("{0}: swung up to {1:F1} degrees, turned up to {2:F1} degrees", label, tilt_, spin_));
}

}  // namespace host
