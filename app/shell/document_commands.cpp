/*
 * Builds the cloud filter's question: the localized message, a blank line, then the area, for
 * example "2000 * 1500 pixel".
 */
#include "app/shell/document_commands.h"

#include <string>

#include "app/l10n/main_str.h"

namespace sarn {

namespace {

std::u16string Num(int64_t v) {
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

}  // namespace

std::u16string CloudQuestion(int width, int height) {
  return MainStr(44) + u"\n\n" + Num(width) + u" * " + Num(height) + u" pixel";
}

}  // namespace sarn
