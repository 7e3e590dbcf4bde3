#pragma once
// Runs routines and delayed calls for a world. Routines: an empty yield resumes in the next frame's routine
// phase; seconds count scaled time and resume in the first later frame at or past the end (zero seconds:
// the next frame); a routine waiting for another resumes in the frame in which that one ends or is stopped:
// at once when it ends naturally, and when it is stopped, in this frame's routine phase if that is still to
// come, else at once; a wait for an asynchronous operation resumes in the frame after it completed. Stop by
// name stops only that behaviour's routines of that name (with their nested routines); stopping from inside a
// routine lets the current advance return and never resumes it. Delayed calls are due when scaled time reaches them;
// several of one name may be pending.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine.h"

namespace engine {

class Behaviour;
class World;

class Scheduler {
 public:
  explicit Scheduler(World& world) : world_(world) {}
  ~Scheduler();

  RoutineHandle start(Behaviour* owner, std::string name, Routine routine);
  void stop(Behaviour* owner, std::string_view name);
  void stop(const RoutineHandle& handle);
  void stopAll(Behaviour* owner);
  void runRoutines();
  void runEndOfFrame();
  int runningRoutines(const Behaviour* owner = nullptr) const;

  // owner may be null for the engine's own calls (delayed destruction).
  void invoke(Behaviour* owner, std::string name, double delay, double period, std::function<void()> fn);
  void cancel(const Behaviour* owner, std::string_view name);
  void cancelAll(const Behaviour* owner);
  bool isInvoking(const Behaviour* owner, std::string_view name) const;
  void runDelayed();

  // Drops finished routines and cancelled calls; only between phases.
  void compact();

 private:
  enum class Wait { Frame, Seconds, EndOfFrame, Routine, Async };
  struct Entry {
    Behaviour* owner = nullptr;
    std::shared_ptr<RoutineState> state;
    Routine routine;
    Wait wait = Wait::Frame;
    double until = 0;
    long yieldFrame = 0;
    bool yieldedAtEndOfFrame = false;
    bool executing = false;
    RoutineHandle awaited;
    RoutineHandle child;
    std::shared_ptr<AsyncOperation> operation;
  };
  struct Call {
    Behaviour* owner = nullptr;
    std::string name;
    double due = 0;
    double period = 0;
    std::function<void()> fn;
    bool cancelled = false;
  };
  void advance(Entry& e);
  void finish(Entry& e);
  void stopEntry(Entry& e, std::vector<std::shared_ptr<RoutineState>>& stopped);
  void stopWhere(const std::function<bool(const Entry&)>& match);
  void resumeWaiters(const std::vector<std::shared_ptr<RoutineState>>& ended);
  bool ownerGone(const Entry& e) const;

  World& world_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<Call> calls_;
  int running_ = 0;  // depth of runDelayed, so compaction waits
};

}  // namespace engine
