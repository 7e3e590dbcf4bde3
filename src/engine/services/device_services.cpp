/*
 * Simulates the review flow: a request succeeds unless error is set, and a launch uses up that
 * success.
 */
#include "engine/services/device_services.h"

#include "engine/log.h"
#include "engine/services/service_callbacks.h"
#include "engine/world.h"

namespace engine {

void ReviewService::requestReviewFlow(std::function<void(bool)> callback) {
  const bool ok = !error;
  if (!ok) Log::info("review: request failed: " + *error);
  world_.service<ServiceCallbacks>().post([this, callback, ok] {
    // Set on delivery, so a launch made before the answer arrives shows nothing.
    requested_ = ok;
    if (callback) callback(ok);
  });
}

void ReviewService::launchReviewFlow(std::function<void()> callback) {
  const bool show = requested_;
  requested_ = false;
  world_.service<ServiceCallbacks>().post([this, callback, show] {
    if (show) ++shown_;
    if (callback) callback();
  });
}

}  // namespace engine
