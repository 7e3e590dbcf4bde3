#pragma once
// Easing of numbers, vectors, rotations and colours through animation curves kept in the data asset
// "easer_data", one curve per member of EaserEase in member order. A member without a curve eases linearly.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/curve.h"
#include "engine/maths.h"
#include "engine/resources.h"

namespace game {

enum class EaserEase {
  InSine = 0,
  OutSine = 1,
  InOutSine = 2,
  InBack = 3,
  OutBack = 4,
  InOutBack = 5,
  InCubic = 6,
  OutCubic = 7,
  InOutCubic = 8,
  InElastic = 9,
  OutElastic = 10,
  InOutElastic = 11,
  InBounce = 12,
  OutBounce = 13,
  InOutBounce = 14,
  CustomCurve = 15,
};
constexpr int kEaserEaseCount = 16;
std::string easerEaseName(EaserEase e);

namespace EaserCore {

struct EaserEaseObject {
  std::string name;
  engine::AnimationCurve curve{{{0, 0, 0, 0}, {1, 1, 0, 0}}};
};

struct EaserData {
  std::vector<EaserEaseObject> eases;  // indexed by the EaserEase value
};

// The asset "easer_data": {"kind": "data", "data": {"eases": [{"name", "curve"}, ...]}, "current": -1}.
struct EaserDataWrapper {
  EaserData data;
  int current = -1;
  // Reads the asset's document; an error names the entry at fault.
  static std::optional<EaserDataWrapper> fromJson(const engine::Json& doc, std::string& error);
};

class EaserDataManager {
 public:
  static EaserDataManager& instance();
  static void Init();
  // The curve of that member; none (with a warning) when the asset has no entry for it.
  const engine::AnimationCurve* GetCurve(EaserEase easeType) const;
  // Forgets the loaded curves; the next read loads them again.
  static void reset();

 private:
  EaserDataManager();
  void load();
  std::optional<EaserDataWrapper> _easerData;
  std::map<EaserEase, EaserEaseObject> _eases;
  static inline std::unique_ptr<EaserDataManager> _instance;
};

}  // namespace EaserCore

class Easer {
 public:
  static void Initialize();
  static float Ease(EaserEase easeType, float from, float to, float t);
  static engine::Vec2 EaseVector2(EaserEase easeType, engine::Vec2 from, engine::Vec2 to, float t);
  static engine::Vec3 EaseVector3(EaserEase easeType, engine::Vec3 from, engine::Vec3 to, float t);
  static engine::Color EaseColor(EaserEase easeType, engine::Color from, engine::Color to, float t);
  // Normalised linear interpolation with the eased parameter limited to [0, 1].
  static engine::Quat EaseQuaternion(EaserEase easeType, engine::Quat from, engine::Quat to, float t);
  // Back to the state before the first use.
  static void reset();

 private:
  static float factor(EaserEase easeType, float t);
  static inline bool _initialized = false;
};

}  // namespace game
