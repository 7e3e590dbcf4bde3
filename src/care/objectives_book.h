#pragma once
// The objectives book: a page of the day's objectives, one row each, grouped under four headings (active, not
// yet active, completed, failed). BookObjective binds a row to its objective, BookObjectiveManager orders the
// rows and sets their looks whenever the page becomes visible, and BookCameraSyncronizer fits a second camera
// to the page as the book camera sees it. The page itself is rendered by BookText.
#include <string>

#include "engine/ref.h"
#include "engine/registry.h"
#include "scene/extended_behaviour.h"

namespace engine {
class Camera;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

class Objective;
class ObjectiveManager;

// One row: the objective named `objectiveName`, or with an empty name the day's drawn dynamic objective number
// `objectiveNumber`. A row whose objective does not resolve (no engine, no such name, fewer objectives drawn)
// binds none.
class BookObjective : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BookObjective>& b);
  std::string objectiveName;
  int objectiveNumber = 0;

  // The bound objective, or none.
  Objective* objective();
  // The engine shared by all rows, found once per scene (any row's creation forgets it).
  static ObjectiveManager* engine();
  static void resetEngine() { engine_ = nullptr; }

  void awake() override { resetEngine(); }

 private:
  static engine::Ref<ObjectiveManager> engine_;
};

class BookObjectiveManager : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<BookObjectiveManager>& b);
  // The heading rows, children of this object like the objective rows.
  engine::Ref<engine::Object> activeRow, notActiveRow, completedRow, failedRow;
  std::string boolSuccess = "Completed";  // a row's animator bools
  std::string boolFailed = "Failed";

  // Sets each row's looks, orders the rows under their headings and lays the list out again.
  void orderRows();
  void onEnable() override { orderRows(); }
};

class BookCameraSyncronizer : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BookCameraSyncronizer>& b);
  engine::Ref<engine::SkinnedMeshRenderer> pageReference;  // the page as posed now
  engine::Ref<engine::Camera> bookCamera;                  // the camera that sees the book

  // Fits this object's camera to the page: its view scaled to the page's texture span and its pixel rectangle
  // over the page on screen.
  void synchronize();
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Ref<engine::Camera> camera_, parentCamera_;
  bool found_ = false;
};

}  // namespace game
