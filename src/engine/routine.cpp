#include "engine/routine.h"

#include <string>

#include "engine/log.h"

namespace engine {

bool Routine::next() {
  if (!h_ || h_.done()) return false;
  h_.promise().current = std::monostate{};
  h_.resume();
  if (auto error = h_.promise().error) {
    h_.promise().error = nullptr;
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Log::error(std::string("Exception in routine: ") + e.what());
    }
    // Not a std::exception (a simulated crash, say): it propagates after the frame is marked ended.
    return false;
  }
  return !h_.done();
}

const Instruction& Routine::current() const {
  static const Instruction none;
  return h_ ? h_.promise().current : none;
}

std::unique_ptr<Routine> Routine::takeNested() {
  if (!h_) return nullptr;
  return std::move(h_.promise().nested);
}

}  // namespace engine
