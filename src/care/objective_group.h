#pragma once
// Composite objectives. ObjectiveGroup is done once all its members are done; a member whose endObjective is
// false finishes only with the whole group and is then paid the group's coins. ObjectiveRandom draws one of
// its candidates (by weight) at each new day and answers for it; the member is completed by its own callers
// and pays through its own rules.
#include <vector>

#include "care/objective.h"
#include "engine/random.h"

namespace game {

class ObjectiveGroup : public Objective {
 public:
  using Base = Objective;
  static void describe(engine::TypeBuilder<ObjectiveGroup>& b);

  std::vector<engine::Ref<Objective>> objectives;  // the members

  // Any member current, any member failed.
  bool current() override;
  bool failed() override;
  // All members done; once they are, the group's own flag is set and stays set.
  bool done() override;
};

class ObjectiveRandom : public Objective {
 public:
  using Base = Objective;
  static void describe(engine::TypeBuilder<ObjectiveRandom>& b);
  ObjectiveRandom();

  std::vector<engine::Ref<Objective>> randomObjectives;  // the candidates

  engine::Ref<Objective> currentObjective;  // the drawn member
  int currentIndex = -1;                    // its index in randomObjectives

  // Draws the member unless one is drawn and force is false: each candidate weight() times in the pool.
  void setup(bool force);

  Objective* showedObjective() override;
  bool actived() override;
  void setActived(bool value) override;
  bool done() override;
  bool failed() override;
  bool current() override;
  bool currentForSync() override;
  bool shouldBeCurrent() override;
  bool shouldBeCurrentInSync() override;
  bool inactive() override;
  std::string ToString() override;
  std::string ToString(int index) override;
  // The drawn member's index as text; writing selects the member of that index (no parse, no save).
  std::string parameter() override;
  void setParameter(const std::string& text) override;
  void reset(int numDays) override { setup(true); }

 private:
  // The drawn member after setup(false); null when there is none.
  Objective* member();
  engine::Random random_;
};

}  // namespace game
