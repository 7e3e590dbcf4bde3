#pragma once
// GrowthEventSimple: a growth event with an age window. While the age lies in the window (and once more in
// the first update of each scene after it closed) it sends "growthSimpleEvent" with its name and the progress
// through the window, 0 to 1, and raises `whenTrigger` with the same record.
#include <string>
#include <vector>

#include "baby/growth_event.h"
#include "controls/editor_event.h"
#include "engine/message.h"

namespace game {

class CharacterBase;

class GrowthEventSimple : public GrowthEvent {
 public:
  using Base = GrowthEvent;
  // The payload of "growthSimpleEvent".
  struct Event : engine::MessagePayload {
    std::string name;
    float parameter = 0;  // 0..1
  };
  // An event bound in scene data, raised with the record.
  class Callback : public EditorEvent<const Event&> {};

  static void describe(engine::TypeBuilder<GrowthEventSimple>& b);

  std::vector<engine::Ref<engine::Object>> targets;           // receive the message
  std::vector<engine::Ref<engine::Object>> broadcastTargets;  // their whole hierarchy receives it
  bool dontTriggetIfMaximumReached = false;
  int maximum = 0;  // age in seconds
  Callback whenTrigger;
  engine::Ref<CharacterBase> character;  // when set, the baby re-chooses its clip at once

  void tryEvent(int64_t oldTime, int64_t time) override;
};

}  // namespace game

namespace engine {
template <>
struct FieldCodec<game::GrowthEventSimple::Callback> {
  static bool read(const Json& j, game::GrowthEventSimple::Callback& v, LoadContext& ctx) {
    return game::readBoundCalls(j, v.calls, ctx);
  }
  static void copy(const game::GrowthEventSimple::Callback& src, game::GrowthEventSimple::Callback& dst,
                   CloneContext& ctx) {
    dst.calls = src.calls;
    for (auto& c : dst.calls) c.target = Ref<Object>(ctx.remap(c.target.get()));
  }
};
}  // namespace engine
