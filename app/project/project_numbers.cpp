/*
 * Reads numbers typed into the project dialogs. Both readers trim blanks and one leading '+', then
 * require std::from_chars to consume all that is left.
 */
#include "app/project/project_numbers.h"

#include <QString>

#include <charconv>
#include <cmath>

namespace sarn {

namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  std::string t = text.substr(first, last - first + 1);
  // from_chars takes a '-' but not a '+', so a single '+' is dropped here and "+7" reads as 7.
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  return t;
}

}  // namespace

std::optional<int> ReadWholeNumber(const std::string& text) {
  const std::string t = Trimmed(text);
  int value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // An empty text, a value outside int's range, or trailing characters as in "12a" give no value.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return value;
}

std::optional<double> ReadDecimalNumber(const std::string& text) {
  const std::string t = Trimmed(text);
  double value = 0.0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The finiteness check turns away "inf" and "nan", which from_chars otherwise accepts.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// These convert through toStdString, so a non-ASCII character such as a full-width digit stays in
// the text and fails to read.
std::optional<int> ReadWholeNumber(const QString& text) { return ReadWholeNumber(text.toStdString()); }
std::optional<double> ReadDecimalNumber(const QString& text) { return ReadDecimalNumber(text.toStdString()); }

}  // namespace sarn
