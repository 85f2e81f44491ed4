/*
 * Turns the typed opacity text into a value and a percentage, and derives the first value from a
 * colour's luma.
 */
#include "app/shell/homo_model.h"

#include <algorithm>

#include "app/shell/dialog_text.h"

namespace sarn {

int HomoValue(const std::string& text) {
  const auto v = ParseIntText(text);
  return v ? std::clamp(*v, 0, 255) : 255;
}

// For example, "128" gives 12800 / 255, truncated to 50.
int HomoPer(const std::string& text) { return HomoValue(text) * 100 / 255; }

int HomoInit(TBpp32 color) { return 255 - ARGB2Y(color); }

}  // namespace sarn
