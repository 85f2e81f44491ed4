#pragma once
// Numbers in the dialogs' edit boxes, read and written in the C locale whatever the
// user's locale: the whole text must be the number.

#include <optional>
#include <string>

namespace sarn {

std::optional<int> ParseIntText(const std::string& text);
int ParseIntOr(const std::string& text, int fallback);
std::optional<double> ParseDoubleText(const std::string& text);
// Fixed notation with `decimals` digits after the point ("0.42", "90.0").
std::string FixedStr(double v, int decimals);

}  // namespace sarn
