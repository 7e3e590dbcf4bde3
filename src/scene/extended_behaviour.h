#pragma once
// The common base of many components of every folder: cached access to the services of the current scene,
// typed access to save records, scene change by name, the loading overlay, a search of child objects by name
// and small actions that scene events bind to. Everything acts on the current scene root.
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "state/data.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace game {

class BaseData;
class MySceneManager;
class PlayGames;
class Shop;

// The C++ name of a type, for error messages.
std::string readableTypeName(const std::type_info& type);

class ExtendedBehaviour : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ExtendedBehaviour>& b);

  // Typed and named record lookup over one save store.
  class DataContainer {
   public:
    DataContainer() = default;
    explicit DataContainer(Data* store) : data(store) {}
    engine::Ref<Data> data;

    // The record of the first section, in section order, that holds a T; none without a store. A store
    // without such a record is an error (std::runtime_error); no record is made.
    template <class T>
    T* GetDataType() {
      Data* d = data.get();
      if (!d) return nullptr;
      if (T* t = d->dataType<T>()) return t;
      throw std::runtime_error("the save store has no record of type " + readableTypeName(typeid(T)));
    }
    // The record of the section named `name`, or none.
    BaseData* GetDataFromName(std::string_view name);
    // Deletes the saves of the store's two backup stores.
    void DeleteBackups();
  };

  // The `Data` property: a container over the current root's save store, made on first use. It is made
  // again when the store it holds has gone.
  DataContainer& data();
  // The record of type T of the current root's store.
  template <class T>
  T* DataType() {
    return data().GetDataType<T>();
  }
  // The current root's scene manager, looked up on every read.
  MySceneManager* sceneManager() const;
  // Changes scene through the scene manager; nothing without one.
  void loadScene(const std::string& scene);
  // The current root's coin shop and game-services client, cached on first use.
  Shop* shop();
  PlayGames* CurrentPlayGames();
  // The localised text of a key.
  static std::string TranslatedString(const std::string& str);
  // Shows or hides this component's own loading overlay, made from the resource "LoadingScreen" on the first
  // call and kept across scene loads.
  void SetLoading(bool loading);
  // `parent` itself when its name matches, else the first match depth-first in child order, else none.
  static engine::Transform* GetChildByName(engine::Transform* parent, std::string_view name);
  // Scene-event actions.
  void Active();
  void Unactive();
  // Closes the given element through the back stack when it is one, else performs the back key's action.
  void GoBack(engine::Component* component);
  // Asks the scene's objectives engine to try completing the objective of that name.
  void TryDoneObjective(std::string objectiveName);

  engine::Animator* loadingAnimator() const { return loadingAnimator_.get(); }

 private:
  DataContainer data_;
  bool hasData_ = false;
  engine::Ref<Shop> shop_;
  engine::Ref<PlayGames> currentPlayGames_;
  engine::Ref<engine::Animator> loadingAnimator_;
  bool loadingMade_ = false;
};

}  // namespace game
