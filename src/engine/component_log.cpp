/*
 * Puts the component's type name and object path in front of a message and writes the line at the
 * given level.
 */
#include "engine/component_log.h"

#include "engine/component.h"

namespace engine {

std::string componentLabel(const Component& c) { return c.typeName() + " on \"" + c.object().path() + "\""; }

void logLine(LogLevel level, const Component& c, std::string_view what) {
  std::string text = componentLabel(c);
  text += ": ";
  text += what;
  Log::write(level, text);
}

}  // namespace engine
