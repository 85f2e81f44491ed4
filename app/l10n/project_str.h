#pragma once
// The project panel's messages (ids 0 .. 4): overwrite questions, the printer
// warning, the settings caption and the remove question.

#include <string>

namespace sarn {

// The text of the id in the current UI language; empty for any other id.
std::u16string ProjectStr(int id);

}  // namespace sarn
