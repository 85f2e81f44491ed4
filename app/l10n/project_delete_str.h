#pragma once
// The remove pages dialog's messages (ids 0 .. 2): the pages to remove and the
// name of a page not created yet.
// Texts come back with the message parameters filled in (SReplace).

#include <string>

namespace sarn {

// The text of the id in the current UI language; empty for any other id.
std::u16string ProjectDeleteStr(int id);

}  // namespace sarn
