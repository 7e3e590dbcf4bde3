#pragma once
// Events bound in scene data: a list of calls, each a method name sent as a message to a target object,
// plus listeners added from code. Raising calls the bound calls in data order, then the listeners.
// Scene data: [{"target": "Root/Child", "method": "Name"}, {"target": ..., "method": ..., "argument": 3}].
// A call with an "argument" passes it (bool, number or text); otherwise it passes the raised value, if any.
// A bound method that nobody answers is an error line naming it; the other calls still run.
#include <string>
#include <utility>
#include <vector>

#include "engine/event.h"
#include "engine/field_codec.h"
#include "engine/message.h"
#include "engine/object.h"
#include "engine/world.h"

namespace game {

struct BoundCall {
  engine::Ref<engine::Object> target;
  std::string method;
  engine::Json argument;  // null: pass the raised value
};

// The argument a bound call passes: its configured one, or the raised value.
engine::MessageArg boundArgument(const engine::Json& configured, const engine::MessageArg& raised);

template <class... Args>
class EditorEvent {
 public:
  static_assert(sizeof...(Args) <= 1, "bound events carry no argument or one");
  std::vector<BoundCall> calls;
  engine::Event<Args...> listeners;

  void raise(Args... args) {
    engine::MessageArg raised;
    if constexpr (sizeof...(Args) == 1) raised = engine::MessageArg(args...);
    auto present = calls;
    for (auto& c : present)
      if (engine::Object* o = c.target.get()) o->world().send(o, c.method, boundArgument(c.argument, raised), true);
    listeners.raise(args...);
  }
  int count() const { return static_cast<int>(calls.size()) + listeners.count(); }
};

// An event with one bool argument (the sign-in toggles raise it with the outcome).
class EventBool : public EditorEvent<bool> {};

bool readBoundCalls(const engine::Json& j, std::vector<BoundCall>& out, engine::LoadContext& ctx);

}  // namespace game

namespace engine {

template <class E>
struct FieldCodec<
    E, std::enable_if_t<std::is_base_of_v<game::EditorEvent<>, E> || std::is_base_of_v<game::EditorEvent<bool>, E>>> {
  static bool read(const Json& j, E& v, LoadContext& ctx) { return game::readBoundCalls(j, v.calls, ctx); }
  // Listeners belong to the live object; clones keep only the bound calls, retargeted inside the clone.
  static void copy(const E& src, E& dst, CloneContext& ctx) {
    dst.calls = src.calls;
    for (auto& c : dst.calls) c.target = Ref<Object>(ctx.remap(c.target.get()));
  }
};

}  // namespace engine
