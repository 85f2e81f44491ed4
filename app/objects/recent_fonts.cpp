/*
 * Puts a face first in the ten-slot recent list by shifting the entries before it down one.
 */
#include "app/objects/recent_fonts.h"

namespace sarn {

void UpdateRecentFont(TRecentFonts* fonts, const std::u16string& face) {
  if (!fonts) return;
  TRecentFonts& f = *fonts;
  int n = -1;
  for (int i = 0; i < static_cast<int>(f.size()); ++i)
    if (f[static_cast<size_t>(i)] == face) n = i;
  if (n == 0) return;
  // Unlisted: the shift starts at slot 9, which drops that entry; found at 3: slots 0..2 move to
  // 1..3.
  const int from = n > 0 ? n : static_cast<int>(f.size()) - 1;
  for (int i = from; i >= 1; --i) f[static_cast<size_t>(i)] = f[static_cast<size_t>(i - 1)];
  f[0] = face;
}

}  // namespace sarn
