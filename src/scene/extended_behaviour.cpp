/*
 * Gives components their access to the current scene's services through SwapScene::GetScene(). The
 * save store, shop and game-services client are looked up on first use and kept in Refs, while the
 * scene manager is fetched anew at each call. An empty result is not remembered as final, so a
 * call made before a root exists can succeed later. With no root, the lookups yield null and
 * loadScene does nothing.
 */
#include "scene/extended_behaviour.h"

#include <cxxabi.h>

#include <cstdlib>

#include "care/objective.h"
#include "care/objective_manager.h"
#include "care/shop.h"
#include "engine/animation/animator.h"
#include "engine/log.h"
#include "engine/world.h"
#include "scene/back_stack.h"
#include "scene/my_scene_manager.h"
#include "scene/swap_scene.h"
#include "state/play_games.h"
#include "text/language_selector.h"

namespace game {

std::string readableTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer that the caller must free, hence the copy into a
  // string before std::free. On failure it returns null, the raw name is used instead, and freeing
  // null does nothing.
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : type.name();
  std::free(name);
  return out;
}

void ExtendedBehaviour::describe(engine::TypeBuilder<ExtendedBehaviour>& b) {
  b.method("Active", &ExtendedBehaviour::Active)
      .method("Unactive", &ExtendedBehaviour::Unactive)
      .method("GoBack", &ExtendedBehaviour::GoBack)
      .method("TryDoneObjective", &ExtendedBehaviour::TryDoneObjective);
}

// ---- DataContainer ----

BaseData* ExtendedBehaviour::DataContainer::GetDataFromName(std::string_view name) {
  Data* d = data.get();
  if (!d) return nullptr;
  DataField* f = (*d)[name];
  return f ? f->data() : nullptr;
}

void ExtendedBehaviour::DataContainer::DeleteBackups() {
  Data* d = data.get();
  if (!d) return;
  // The store is initialised before its two backup Refs are read. Either backup may be empty and
  // is then skipped.
  d->initialize(false);
  for (Data* backup : {d->backup1.get(), d->backup2.get()})
    if (backup) backup->deleteSave();
}

// ---- Services of the current root ----

ExtendedBehaviour::DataContainer& ExtendedBehaviour::data() {
  // The Ref is empty both before the first use and after its store has gone, so one test covers
  // both cases. A store that is still alive is kept even if the current root has changed since.
  // The returned reference is to the member, whose contents a later call may replace.
  if (!data_.data) {
    SwapScene* root = SwapScene::GetScene();
    data_ = DataContainer(root ? root->data() : nullptr);
  }
  return data_;
}

MySceneManager* ExtendedBehaviour::sceneManager() const {
  SwapScene* root = SwapScene::GetScene();
  return root ? root->manager() : nullptr;
}

void ExtendedBehaviour::loadScene(const std::string& scene) {
  if (MySceneManager* m = sceneManager()) m->loadScene(scene);
}

Shop* ExtendedBehaviour::shop() {
  // A live cached shop is returned without asking the root again; an empty Ref triggers a new
  // lookup on each call.
  if (!shop_)
    if (SwapScene* root = SwapScene::GetScene()) shop_ = root->shop();
  return shop_.get();
}

PlayGames* ExtendedBehaviour::CurrentPlayGames() {
  if (!currentPlayGames_)
    if (SwapScene* root = SwapScene::GetScene()) currentPlayGames_ = root->playGames();
  return currentPlayGames_.get();
}

std::string ExtendedBehaviour::TranslatedString(const std::string& str) {
  return Internationalize::TranslatedString(str);
}

void ExtendedBehaviour::SetLoading(bool loading) {
  if (!loadingMade_) {
    // The flag is set before the overlay is made, so a missing resource is reported once and not
    // tried again at every call. The animator Ref then stays empty and the last step is skipped.
    loadingMade_ = true;
    if (engine::Object* overlay = world().instantiate("LoadingScreen")) {
      world().dontDestroyOnLoad(overlay);
      loadingAnimator_ = overlay->getComponentInChildren<engine::Animator>(true);
    } else {
      engine::Log::error("The loading overlay resource \"LoadingScreen\" is missing");
    }
  }
  if (engine::Animator* a = loadingAnimator_.get()) a->setBool("Loading", loading);
}

engine::Transform* ExtendedBehaviour::GetChildByName(engine::Transform* parent, std::string_view name) {
  if (!parent) return nullptr;
  engine::Object* found = parent->object().findByName(name);
  return found ? &found->transform() : nullptr;
}

// ---- Scene-event actions ----

void ExtendedBehaviour::Active() { object().setActive(true); }

void ExtendedBehaviour::Unactive() { object().setActive(false); }

void ExtendedBehaviour::GoBack(engine::Component* component) {
  BackStack* stack = BackStack::getBackStack();
  if (!stack) return;
  // dynamic_cast turns both a null pointer and a component that is no IBackStack into null, so
  // either one leads to the plain goBack().
  if (auto* element = dynamic_cast<IBackStack*>(component)) stack->goBack(element);
  else stack->goBack();
}

void ExtendedBehaviour::TryDoneObjective(std::string objectiveName) {
  // The local variable does not hide the namespace of the same name: lookup before :: ignores
  // variables, so engine::Log below still resolves.
  auto* engine = world().findObjectOfType<ObjectiveManager>();
  if (!engine) return;
  // Runs on each call, before the objectives map is searched.
  engine->initialize();
  auto it = engine->objectives.find(objectiveName);
  Objective* objective = it != engine->objectives.end() ? it->second.get() : nullptr;
  // The name comes from scene data: a misspelt one is a data fault, reported, and the game goes on.
  if (!objective)
    return engine::Log::error("TryDoneObjective on " + object().path() + ": the objectives engine on " +
                              engine->object().path() + " has no objective named \"" + objectiveName + "\"");
  objective->tryDone();
}

}  // namespace game
