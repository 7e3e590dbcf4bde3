/*
 * Binds the rows of the objectives page to their objectives, sorts them under four headings and
 * fits a camera to the page. Rows resolve their objective through one shared engine reference,
 * which is looked up on first need and dropped when a row is created. Sorting reads each visible
 * row's state, sets its animator and then moves headings and rows into place. The camera part
 * works separately, from the page mesh as it is posed at the time of the call.
 */
#include "care/objectives_book.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "care/book_text.h"
#include "care/objective.h"
#include "care/objective_manager.h"
#include "engine/animation/animator.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/ui/layout.h"
#include "engine/world.h"
#include "scene/swap_scene.h"

namespace game {

// ---- BookObjective ----

engine::Ref<ObjectiveManager> BookObjective::engine_;

void BookObjective::describe(engine::TypeBuilder<BookObjective>& b) {
  b.field("objectiveName", &BookObjective::objectiveName).field("objectiveNumber", &BookObjective::objectiveNumber);
}

ObjectiveManager* BookObjective::engine() {
  // The scene root's own reference is preferred to a search. A failed lookup stores none, so the
  // next call tries again.
  if (!engine_) {
    SwapScene* root = SwapScene::GetScene();
    ObjectiveManager* found = root ? root->objectiveManager.get() : nullptr;
    if (!found) found = SwapScene::FindInCurrent<ObjectiveManager>(true);
    engine_ = found;
  }
  return engine_.get();
}

Objective* BookObjective::objective() {
  ObjectiveManager* m = engine();
  if (!m) {
    // Without a scene root the engine is looked for among the loaded objects.
    m = world().findObjectOfType<ObjectiveManager>(true);
    if (!m) return nullptr;
    engine_ = m;
  }
  m->initialize();
  if (!objectiveName.empty()) return m->objective(objectiveName);
  // The number is used only when the row has no name; a name that resolves to nothing does not
  // fall back to it.
  return ObjectiveManager::at(m->currentDynamicObjectives, objectiveNumber);
}

// ---- BookObjectiveManager ----

void BookObjectiveManager::describe(engine::TypeBuilder<BookObjectiveManager>& b) {
  b.field("activeRow", &BookObjectiveManager::activeRow)
      .field("notActiveRow", &BookObjectiveManager::notActiveRow)
      .field("completedRow", &BookObjectiveManager::completedRow)
      .field("failedRow", &BookObjectiveManager::failedRow)
      .field("boolSuccess", &BookObjectiveManager::boolSuccess)
      .field("boolFailed", &BookObjectiveManager::boolFailed)
      .method("orderRows", &BookObjectiveManager::orderRows);
}

void BookObjectiveManager::orderRows() {
  std::vector<engine::Object*> active, notActive, completed, failed;
  // Rows are first collected and only moved after the loop, so the child order does not change
  // during the walk. Within a group they keep their present order. The headings are not collected
  // here unless they carry a BookObjective themselves.
  for (engine::Object* child : object().children()) {
    if (!child->activeInHierarchy()) continue;
    BookObjective* row = child->getComponent<BookObjective>();
    if (!row) continue;
    // A row whose objective does not resolve has no state: it stands with the not-active rows.
    Objective* o = row->objective();
    const bool done = o && o->done(), fail = o && o->failed(), inactive = !o || o->inactive();
    if (engine::Animator* looks = child->getComponent<engine::Animator>()) {
      looks->setBool(boolSuccess, done && !fail);
      looks->setBool(boolFailed, fail);
    }
    // Inactive outranks the other states: such a row stands with the not-active ones even if its
    // objective is done or failed.
    if (done && !inactive) completed.push_back(child);
    else if (fail && !inactive) failed.push_back(child);
    else if (o && o->current() && !inactive) active.push_back(child);
    else notActive.push_back(child);
  }
  // The index advances only for objects really placed, so a missing heading leaves no gap. With
  // two active rows and one completed, the headings get 0, 3, 4 and 6, and the rows 1, 2 and 5. A
  // heading is placed even when its group is empty.
  int index = 0;
  auto place = [&](engine::Object* o) {
    if (o && o->transform().parent() == &transform()) o->setSiblingIndex(index++);
  };
  auto group = [&](const engine::Ref<engine::Object>& heading, const std::vector<engine::Object*>& rows) {
    place(heading.get());
    for (engine::Object* r : rows) place(r);
  };
  group(activeRow, active);
  group(notActiveRow, notActive);
  group(completedRow, completed);
  group(failedRow, failed);
  if (auto* list = getComponent<engine::LayoutGroup>()) list->rebuildNow();
}

// ---- BookCameraSyncronizer ----

void BookCameraSyncronizer::describe(engine::TypeBuilder<BookCameraSyncronizer>& b) {
  b.field("pageReference", &BookCameraSyncronizer::pageReference)
      .field("bookCamera", &BookCameraSyncronizer::bookCamera)
      .method("synchronize", &BookCameraSyncronizer::synchronize);
}

void BookCameraSyncronizer::onEnable() { synchronize(); }

void BookCameraSyncronizer::onDisable() {
  if (engine::Camera* own = camera_.get()) own->setEnabled(false);
}

void BookCameraSyncronizer::synchronize() {
  // The cameras are looked up and the aspect is taken from the parent's page only on the first
  // call; later calls reuse them.
  if (!found_) {
    found_ = true;
    camera_ = getComponent<engine::Camera>();
    if (engine::Transform* up = transform().parent()) {
      parentCamera_ = up->object().getComponent<engine::Camera>();
      if (engine::Camera* own = camera_.get())
        if (const BookText* page = up->object().getComponent<BookText>()) own->setAspect(page->ratio());
    }
  }
  engine::Camera* own = camera_.get();
  if (!own) return;
  // Undoes onDisable(), and comes before the page test so that the camera is on even without a
  // page.
  own->setEnabled(true);
  const engine::SkinnedMeshRenderer* page = pageReference.get();
  if (!page) return;
  engine::Mesh baked;
  page->bakeMesh(baked);
  // Positions and texture coordinates are read in pairs, so the shorter list sets the limit.
  const size_t n = std::min(baked.vertices.size(), baked.uv.size());
  if (n == 0) return;
  engine::Vec2 uvMin = baked.uv[0], uvMax = baked.uv[0];
  engine::Vec3 lowest = baked.vertices[0], highest = baked.vertices[0];
  for (size_t i = 1; i < n; ++i) {
    uvMin = glm::min(uvMin, baked.uv[i]);
    uvMax = glm::max(uvMax, baked.uv[i]);
    lowest = glm::min(lowest, baked.vertices[i]);
    highest = glm::max(highest, baked.vertices[i]);
  }
  // A page with no width in texture space keeps the parent's view unscaled.
  const float span = uvMax.x - uvMin.x;
  if (const engine::Camera* parent = parentCamera_.get()) {
    engine::Mat4 view = parent->worldToCameraMatrix();
    // A page spanning 0.25 to 0.75 in u has a span of 0.5, so x is stretched by 2 before the
    // parent's view applies. The finite test rejects a span so small that its inverse overflows.
    if (span > 0 && std::isfinite(1 / span)) view = view * glm::scale(engine::Mat4(1), engine::Vec3(1 / span, 1, 1));
    own->setWorldToCameraMatrix(view);
  }
  engine::Camera* eye = bookCamera.get();
  if (!eye) return;
  // The baked corners are in the page's local space, so they go to world space before projection.
  // On screen their order can flip, hence the minimum and maximum per axis: (300, 200) and (100,
  // 500) give a rectangle from (100, 200) to (300, 500).
  const engine::Vec3 a = eye->worldToScreenPoint(page->transform().transformPoint(lowest));
  const engine::Vec3 b = eye->worldToScreenPoint(page->transform().transformPoint(highest));
  own->setPixelRect(
      engine::Rect::fromMinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)));
}

}  // namespace game
