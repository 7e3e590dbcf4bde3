#pragma once
// Scene data forms of the rendering values: colours as [r, g, b] or [r, g, b, a] (0..1) or "#RRGGBB" /
// "#RRGGBBAA"; bounds as {"center": [x, y, z], "extents": [x, y, z]} (or "size" instead of "extents");
// the rendering enumerations by name ("SolidColor") or by number.
#include <array>
#include <string_view>
#include <utility>

#include "engine/field_codec.h"
#include "engine/maths.h"

namespace engine {

bool readColor(const Json& j, Color& out, LoadContext& ctx);
bool readBounds(const Json& j, Bounds& out, LoadContext& ctx);

template <>
struct FieldCodec<Color> : CopyByValue<Color> {
  static bool read(const Json& j, Color& v, LoadContext& ctx) { return readColor(j, v, ctx); }
  static Json write(const Color& v) { return writeFloats(&v.r, 4); }
};
template <>
struct FieldCodec<Bounds> : CopyByValue<Bounds> {
  static bool read(const Json& j, Bounds& v, LoadContext& ctx) { return readBounds(j, v, ctx); }
};

// An enumeration read by name from a table, or by its number.
template <class E, size_t N>
bool readEnumByName(const Json& j, E& v, const std::array<std::pair<std::string_view, E>, N>& names, LoadContext& ctx) {
  if (j.is_string()) {
    auto s = j.get<std::string>();
    for (auto& [name, value] : names)
      if (name == s) return v = value, true;
    return ctx.error("unknown value \"" + s + "\""), false;
  }
  std::underlying_type_t<E> n{};
  if (!FieldCodec<std::underlying_type_t<E>>::read(j, n, ctx)) return false;
  v = static_cast<E>(n);
  return true;
}

}  // namespace engine
