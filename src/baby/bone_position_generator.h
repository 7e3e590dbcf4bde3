#pragma once
// The bone-position generators: editor-time tools that play a clip frame by frame and sample the world
// position of a bone at given times, so that drag-to-open objects, the pram and the rocking chair can
// follow the path as a BonePositionInformations list. The generator framework calls executeInFrame once a
// frame until it answers false: the first playing frame sizes the result; then every frame poses the
// clips (of the generator's own clip animation and of `extraAnimations`) at the current sample, and every
// second frame, once the pose has been applied, reads the bone of that sample.
#include <vector>

#include "baby/bone_position_informations.h"
#include "engine/animation/animation.h"
#include "scene/utilities.h"

namespace game {

class BonePositionGeneratorBase : public Generator {
 public:
  using Base = Generator;
  static void describe(engine::TypeBuilder<BonePositionGeneratorBase>& b);

  std::vector<engine::Ref<engine::Animation>> extraAnimations;
  std::vector<engine::Vec3> positions;  // the result
  int frames = 0;                       // frames run since sampling began
  int current = 0;                      // the sample being taken

  bool executeInFrame(bool isPlaying) override;
  // A new scene object named like the generator, holding the sampled positions.
  engine::Object* generateTemplateObject(Generator* obj) override;
  bool changeMode(bool playMode) override { return !playMode; }

 protected:
  // The samples: bone, time and whether the time is normalised, by sample.
  virtual int boneCount() const = 0;
  virtual int timeCount() const = 0;
  virtual engine::Object* boneAt(int sample) const = 0;
  virtual float timeAt(int sample) const = 0;
  virtual bool normalizedAt(int sample) const = 0;

 private:
  void pose(engine::Animation& animation, int sample) const;
};

// One bone, time and flag per sample.
class BonePositionGenerator : public BonePositionGeneratorBase {
 public:
  using Base = BonePositionGeneratorBase;
  static void describe(engine::TypeBuilder<BonePositionGenerator>& b);

  std::vector<engine::Ref<engine::Object>> bone;
  std::vector<float> time;
  std::vector<bool> normalized;

 protected:
  int boneCount() const override { return static_cast<int>(bone.size()); }
  int timeCount() const override { return static_cast<int>(time.size()); }
  engine::Object* boneAt(int sample) const override { return bone[sample].get(); }
  float timeAt(int sample) const override { return time[sample]; }
  bool normalizedAt(int sample) const override {
    return sample < static_cast<int>(normalized.size()) && normalized[sample];
  }
};

// One bone sampled at numberOfSteps + 1 evenly spaced times from startTime to stopTime.
class BonePositionGeneratorInterval : public BonePositionGeneratorBase {
 public:
  using Base = BonePositionGeneratorBase;
  static void describe(engine::TypeBuilder<BonePositionGeneratorInterval>& b);

  engine::Ref<engine::Object> bone;
  float startTime = 0, stopTime = 1;
  bool normalized = false;
  int numberOfSteps = 1;  // at least 1

 protected:
  int boneCount() const override { return bone && numberOfSteps >= 1 ? numberOfSteps + 1 : 0; }
  int timeCount() const override { return numberOfSteps >= 1 ? numberOfSteps + 1 : 0; }
  engine::Object* boneAt(int) const override { return bone.get(); }
  float timeAt(int sample) const override {
    return startTime + (stopTime - startTime) * static_cast<float>(sample) / static_cast<float>(numberOfSteps);
  }
  bool normalizedAt(int) const override { return normalized; }
};

}  // namespace game
