// Scenes and resources from data: loading, references, persistence, templates, clones and data errors.
#include <gmock/gmock.h>

#include "test_components.h"

using namespace engine;
using enginetest::Recorder;
using testing::ElementsAre;

namespace {

// A component with fields of every kind scene data can set.
class Holder : public Behaviour {
 public:
  using Base = Behaviour;
  // Maps the keys of scene data to members. The two may differ: "name" sets label and "type" sets
  // kind. Since "type" already selects the component, kind can only be reached through the nested
  // "fields" object.
  static void describe(TypeBuilder<Holder>& b) {
    b.field("count", &Holder::count)
        .field("speed", &Holder::speed)
        .field("name", &Holder::label)
        .field("flags", &Holder::flags)
        .field("offset", &Holder::offset)
        .field("target", &Holder::target)
        .field("recorder", &Holder::recorder)
        .field("prefab", &Holder::prefab)
        .field("mode", &Holder::mode)
        .field("type", &Holder::kind);
  }
  // Scene data gives the mode as a number, so 2 means C.
  enum class Mode { A, B, C };
  // The first defaults are neither zero nor empty, so a refused value that left the default can be
  // told from one that wrote a zero.
  int count = 1;
  float speed = 0.5f;
  std::string label = "default";
  std::vector<bool> flags;
  Vec3 offset{0};
  Ref<Object> target;
  Ref<Recorder> recorder;
  std::shared_ptr<TemplateResource> prefab;
  Mode mode = Mode::A;
  int kind = 0;  // a field named like the component key
};

class Scenes : public enginetest::EngineTest {
 protected:
  void registerMore(Registry& r) override { r.add<Holder>("Holder"); }
};

TEST_F(Scenes, fieldsAndReferencesAreSetBeforeCreation) {
  // Written before the scene is loaded, because the scene's prefab field names this resource.
  writeResource("Box/Plain", R"({"object": {"name": "Box", "components": [{"type": "Recorder", "label": "box"}]}})");
  // References come in two forms here: a plain path for an object, and an object path with a
  // component type for a component. The prefab is named by its resource path.
  loadScene(R"({"objects": [
    {"name": "H", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2], "tag": "Player", "layer": 5,
     "components": [{"type": "Holder", "count": 7, "speed": 2.5, "name": "h", "flags": [true, false],
       "offset": [1, 0, -1], "target": "Later/Deep", "recorder": {"object": "Later/Deep", "component": "Recorder"},
       "prefab": {"resource": "Box/Plain"}, "mode": 2}]},
    {"name": "Later", "children": [{"name": "Deep", "components": [{"type": "Recorder", "label": "deep"}]}]}]})");
  Object* h = world().find("H");
  ASSERT_NE(h, nullptr);
  auto* holder = h->getComponent<Holder>();
  EXPECT_EQ(holder->count, 7);
  EXPECT_FLOAT_EQ(holder->speed, 2.5f);
  EXPECT_EQ(holder->label, "h");
  EXPECT_THAT(holder->flags, ElementsAre(true, false));
  EXPECT_EQ(holder->offset, Vec3(1, 0, -1));
  EXPECT_EQ(holder->target.get(), world().find("Later/Deep"));  // a forward reference
  ASSERT_TRUE(holder->recorder);
  EXPECT_EQ(holder->recorder->label, "deep");
  ASSERT_TRUE(holder->prefab);
  EXPECT_EQ(holder->prefab->name(), "Box/Plain");
  EXPECT_EQ(holder->mode, Holder::Mode::C);
  EXPECT_EQ(h->tag(), "Player");
  EXPECT_EQ(h->layer(), 5);
  EXPECT_NEAR(h->transform().localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(h->transform().localScale(), Vec3(2));
  // The recorder already knows its label when it wakes. No "box" line appears, because filling a
  // template field does not create the template's objects.
  EXPECT_THAT(take(), ElementsAre("deep:awake", "deep:enable"));  // after every field was set
}

