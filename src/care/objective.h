#pragma once
// Objective: one task of the baby's game day, found by the objectives engine below its object. It holds its
// name, whether it is fixed or drawn, its window in seconds of the day, the age from which it applies, its
// rewards, the rules that say whether it is current, done or failed, and the parameter text that carries its
// progress through the save. The kinds of objectives override parts of it.
//
// The parameter text: writing it runs parameterSet() (the kind parses the text into its fields) and, once
// the objective is initialised, stores every parameter and saves the whole store. The base class never
// writes it. A completion goes through setDone(true): it passes only while the objective is current (or
// when the objective accepts completions at any time, or the engine is in its day set-up), and pays only on
// the change from not done to done.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/renderer.h"
#include "engine/ui/text/rich_text.h"
#include "engine/ui/text/text_mesh.h"
#include "text/font_stroke.h"

namespace game {

class BabyStatusData;
class Data;
class ObjectiveGroup;
class ObjectiveManager;
class ObjectiveShower;

class Objective : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Objective>& b);

  // Configured.
  engine::Ref<ObjectiveManager> manager;  // the engine; the first one above the objective when unset
  engine::Ref<ObjectiveShower> shower;    // the announcement card queued when the objective pays; none: no card
  std::string objectiveName;              // unique key; the object's name when empty
  bool baseObjective = false;             // fixed (every day) rather than drawn
  int startTime = 0, stopTime = 0;        // window in seconds of the day on the game clock
  float partialPoints = 1;                // share of the engine's parentPoints paid at completion
  bool endObjective = true;               // a completion finishes the objective (happiness points, coins)
  bool endWithGroup = true;               // counts with its group; cleared at the first payment without one
  std::string actionString;               // key of the objective's action text
  engine::Ref<ObjectiveGroup> group;
  bool alwaysActive = false;  // the window does not apply
  bool allDay = false;        // never late
  bool unselectable = false;  // never drawn
  bool neverFail = false;
  bool triggerDoneIfNotCurrent = false;  // completions are accepted while not current
  int coins = 0;
  bool withShouldBeCurrentInSync = true;
  bool withDoneInShouldBeCurrentInSync = true;
  bool withTimeInSync = false;  // canBeCurrent() applies the window
  bool continuous = false;      // the saved parameter is restored on later game days too
  bool skipPoints = false;      // ignored by the day's all-done bonus
  bool showOnlyAtEnd = true;    // the card is queued only for a finishing payment
  std::string missingDaysFormatter = "objective{0}MissingDays";
  std::string babyStatusDataString = "babyStatus";
  int64_t activeAfterDays = 0;  // inactive until the baby is this many days old

  // The objective's marks in the objectives book, recoloured by the objective text parameters.
  engine::Ref<FontStroke> stroke;                        // the strike-through bar over its row
  std::vector<engine::Ref<engine::Renderer>> renderers;  // pictures of its row
  std::vector<engine::Ref<engine::TextMesh>> texts;      // 3D texts of its row
  std::vector<engine::Ref<engine::RichText>> textsPro;   // advanced texts of its row

  // Run time.
  bool _actived = false;           // in play today
  std::string _param;              // the parameter text
  bool _done = false;              // completed today
  bool initialized = false;        // set by init(); before it, neither current nor failed, and nothing is saved
  bool updatePoints = false;       // a completion is under way through setDone: trigger() pays only then
  bool goDone = false;             // asks the engine to complete the objective during its day set-up
  bool internallyActived = false;  // actived() reads true whatever else holds

  // The fields of a parameter text split at `separator`, empty fields left out.
  static std::vector<std::string_view> fields(std::string_view text, char separator = ' ');

  // The countdown text "H:MM:SS" of whole seconds.
  static std::string countdown(int seconds);
  // The device clock's universal time in 100-ns ticks, the moments the parameter texts keep.
  int64_t utcTicks() const;

  // The table key: objectiveName, or the object's name when that is empty.
  const std::string& name() const;
  // The engine (the configured one or the first above the objective), or null.
  ObjectiveManager* engine();
  // The "babyStatus" record of the scene's store, or null.
  BabyStatusData* babyStatusData();
  // The baby's age in days: whole days from the status record's creation to now plus its extra days.
  int64_t elapsedDays();
  int64_t missingDays() { return activeAfterDays - elapsedDays(); }
  // Answer to "pubblicateMissingDay": publishes missingDays under the name missingDaysFormatter gives.
  void pubblicateMissingDay();
  // The game clock lies in [startTime, stopTime) (see the engine); past stopTime within the game day.
  bool inWindow();
  bool tooLate();

  // ---- The operations the kinds override ----
  virtual int weight() { return 1; }
  // The objective whose texts stand for this one.
  virtual Objective* showedObjective() { return this; }
  // One unit of progress; here the completion unless inactive.
  virtual void tryDone();
  // Run at every read of done().
  virtual void testGoDone() {}
  virtual bool generable() { return true; }
  virtual bool actived();
  // Stores (value or baseObjective) and enables the component exactly when that is true.
  virtual void setActived(bool value);
  virtual bool done();
  virtual void setDone(bool value);
  virtual bool failed();
  virtual bool current();
  // What the control synchronisation asks.
  virtual bool currentForSync();
  virtual bool shouldBeCurrent();
  virtual bool shouldBeCurrentInSync();
  virtual bool canBeCurrent();
  virtual std::string parameter() { return _param; }
  virtual void setParameter(const std::string& text);
  virtual bool inactive();
  // A new game day; numDays = game days since the last draw.
  virtual void reset(int numDays);
  virtual void init() { initialized = true; }
  virtual void endInitialization() {}
  // The payment of a completion (see the source).
  virtual void trigger(bool force);
  virtual void parameterSet() {}
  virtual void doneTrigger() { trigger(false); }
  virtual std::string ToString() { return ""; }
  virtual std::string ToString(int index) { return ""; }

 protected:
  // Saves through the engine when there is one: every parameter stored, and with `save` the store written.
  void changeEngine(bool save);
  // Pays `share` of the engine's parent points without ending the objective (a counted run or recurrence),
  // with a line in the log naming `what` was counted; nothing without an engine or with a share of 0.
  void payPartialShare(float share, const char* what);

 private:
  bool shouldBeCurrentTest(bool excludeDone);
};

}  // namespace game
