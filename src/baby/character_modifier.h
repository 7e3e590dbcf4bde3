#pragma once
// CharacterModifier: base of the plug-ins on a character's object. At its start the character orders them
// by descending priority (equal priorities in component order), asks each in turn whether it fits
// (`match`), initialises the ones that do and disables the others. From then on it calls the hooks of
// every plug-in that matched, enabled or not: `newAnimation` whenever a normal clip is set up on a model
// (once per model), `endAnimation` when a clip gives way to the next one and `requestAnimation` whenever
// the queue is emptied.
#include <string>

#include "baby/character.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class CharacterModifier : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CharacterModifier>& b);

  float priority = 0;
  bool matched = false;
  Character::Environment environment = Character::Environment::None;  // None fits every character

  virtual bool match(Character& character);
  virtual void initialize(Character* character) {}
  virtual void newAnimation(const std::string& name) {}
  virtual void endAnimation(const std::string& name) {}
  virtual void requestAnimation() {}
};

// A plug-in that keeps its character and acts (`ready`) whenever it is both initialised and enabled on
// an active object: at its initialisation while enabled, or at a later enable.
class LinkedModifier : public CharacterModifier {
 public:
  using Base = CharacterModifier;
  static void describe(engine::TypeBuilder<LinkedModifier>& b) {}
  engine::Ref<Character> character;

  void initialize(Character* c) override;
  void onEnable() override;

 protected:
  virtual void ready() = 0;
};

// Remembers its character; the nursery movements build on it.
class ChildrenBase : public CharacterModifier {
 public:
  using Base = CharacterModifier;
  static void describe(engine::TypeBuilder<ChildrenBase>& b) {}
  engine::Ref<Character> character;
  void initialize(Character* c) override { character = c; }
  virtual void startBase() {}
  virtual void stopBase() {}
};

}  // namespace game
