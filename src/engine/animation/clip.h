#pragma once
// Animation clips (data kind "clip"), the pose they write to an object tree, and clip events.
// Property names: localPosition.x/y/z, localEulerAngles.x/y/z, localScale.x/y/z, active (on above 0.5),
// material._Name (the first renderer's own material), Type.field (a float field of a registered component).
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/curve.h"
#include "engine/message.h"
#include "engine/ref.h"
#include "engine/resources.h"

namespace engine {

class Component;
class Object;
struct FieldInfo;

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
bool parseWrapMode(const std::string& s, WrapMode& out);

struct AnimationEvent {
  float time = 0;
  std::string function;
  MessageArg argument;  // data: numbers (int or float), strings, bools; none when absent
};

struct ClipCurve {
  std::string path;      // below the animated object; "" is the object itself
  std::string property;  // see the list above
  AnimationCurve curve;
};

class AnimationClip : public Resource {
 public:
  float length = 1;
  WrapMode wrapMode = WrapMode::Once;
  std::vector<AnimationEvent> events;  // kept sorted by time
  std::vector<ClipCurve> curves;

  // The last segment of the resource name, unless set.
  const std::string& clipName() const;
  void setClipName(std::string n) { clipName_ = std::move(n); }
  void addEvent(AnimationEvent e);
  void setCurve(std::string path, std::string property, AnimationCurve c);
  // An independent copy (its events and curves may be changed without touching this one).
  std::shared_ptr<AnimationClip> copy() const;
  // Loader of {"kind": "clip", ...}.
  static std::shared_ptr<Resource> load(const Json& j, const std::string& file);

 private:
  mutable std::string clipName_;
};

// Local clip time for an unwrapped time under a wrap mode (Once and ClampForever clamp to 0..length).
float wrapTime(float t, float length, WrapMode mode);
// Calls events crossed when unwrapped time moves from `from` to `to` (either direction), once per pass,
// on every component of `target` with a method of that name. `includeFrom` also fires events at `from`.
void fireEvents(const AnimationClip& clip, WrapMode mode, float from, float to, bool includeFrom, Object& target);

// The animated values of one object tree: curves bind to channels, weighted values accumulate per layer
// (a layer's weights are normalised when they sum above 1; a higher layer blends over lower ones by its
// weight; additive values add their change from the curve's first key) and apply() writes them.
// Component fields cannot be read back: a partial weight blends them against 0.
class Pose {
 public:
  explicit Pose(Object& root) : root_(&root) {}
  // The channel of each of the clip's curves, made on first use.
  const std::vector<int>& bind(const AnimationClip& clip);
  void rebind();
  void beginLayer();
  void add(const AnimationClip& clip, float localTime, float weight, bool additive);
  void endLayer(float layerWeight);
  void apply();
  // The pose of one clip alone at full weight, written at once (what add, endLayer and apply would give).
  void writeDirect(const AnimationClip& clip, float localTime);
  // Root motion: the root's localPosition curves are not written; apply() reports the change of their
  // value since the previous apply (0 on the first) in deltaPosition. A loop's wrap reads as a jump back.
  bool rootMotion = false;
  Vec3 deltaPosition{0};

 private:
  enum class Kind { None, Position, Euler, Scale, Active, Material, Field };
  struct Channel {
    Ref<Object> target;
    Object* raw = nullptr;  // target while the world's destroy epoch is epoch_
    Kind kind = Kind::None;
    int axis = 0;
    std::string name;
    Ref<Component> component;
    const FieldInfo* field = nullptr;
    float acc = 0, wsum = 0, add = 0, result = 0;
    bool hasResult = false, inLayer = false;
    bool root = false;
    bool hadRoot = false;
    float lastRoot = 0;
  };
  int channelFor(const std::string& path, const std::string& property);
  void refresh();
  long epoch_ = -1;
  float read(Channel& c);
  void write(Channel& c, float v);
  Object* root_;
  std::vector<Channel> channels_;
  std::vector<std::pair<const AnimationClip*, std::vector<int>>> bindings_;
  std::vector<int> layerTouched_, frameTouched_;
};

}  // namespace engine
