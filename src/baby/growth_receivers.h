#pragma once
// The receivers of "growthSimpleEvent": each acts on the messages that carry its `eventName` and turns the
// progress of the growth window (the parameter, 0 to 1) into a visible change.
//   GrowthDeform          a face deformation: value = parameter - 0.5
//   GrowthShowModel       shows a model and fades its colour from startColor to endColor
//   GrowthTransformation  moves, turns and scales its object between two poses
//   GrowthChangeSyncronizeText  gives a localised text a new key and shows it
//   GrowthTooth           shows one tooth: the message "<teethEventBase><increment + 2 * couple>"; which tooth
//                         of its couple came first is drawn once and kept in the "baby" record
#include <string>

#include "baby/growth_event_simple.h"
#include "engine/maths.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "scene/extended_behaviour.h"

namespace engine {
class Renderer;
}

namespace game {

class BabyData;
class CharacterDeformations;
class DataField;
class SyncronizeText;

class GrowthDeform : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<GrowthDeform>& b);
  std::string eventName;
  engine::Ref<CharacterDeformations> deformator;
  int deformation = 0;  // index into the deformator's values
  void growthSimpleEvent(const GrowthEventSimple::Event& evt);
};

class GrowthShowModel : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<GrowthShowModel>& b);
  std::string eventName;
  engine::Ref<engine::Renderer> target;
  bool changeMaterials = true;
  engine::Color startColor{1, 1, 1, 0};
  engine::Color endColor{1, 1, 1, 1};
  void growthSimpleEvent(const GrowthEventSimple::Event& evt);
};

class GrowthTransformation : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<GrowthTransformation>& b);
  std::string eventName;
  engine::Ref<engine::Object> start, stop;  // the two poses
  void growthSimpleEvent(const GrowthEventSimple::Event& evt);
};

class GrowthChangeSyncronizeText : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<GrowthChangeSyncronizeText>& b);
  std::string eventName;
  std::string newString;               // the text key
  engine::Ref<SyncronizeText> target;  // found below this object on first use when not set
  void growthSimpleEvent(const GrowthEventSimple::Event& evt);
};

class GrowthTooth : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<GrowthTooth>& b);
  std::string eventName;
  std::string babyDataString = "baby";
  std::string teethEventBase = "tooth";
  int increment = 0;
  engine::Ref<engine::Renderer> target;
  // 0 or less: the first couple, drawn into "firstTooth"; at most kMaxCouple (the record keeps one entry per
  // couple up to it).
  static constexpr int kCouple = 1, kMaxCouple = 100;
  int couple = kCouple;
  engine::Random r = engine::Random::fromClock();
  int tooth = -1;  // which tooth of the couple came first (0 or 1) once initialised
  BabyData* babyData();
  void growthSimpleEvent(const GrowthEventSimple::Event& evt);

 private:
  void initializeTooth();
  bool initialized_ = false;
  engine::Ref<DataField> babyField_;
};

// Shows a renderer: its object and the renderer itself become active.
void showRenderer(engine::Renderer& renderer);

}  // namespace game
