/*
 * Turns the bound-call lists of scene data into BoundCall records at load time, and at raise time
 * chooses between a call's configured argument and the raised value.
 */
#include "controls/editor_event.h"

namespace game {

engine::MessageArg boundArgument(const engine::Json& configured, const engine::MessageArg& raised) {
  if (configured.is_boolean()) return configured.get<bool>();
  // Integers are tested ahead of numbers in general, so 3 is sent as an int and 3.5 as a float.
  if (configured.is_number_integer()) return configured.get<int>();
  if (configured.is_number()) return configured.get<float>();
  if (configured.is_string()) return configured.get<std::string>();
  // Null, a list or an object falls through to the raised value.
  return raised;
}

bool readBoundCalls(const engine::Json& j, std::vector<BoundCall>& out, engine::LoadContext& ctx) {
  if (!j.is_array())
    return ctx.error(std::string("expected a list of bound calls, found ") + engine::jsonTypeName(j)), false;
  std::vector<BoundCall> calls;
  bool ok = true;
  for (size_t i = 0; i < j.size(); ++i) {
    engine::PathScope scope(ctx, "[" + std::to_string(i) + "]");
    const auto& e = j[i];
    if (!e.is_object() || !e.contains("method") || !e["method"].is_string() || !e.contains("target")) {
      ctx.error("a bound call needs a \"target\" and a \"method\" name");
      ok = false;
      continue;
    }
    BoundCall call;
    call.method = e["method"].get<std::string>();
    {
      engine::PathScope t(ctx, "target");
      engine::Object* o = nullptr;
      if (!engine::readObjectRef(e["target"], o, nullptr, ctx)) {
        ok = false;
        continue;
      }
      call.target = o;
    }
    if (e.contains("argument")) call.argument = e["argument"];
    calls.push_back(std::move(call));
  }
  // Replaces the list even when entries were rejected: with one bad entry of three, the two good
  // calls are kept and the result is false.
  out = std::move(calls);
  return ok;
}

}  // namespace game
