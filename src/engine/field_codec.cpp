/*
 * Converts scene JSON to and from floats, rotations and rectangles, and resolves object
 * references. Readers report a problem through the LoadContext and return false, so a caller need
 * not add its own message. Numeric readers check all their input before they assign, and a failed
 * read leaves the target as it was. Writers pass floats through floatJson() to keep the output
 * short.
 */
#include "engine/field_codec.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

// Segments bring their own punctuation and are joined without a separator: a pushed "[2]" gives
// "$[2]".
std::string LoadContext::jsonPath() const {
  std::string out = "$";
  for (auto& s : path_) out += s;
  return out;
}

// The names include their article so that they fit straight after "found " in messages.
const char* jsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    default: return "an unknown value";
  }
}

bool fitsFloat(const Json& j) {
  if (!j.is_number_float()) return true;  // integers up to 2^64 are within the float range
  const double d = j.get<double>();
  // NaN passes because it stays NaN as a float; an infinity fails the comparison.
  return std::isnan(d) || std::fabs(d) <= std::numeric_limits<float>::max();
}

// Writes n consecutive floats to out. Callers pass the address of a first member such as &v.x, so
// they rely on the members lying next to each other in array order.
bool readFloats(const Json& j, float* out, int n, LoadContext& ctx) {
  if (!j.is_array() || static_cast<int>(j.size()) != n) {
    ctx.error("expected an array of " + std::to_string(n) + " numbers, found " + jsonTypeName(j));
    return false;
  }
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) {
      ctx.error("expected an array of " + std::to_string(n) + " numbers");
      return false;
    }
    if (!fitsFloat(j[i])) {
      ctx.error("number [" + std::to_string(i) + "] out of range");
      return false;
    }
  }
  for (int i = 0; i < n; ++i) out[i] = j[i].get<float>();
  return true;
}

Json floatJson(float v) {
  if (!std::isfinite(v)) return nullptr;  // JSON has no form for these
  char buf[32];
  // The shortest digits that identify the float are parsed again as a double, so the JSON prints
  // those digits. to_chars adds no terminator, hence the string built up to r.ptr.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

Json writeFloats(const float* v, int n) {
  Json out = Json::array();
  for (int i = 0; i < n; ++i) out.push_back(floatJson(v[i]));
  return out;
}

Json FieldCodec<Quat>::write(const Quat& v) {
  Vec3 e = maths::toEuler(v);
  return writeFloats(&e.x, 3);
}

Json FieldCodec<Rect>::write(const Rect& v) {
  return Json{{"x", v.x}, {"y", v.y}, {"width", v.width}, {"height", v.height}};
}

bool FieldCodec<Quat>::read(const Json& j, Quat& v, LoadContext& ctx) {
  // The length picks the form: four numbers are a quaternion, and anything else goes to the Euler
  // reader, whose error asks for three. The Quat constructor takes w first, so [0, 0, 0, 2]
  // becomes w 2 and is normalised to w 1.
  if (j.is_array() && j.size() == 4) {
    float q[4];
    if (!readFloats(j, q, 4, ctx)) return false;
    v = glm::normalize(Quat(q[3], q[0], q[1], q[2]));  // [x, y, z, w]
    return true;
  }
  Vec3 e;
  if (!readFloats(j, &e.x, 3, ctx)) return false;
  v = maths::fromEuler(e);
  return true;
}

bool FieldCodec<Rect>::read(const Json& j, Rect& v, LoadContext& ctx) {
  if (j.is_array()) return readFloats(j, &v.x, 4, ctx);
  if (!j.is_object()) return ctx.error(std::string("expected a rectangle, found ") + jsonTypeName(j)), false;
  // Absent members keep the defaults of a new Rect, not the values v had before.
  Rect r;
  for (auto [key, dst] : {std::pair{"x", &r.x}, {"y", &r.y}, {"width", &r.width}, {"height", &r.height}}) {
    if (!j.contains(key)) continue;
    if (!j[key].is_number()) return ctx.error(std::string("rectangle member ") + key + " is not a number"), false;
    if (!fitsFloat(j[key])) return ctx.error(std::string("rectangle member ") + key + " out of range"), false;
    *dst = j[key].get<float>();
  }
  v = r;
  return true;
}

// True with a null out means the reference is deliberately unset; a path that finds nothing is an
// error and gives false. The plain string form leaves componentType untouched, which the Ref codec
// takes as a request for the first component of the field's type.
bool readObjectRef(const Json& j, Object*& out, std::string* componentType, LoadContext& ctx) {
  out = nullptr;
  if (j.is_null()) return true;
  std::string path;
  if (j.is_string()) {
    path = j.get<std::string>();
  } else if (j.is_object() && j.contains("object") && j["object"].is_string()) {
    path = j["object"].get<std::string>();
    if (j.contains("component")) {
      if (!j["component"].is_string()) return ctx.error("\"component\" must be a type name"), false;
      if (componentType) *componentType = j["component"].get<std::string>();
    }
  } else {
    ctx.error(std::string("expected a reference (a path, or {\"object\": path}), found ") + jsonTypeName(j));
    return false;
  }
  out = ctx.resolveObject(path);
  if (!out) return ctx.error("no object at \"" + path + "\""), false;
  return true;
}

}  // namespace engine
