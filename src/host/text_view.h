#pragma once
// A laid-out text as the transcript shows it.
#include <string>

#include "engine/ui/text/text_layout.h"

namespace host {

// The characters that are drawn (with `all`, every character, drawn or not yet revealed); inline sprites and
// quads show as "[]", line breaks as blanks, trailing blanks dropped.
std::string visibleText(const engine::TextInfo& info, bool all = false);

}  // namespace host