// Looks around in its creation hook.
class Prober : public Behaviour {
 public:
  using Base = Behaviour;
  // Runs on the first object of the file and looks for things listed after it, so it finds them
  // only if all objects and components exist before the first hook runs.
  void awake() override {
    auto& j = enginetest::journal();
    j.push_back(std::string("child ") + (object().getComponentInChildren<Recorder>() ? "found" : "missing"));
    j.push_back(std::string("later root ") + (world().find("Later") ? "found" : "missing"));
    // The broadcast runs while the string is being built, so the receiver's own "later:ping" is in
    // the journal ahead of this line. The number is how many receivers were reached.
    j.push_back("broadcast reached " + std::to_string(world().broadcast(world().find("Later"), "ping")));
  }
};

class ScenesProbed : public Scenes {
 protected:
  void registerMore(Registry& r) override {
    // Keeps Holder registered; without this call the override would replace the base's
    // registration.
    Scenes::registerMore(r);
    r.add<Prober>("Prober");
  }
};

TEST_F(ScenesProbed, creationHooksOfALoadSeeTheWholeLoadedScene) {
  const char* objects = R"([
    {"name": "Probe", "components": [{"type": "Prober"}],
     "children": [{"name": "Child", "components": [{"type": "Recorder", "label": "child"}]}]},
    {"name": "Later", "components": [{"type": "Receiver", "label": "later"}]}])";
  loadScene(std::string(R"({"objects": )") + objects + "}");
  // The prober finds the child although the child's own awake comes later: being findable does not
  // mean having woken up.
  EXPECT_THAT(take(), ElementsAre("child found", "later root found", "later:ping", "broadcast reached 1", "child:awake",
                                  "child:enable"));
  // A template's hooks see the whole template too.
  loadScene(R"({"objects": []})", "Empty");
  // Drops what the child of the replaced scene logged while it was being removed. That scene had
  // to go first, or world().find("Later") could have returned the old object instead of the
  // template's.
  take();
  // Here both objects become children of "T", so "Later" is no longer a root, and it is still
  // found by its bare name.
  writeResource("Probed", std::string(R"({"object": {"name": "T", "children": )") + objects + "}}");
  world().instantiate("Probed");
  EXPECT_THAT(take(), ElementsAre("child found", "later root found", "later:ping", "broadcast reached 1", "child:awake",
                                  "child:enable"));
}

TEST_F(Scenes, singleModeLoadReplacesAllButKeptObjects) {
  writeScene("One", R"({"objects": [{"name": "Keeper", "tag": "DontDestroy", "components": [{"type": "Recorder",
      "label": "keep"}], "children": [{"name": "KeptChild"}]}, {"name": "Gone", "components": [{"type": "Recorder",
      "label": "gone"}]}]})");
  writeScene("Two", R"({"objects": [{"name": "New", "components": [{"type": "Recorder", "label": "new"}]}]})");
  ASSERT_TRUE(world().loadScene("One"));
  // The tag only selects the objects; this call is what keeps them, and it has to come before the
  // next load.
  for (Object* o : world().findObjectsWithTag("DontDestroy")) world().dontDestroyOnLoad(o);
  take();
  ASSERT_TRUE(world().loadScene("Two"));
  // The old scene is taken down completely before the new one wakes. The kept recorder logs
  // nothing, so it is neither disabled nor created again.
  EXPECT_THAT(take(), ElementsAre("gone:disable", "gone:destroy", "new:awake", "new:enable"));
  // Keeping a root keeps its children with it.
  EXPECT_NE(world().find("Keeper/KeptChild"), nullptr);
  EXPECT_EQ(world().find("Gone"), nullptr);
  ASSERT_EQ(world().scenes().size(), 1u);
  EXPECT_EQ(world().scenes()[0]->name, "Two");
  // Kept objects come first among loaded objects.
  EXPECT_EQ(world().findObjectsOfType<Recorder>()[0]->label, "keep");
}

