// The object viewer's item look: which items are lit with the selected colour, and on which materials.
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "objects/object_viewer.h"
#include "support/world_fixture.h"

using namespace engine;
using game::ObjectViewer;

namespace {

class ItemLook : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    writeResource("lit",
                  R"({"kind": "shader", "properties": {"_HighlightColor": "color", "_HighlightFactor": "float"}})");
    writeResource("litMaterial", R"({"kind": "material", "shader": "lit"})");
    writeResource("plainMaterial", R"({"kind": "material"})");
    loadScene(R"({"objects": [{"name": "Viewer", "components": [{"type": "ObjectViewer"}]},
      {"name": "Item", "components": [{"type": "MeshRenderer", "materials": ["litMaterial", "plainMaterial"]}],
       "children": [{"name": "Part", "components": [{"type": "MeshRenderer", "material": "litMaterial"}]}]}]})");
    viewer = world().find("Viewer")->getComponent<ObjectViewer>();
    item = world().find("Item");
  }
  ObjectViewer* viewer = nullptr;
  Object* item = nullptr;
};

TEST_F(ItemLook, selectedLookRule) {
  struct Case {
    bool buyMode, fullyBought, consumable, draggable, forceAvoidBuy, markNotDraggable, selected;
  };
  const Case cases[] = {
      {false, false, false, true, false, true, false},    // an ordinary item
      {true, true, false, true, false, true, true},       // bought out in the shop
      {true, true, true, true, false, true, false},       // consumables can always be bought again
      {false, true, false, true, false, true, false},     // bought out, but not a buying viewer
      {true, false, false, true, false, true, false},     // in the shop, still for sale
      {false, false, false, false, false, true, true},    // may not be dragged
      {false, false, false, false, false, false, false},  // ... in a viewer that does not mark it
      {false, false, false, true, true, false, true},     // barred from sale
  };
  for (const Case& c : cases) {
    viewer->buyMode = c.buyMode;
    viewer->selectedWhenNotDraggable = c.markNotDraggable;
    ObjectViewer::ItemLook look{c.fullyBought, c.consumable, c.draggable, c.forceAvoidBuy};
    EXPECT_EQ(viewer->selectedLook(look), c.selected)
        << c.buyMode << c.fullyBought << c.consumable << c.draggable << c.forceAvoidBuy << c.markNotDraggable;
  }
}

TEST_F(ItemLook, onlyMaterialsWithTheHighlightPropertiesChange) {
  auto* top = item->getComponent<Renderer>();
  auto* part = item->findByName("Part")->getComponent<Renderer>();
  viewer->applyItemLook(*item, {false, false, false, false});  // not draggable: selected
  for (Renderer* r : {top, part}) {
    EXPECT_EQ(r->sharedMaterials[0]->getColor("_HighlightColor"), viewer->selectedColor);
    EXPECT_FLOAT_EQ(r->sharedMaterials[0]->getFloat("_HighlightFactor"), 0.7f);
  }
  EXPECT_EQ(top->sharedMaterials[1]->getColor("_HighlightColor"), Color::white);  // the plain one: untouched
  EXPECT_FLOAT_EQ(top->sharedMaterials[1]->getFloat("_HighlightFactor"), 0.0f);

  viewer->applyItemLook(*item, {false, false, true, false}, {part});  // only the given renderer
  EXPECT_EQ(part->sharedMaterials[0]->getColor("_HighlightColor"), viewer->baseColor);
  EXPECT_FLOAT_EQ(part->sharedMaterials[0]->getFloat("_HighlightFactor"), 0.0f);
  EXPECT_EQ(top->sharedMaterials[0]->getColor("_HighlightColor"), viewer->selectedColor);
}

TEST_F(ItemLook, eachItemGetsItsOwnMaterials) {
  Object* other = world().instantiate(*item);
  viewer->applyItemLook(*item, {false, false, false, false});
  EXPECT_EQ(other->getComponent<Renderer>()->sharedMaterials[0]->getColor("_HighlightColor"), Color::white);
}

}  // namespace
