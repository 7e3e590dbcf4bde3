/*
 * Events pass through emit, which first refreshes the frame, time and clock from the attached
 * world and then prints in the chosen form. Those readings are stored as members, so they outlive
 * the world they came from.
 */
#include "host/transcript.h"

#include <ostream>

#include "engine/datetime.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/world.h"

namespace host {

void Transcript::refresh() {
  if (!world_) return;
  // The base carries earlier worlds: after 100 frames carried over, frame 5 of the new world shows
  // as 105.
  frame_ = baseFrames_ + world_->frame();
  time_ = baseTime_ + world_->time();
  clock_ = engine::format("{0:yyyy-MM-dd HH:mm:ss}", world_->clock().localNow());
}

void Transcript::emit(std::string_view kind, const std::string& text, engine::Json details) {
  refresh();
  if (form_ == Form::Json) {
    engine::Json line{{"kind", kind},
                      {"frame", frame_},
                      {"time", engine::floatJson(static_cast<float>(time_))},
                      {"clock", clock_},
                      {"text", text}};
    // Details go in after the fixed keys, so one with the same name replaces it.
    if (details.is_object())
      for (auto& [key, value] : details.items()) line[key] = value;
    // Invalid UTF-8 is replaced, where the default handler would throw.
    out_ << line.dump(-1, ' ', false, engine::Json::error_handler_t::replace) << "\n";
    return;
  }
  // The clock is cut to 16 characters, which drops its seconds.
  if (kind == "log" || kind == "scene" || kind == "restart" || kind == "end")
    out_ << engine::format("[{0,9:F2}s {1}] ", time_, clock_.substr(0, 16));
  else if (kind == "command") out_ << "> ";
  else if (kind == "error") out_ << "error: ";
  out_ << text << "\n";
}

void Transcript::log(const engine::LogLine& line) {
  std::string text = line.text;
  if (line.level != engine::LogLevel::Info) text = std::string(engine::Log::levelName(line.level)) + ": " + text;
  emit("log", text, {{"level", engine::Log::levelName(line.level)}});
}

void Transcript::prompt() {
  // No line end follows, so the flush is what makes the prompt appear before input is awaited.
  if (form_ == Form::Text) out_ << "> " << std::flush;
}

}  // namespace host
