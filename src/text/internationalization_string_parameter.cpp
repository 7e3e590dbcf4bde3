/*
 * Gives parameters their scene root and what hangs off it. The record store and the localisation
 * service are both reached through sceneRoot(), so a root bound by one lookup serves the later
 * ones.
 */
#include "text/internationalization_string_parameter.h"

#include "scene/swap_scene.h"
#include "text/internationalization_base.h"

namespace game {

void InternationalizationStringParameter::describe(engine::TypeBuilder<InternationalizationStringParameter>& b) {
  b.method("changeScene", &InternationalizationStringParameter::changeScene);
}

void InternationalizationStringParameter::changeScene(SwapScene* newScene) { scene_ = newScene; }

SwapScene* InternationalizationStringParameter::sceneRoot(bool bindCurrent) {
  // With bindCurrent false an unset root stays unset and the caller gets null;
  // changeScene(nullptr) makes the next binding call take the current root.
  if (!scene_ && bindCurrent) scene_ = SwapScene::GetScene();
  return scene_.get();
}

Data* InternationalizationStringParameter::rootStore(bool bindCurrent) {
  SwapScene* root = sceneRoot(bindCurrent);
  return root ? root->data() : nullptr;
}

std::string InternationalizationStringParameter::translate(const std::string& key) {
  SwapScene* root = sceneRoot();
  InternationalizationBase* service = root ? root->internationalization() : nullptr;
  return service ? service->getValue(key, nullptr, nullptr).value_or("") : std::string();
}

}  // namespace game
