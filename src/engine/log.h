#pragma once
// The engine log: info, warning and error lines. One process-wide log, as game code logs from anywhere.
// Lines go to every sink; by default they are echoed to standard error. Tests read them through LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;
  static void info(std::string_view text) { write(LogLevel::Info, text); }
  static void warning(std::string_view text) { write(LogLevel::Warning, text); }
  static void error(std::string_view text) { write(LogLevel::Error, text); }
  static void write(LogLevel level, std::string_view text);
  // Sinks receive every line; the id removes the sink again.
  static int addSink(Sink sink);
  static void removeSink(int id);
  // Echo to standard error (on by default). The host and tests may switch it off.
  static void setEcho(bool on);
  static const char* levelName(LogLevel level);
};

// Records every line written while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<LogLine>& lines() const { return lines_; }
  int count(LogLevel level) const;
  // Number of lines of the level whose text contains the fragment.
  int count(LogLevel level, std::string_view fragment) const;
  bool contains(std::string_view fragment) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  int id_;
};

}  // namespace engine
