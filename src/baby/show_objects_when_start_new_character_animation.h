#pragma once
// ShowObjectsWhenStartNewCharacterAnimation: shows objects while the character plays one of the named
// clips, after `waitTime` seconds ("doAnimation"), and hides them at once when another clip starts; the
// `hide` objects do the opposite, and each clip animation of `play` restarts (with its `playNames` entry,
// or its default clip) while a named clip plays.
#include <set>
#include <string>
#include <vector>

#include "baby/character_modifier.h"
#include "engine/animation/animation.h"

namespace game {

class ShowObjectsWhenStartNewCharacterAnimation : public CharacterModifier {
 public:
  using Base = CharacterModifier;
  static void describe(engine::TypeBuilder<ShowObjectsWhenStartNewCharacterAnimation>& b);
  std::vector<std::string> animationNames;
  std::vector<engine::Ref<engine::Object>> show;
  std::vector<engine::Ref<engine::Object>> hide;
  std::vector<engine::Ref<engine::Animation>> play;
  std::vector<std::string> playNames;
  float waitTime = 0;

  void awake() override;
  void newAnimation(const std::string& name) override;
  // The switch for the current match.
  void doAnimation();

 private:
  std::set<std::string> names_;
  bool namesMade_ = false;
  bool match_ = false;
};

}  // namespace game
