#pragma once
// A room over the game's save store with viewer lists of item descriptors: the store is set up by a first
// scene and the room is loaded in a second one, which reads the store back from its files.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "baby/generate_children.h"
#include "baby_fixture.h"
#include "scene/swap_scene.h"
#include "state/baby_data.h"
#include "state/data.h"
#include "state/object_viewer_info.h"
#include "state/objects_data.h"

namespace babytest {

// An item of a viewer list: a box collider with its descriptor (`fields` go into the descriptor).
inline std::string item(const std::string& name, const std::string& fields = "") {
  return R"({"name": ")" + name +
         R"(", "components": [{"type": "BoxCollider"}, {"type": "ObjectViewerInfo", "index": ")" + name + R"(")" +
         fields + "}]}";
}

// A viewer list named `list` with its items as children.
inline std::string itemList(const std::string& list, const std::vector<std::pair<std::string, std::string>>& items) {
  std::string refs, children;
  for (const auto& [name, fields] : items) {
    refs += (refs.empty() ? "\"" : ", \"") + list + "/" + name + "\"";
    children += (children.empty() ? "" : ", ") + item(name, fields);
  }
  return R"({"name": ")" + list + R"(", "components": [{"type": "ReorderableListBoxCollider", "list": [)" + refs +
         R"(]}], "children": [)" + children + "]}";
}

class RoomItemsTest : public BabyTest {
 protected:
  void SetUp() override {
    useShippedResource("data");
    writeResource("Kid", R"({"object": {"name": "Kid"}})");
    setLocal(12);
  }

  // The store is set up by a first scene; the room comes in a second one that keeps it. `objects` are more
  // scene objects (each with a leading comma), `fields` more controller fields.
  void loadRoom(const std::function<void(game::Data&)>& setUp, const std::string& objects,
                const std::string& fields = "") {
    const std::string rootObject =
        R"({"name": "Root", "components": [{"type": "SwapScene", "sceneName": "stanzetta"}]})";
    if (!store) {
      loadScene(R"({"objects": [)" + rootObject + "]}", "Store");
      store = game::SwapScene::GetData();
      ASSERT_NE(store, nullptr);
    }
    setUp(*store);
    store->getData<game::BabyData>("baby")->change();  // saves the whole store
    loadScene(R"({"objects": [)" + rootObject +
              R"(, {"name": "Room", "components": [{"type": "GenerateChildren", "child": "Kid")" + fields + "}]}" +
              objects + "]}");
    store = game::SwapScene::GetData();
    ASSERT_NE(store, nullptr);
    gc = world().find("Room")->getComponent<game::GenerateChildren>();
    ASSERT_NE(gc, nullptr);
  }

  // The descriptor at `path`, also below an inactive object.
  game::ObjectViewerInfo* info(const std::string& path) {
    const size_t slash = path.find('/');
    engine::Object* o = world().find(path.substr(0, slash));
    if (o && slash != std::string::npos) o = o->findPath(path.substr(slash + 1));
    game::ObjectViewerInfo* i = o ? o->getComponent<game::ObjectViewerInfo>() : nullptr;
    EXPECT_NE(i, nullptr) << path;
    return i;
  }
  game::ObjectsData* objects() { return store->getData<game::ObjectsData>("objects"); }
  std::vector<std::string> recordKeys() {
    std::vector<std::string> keys;
    for (auto& entry : objects()->objects) keys.push_back(entry.counts().index);
    return keys;
  }
  std::vector<std::string> pending() {
    std::vector<std::string> keys;
    for (const auto& g : gc->giftList) keys.push_back(g ? g->index : "(none)");
    return keys;
  }
  std::string errors() const { return errorLines({"Scene ", "Easer"}); }

  game::Data* store = nullptr;
  game::GenerateChildren* gc = nullptr;
};

}  // namespace babytest
