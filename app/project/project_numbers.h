#pragma once
// Numbers typed into the project dialogs: a whole or decimal number with an optional
// sign and blanks around it, read in the C locale; nothing else reads.

#include <optional>
#include <string>

class QString;

namespace sarn {

std::optional<int> ReadWholeNumber(const std::string& text);
std::optional<double> ReadDecimalNumber(const std::string& text);
std::optional<int> ReadWholeNumber(const QString& text);
std::optional<double> ReadDecimalNumber(const QString& text);

}  // namespace sarn
