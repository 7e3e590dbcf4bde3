/*
 * Keeps posted answers with the frame they fall due in and runs the due ones from an Input phase
 * handler that lives as long as the object.
 */
#include "engine/services/service_callbacks.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {

ServiceCallbacks::ServiceCallbacks(World& world) : world_(world) {
  handler_ = world.addPhaseHandler(
      Phase::Input, [this] { run(); }, 100);
}

ServiceCallbacks::~ServiceCallbacks() { world_.removePhaseHandler(handler_); }

void ServiceCallbacks::post(std::function<void()> answer) {
  // Outside a frame, frame() is the last frame run: the next step is frame() + 1.
  queue_.push_back({world_.frame() + std::max(1, delayFrames), std::move(answer)});
}

void ServiceCallbacks::run() {
  const long now = world_.frame();
  std::vector<std::function<void()>> due;
  std::vector<Entry> later;
  // The queue is split before an answer runs, so one that calls post adds to queue_ and not to the
  // list being walked.
  for (auto& e : queue_) {
    if (e.due <= now) due.push_back(std::move(e.fn));
    else later.push_back(std::move(e));
  }
  queue_ = std::move(later);
  for (auto& fn : due) {
    try {
      fn();
    } catch (const std::exception& e) {
      Log::error(std::string("service callback: ") + e.what());
    }
  }
}

}  // namespace engine