TEST_F(Scenes, asyncLoadAndUnloadCompleteOverFrames) {
  writeScene("A", R"({"objects": [{"name": "a"}]})");
  ASSERT_TRUE(world().loadScene("A"));
  // An unload is finished after one frame, while the load further down takes two: the first frame
  // reads the file and the second makes the switch. Until then its objects cannot be found.
  auto unload = world().unloadSceneAsync("A");
  EXPECT_FALSE(unload->isDone());
  steps(1);
  EXPECT_TRUE(unload->isDone());
  EXPECT_TRUE(unload->succeeded());
  EXPECT_TRUE(world().scenes().empty());  // unloading the only scene is allowed
  auto load = world().loadSceneAsync("A");
  steps(1);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(world().find("a"), nullptr);
  steps(1);
  EXPECT_TRUE(load->isDone());
  EXPECT_NE(world().find("a"), nullptr);
}

TEST_F(Scenes, badFilesAreErrorsNamingFileAndPathAndNothingChanges) {
  writeScene("Good", R"({"objects": [{"name": "g"}]})");
  ASSERT_TRUE(world().loadScene("Good"));
  // Cut off in the middle, so it fails as JSON. "Shape" below is valid JSON but has no "objects",
  // which is a separate error with its own path.
  writeScene("Broken", R"({"objects": [ {"name": )");
  EXPECT_FALSE(world().loadScene("Broken"));
  EXPECT_FALSE(world().loadScene("Missing"));
  writeScene("Shape", R"({"things": []})");
  EXPECT_FALSE(world().loadScene("Shape"));
  // The old scene is still there after three failed loads, so a load has to find such errors
  // before it removes anything.
  EXPECT_NE(world().find("g"), nullptr);
  EXPECT_EQ(log.count(LogLevel::Error, "Broken.json"), 1);
  EXPECT_EQ(log.count(LogLevel::Error, "Missing.json"), 1);
  EXPECT_EQ(log.count(LogLevel::Error, "Shape.json: $: a scene needs"), 1);
  auto failed = world().loadSceneAsync("Missing");
  steps(2);
  // A failed load still completes, so isDone() alone does not mean that the scene is there;
  // succeeded() has to be asked too.
  EXPECT_TRUE(failed->isDone());
  EXPECT_FALSE(failed->succeeded());
}

TEST_F(Scenes, badComponentsAndFieldsAreLeftOutAndTheRestLoads) {
  loadScene(R"({"objects": [{"name": "H", "components": [
      {"type": "Nope"},
      {"type": "Holder", "count": "seven", "speed": 3, "unknown": 1, "target": "No/Such", "prefab": "missing"}]}]})");
  auto* holder = world().find("H")->getComponent<Holder>();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->count, 1);  // kept its default
  EXPECT_FLOAT_EQ(holder->speed, 3);
  // The paths count components as written in the file. Holder stays components[1] in the messages
  // below although components[0] was left out.
  EXPECT_EQ(log.count(LogLevel::Error, "$.objects[0].components[0].type: unknown component type \"Nope\""), 1);
  EXPECT_EQ(log.count(LogLevel::Error, "$.objects[0].components[1].count: expected an integer"), 1);
  EXPECT_EQ(log.count(LogLevel::Error, "$.objects[0].components[1].target: no object at \"No/Such\""), 1);
  EXPECT_EQ(log.count(LogLevel::Error, "$.objects[0].components[1].prefab: resource \"missing\""), 1);
  // A key that no field matches is only a warning, unlike a known field with an unusable value.
  EXPECT_EQ(log.count(LogLevel::Warning, "unknown field \"unknown\""), 1);
}

TEST_F(Scenes, fieldsNamedLikeAComponentKeyAreSetInsideFields) {
  loadScene(R"({"objects": [{"name": "H", "components": [
      {"type": "Holder", "count": 4, "fields": {"type": 7, "speed": 2, "nothing": 1}},
      {"type": "Holder", "fields": 3}]}]})");
  auto holders = world().find("H")->getComponents<Holder>();
  ASSERT_EQ(holders.size(), 2u);
  // The inner "type" reached the field, while the outer one still selected the component.
  EXPECT_EQ(holders[0]->kind, 7);
  // Keys beside "fields" and keys inside it both apply to the same component.
  EXPECT_EQ(holders[0]->count, 4);
  EXPECT_FLOAT_EQ(holders[0]->speed, 2);
  EXPECT_EQ(log.count(LogLevel::Warning, "$.objects[0].components[0].fields.nothing: unknown field \"nothing\""), 1);
  // A "fields" value of the wrong kind costs only the values: the component is still created,
  // which is why two holders were found.
  EXPECT_EQ(log.count(LogLevel::Error, "$.objects[0].components[1].fields: expected an object of fields"), 1);
}

