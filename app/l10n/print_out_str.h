#pragma once
// The print options dialog's messages (ids 0 .. 2): the printer warning and the
// positions.

#include <string>

namespace sarn {

// The text of the id in the current UI language; empty for any other id.
std::u16string PrintOutStr(int id);

}  // namespace sarn
