#pragma once
// The bath sponge and its foam. Enabled by the soap, the sponge follows one drag: it shrinks, moves with the
// finger at a fixed depth before the drag camera and, while the finger is over the baby's body or face,
// counts the rubbing time and lets foam drops fall where it rubs. One drag counts at most `maxDragPoints`
// seconds; when the time of all drags reaches `washPoints` the wash objectives are done and the bath place
// is closed through the back stack. Each drag needs the soap again.
#include <algorithm>
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "input/following_gesture.h"
#include "objects/input_highlighter_button.h"

namespace engine {
class Camera;
}

namespace game {

class BackStack;
class CharacterBase;
class ChildAnimationOnDrag;
class DropArea;
class InputObject;
class Objective;
class WashBaby;

// One foam drop on the screen overlay: it falls slowly and fades out over its life, then asks its sponge to
// remove it.
class Drop : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Drop>& b);

  float minSize = 0.02f, maxSize = 0.05f;    // viewport units
  float minLife = 2, maxLife = 4;            // seconds
  float minSpeed = 0.01f, maxSpeed = 0.03f;  // screen heights per second
  float z = 0;                               // draw order

  // Run time.
  float life = 0;
  double startTime = 0;
  float speed = 0;
  engine::Vec3 pos{0};  // fractions of the screen width and height, and z
  engine::Ref<ChildAnimationOnDrag> generator;

  // Places the drop at a screen point (pixels) and shows it.
  void setupPosition(engine::Vec2 point);

  void start() override;
  void update() override;

 protected:
  // At the end of its life: asks its generator to remove it, or goes by itself.
  virtual void expire();

 private:
  engine::Random random_ = engine::Random::fromClock();
  bool placed_ = false;  // a template that was never placed stays still
};

// The drops a component lets fall (the sponge's foam, the spoon's crumbs): copies of a template made beside it,
// kept in the component's list until each is removed at the end of its life, or all at once.
template <class D>
D* addDropCopy(std::vector<engine::Ref<D>>& drops, D* original) {
  if (!original) return nullptr;
  engine::Object* copy = original->world().instantiate(original->object(), original->object().parent());
  D* d = copy ? copy->template getComponent<D>() : nullptr;
  if (d) drops.emplace_back(d);
  return d;
}

template <class D>
void removeDropCopy(std::vector<engine::Ref<D>>& drops, D* d) {
  if (!d) return;
  std::erase_if(drops, [d](const engine::Ref<D>& r) { return !r || r.get() == d; });
  d->world().destroy(&d->object());
}

template <class D>
void destroyDropCopies(std::vector<engine::Ref<D>>& drops) {
  for (auto& r : drops)
    if (D* d = r.get()) d->world().destroy(&d->object());
  drops.clear();
}

class ChildAnimationOnDrag : public engine::Behaviour, public FollowingGesture::IDragGesture {
 public:
  using Base = engine::Behaviour;
  using DraggingType = InputHighlighterButton::DraggingType;
  static void describe(engine::TypeBuilder<ChildAnimationOnDrag>& b);

  // ---- Configured ----
  DraggingType type = DraggingType::Wash;
  engine::Ref<DropArea> mainArea, faceArea;
  engine::Ref<engine::Object> child;  // the baby
  engine::Ref<engine::Camera> dragCamera;
  float targetDepth = 0;  // distance from the drag camera while dragged
  float targetSize = 0.2f;
  float washPoints = 12;    // seconds of rubbing that finish the wash
  float maxDragPoints = 4;  // seconds counted in one drag
  engine::Ref<InputObject> input, soap;
  float dropMinTime = 0.2f, dropMaxTime = 1;       // seconds between foam drops
  engine::Ref<Drop> drop;                          // the foam template
  int spongeLayer = 5;                             // the layer while dragged
  std::vector<engine::Ref<Objective>> objectives;  // done when the wash finishes
  engine::Ref<engine::Behaviour> backObject;       // the back-stack element closed at the end
  engine::Ref<WashBaby> washBaby;

  // ---- Run time ----
  engine::Vec3 position{0}, size{1};  // rest place and scale
  engine::Vec3 screenPosition{0};
  bool started = false;
  bool inDrop = false;    // the finger is over the body or the face
  float washed = 0;       // seconds rubbed in earlier drags
  float currentWash = 0;  // seconds rubbed in this drag
  float oldTime = 0;      // the drag's time at the previous event
  bool face = false;      // the finger is over the face
  engine::Vec2 currentPosition{0};
  std::vector<engine::Ref<Drop>> drops;  // the foam on screen
  int layer = 0;                         // the object's own layer
  engine::Ref<BackStack> backStack;

  // "startWash": a new bath begins.
  void startWash();
  // Ends the drag under way; `goBack` closes the bath place even when the wash is not finished.
  void stop(bool goBack);
  void removeDrop(Drop* d);
  void destroyDrops();

  void drag(const FollowingGesture::DragInfo& info) override;
  void awake() override;
  void onDestroy() override;

 private:
  engine::Routine foam();
  CharacterBase* characterBase();
  void endDrag();
  engine::Ref<CharacterBase> characterBase_;
  engine::Random random_ = engine::Random::fromClock();
};

}  // namespace game