TEST_F(Scenes, numbersBeyondTheFloatRangeAreRefusedWithTheirPathAndKeepTheDefault) {
  struct Case {
    const char* object;  // the members after "name"
    const char* error;   // the error line from its JSON path on
  };
  // The largest float is about 3.4028235e38. All of these numbers fit a double, so they parse and
  // are only refused when they have to become floats.
  const Case cases[] = {
      {R"("components": [{"type": "Holder", "speed": 1e308}])",
       "$.objects[0].components[0].speed: number out of range"},
      {R"("components": [{"type": "Holder", "speed": -3.5e38}])",
       "$.objects[0].components[0].speed: number out of range"},
      {R"("components": [{"type": "Holder", "offset": [0, 1e300, 0]}])",
       "$.objects[0].components[0].offset: number [1] out of range"},
      {R"("position": [-1e39, 0, 0])", "$.objects[0].position: number [0] out of range"},
  };
  for (const Case& c : cases) {
    // Each case expects exactly one error, so the lines of earlier cases must not be counted.
    log.clear();
    loadScene(std::string(R"({"objects": [{"name": "H", )") + c.object + "}]}");
    Object* h = world().find("H");
    ASSERT_NE(h, nullptr) << c.object;
    EXPECT_EQ(h->transform().localPosition(), Vec3(0)) << c.object;
    // The position case has no Holder, so there is nothing to compare for it.
    if (auto* holder = h->getComponent<Holder>()) {
      EXPECT_FLOAT_EQ(holder->speed, 0.5f) << c.object;
      EXPECT_EQ(holder->offset, Vec3(0)) << c.object;
    }
    // The total shows that nothing else was reported, and the next line that the one error is the
    // expected one.
    EXPECT_EQ(log.count(LogLevel::Error), 1) << c.object;
    EXPECT_EQ(log.count(LogLevel::Error, c.error), 1) << c.object;
  }
  // The float range itself still reads.
  loadScene(R"({"objects": [{"name": "Max", "components": [{"type": "Holder", "speed": 3.4028234e38}]}]})");
  // 3.4028234e38 is nearest to the largest float, about 3.40282347e38, and so reads as exactly
  // that value.
  EXPECT_FLOAT_EQ(world().find("Max")->getComponent<Holder>()->speed, std::numeric_limits<float>::max());
}

TEST_F(Scenes, templatesInstantiateUnderAParentWithCreationInsideTheCall) {
  // Paths inside a template start with the name of its own root, hence "Duck/Beak".
  writeResource("gifts/duck", R"({"object": {"name": "Duck", "position": [0, 1, 0], "components": [
      {"type": "Holder", "target": "Duck/Beak"}, {"type": "Recorder", "label": "duck"}],
      "children": [{"name": "Beak"}]}})");
  Object* parent = world().createObject("Shelf");
  parent->transform().setPosition({10, 0, 0});
  Object* duck = world().instantiate("gifts/duck", parent);
  ASSERT_NE(duck, nullptr);
  // No step has run, so both hooks ran inside instantiate().
  EXPECT_THAT(take(), ElementsAre("duck:awake", "duck:enable"));
  EXPECT_EQ(duck->parent(), parent);
  // The template's position is local to the parent: (10, 0, 0) plus (0, 1, 0).
  EXPECT_EQ(duck->transform().position(), Vec3(10, 1, 0));
  EXPECT_EQ(duck->getComponent<Holder>()->target.get(), duck->findPath("Beak"));
  Object* second = world().instantiate("gifts/duck", parent);
  // The first duck is still in the world with a Beak at the same path, so the reference must be
  // looked up within the new copy, not across the whole scene.
  EXPECT_EQ(second->getComponent<Holder>()->target.get(), second->findPath("Beak"));
  EXPECT_EQ(world().instantiate("gifts/none"), nullptr);
  EXPECT_EQ(log.count(LogLevel::Error), 0);  // a missing resource gives none, silently
}

