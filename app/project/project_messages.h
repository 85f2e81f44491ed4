#pragma once
// The project windows' own messages, in the language of the run.

#include <string>

namespace sarn {

// A new project's page count that is not a whole number of 1 to 9999.
std::u16string PageCountMessage();
// An export that could not read or write some pages, followed by their numbers.
std::u16string ExportFailedPagesMessage(const std::u16string& pages);

}  // namespace sarn
