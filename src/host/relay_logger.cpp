/*
 * Writes what bound events pass to it as log lines; describe registers say and answer by name so
 * that events can reach them.
 */
#include "host/relay_logger.h"

#include "engine/log.h"

namespace host {

void RelayLogger::describe(engine::TypeBuilder<RelayLogger>& b) {
  b.field("label", &RelayLogger::label)
      .field("question", &RelayLogger::question)
      .method("say", &RelayLogger::say)
      .method("answer", &RelayLogger::answer);
}

void RelayLogger::say(std::string what) { engine::Log::info(label + ": " + what); }

void RelayLogger::answer(bool yes) { engine::Log::info(label + ": " + question + ": " + (yes ? "yes" : "no")); }

}  // namespace host
