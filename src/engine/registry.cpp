#include "engine/registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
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
  TypeInfo& root = addType("Component", typeid(Component), typeid(void));
  root.isInstance = [](const Component&) { return true; };
  link(root);
  TypeInfo& behaviour = add<Behaviour>("Behaviour");
  behaviour.factory = nullptr;  // a plain behaviour does nothing: scene data never makes one
  // Scene events switch behaviours on and off by sending "setEnabled"(bool) to their object: every behaviour
  // there takes it, the way an editor binding sets a component's enabled flag.
  TypeBuilder<Behaviour>(*this, behaviour).method("setEnabled", &Behaviour::setEnabled);
  link(behaviour);
}

TypeInfo& Registry::addType(std::string name, std::type_index t, std::type_index base) {
  if (byName_.count(name)) Log::error("Type \"" + name + "\" is registered twice");
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->type = t;
  info->baseType = base;
  TypeInfo& ref = *info;
  byName_[ref.name] = &ref;
  byType_[t] = &ref;
  types_.push_back(std::move(info));
  return ref;
}

namespace {
// A field of that name takes the place of the one there, else it comes last.
void putField(std::vector<FieldInfo>& fields, FieldInfo f) {
  auto same = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& e) { return e.name == f.name; });
  if (same != fields.end()) *same = std::move(f);
  else fields.push_back(std::move(f));
}

// The base's resolved tables, then the type's own entries over them.
void resolve(TypeInfo& t) {
  if (t.base) {
    t.fields = t.base->fields;
    t.methodsById = t.base->methodsById;
    t.routines = t.base->routines;
  } else {
    t.fields.clear();
    t.methodsById.clear();
    t.routines.clear();
  }
  for (const FieldInfo& f : t.ownFields) putField(t.fields, f);
  for (const auto& m : t.ownMethods) {
    if (static_cast<int>(t.methodsById.size()) <= m->id) t.methodsById.resize(m->id + 1, nullptr);
    t.methodsById[m->id] = m.get();
  }
  for (const RoutineMethodInfo& r : t.ownRoutines) t.routines[r.name] = r;
}

std::string readableName(std::type_index t) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> s(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && s ? s.get() : t.name();
}
}  // namespace

void Registry::link(TypeInfo& t) {
  if (t.baseType != typeid(void)) {
    auto it = byType_.find(t.baseType);
    t.base = it == byType_.end() ? nullptr : it->second;
  }
  // Resolves t, then every type below it, breadth first: a type's base is always resolved before it.
  std::vector<TypeInfo*> pending{&t};
  for (size_t i = 0; i < pending.size(); ++i) {
    TypeInfo& u = *pending[i];
    resolve(u);
    for (auto& d : types_)
      if (d->baseType == u.type && d.get() != &u) {
        d->base = &u;
        pending.push_back(d.get());
      }
  }
}

bool Registry::check() {
  bool complete = true;
  for (const auto& t : types_) {
    if (t->base || t->baseType == typeid(void)) continue;
    complete = false;
    if (std::find(reported_.begin(), reported_.end(), t.get()) != reported_.end()) continue;
    reported_.push_back(t.get());
    const std::string base = readableName(t->baseType);
    const std::string unqualified = base.substr(base.find_last_of(':') + 1);  // npos + 1 is 0
    Log::error("Type \"" + t->name + "\": its base class " + base +
               " is not registered, so the type lacks the base's fields and methods; register the base too, "
               "abstract bases as well: registry.add<" +
               base + ">(\"" + unqualified + "\")");
  }
  return complete;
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
void setField(TypeInfo& t, FieldInfo f) { putField(t.ownFields, std::move(f)); }

void setMethod(Registry& r, TypeInfo& t, const std::string& name,
               std::function<bool(Component&, const MessageArg&)> call) {
  auto m = std::make_unique<MethodInfo>();
  m->name = name;
  m->id = r.internMethod(name);
  m->call = std::move(call);
  t.ownMethods.push_back(std::move(m));
}

void setRoutine(TypeInfo& t, const std::string& name,
                std::function<bool(Component&, const MessageArg&, Routine&)> call) {
  t.ownRoutines.push_back(RoutineMethodInfo{name, std::move(call)});
}
}  // namespace detail

}  // namespace engine
