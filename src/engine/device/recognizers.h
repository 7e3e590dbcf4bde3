#pragma once
// Pan and scale recognisers on the raw touches, run each frame in the input phase from a shared instance.
// A recogniser reports its state changes to its callback: began, then executing at every update in which
// its value moved, then ended when its fingers lift. Pan: the movement of the fingers' centre since the
// previous update, in pixels. Scale: the factor by which the distance of two fingers changed since the
// previous update. Thresholds are in units of the shared instance's dots per inch.
#include <functional>
#include <memory>
#include <vector>

#include "engine/maths.h"

namespace engine {

class World;
class Input;

enum class RecognizerState { Possible, Began, Executing, Ended };

class GestureRecognizer {
 public:
  virtual ~GestureRecognizer() = default;
  RecognizerState state() const { return state_; }
  std::function<void(GestureRecognizer&)> stateUpdated;
  // The centre of the fingers in pixels.
  Vec2 focus() const { return focus_; }
  // Called by the shared instance with the fingers down this frame and the pixels of one inch.
  virtual void update(const std::vector<Vec2>& fingers, float pixelsPerInch) = 0;

 protected:
  void setState(RecognizerState s);
  RecognizerState state_ = RecognizerState::Possible;
  Vec2 focus_{0};
};

class PanRecognizer : public GestureRecognizer {
 public:
  int minimumTouches = 1;
  int maximumTouches = 2;
  float threshold = 0.1f;  // inches the centre moves before the pan begins
  Vec2 deltaTranslation{0};
  void update(const std::vector<Vec2>& fingers, float pixelsPerInch) override;

 private:
  Vec2 start_{0}, last_{0};
  bool tracking_ = false;
  size_t count_ = 0;
};

class ScaleRecognizer : public GestureRecognizer {
 public:
  float threshold = 0.1f;  // inches the distance changes before the scale begins
  float deltaScale = 1;
  void update(const std::vector<Vec2>& fingers, float pixelsPerInch) override;

 private:
  float startDistance_ = 0, lastDistance_ = 0;
  bool tracking_ = false;
};

class GestureRecognizers {
 public:
  explicit GestureRecognizers(World& world);
  void add(std::shared_ptr<GestureRecognizer> r);
  void remove(const GestureRecognizer* r);
  // Dots per inch used for the thresholds; the screen's when not set (below 0).
  float defaultDpi = -1;
  void step();

 private:
  World& world_;
  Input& input_;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
};

}  // namespace engine
