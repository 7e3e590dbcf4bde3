#pragma once
// A demonstration component that writes an object viewer's carousel to the log as a player sees it, on the
// viewer's object as its receiver: "LABEL: open, "Bib" at the centre", "LABEL: "Hat" at the centre" after
// each step, "LABEL: closed, "Hat" chosen" or "LABEL: closed by the back key".
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "objects/object_viewer.h"

namespace host {

class ViewerLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ViewerLogger>& b);
  std::string label = "viewer";
  engine::Ref<game::ObjectViewer> viewer;  // the one on this object when unset

  void objectExpandShow(game::ObjectViewer* v);
  void objectRectractShow(game::ObjectViewer* v);
  void lateUpdate() override;

 private:
  game::ObjectViewer* theViewer();
  std::string centred(game::ObjectViewer& v);
  void say(const std::string& what) const;
  int shown_ = -1;  // the centred index last written while open; -1 while closed
};

}  // namespace host
