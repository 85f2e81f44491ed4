#pragma once
// The web export's colour depths (ids 0 .. 1).

#include <string>

namespace sarn {

// The text of the id in the current UI language; empty for any other id.
std::u16string ProjectWebStr(int id);

}  // namespace sarn
