#pragma once
// The queue every service answer goes through: an answer posted during frame F runs in the Input phase of
// frame F + delayFrames (at least 1 later, never inside the request), answers of one frame in posting order.
#include <functional>
#include <vector>

namespace engine {

class World;

class ServiceCallbacks {
 public:
  explicit ServiceCallbacks(World& world);
  ~ServiceCallbacks();
  ServiceCallbacks(const ServiceCallbacks&) = delete;
  ServiceCallbacks& operator=(const ServiceCallbacks&) = delete;

  int delayFrames = 2;  // frames between a request and its answer (values below 1 count as 1)
  void post(std::function<void()> answer);
  int pending() const { return static_cast<int>(queue_.size()); }

 private:
  void run();
  struct Entry {
    long due;
    std::function<void()> fn;
  };
  World& world_;
  std::vector<Entry> queue_;
  int handler_;
};

}  // namespace engine
