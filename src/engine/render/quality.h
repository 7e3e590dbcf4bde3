#pragma once
// Quality levels and shader warm-up.
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources.h"

namespace engine {

class World;

enum class ShadowQuality { Disable, HardOnly, All };

// One per world. Levels by name; the data resource "QualitySettings" ({"kind": "data", "names": [...],
// "level": 3}) replaces the default names and level when the service is made. The level starts at the last
// (best) one; an index out of range is clamped; an unknown name is a warning line and no change.
class QualitySettings {
 public:
  explicit QualitySettings(World& world);
  static const std::vector<std::string>& defaultNames();
  const std::vector<std::string>& names() const { return names_; }
  // Replaces the names; the level is clamped into the new range.
  void setNames(std::vector<std::string> names);
  int level() const { return level_; }
  const std::string& levelName() const;
  void setLevel(int index, bool applyExpensiveChanges = true);
  bool setLevel(std::string_view name, bool applyExpensiveChanges = true);
  // What the last setLevel asked for, and how many level changes were made.
  bool lastApplyExpensiveChanges() const { return lastExpensive_; }
  int changeCount() const { return changes_; }
  ShadowQuality shadows = ShadowQuality::All;

 private:
  std::vector<std::string> names_;
  int level_ = 0;
  bool lastExpensive_ = false;
  int changes_ = 0;
};

// A set of shader variants to prepare ahead of use: {"kind": "shaderVariantCollection", "shaders": [...]}.
class ShaderVariantCollection : public Resource {
 public:
  std::vector<std::string> shaders;
  void warmUp() { ++warmUps_; }
  bool isWarmedUp() const { return warmUps_ > 0; }
  int warmUpCount() const { return warmUps_; }

 private:
  int warmUps_ = 0;
};

}  // namespace engine
