/*
 * Keeps named values for materials, one variant per name, so setting a colour under a name that
 * held a float replaces the float. A getter looks in the material's own map, accepts the entry
 * only if it holds the type asked for, and otherwise gives a default; for floats that default
 * comes from a map shared by the whole process.
 */
#include "engine/render/material.h"

#include <unordered_map>

namespace engine {
namespace {
std::unordered_map<std::string, float>& globalFloats() {
  static std::unordered_map<std::string, float> floats;
  return floats;
}
}  // namespace

std::shared_ptr<Shader> Shader::standard() {
  static const std::shared_ptr<Shader> shader = [] {
    auto s = std::make_shared<Shader>();
    s->setName("Standard");
    s->properties = {{"_Color", ShaderPropertyType::Color}, {"_MainTex", ShaderPropertyType::Texture}};
    return s;
  }();
  return shader;
}

// A null shader becomes the standard one; the field is public and may be nulled later, which is
// why hasProperty tests it.
Material::Material(std::shared_ptr<Shader> s) : shader(s ? std::move(s) : Shader::standard()) {}

std::shared_ptr<Material> Material::clone() const {
  auto m = std::make_shared<Material>(shader);
  // Copies the map, so later sets on either material leave the other alone; textures are shared
  // pointers and stay common to both.
  m->values_ = values_;
  m->setName(name() + " (Instance)");
  return m;
}

bool Material::hasProperty(std::string_view name) const { return shader && shader->hasProperty(name); }

void Material::setFloat(const std::string& name, float v) { values_[name] = v; }
float Material::getFloat(const std::string& name) const {
  auto it = values_.find(name);
  if (it != values_.end())
    if (auto* f = std::get_if<float>(&it->second)) return *f;
  // Reached also when the name holds another type: after setColor("_F", c), getFloat("_F") gives
  // the global "_F", or 0.
  return getGlobalFloat(name);
}

void Material::setColor(const std::string& name, Color c) { values_[name] = c; }
Color Material::getColor(const std::string& name) const {
  auto it = values_.find(name);
  if (it != values_.end())
    if (auto* c = std::get_if<Color>(&it->second)) return *c;
  return Color::white;
}

void Material::setVector(const std::string& name, Vec4 v) { values_[name] = v; }
Vec4 Material::getVector(const std::string& name) const {
  auto it = values_.find(name);
  if (it != values_.end())
    if (auto* v = std::get_if<Vec4>(&it->second)) return *v;
  return Vec4(0);
}

void Material::setTexture(const std::string& name, std::shared_ptr<Texture> t) { values_[name] = std::move(t); }
std::shared_ptr<Texture> Material::getTexture(const std::string& name) const {
  auto it = values_.find(name);
  if (it != values_.end())
    if (auto* t = std::get_if<std::shared_ptr<Texture>>(&it->second)) return *t;
  return nullptr;
}

void Material::setGlobalFloat(const std::string& name, float v) { globalFloats()[name] = v; }
float Material::getGlobalFloat(const std::string& name) {
  auto it = globalFloats().find(name);
  return it == globalFloats().end() ? 0.0f : it->second;
}
void Material::resetGlobals() { globalFloats().clear(); }

}  // namespace engine
