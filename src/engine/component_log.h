#pragma once
// Log lines about one component. Each starts the same way, `<registered type> on "<object path>": `, so a
// line names the component at fault and where to find it in the scene. A component logs about itself; a
// helper working for a component logs about the component it was given.
#include <string>
#include <string_view>

#include "engine/log.h"

namespace engine {

class Component;

// `<registered type> on "<object path>"`: how a log line names a component.
std::string componentLabel(const Component& c);

void logLine(LogLevel level, const Component& c, std::string_view what);
inline void logInfo(const Component& c, std::string_view what) { logLine(LogLevel::Info, c, what); }
inline void logWarning(const Component& c, std::string_view what) { logLine(LogLevel::Warning, c, what); }
inline void logError(const Component& c, std::string_view what) { logLine(LogLevel::Error, c, what); }

}  // namespace engine
