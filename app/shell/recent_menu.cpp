/*
 * Builds the accelerator prefixes of the recent-file and recent-folder menu captions.
 */
#include "app/shell/recent_menu.h"

namespace sarn {

namespace {

std::u16string Prefix(char16_t key) { return std::u16string(u"&") + key + u"  "; }

}  // namespace

std::u16string RecentFilePrefix(int index) {
  // Sixteen keys, so indices 0 to 15 are valid; the bound check below keeps reads inside the
  // table.
  static constexpr char16_t kKeys[] = u"1234567890qwerty";
  if (index < 0 || index >= 16) return {};
  return Prefix(kKeys[index]);
}

std::u16string RecentFolderPrefix(int index) {
  if (index < 0 || index >= 8) return {};
  // Counts up from '1'; for example, index 7 gives '8'.
  return Prefix(static_cast<char16_t>(u'1' + index));
}

}  // namespace sarn
