/*
 * Turns JSON into colours and bounds for the field codecs. Both readers collect into locals and
 * assign the output as the last step, so a failed read leaves the caller's value untouched and
 * reports through the load context.
 */
#include "engine/render/render_codecs.h"

#include <cstdlib>

namespace engine {

bool readColor(const Json& j, Color& out, LoadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
               s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hex) return ctx.error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\""), false;
    // Two hex digits from position i: "#FF8000" gives 255, 128 and 0, and with no alpha digits the
    // alpha is 255.
    auto byte = [&](size_t i) { return static_cast<std::uint8_t>(std::strtoul(s.substr(i, 2).c_str(), nullptr, 16)); };
    out = Color::fromBytes(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 255);
    return true;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Alpha starts at 1, so three numbers give an opaque colour.
    float c[4] = {0, 0, 0, 1};
    if (!readFloats(j, c, static_cast<int>(j.size()), ctx)) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  return ctx.error(std::string("expected a colour [r, g, b, a], found ") + jsonTypeName(j)), false;
}

bool readBounds(const Json& j, Bounds& out, LoadContext& ctx) {
  if (!j.is_object())
    return ctx.error(std::string("expected bounds {\"center\", \"extents\"}, found ") + jsonTypeName(j)), false;
  Bounds b;
  if (j.contains("center")) {
    PathScope s(ctx, ".center");
    if (!readFloats(j["center"], &b.center.x, 3, ctx)) return false;
  }
  // When both are given, extents win and size is not read.
  if (j.contains("extents")) {
    PathScope s(ctx, ".extents");
    if (!readFloats(j["extents"], &b.extents.x, 3, ctx)) return false;
  } else if (j.contains("size")) {
    PathScope s(ctx, ".size");
    Vec3 size;
    if (!readFloats(j["size"], &size.x, 3, ctx)) return false;
    b.setSize(size);
  }
  out = b;
  return true;
}

}  // namespace engine
