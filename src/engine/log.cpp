/*
 * Builds each message into a LogLine, echoes it to standard error when echo is on, then hands it
 * to the registered sinks in the order they were added. The sink list, the next id and the echo
 * flag live in one static state that is created on first use, so even code running during static
 * initialization can log. LogCapture is itself a sink, registered for its own lifetime.
 */
#include "engine/log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {
struct SinkEntry {
  int id;
  Log::Sink sink;
};
struct LogState {
  std::vector<SinkEntry> sinks;
  int nextId = 1;
  bool echo = true;
};
LogState& state() {
  static LogState s;
  return s;
}
}  // namespace

const char* Log::levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::write(LogLevel level, std::string_view text) {
  LogLine line{level, std::string(text)};
  auto& s = state();
  if (s.echo) std::fprintf(stderr, "[%s] %s\n", levelName(level), line.text.c_str());
  // A sink may remove itself while called: iterate over a copy.
  auto sinks = s.sinks;
  for (auto& entry : sinks) entry.sink(line);
}

int Log::addSink(Sink sink) {
  auto& s = state();
  int id = s.nextId++;
  s.sinks.push_back({id, std::move(sink)});
  return id;
}

void Log::removeSink(int id) {
  auto& sinks = state().sinks;
  std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::setEcho(bool on) { state().echo = on; }

// The lambda holds this object's address, so a capture must stay where it was built; lines_ is
// declared before id_ and thus exists before the sink does.
LogCapture::LogCapture() : id_(Log::addSink([this](const LogLine& l) { lines_.push_back(l); })) {}
LogCapture::~LogCapture() { Log::removeSink(id_); }

int LogCapture::count(LogLevel level) const {
  int n = 0;
  for (auto& l : lines_) n += l.level == level;
  return n;
}

int LogCapture::count(LogLevel level, std::string_view fragment) const {
  int n = 0;
  for (auto& l : lines_) n += l.level == level && l.text.find(fragment) != std::string::npos;
  return n;
}

bool LogCapture::contains(std::string_view fragment) const {
  for (auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace engine
