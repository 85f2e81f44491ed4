#pragma once
// The project windows' own messages, in the language of the run.

#include <string>

namespace sarn {

// A new project's page count that is not a whole number of 1 to 9999.
std::u16string PageCountMessage();

}  // namespace sarn
