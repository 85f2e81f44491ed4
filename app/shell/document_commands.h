#pragma once
// The whole-document commands (engine/ops/document_commands.h) and the question the
// cloud filter asks before a large area.

#include <string>

#include "engine/ops/document_commands.h"

namespace sarn {

std::u16string CloudQuestion(int width, int height);

}  // namespace sarn
