#include "engine/registry.h"

#include <cstring>

#include "engine/log.h"

namespace engine {

const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
  for (auto* m : methodsById)
    if (m && m->name == n) return m;
  return nullptr;
}

const RoutineMethodInfo* TypeInfo::routine(std::string_view n) const {
  auto it = routines.find(std::string(n));
  return it == routines.end() ? nullptr : &it->second;
}

bool TypeInfo::isA(const TypeInfo* other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == other) return true;
  return false;
}

Registry::Registry() {
  addType("Component", typeid(Component), nullptr);
  addType("Behaviour", typeid(Behaviour), find<Component>()).hookMask = 0;
}

TypeInfo& Registry::addType(std::string name, std::type_index t, const TypeInfo* base) {
  if (byName_.count(name)) Log::error("Type \"" + name + "\" is registered twice");
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->type = t;
  info->base = base;
  if (base) {
    info->fields = base->fields;
    info->methodsById = base->methodsById;
    info->routines = base->routines;
  }
  TypeInfo& ref = *info;
  byName_[ref.name] = &ref;
  byType_[t] = &ref;
  types_.push_back(std::move(info));
  return ref;
}

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

int Registry::internMethod(const std::string& name) {
  auto it = methodIds_.find(name);
  if (it != methodIds_.end()) return it->second;
  int id = static_cast<int>(methodIds_.size());
  methodIds_.emplace(name, id);
  for (auto& c : cache_) c = CacheEntry{};  // a cached "unknown" may now be known
  return id;
}

int Registry::methodId(std::string_view name) const {
  size_t slot = ((reinterpret_cast<uintptr_t>(name.data()) >> 3) ^ name.size()) & 255;
  CacheEntry& c = cache_[slot];
  // Same address and length, and the same content (a reused buffer may hold another name).
  if (c.ptr == name.data() && c.name.size() == name.size() && std::memcmp(c.name.data(), name.data(), name.size()) == 0)
    return c.id;
  auto it = methodIds_.find(name);
  int id = it == methodIds_.end() ? -1 : it->second;
  c.ptr = name.data();
  c.name.assign(name);
  c.id = id;
  return id;
}

namespace detail {
void setField(TypeInfo& t, FieldInfo f) {
  for (auto& existing : t.fields)
    if (existing.name == f.name) {
      existing = std::move(f);
      return;
    }
  t.fields.push_back(std::move(f));
}

void setMethod(Registry& r, TypeInfo& t, const std::string& name,
               std::function<bool(Component&, const MessageArg&)> call) {
  auto m = std::make_unique<MethodInfo>();
  m->name = name;
  m->id = r.internMethod(name);
  m->call = std::move(call);
  if (static_cast<int>(t.methodsById.size()) <= m->id) t.methodsById.resize(m->id + 1, nullptr);
  t.methodsById[m->id] = m.get();
  t.ownMethods.push_back(std::move(m));
}

void setRoutine(TypeInfo& t, const std::string& name,
                std::function<bool(Component&, const MessageArg&, Routine&)> call) {
  t.routines[name] = RoutineMethodInfo{name, std::move(call)};
}
}  // namespace detail

}  // namespace engine
