#pragma once
// A text parameter: a component whose text form is a current game value, filled into localised format
// texts at every lookup. Kinds that read save records read them from a scene root's store: the one given by
// the last "changeScene", else the current scene root (bound on first use). A root that has gone counts as
// unset and is found again.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "state/data.h"

namespace game {

class SwapScene;

class InternationalizationStringParameter : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<InternationalizationStringParameter>& b);

  // The parameter's text form.
  virtual std::string ToString() = 0;
  void changeScene(SwapScene* newScene);

  // The text a parameter gives when its game data is missing.
  static constexpr const char* kMissing = "DEFAULT";

 protected:
  // The scene root: the last one given, else (when `bindCurrent`) the current one, kept from then on.
  SwapScene* sceneRoot(bool bindCurrent = true);
  // The record of the root store's section `section` as a T; null when there is none of that class.
  template <class T>
  T* sectionRecord(const std::string& section, bool bindCurrent = true) {
    Data* store = rootStore(bindCurrent);
    return store ? store->getData<T>(section) : nullptr;
  }
  Data* rootStore(bool bindCurrent);
  // The localisation service's text for a key (current language, no tags); "" when it gives none.
  std::string translate(const std::string& key);

 private:
  engine::Ref<SwapScene> scene_;
};

}  // namespace game
