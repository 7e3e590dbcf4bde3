#pragma once
// GrowthEvent: one growth step of the baby, described by an age window (seconds of age from `start` to
// `stop`) or by a repetition period. The growth manager offers every event the old and the new age; an
// event that fires sends its message to its targets.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/message.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class GrowthEvent : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<GrowthEvent>& b);

  std::string eventName;  // sent with the event; also the key the manager's skip list names
  int start = -1;         // age in seconds at which the window opens; -1 none
  int stop = -1;          // age in seconds at which the window closes
  int updateEvery = 28800;
  bool updatable = true;  // prepared before each offer: true exactly when start is -1
  int lastTime = 0;
  bool firstTime = false;  // prepared before each offer: the offer belongs to the manager's first update
  bool onlyOnStart = false;

  virtual void tryEvent(int64_t oldTime, int64_t time) = 0;
  bool isUpdatable(int64_t oldTime, int64_t time) const;
  // Prepares the offer and makes it, unless the event is for first updates only and this is none.
  void tryEventWrapper(int64_t oldTime, int64_t time, bool ft);

 protected:
  // Sends the message to each target and broadcasts it through each broadcast target's hierarchy; no
  // receiver is required.
  void deliver(const std::vector<engine::Ref<engine::Object>>& targets,
               const std::vector<engine::Ref<engine::Object>>& broadcastTargets, std::string_view message,
               const engine::MessageArg& arg);
  // The transcript line "growth: <eventName> at day N<detail>", once per day of age (and in every first
  // update), so that an event offered every minute does not flood the log.
  void logFired(int64_t time, const std::string& detail);

 private:
  int64_t loggedDay_ = -1;
};

}  // namespace game
