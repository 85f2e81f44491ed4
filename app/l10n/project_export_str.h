#pragma once
// The page-number settings' positions (ids 0 .. 3).

#include <string>

namespace sarn {

// The text of the id in the current UI language; empty for any other id.
std::u16string ProjectExportStr(int id);

}  // namespace sarn
