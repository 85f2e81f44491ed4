#pragma once
// The new project window's list items (ids 0 .. 7): binding sides, paper
// templates and layer types.

#include <string>

namespace sarn {

// The text of the id in the current UI language; empty for any other id.
std::u16string NewProjectStr(int id);

}  // namespace sarn
