/*
 * Builds object trees from scene and template JSON in two passes. The first creates the objects,
 * their transforms and their components, and queues each component with its JSON in pending_; the
 * second, setFields(), fills the component fields. The split lets a field refer to an object that
 * stands later in the file, because resolveObject() searches tops_, which is complete by then. The
 * queue points into the caller's JSON, so that document must stay alive and unchanged until the
 * build call returns. Faulty parts are reported with their JSON path and left out while the rest
 * is still built.
 */
#include "engine/scene_builder.h"

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

// overridePath_ already carries the leading "$", so the first character of jsonPath() is dropped:
// "$.objects[2]" and "$.name" are reported as "$.objects[2].name". Counting an error does not
// clear ok_; that happens only when the scene has no object list or a template's root cannot be
// built.
void SceneBuilder::error(std::string_view message) {
  ++errors_;
  Log::error(file_ + ": " + (overridePath_.empty() ? jsonPath() : overridePath_ + jsonPath().substr(1)) + ": " +
             std::string(message));
}

void SceneBuilder::warning(std::string_view message) {
  Log::warning(file_ + ": " + (overridePath_.empty() ? jsonPath() : overridePath_ + jsonPath().substr(1)) + ": " +
               std::string(message));
}

std::vector<std::unique_ptr<Object>> SceneBuilder::buildScene(const Json& content) {
  std::vector<std::unique_ptr<Object>> roots;
  if (!content.is_object() || !content.contains("objects") || !content["objects"].is_array()) {
    error("a scene needs an \"objects\" array");
    ok_ = false;
    return roots;
  }
  const Json& list = content["objects"];
  for (size_t i = 0; i < list.size(); ++i) {
    std::string path = "$.objects[" + std::to_string(i) + "]";
    if (auto o = buildObject(list[i], path, 1)) {
      // The raw pointer stays good after the move below, which passes on ownership without moving
      // the object itself.
      tops_.push_back(o.get());
      roots.push_back(std::move(o));
    }
  }
  setFields();
  return roots;
}

std::unique_ptr<Object> SceneBuilder::buildTemplate(const Json& object) {
  auto root = buildObject(object, "$.object", 1);
  if (!root) {
    ok_ = false;
    return nullptr;
  }
  tops_.push_back(root.get());
  setFields();
  return root;
}

std::unique_ptr<Object> SceneBuilder::buildObject(const Json& j, const std::string& path, int depth) {
  overridePath_ = path;
  // In a scene, an object at depth d sits at JSON level 2d + 1, as each generation adds a children
  // array and an object. A scene within the 256 levels of readJsonFile() thus ends at depth 127;
  // this check bounds the recursion for content that came another way.
  if (depth > kMaxDataNesting) {
    error("objects nested deeper than " + std::to_string(kMaxDataNesting) + " levels; this one is left out");
    overridePath_.clear();
    return nullptr;
  }
  if (!j.is_object()) {
    error(std::string("expected an object, found ") + jsonTypeName(j));
    overridePath_.clear();
    return nullptr;
  }
  std::string name = "Object";
  if (j.contains("name")) {
    PathScope s(*this, ".name");
    FieldCodec<std::string>::read(j["name"], name, *this);
  }
  auto o = std::make_unique<Object>(world_, name);
  if (j.contains("tag")) {
    PathScope s(*this, ".tag");
    std::string tag;
    if (FieldCodec<std::string>::read(j["tag"], tag, *this)) o->setTag(tag);
  }
  if (j.contains("layer")) {
    PathScope s(*this, ".layer");
    int layer = 0;
    if (FieldCodec<int>::read(j["layer"], layer, *this)) o->setLayer(layer);
  }
  if (j.contains("active")) {
    PathScope s(*this, ".active");
    bool active = true;
    if (FieldCodec<bool>::read(j["active"], active, *this)) o->setActiveSelfFlag(key_, active);
  }
  readTransform(*o, j);
  if (j.contains("components")) {
    const Json& list = j["components"];
    if (!list.is_array()) {
      PathScope s(*this, ".components");
      error("expected an array of components");
    } else {
      for (size_t i = 0; i < list.size(); ++i) {
        std::string cpath = path + ".components[" + std::to_string(i) + "]";
        overridePath_ = cpath;
        const Json& cj = list[i];
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
          error("a component needs a \"type\" name");
          continue;
        }
        std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* t = world_.registry().find(typeName);
        // A type that is registered without a factory cannot be created and is reported like an
        // unknown one.
        if (!t || !t->factory) {
          PathScope s(*this, ".type");
          error("unknown component type \"" + typeName + "\"");
          continue;
        }
        auto c = t->factory();
        c->bind(key_, o.get(), t, t->hookMask);
        if (cj.contains("enabled")) {
          PathScope s(*this, ".enabled");
          bool enabled = true;
          if (FieldCodec<bool>::read(cj["enabled"], enabled, *this)) {
            // Only a Behaviour can be switched off; for another component the value is still
            // checked for its type but has no effect.
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->setEnabled(enabled);
          }
        }
        // Queued before attach(), because `c` is empty once it has been moved from.
        pending_.push_back({c.get(), &cj, cpath});
        o->attach(key_, std::move(c));
      }
    }
  }
  // The component loop left the path of its last component here; errors about the children belong
  // to the object.
  overridePath_ = path;
  if (j.contains("children")) {
    const Json& list = j["children"];
    if (!list.is_array()) {
      PathScope s(*this, ".children");
      error("expected an array of objects");
    } else {
      for (size_t i = 0; i < list.size(); ++i)
        if (auto child = buildObject(list[i], path + ".children[" + std::to_string(i) + "]", depth + 1))
          o->adoptChild(key_, std::move(child));
    }
  }
  overridePath_.clear();
  return o;
}

