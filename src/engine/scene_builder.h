#pragma once
// Builds objects from scene and template data. The object format:
//   {"name": "Box", "tag": "Untagged", "layer": 0, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees) or [x, y, z, w], "scale": [x, y, z],
//    "components": [{"type": "TypeName", "enabled": true, <field>: <value>, ...,
//                    "fields": {<field>: <value>, ...}}],
//    "children": [ <object>, ... ]}
// A scene file is {"objects": [ <object>, ... ]}. References name objects by path from the top objects of
// the file ("Root/Child"). Objects are built inactive and complete (fields set, references resolved) before
// any creation hook runs. Errors name the file and the JSON path; a bad component or field is left out
// and the rest loads, and so is an object nested deeper than kMaxDataNesting objects. A field whose name is
// one of the component keys ("type", "enabled") is set inside "fields", unless the type has a field "fields".
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_key.h"
#include "engine/field_codec.h"

namespace engine {

// The key of a component's nested fields, for fields named like a component key.
inline constexpr const char* kFieldsKey = "fields";

class World;
class Object;

class SceneBuilder : public LoadContext {
 public:
  SceneBuilder(World& world, std::string file) : world_(world), file_(std::move(file)) {}
  std::vector<std::unique_ptr<Object>> buildScene(const Json& content);
  std::unique_ptr<Object> buildTemplate(const Json& object);
  // False when the file's structure was unusable (the caller keeps what it had).
  bool ok() const { return ok_; }
  int errors() const { return errors_; }

  Object* resolveObject(std::string_view path) override;
  std::shared_ptr<Resource> loadResource(std::string_view name) override;
  Component* componentByTypeName(Object& object, std::string_view typeName) override;
  void error(std::string_view message) override;
  void warning(std::string_view message);

 private:
  struct PendingFields {
    Component* component;
    const Json* json;
    std::string path;
  };
  // `depth` counts the object's level, 1 for a top object of the file.
  std::unique_ptr<Object> buildObject(const Json& j, const std::string& path, int depth);
  void readTransform(Object& o, const Json& j);
  void setFields();

  static constexpr EngineKey key_{};
  World& world_;
  std::string file_;
  std::vector<Object*> tops_;
  std::vector<PendingFields> pending_;
  bool ok_ = true;
  int errors_ = 0;
  std::string overridePath_;
};

}  // namespace engine
