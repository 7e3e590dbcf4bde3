#pragma once
// Shaders declare named properties (data: {"kind": "shader", "properties": {"_Color": "color", ...}}, types
// "float", "range", "color", "vector", "texture"); materials hold values for them. hasProperty answers from the
// shader; values of any name can be set and read whatever the shader declares. Global floats are shared by
// all materials (one set per process).
// Materials as resources: {"kind": "material", "shader": "NAME", "color": [r, g, b, a], "floats": {"_F": 1},
// "colors": {"_C": [r, g, b, a]}, "vectors": {"_V": [x, y, z, w]}, "textures": {"_MainTex": "NAME"}};
// without "shader" a material uses the standard shader.
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/maths.h"
#include "engine/render/texture.h"
#include "engine/resources.h"

namespace engine {

enum class ShaderPropertyType { Float, Color, Vector, Texture };

class Shader : public Resource {
 public:
  std::map<std::string, ShaderPropertyType, std::less<>> properties;
  bool hasProperty(std::string_view name) const { return properties.count(name) > 0; }
  // The shader every material without one uses: "_Color" and "_MainTex".
  static std::shared_ptr<Shader> standard();
};

class Material : public Resource {
 public:
  explicit Material(std::shared_ptr<Shader> shader = Shader::standard());
  // A copy with the same shader and values, named "NAME (Instance)" (renderers' own materials are copies
  // of the shared one).
  std::shared_ptr<Material> clone() const;
  std::shared_ptr<Shader> shader;

  bool hasProperty(std::string_view name) const;
  void setFloat(const std::string& name, float v);
  float getFloat(const std::string& name) const;  // unset: the global float of that name, else 0
  void setColor(const std::string& name, Color c);
  Color getColor(const std::string& name) const;  // white when unset
  void setVector(const std::string& name, Vec4 v);
  Vec4 getVector(const std::string& name) const;  // zero when unset
  void setTexture(const std::string& name, std::shared_ptr<Texture> t);
  std::shared_ptr<Texture> getTexture(const std::string& name) const;  // null when unset
  // "_Color" and "_MainTex".
  Color color() const { return getColor("_Color"); }
  void setColor(Color c) { setColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return getTexture("_MainTex"); }
  void setMainTexture(std::shared_ptr<Texture> t) { setTexture("_MainTex", std::move(t)); }

  static void setGlobalFloat(const std::string& name, float v);
  static float getGlobalFloat(const std::string& name);  // 0 when unset
  static void resetGlobals();

 private:
  using Value = std::variant<float, Color, Vec4, std::shared_ptr<Texture>>;
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
