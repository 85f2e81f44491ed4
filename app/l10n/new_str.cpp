#include "app/l10n/new_str.h"

#include <utility>

#include "engine/util/manga_string.h"

namespace sarn {

namespace {

const std::pair<int, const char16_t*> kEnglish[] = {
    {0, u"1bpp (Monochrome)"},
    {1, u"8bpp (Grayscale)"},
    {2, u"32bpp (Color)"},
    {3, u"Vector"},
    {4, u"Transparent"},
    {5, u"Color"},
    {6, u"Create new from the .vyp file in the template folder"},
    {10, u"Pro Manga"},
    {11, u"Doujin Manga"},
    {12, u"Pro Manga (2-Page Spread)"},
    {13, u"Doujin Manga (2-Page Spread)"},
    {14, u"Japanese Letter"},
};

}  // namespace

std::u16string NewStrEnglish(int id) {
  for (const auto& [key, text] : kEnglish) {
    if (key == id) return text;
  }
  return {};
}

std::u16string NewStr(int id) {
  // Only the English texts exist so far; the other languages come with their tables.
  if (SLocale() == kLocaleEnglish) return NewStrEnglish(id);
  return {};
}

}  // namespace sarn
