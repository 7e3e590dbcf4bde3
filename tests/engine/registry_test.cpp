// The type registry: a class's entry follows its C++ base whatever the registration order, a missing base
// is reported, and the real registration of every folder matches the class hierarchy.
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "test_components.h"

using namespace engine;
using testing::ElementsAre;

namespace {

// Plant > Shrub > Rose, registered youngest first.
class Plant : public Behaviour {
 public:
  using Base = Behaviour;
  static void describe(TypeBuilder<Plant>& b) {
    b.field("height", &Plant::height).method("water", &Plant::water).method("name", &Plant::name);
  }
  float height = 0;
  void water(int litres) { enginetest::journal().push_back("water " + std::to_string(litres)); }
  void name() { enginetest::journal().push_back("plant"); }
};

class Shrub : public Plant {
 public:
  using Base = Plant;
  static void describe(TypeBuilder<Shrub>& b) { b.field("thorns", &Shrub::thorns).routine("grow", &Shrub::grow); }
  int thorns = 0;
  Routine grow() {
    enginetest::journal().push_back("grow");
    co_yield {};
    enginetest::journal().push_back("grown");
  }
};

class Rose : public Shrub {
 public:
  using Base = Shrub;
  static void describe(TypeBuilder<Rose>& b) { b.field("colour", &Rose::colour).method("name", &Rose::roseName); }
  std::string colour;
  void roseName() { enginetest::journal().push_back("rose"); }
};

class RegistryOrder : public enginetest::EngineTest {
 protected:
  void registerMore(Registry& r) override {
    r.add<Rose>("Rose");
    r.add<Shrub>("Shrub");
    r.add<Plant>("Plant");
  }
};

TEST_F(RegistryOrder, derivedRegisteredFirstFindsItsBasesFieldsMethodsAndRoutines) {
  loadScene(R"({"objects": [{"name": "R", "components": [
      {"type": "Rose", "height": 1.5, "thorns": 7, "colour": "red"}]}]})");
  auto* rose = world().find("R")->getComponent<Rose>();
  ASSERT_NE(rose, nullptr);
  EXPECT_EQ(rose->height, 1.5f);  // two levels up
  EXPECT_EQ(rose->thorns, 7);
  EXPECT_EQ(rose->colour, "red");
  take();
  world().send(&rose->object(), "water", 3, true);
  world().send(&rose->object(), "name", {}, true);  // its own entry stays over the base's, registered later
  rose->startRoutine("grow");
  EXPECT_THAT(take(), ElementsAre("water 3", "rose", "grow"));
  EXPECT_EQ(errorLines(), "");

  const TypeInfo* t = registry.find("Rose");
  EXPECT_TRUE(t->isA(registry.find("Plant")));
  EXPECT_TRUE(registry.check());
}

TEST_F(RegistryOrder, baseFieldsSetOnTheBaseAreCopiedByClones) {
  loadScene(R"({"objects": [{"name": "R", "components": [{"type": "Rose", "height": 2, "colour": "white"}]}]})");
  Object* copy = world().instantiate(*world().find("R"));
  auto* rose = copy->getComponent<Rose>();
  EXPECT_EQ(rose->height, 2.0f);
  EXPECT_EQ(rose->colour, "white");
}

// A base that is never registered.
class Stray : public Behaviour {
 public:
  using Base = Behaviour;
  int legs = 4;
};

class Orphan : public Stray {
 public:
  using Base = Stray;
  static void describe(TypeBuilder<Orphan>& b) { b.field("age", &Orphan::age); }
  int age = 0;
};

class RegistryMissingBase : public enginetest::EngineTest {
 protected:
  void registerMore(Registry& r) override { r.add<Orphan>("Orphan"); }
};

TEST_F(RegistryMissingBase, isOneErrorLineNamingTheTypeTheBaseAndTheMend) {
  world();
  const std::string errors = errorLines();
  EXPECT_EQ(log.count(LogLevel::Error), 1) << errors;
  EXPECT_THAT(errors, testing::HasSubstr("Orphan"));
  EXPECT_THAT(errors, testing::HasSubstr("Stray"));
  EXPECT_THAT(errors, testing::HasSubstr("register the base"));
  EXPECT_FALSE(registry.check());
  EXPECT_EQ(log.count(LogLevel::Error), 1);  // reported once

  // The type still works with what it describes itself.
  loadScene(R"({"objects": [{"name": "O", "components": [{"type": "Orphan", "age": 3}]}]})");
  EXPECT_EQ(world().find("O")->getComponent<Orphan>()->age, 3);
}

// Every registered class of every folder: the registered types an instance is one of are exactly its
// registered base chain. A class that forgot its own `using Base` skips its parent; an unregistered
// intermediate base leaves the chain short.
using WholeRegistry = testing_support::WorldFixture;

TEST_F(WholeRegistry, everyRegisteredTypeFollowsItsCppBaseChain) {
  world();
  EXPECT_TRUE(registry.check()) << errorLines();
  int made = 0;
  for (const auto& type : registry.types()) {
    ASSERT_NE(type->isInstance, nullptr) << type->name;
    if (!type->factory) continue;
    std::unique_ptr<Component> instance = type->factory();
    ++made;
    std::vector<std::string> instanceOf, chain;
    for (const auto& other : registry.types())
      if (other->isInstance(*instance)) instanceOf.push_back(other->name);
    for (const TypeInfo* t = type.get(); t; t = t->base) chain.push_back(t->name);
    std::sort(instanceOf.begin(), instanceOf.end());
    std::sort(chain.begin(), chain.end());
    EXPECT_EQ(instanceOf, chain) << type->name;
  }
  EXPECT_GT(made, 100);  // the whole game, not an empty registry
}

}  // namespace
