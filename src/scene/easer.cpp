/*
 * Eases values by asking a curve for a factor and interpolating between two ends with it. Each
 * Easer function goes through factor(), which initialises on first use and looks the curve up in
 * the single EaserDataManager. The manager fills its map from the asset "easer_data" through
 * EaserDataWrapper::fromJson. A failed load is logged and leaves the map empty, so easing goes on
 * linearly.
 */
#include "scene/easer.h"

#include "engine/log.h"
#include "engine/world.h"

namespace game {

// The table must stay in the order of the enum. A value outside it is returned as its number, so
// 20 gives "20".
std::string easerEaseName(EaserEase e) {
  static const char* const names[kEaserEaseCount] = {
      "InSine",     "OutSine",   "InOutSine",  "InBack",       "OutBack",  "InOutBack", "InCubic",     "OutCubic",
      "InOutCubic", "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce", "InOutBounce", "CustomCurve"};
  const int i = static_cast<int>(e);
  return i >= 0 && i < kEaserEaseCount ? names[i] : std::to_string(i);
}

namespace EaserCore {

// Only the list data.eases is required: without "current" the value stays -1, and an entry without
// a curve keeps the default one. A single malformed entry rejects the whole document, so no partly
// read list gets out.
std::optional<EaserDataWrapper> EaserDataWrapper::fromJson(const engine::Json& doc, std::string& error) {
  EaserDataWrapper out;
  if (doc.contains("current") && doc["current"].is_number_integer()) out.current = doc["current"].get<int>();
  if (!doc.contains("data") || !doc["data"].is_object() || !doc["data"].contains("eases") ||
      !doc["data"]["eases"].is_array()) {
    error = "no list data.eases";
    return std::nullopt;
  }
  const auto& eases = doc["data"]["eases"];
  for (size_t i = 0; i < eases.size(); ++i) {
    EaserEaseObject e;
    const auto& entry = eases[i];
    if (!entry.is_object()) {
      error = "data.eases[" + std::to_string(i) + "] is not an object";
      return std::nullopt;
    }
    if (entry.contains("name") && entry["name"].is_string()) e.name = entry["name"].get<std::string>();
    if (entry.contains("curve") && !engine::AnimationCurve::fromJson(entry["curve"], e.curve)) {
      error = "data.eases[" + std::to_string(i) + "].curve is malformed";
      return std::nullopt;
    }
    out.data.eases.push_back(std::move(e));
  }
  return out;
}

EaserDataManager::EaserDataManager() { load(); }

EaserDataManager& EaserDataManager::instance() {
  if (!_instance) _instance.reset(new EaserDataManager());
  return *_instance;
}

void EaserDataManager::Init() {
  const bool existed = _instance != nullptr;
  EaserDataManager& manager = instance();
  if (existed) manager.load();  // a new manager has just loaded the asset
}

void EaserDataManager::reset() { _instance.reset(); }

// Clears the old state first, so a failed load leaves no stale curves. Pointers returned by
// GetCurve point into _eases and must not be kept across a load or reset.
void EaserDataManager::load() {
  _easerData.reset();
  _eases.clear();
  engine::World* world = engine::World::current();
  auto asset = world ? world->resources().load<engine::DataAsset>("easer_data") : nullptr;
  if (!asset) {
    engine::Log::error("Easer: easer_data.asset not found. Have you created an Easer file yet?");
    return;
  }
  std::string error;
  _easerData = EaserDataWrapper::fromJson(asset->data, error);
  if (!_easerData) {
    engine::Log::error("Easer: resource \"easer_data\": " + error);
    return;
  }
  const auto& eases = _easerData->data.eases;
  // Position alone ties an entry to its member; the entry's name is not consulted. A list of three
  // fills InSine, OutSine and InOutSine, and entries past the sixteenth are ignored.
  for (int v = 0; v < kEaserEaseCount && v < static_cast<int>(eases.size()); ++v)
    _eases[static_cast<EaserEase>(v)] = eases[v];
}

const engine::AnimationCurve* EaserDataManager::GetCurve(EaserEase easeType) const {
  auto it = _eases.find(easeType);
  if (it != _eases.end()) return &it->second.curve;
  engine::Log::warning("Ease of type '" + easerEaseName(easeType) +
                       "' was not found. Have you generated your eases Enum recently?");
  return nullptr;
}

}  // namespace EaserCore

// The flag is set even when the load failed, so a missing asset is not looked up again for every
// eased value.
void Easer::Initialize() {
  if (_initialized) return;
  EaserCore::EaserDataManager::Init();
  _initialized = true;
}

// Both parts go together: the cleared flag makes the next ease call Init(), and the dropped
// manager makes that call build a new one.
void Easer::reset() {
  _initialized = false;
  EaserCore::EaserDataManager::reset();
}

// With a curve, t is passed on unclamped; without one it is limited, so 1.5 gives 1.
float Easer::factor(EaserEase easeType, float t) {
  Initialize();
  const engine::AnimationCurve* c = EaserCore::EaserDataManager::instance().GetCurve(easeType);
  return c ? c->evaluate(t) : engine::maths::clamp01(t);
}

float Easer::Ease(EaserEase easeType, float from, float to, float t) {
  // The factor is not limited, so a curve that rises above 1 overshoots: a factor of 1.1 from 0 to
  // 10 gives 11.
  return from + (to - from) * factor(easeType, t);
}

engine::Vec2 Easer::EaseVector2(EaserEase easeType, engine::Vec2 from, engine::Vec2 to, float t) {
  const float f = factor(easeType, t);
  return from + (to - from) * f;
}

engine::Vec3 Easer::EaseVector3(EaserEase easeType, engine::Vec3 from, engine::Vec3 to, float t) {
  const float f = factor(easeType, t);
  return from + (to - from) * f;
}

engine::Color Easer::EaseColor(EaserEase easeType, engine::Color from, engine::Color to, float t) {
  const float f = factor(easeType, t);
  return {from.r + (to.r - from.r) * f, from.g + (to.g - from.g) * f, from.b + (to.b - from.b) * f,
          from.a + (to.a - from.a) * f};
}

engine::Quat Easer::EaseQuaternion(EaserEase easeType, engine::Quat from, engine::Quat to, float t) {
  // Unlike the other types, a rotation cannot overshoot: an eased 1.1 becomes 1 and stops at the
  // target.
  return engine::maths::lerp(from, to, engine::maths::clamp01(Ease(easeType, 0, 1, t)));
}

}  // namespace game