TEST_F(Scenes, cloneCopiesCurrentFieldValuesAndRemapsInnerReferences) {
  // A component reference may also be a plain object path, as "recorder" shows; it then resolves
  // to the matching component on that object.
  loadScene(R"({"objects": [{"name": "Outside"}, {"name": "Orig", "components": [
      {"type": "Holder", "target": "Orig/Child", "recorder": "Orig/Child"}],
      "children": [{"name": "Child", "components": [{"type": "Recorder", "label": "child"}, {"type": "Holder",
      "target": "Outside"}]}]}]})");
  Object* orig = world().find("Orig");
  // Differs from both the default of 1 and the scene data, so finding 42 in the copy proves that
  // live values are copied rather than the data read again.
  orig->getComponent<Holder>()->count = 42;  // changed at run time
  take();
  Object* copy = world().instantiate(*orig);
  EXPECT_THAT(take(), ElementsAre("child:awake", "child:enable"));
  auto* h = copy->getComponent<Holder>();
  EXPECT_EQ(h->count, 42);
  EXPECT_EQ(h->target.get(), copy->findPath("Child"));
  EXPECT_EQ(h->recorder.get(), copy->findPath("Child")->getComponent<Recorder>());
  // The target lies outside the cloned tree, so the copy goes on pointing at the original object.
  EXPECT_EQ(copy->findPath("Child")->getComponent<Holder>()->target.get(), world().find("Outside"));
}

TEST_F(Scenes, unusedResourcesAreReleasedLaterWithCountsToRead) {
  writeResource("a", R"({"object": {"name": "A"}})");
  writeResource("b", R"({"kind": "data", "value": 3})");
  writeResource("bad", R"({"kind": "sound"})");
  // This pointer is what keeps "a" loaded. The one for "b" below is dropped right after the check,
  // which leaves "b" unused.
  auto held = world().resources().load<TemplateResource>("a");
  ASSERT_TRUE(world().resources().load<DataAsset>("b"));
  EXPECT_EQ(world().resources().load<TemplateResource>("b"), nullptr);  // wrong type: none
  EXPECT_EQ(world().resources().load("bad"), nullptr);
  EXPECT_EQ(log.count(LogLevel::Error, "bad.json: $.kind: unknown resource kind"), 1);
  // "a" and "b" count; the resource that failed to load does not, and asking for "b" as the wrong
  // type adds nothing.
  EXPECT_EQ(world().resources().loadedCount(), 2);
  auto op = world().unloadUnusedAssets();
  // Raises only its own counter. The release requested above waits for the next frame, so the
  // number of released assets is still 0 here.
  world().collectGarbage();
  EXPECT_EQ(world().releasedAssets(), 0);
  steps(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(world().releasedAssets(), 1);  // "b"; "a" is still held
  EXPECT_EQ(world().resources().loadedCount(), 1);
  EXPECT_EQ(world().gcCount(), 1);
}

TEST_F(Scenes, findsAmongLoadedObjects) {
  loadScene(R"({"objects": [
      {"name": "SceneManager", "tag": "DontDestroy", "components": [{"type": "Recorder"}]},
      {"name": "Off", "active": false, "tag": "DontDestroy", "components": [{"type": "Recorder", "label": "off"}]},
      {"name": "Room", "children": [{"name": "Bed", "tag": "DontDestroy"}]}]})");
  EXPECT_EQ(world().find("SceneManager")->name(), "SceneManager");
  // A nested object can be found by its full path or by its bare name.
  EXPECT_EQ(world().find("Room/Bed"), world().find("Bed"));
  EXPECT_EQ(world().find("Off"), nullptr);  // inactive objects are not found
  // Three objects carry the tag, but the inactive "Off" is left out, which leaves SceneManager and
  // the nested Bed.
  EXPECT_EQ(world().findObjectsWithTag("DontDestroy").size(), 2u);
  EXPECT_EQ(world().findObjectsOfType<Recorder>().size(), 1u);
  // Passing true includes components on inactive objects, so the one on "Off" is added.
  EXPECT_EQ(world().findObjectsOfType<Recorder>(true).size(), 2u);
}

}  // namespace
