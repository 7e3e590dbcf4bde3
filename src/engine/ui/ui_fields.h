#pragma once
// Registration helpers for the toolkit's fields that need their own reading: small records and enumerations
// by name ("ScreenSpaceOverlay") or by number.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/field_codec.h"
#include "engine/registry.h"
#include "engine/render/render_codecs.h"

namespace engine::ui {

// Registers a field read by `read(json, value, ctx)` and copied by value.
template <class T, class C, class V, class Read>
void addField(TypeBuilder<T>& b, std::string name, V C::*member, Read read) {
  static_assert(std::is_base_of_v<C, T>);
  FieldInfo f;
  f.name = std::move(name);
  f.read = [member, read](Component& c, const Json& j, LoadContext& ctx) {
    return read(j, static_cast<T&>(c).*member, ctx);
  };
  f.copy = [member](Component& dst, const Component& src, CloneContext&) {
    static_cast<T&>(dst).*member = static_cast<const T&>(src).*member;
  };
  f.write = [member](const Component& c) { return writeFieldValue(static_cast<const T&>(c).*member); };
  detail::setField(b.info(), std::move(f));
}

template <class E, size_t N>
using EnumNames = std::array<std::pair<std::string_view, E>, N>;

// An enumeration field; `names` must outlive the registry (a namespace-scope table).
template <class T, class C, class E, size_t N>
void enumField(TypeBuilder<T>& b, std::string name, E C::*member, const EnumNames<E, N>& names) {
  const EnumNames<E, N>* table = &names;
  addField(b, std::move(name), member,
           [table](const Json& j, E& v, LoadContext& ctx) { return readEnumByName(j, v, *table, ctx); });
}

}  // namespace engine::ui
