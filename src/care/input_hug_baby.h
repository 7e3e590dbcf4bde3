#pragma once
// Rocking the baby by moving the phone while it is held (the hug enables this on its own object and disables it
// when the hug stops). A steady tilt turns the camera pivot within small limits; a change of acceleration counts
// as rocking: it adds hug time to the hug objectives and fills a calming gauge that, once nearly full, asks the
// hug to calm the baby, at most once per enabling. The first enabling (the scene's own) switches it off again.
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class HugBaby;
class ObjectiveHug;

class InputHugBaby : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<InputHugBaby>& b);

  engine::Ref<engine::Object> rotateCamera;           // the camera pivot turned by the tilt
  engine::Vec3 baseVector{1, 0, 0};                   // pivot-local axis of the forward/back tilt
  engine::Vec3 secondaryVector{0, 0, 1};              // pivot-local axis of the sideways tilt
  float maximumRotation = 30;                         // degrees, sideways
  float secondaryMaximumRotation = 10;                // degrees, forward/back
  float power = 0.5f;                                 // gain of the sideways tilt
  float smoothPower = 0.5f;                           // smoothing of the tilt (share kept per second: 1 - value)
  float secondaryPower = 0.2f;                        // gain of the forward/back tilt
  float smoothPowerForStop = 0.1f;                    // smoothing of the motion measure
  float stopTolerance = 0.1f;                         // motion measure from which the phone counts as rocking
  float cryReductionPerSecond = 0.1f;                 // fall of the gauge per second when not rocking
  float cryStepPerSecond = 0.1f;                      // rise of the gauge per second when rocking
  float minimumReductionToStop = 0.1f;                // the baby is calmed at a gauge of 1 - this value
  bool doubleEnable = true;                           // the first enabling switches the component off at once
  bool canStop = true;                                // kept for the tutorial steps
  bool canStopCrying = true;                          // rocking may calm the baby
  std::vector<engine::Ref<ObjectiveHug>> objectives;  // receive rocking time
  float energyTime = 1;                               // rise per second of the tilt's strength after enabling

  // Run time.
  float energy = 0;
  bool crying = false;  // from enabling until the baby is calmed
  engine::Vec3 current{0}, currentSmooth{0}, destination{0};
  bool hasLastAcceleration = false;
  engine::Vec3 lastAcceleration{0};
  engine::Vec3 direction{0}, secondaryDirection{0};
  engine::Quat baseCameraRotation = engine::maths::identity();
  float reduction = 0;  // the calming gauge, 0..1

  // The pivot's local rotation; writing resets it to identity, then turns it by the given rotation.
  engine::Quat rotation() const;
  void setRotation(engine::Quat q);

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  HugBaby* hugBaby();
  void tilt();
  void rock(float dt);
  engine::Ref<HugBaby> hugBaby_;
};

}  // namespace game
