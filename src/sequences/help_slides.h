#pragma once
// Picture shows that explain an activity. HelpSlides shows its pictures on a plane in front of a camera of
// its own: a tap opens it with a fade, each further tap shows the next picture, and the tap after the last
// one fades it out. While it is shown it takes the touch input and holds what runs behind it (the pram walk,
// the crawl game, the photo button, the bar's auto-retract), and it tells a receiver when it opens and
// closes. SlidesController shows pictures in a panel of the screen interface, as an element of the back
// stack; SlidesList is a button that opens that panel with its own pictures.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "input/touch_gesture.h"
#include "scene/back_stack.h"
#include "scene/extended_behaviour.h"

namespace engine {
class Animator;
class Button;
class Camera;
class Image;
class Object;
class Renderer;
class Sprite;
class TemplateResource;
}  // namespace engine

namespace game {

class BarDragInfo;
class BuggyMover;
class ButtonShot;
class CrawlAction;
class InputObject;
class InputStack;
class Objective;

// Whether one of the day's drawn objectives of the current scene root has this `objectiveName`.
bool currentDynamicObjectiveNamed(const std::string& name);

class HelpSlides : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<HelpSlides>& b);

  // Configured.
  std::vector<engine::Ref<InputObject>> inputs;            // the show's own tap areas
  float time = 1;                                          // seconds of each fade
  std::shared_ptr<engine::TemplateResource> slidesCamera;  // the camera, with the plane among its children
  int referencePlane = 20;                                 // the Reference number that marks the plane
  bool wait = false;                                       // while set, an opening show holds before it sets up
  engine::Ref<ButtonShot> buttonShot;
  std::vector<std::string> slides;  // texture resource names, in showing order
  engine::Ref<BuggyMover> buggy;
  bool actived = true;
  engine::Ref<CrawlAction> crawl;
  std::vector<engine::Ref<InputObject>> backInputs;  // the exclusive set after the show; empty: every input
  bool fillBackInputs = false;                       // take backInputs from the set in force at each opening
  engine::Ref<engine::Object> receiver;              // told "slides", "startSlides" and "endSlides"
  std::string objectiveName;                         // set: the show opens only while such an objective is drawn

  // Run time.
  bool showed = false;
  engine::Ref<InputStack> inputStack;
  engine::Ref<BarDragInfo> bar;
  engine::Ref<engine::Object> currentCamera;
  engine::Ref<engine::Renderer> plane;
  int currentSlide = 0;
  bool inTransition = false;

  // A press of a picture button: opens the show, or shows the next picture. Ignored while switched off, not
  // selected, or while a fade (or the opening) runs.
  void ButtonClicked();
  void ActionSelected() { ButtonClicked(); }
  bool selected();
  // Closes an open show at once, without a fade.
  void stop();

 private:
  engine::Routine opening();
  void setUp();
  void nextSlide();
  engine::Routine fadeOut(float alpha);
  void close();
  void loadPicture(int index);
  float alpha() const;
  void setAlpha(float a);
  void tellReceiver(const char* message, bool withFlag, bool flag);
  engine::RoutineHandle opening_, fading_;
};

// A tap area that presses its show.
class HelpSlidesProxy : public engine::Behaviour, public TouchGesture::ITouchGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<HelpSlidesProxy>& b);
  engine::Ref<HelpSlides> helpSlides;
  void act() override;
};

// A tap area below a show: "ButtonClicked" to itself and its parents.
class NextSlide : public engine::Behaviour, public TouchGesture::ITouchGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<NextSlide>&) {}
  void act() override;
};

class SlidesController : public ExtendedBehaviour, public IBackStack {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<SlidesController>& b);

  std::string clickTrigger = "Click";
  std::string lastBoolean = "Last";
  engine::Ref<engine::Image> slide;          // the current picture
  engine::Ref<engine::Image> previousSlide;  // the picture before it, for the cross-fade
  std::vector<std::string> currentSlides;
  int currentPosition = 0;
  engine::Ref<engine::Animator> slidesAnimator;  // on the same object, found when first needed
  bool isGoingBack = false;

  // Opens the panel on the first of `slides` and puts it on the back stack.
  void Show(std::vector<std::string> slides);
  // The panel's button: the next picture; past the last one the panel closes.
  void Click();
  bool Last() const { return currentPosition >= static_cast<int>(currentSlides.size()); }
  bool back() override;

  void start() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void setUpPicture(bool terminating);
  engine::Animator* animator();
  // Drops the picture an image shows when this controller made it; pictures of the scene stay.
  void releasePicture(engine::Image* image);
  std::vector<std::shared_ptr<engine::Sprite>> made_;
  engine::Ref<engine::Button> button_;
  int listener_ = 0;
  bool bound_ = false;
};

// A button that opens the panel with its own pictures, while its objective is drawn.
class SlidesList : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SlidesList>& b);
  engine::Ref<SlidesController> controller;
  std::vector<std::string> slides;
  engine::Ref<Objective> objective;
  void ShowSlides();
  void start() override;
  void onDestroy() override;

 private:
  engine::Ref<engine::Button> button_;
  int listener_ = 0;
  bool bound_ = false;
};

void registerHelpSlidesTypes(engine::Registry& registry);

}  // namespace game
