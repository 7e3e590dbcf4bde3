#pragma once
// The in-app review flow and local notifications. Review answers go through ServiceCallbacks.
// Decided: launching without a successful request still ends (its callback runs) and shows nothing.
#include <functional>
#include <optional>
#include <string>

namespace engine {

class World;

class ReviewService {
 public:
  explicit ReviewService(World& world) : world_(world) {}
  std::optional<std::string> error;  // set: the request fails with this text
  // ok is false when the flow cannot be shown.
  void requestReviewFlow(std::function<void(bool ok)> callback);
  // Shows the requested flow; the callback runs when it ends.
  void launchReviewFlow(std::function<void()> callback);
  int shownCount() const { return shown_; }

 private:
  World& world_;
  bool requested_ = false;
  int shown_ = 0;
};

// Local notifications: scheduling does nothing and nothing is ever pending.
class LocalNotifications {
 public:
  explicit LocalNotifications(World&) {}
  void schedule(const std::string& /*title*/, const std::string& /*text*/, double /*delaySeconds*/) {}
  void cancelAll() {}
  int scheduledCount() const { return 0; }
};

}  // namespace engine
