/*
 * Writes log lines for a viewer's open and close messages, and in between polls the viewer in the
 * late update for a newly centred item. shown_ links the two: the open message stores the centred
 * index there and the close message puts it back to -1, which silences the poll.
 */
#include "host/viewer_logger.h"

#include "engine/log.h"
#include "engine/object.h"

namespace host {

void ViewerLogger::describe(engine::TypeBuilder<ViewerLogger>& b) {
  b.field("label", &ViewerLogger::label)
      .field("viewer", &ViewerLogger::viewer)
      .method("objectExpandShow", &ViewerLogger::objectExpandShow)
      .method("objectRectractShow", &ViewerLogger::objectRectractShow);
}

game::ObjectViewer* ViewerLogger::theViewer() {
  if (!viewer) viewer = getComponent<game::ObjectViewer>();
  return viewer.get();
}

void ViewerLogger::say(const std::string& what) const { engine::Log::info(label + ": " + what); }

std::string ViewerLogger::centred(game::ObjectViewer& v) {
  engine::Object* item = v.currentItem();
  return item ? "\"" + item->name() + "\"" : std::string("nothing");
}

void ViewerLogger::objectExpandShow(game::ObjectViewer* v) {
  if (!v) return;
  shown_ = v->centralObject;
  say("open, " + centred(*v) + " at the centre");
}

void ViewerLogger::objectRectractShow(game::ObjectViewer* v) {
  if (!v) return;
  shown_ = -1;
  if (v->goneBack()) say("closed by the back key");
  else say("closed, " + centred(*v) + " chosen");
}

void ViewerLogger::lateUpdate() {
  game::ObjectViewer* v = theViewer();
  // An index equal to shown_ has already been written, by the open message or in an earlier frame.
  if (!v || shown_ < 0 || !v->expanded() || v->centralObject == shown_) return;
  shown_ = v->centralObject;
  say(centred(*v) + " at the centre");
}

}  // namespace host
