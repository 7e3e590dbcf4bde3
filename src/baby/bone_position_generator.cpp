/*
 * Steps a clip through a list of sample times and records where a bone is at each one.
 * executeInFrame is the driver: it sizes the result, then alternates between posing the animations
 * and reading the bone, with frames and current holding the progress between calls. The subclasses
 * supply the bone, time and flag of each sample through the virtual methods.
 * generateTemplateObject copies out whatever positions holds, so it belongs after the sampling has
 * ended.
 */
#include "baby/bone_position_generator.h"

#include <algorithm>

#include "engine/component_log.h"
#include "engine/object.h"
#include "engine/world.h"

namespace game {

void BonePositionGeneratorBase::describe(engine::TypeBuilder<BonePositionGeneratorBase>& b) {
  b.field("extraAnimations", &BonePositionGeneratorBase::extraAnimations)
      .field("positions", &BonePositionGeneratorBase::positions)
      .field("frames", &BonePositionGeneratorBase::frames)
      .field("current", &BonePositionGeneratorBase::current);
}

void BonePositionGenerator::describe(engine::TypeBuilder<BonePositionGenerator>& b) {
  b.field("bone", &BonePositionGenerator::bone)
      .field("time", &BonePositionGenerator::time)
      .field("normalized", &BonePositionGenerator::normalized);
}

void BonePositionGeneratorInterval::describe(engine::TypeBuilder<BonePositionGeneratorInterval>& b) {
  b.field("bone", &BonePositionGeneratorInterval::bone)
      .field("startTime", &BonePositionGeneratorInterval::startTime)
      .field("stopTime", &BonePositionGeneratorInterval::stopTime)
      .field("normalized", &BonePositionGeneratorInterval::normalized)
      .field("numberOfSteps", &BonePositionGeneratorInterval::numberOfSteps);
}

// Holds the clip at the sample's time: the pose is applied in the next animation phase.
void BonePositionGeneratorBase::pose(engine::Animation& animation, int sample) const {
  auto clip = animation.defaultClip();
  if (!clip) return;
  const std::string& name = clip->clipName();
  // play comes first and the state is adjusted afterwards: speed 0 stops the clip from running on,
  // so the time set below is the time that gets posed.
  animation.play(name);
  engine::AnimationState* s = animation.state(name);
  if (!s) return;
  s->wrapMode = engine::WrapMode::ClampForever;  // a sample at the clip's end keeps its last frame
  s->speed = 0;
  s->weight = 1;
  if (normalizedAt(sample)) s->setNormalizedTime(timeAt(sample));
  else s->time = timeAt(sample);
}

bool BonePositionGeneratorBase::executeInFrame(bool isPlaying) {
  const int bones = boneCount(), times = timeCount();
  if (bones == 0) {
    if (frames == 0) engine::logError(*this, "no bone to sample");
    return false;
  }
  // With no times there is nothing to do and the answer is false; with times but not yet playing
  // it is true, so the caller keeps asking.
  if (times == 0 || !isPlaying) return times > 0;
  // The shorter list decides: 3 bones and 2 times give 2 samples.
  const int samples = std::min(bones, times);
  if (frames++ == 0) {
    positions.assign(samples, engine::Vec3(0));
    current = 0;
    return true;
  }
  if (current >= samples) return false;
  // For 2 samples: call 1 sizes the list, call 2 poses sample 0, call 3 reads it and poses sample
  // 1, call 4 poses sample 1 again, and call 5 reads it and answers false.
  if (frames % 2 == 1) {  // the pose set in the frame before has been applied
    // A sample whose bone is empty keeps the zero vector from the sizing step and still counts, so
    // later positions stay at their own index.
    if (engine::Object* b = boneAt(current)) positions[current] = b->transform().position();
    ++current;
    if (current >= samples) return false;
  }
  if (auto* own = getComponent<engine::Animation>()) pose(*own, current);
  for (const auto& extra : extraAnimations)
    if (engine::Animation* a = extra.get()) pose(*a, current);
  return true;
}

engine::Object* BonePositionGeneratorBase::generateTemplateObject(Generator*) {
  engine::Object* made = world().createObject(object().name());
  auto* info = made->addComponent<BonePositionInformations>();
  info->positions = positions;
  return made;
}

}  // namespace game
