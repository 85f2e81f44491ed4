#include "app/l10n/main_str.h"

#include <utility>

#include "engine/util/manga_string.h"

namespace sarn {

namespace {

// Ids the table has no text for stay empty.
const std::pair<int, const char16_t*> kEnglish[] = {
    {4, u"Hide Windows Temporary"},
    {5, u"Restore Hidden Windows"},
    {6, u"The file is locked by other user. \n Continue?"},
    {12, u"There is a page that cannot be found. Proceed anyway?"},
    {13, u"A link will be removed if you continue."},
    {14, u"Pro Manga"},
    {15, u"Doujin Manga"},
    {16, u"Pro Manga (2-Page Spread)"},
    {17, u"Doujin Manga (2-Page Spread)"},
    {18, u"From Clipboard"},
    {19, u"Unsupported color mode"},
    {20, u"Unsupported filename extension"},
    {21, u"Ignore the color information? (memory saving mode)\n\n White will be treated as transparent."},
    {22, u"Pen Tablet have been initialized"},
    {23, u"Pen Tablet is not connected (Wintab)"},
    {24, u"Pen Tablet Information"},
    {25, u"Pen is not recognized"},
    {26, u"&Transform selected image"},
    {27, u"Apply Transform"},
    {28, u"Apply Transform?"},
    {29, u"Are you sure you want to initialize the window position?"},
    {30, u"The following font does not exist"},
    {31, u"Background"},
    {32, u"File does not exist"},
    {33, u"It is alreay opened. Proceed?"},
    {34, u"Failed to read the file"},
    {35, u"New Project"},
    {36, u"Cannot be created in a folder that contains an existed project."},
    {37, u"Ctrl+Layer"},
    {38, u"Ctrl+Shift+Layer"},
    {39, u"No Settings"},
    {40, u"Project"},
    {41, u"Image File"},
    {42, u"XML part not found"},
    {43, u"BINARY part not found"},
    {44, u"Proceed to apply in a large range?"},
    {45, u"File is already exists"},
    {46, u"Failed to save the file"},
    {47,
     u"In order to update the language setting, the program will be closed.  Please restart the program "
     u"after closing."},
};

}  // namespace

std::u16string MainStrEnglish(int id) {
  for (const auto& [key, text] : kEnglish) {
    if (key == id) return text;
  }
  return {};
}

std::u16string MainStr(int id) {
  // Only the English texts exist so far; the other languages come with their tables.
  if (SLocale() == kLocaleEnglish) return MainStrEnglish(id);
  return {};
}

}  // namespace sarn
