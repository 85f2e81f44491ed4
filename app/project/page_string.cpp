/*
 * Pads a page number with leading zeros to four digits, for page document names.
 */
#include "app/project/page_string.h"

#include "engine/util/string_util.h"

namespace sarn {

std::string PageString(int n) {
  std::string text = IntToString(n);
  if (n < 1000) text = "0" + text;
  if (n < 100) text = "0" + text;
  if (n <= 9) text = "0" + text;
  return text;
}

}  // namespace sarn