void SceneBuilder::readTransform(Object& o, const Json& j) {
  Transform& t = o.transform();
  if (j.contains("position")) {
    PathScope s(*this, ".position");
    Vec3 v;
    if (FieldCodec<Vec3>::read(j["position"], v, *this)) t.setLocalPosition(v);
  }
  if (j.contains("rotation")) {
    PathScope s(*this, ".rotation");
    Quat q;
    if (FieldCodec<Quat>::read(j["rotation"], q, *this)) t.setLocalRotation(q);
  }
  if (j.contains("scale")) {
    PathScope s(*this, ".scale");
    Vec3 v;
    if (FieldCodec<Vec3>::read(j["scale"], v, *this)) t.setLocalScale(v);
  }
  // Cleared last, so that the placement read from the file does not count as a change, whatever
  // the setters did to the flag.
  t.hasChanged = false;
}

void SceneBuilder::setFields() {
  for (auto& p : pending_) {
    overridePath_ = p.path;
    const TypeInfo* t = p.component->type();
    // An unknown field is only a warning and does not raise the error count. A value that cannot
    // be read does not stop the fields after it.
    auto setField = [&](const std::string& key, const Json& value) {
      const FieldInfo* f = t->field(key);
      if (!f) return warning("unknown field \"" + key + "\" of " + t->name);
      f->read(*p.component, value, *this);
    };
    for (auto& [key, value] : p.json->items()) {
      // Both were used up when the component was created.
      if (key == "type" || key == "enabled") continue;
      PathScope s(*this, "." + key);
      // A type that has a field of its own named like kFieldsKey gets the value as that field;
      // otherwise the member is a group whose entries are set one by one. Inside the group "type"
      // and "enabled" are not skipped, so fields with those names can be reached there.
      if (key != kFieldsKey || t->field(key)) {
        setField(key, value);
      } else if (!value.is_object()) {
        error("expected an object of fields");
      } else {
        for (auto& [inner, innerValue] : value.items()) {
          PathScope si(*this, "." + inner);
          setField(inner, innerValue);
        }
      }
    }
  }
  overridePath_.clear();
  pending_.clear();
}

Object* SceneBuilder::resolveObject(std::string_view path) {
  if (path.empty()) return nullptr;
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  // Top objects may share a name: for "A/B", an "A" without a child "B" is passed over and the
  // next "A" is tried. Objects of this build win over those already in the world.
  for (Object* top : tops_)
    if (top->name() == first) {
      if (slash == std::string_view::npos) return top;
      if (Object* o = top->findPath(path.substr(slash + 1))) return o;
    }
  // Objects already loaded (the ones kept across loads, say) by their path.
  return world_.find(path);
}

std::shared_ptr<Resource> SceneBuilder::loadResource(std::string_view name) { return world_.resources().load(name); }

Component* SceneBuilder::componentByTypeName(Object& object, std::string_view typeName) {
  const TypeInfo* t = world_.registry().find(typeName);
  if (!t) return nullptr;
  for (auto& c : object.ownedComponents(key_))
    if (c->type() && c->type()->isA(t)) return c.get();
  return nullptr;
}

}  // namespace engine
