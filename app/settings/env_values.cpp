#include "app/settings/env_values.h"

#include <charconv>
#include <string>

#include "engine/util/path_util.h"

namespace sarn {

bool IsGoodFolderName(const std::u16string& name) {
  return IsGoodFilename(name) && name != u"." && name != u"..";
}

bool ThumbWidthFromText(const std::u16string& text, int32_t* width) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && (text[begin] == u' ' || text[begin] == u'\t')) ++begin;
  while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
  if (begin == end) return false;
  std::string ascii;
  for (size_t i = begin; i < end; ++i) {
    const char16_t c = text[i];
    if (c > 0x7F) return false;
    ascii.push_back(static_cast<char>(c));
  }
  // A leading '+' is a sign, as the user means it; from_chars takes only '-'.
  const char* first = ascii.data();
  const char* last = first + ascii.size();
  if (*first == '+' && last - first > 1 && first[1] != '-') ++first;
  long long value = 0;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (ptr != last) return false;
  if (ec == std::errc::result_out_of_range) {
    // Too many digits for any size: the far end of the range.
    value = *first == '-' ? 1 : 2048;
  } else if (ec != std::errc()) {
    return false;
  }
  *width = static_cast<int32_t>(value < 1 ? 1 : value > 2048 ? 2048 : value);
  return true;
}

int RotDegIndex(int32_t degrees) {
  switch (degrees) {
    case 15:
      return 3;
    case 30:
      return 2;
    case 45:
      return 1;
    default:
      return 0;
  }
}

int32_t RotDegOfIndex(int index, int32_t previous) {
  static const int32_t kSteps[] = {90, 45, 30, 15};
  return index >= 0 && index < 4 ? kSteps[index] : previous;
}

TEnvControlState EnvControlState(bool thumb, bool thumbFolder, const std::u16string& thumbFolderName, bool backup,
                                 const std::u16string& backupFolderName) {
  TEnvControlState s;
  s.thumbFolderEnabled = thumb;
  s.folderThumbEnabled = thumb && thumbFolder;
  // The folder name counts while the folder option is on, even with thumbnails off:
  // switching them on later must not bring a bad name in unseen.
  if (thumbFolder) {
    const bool ok = IsGoodFolderName(thumbFolderName);
    s.okEnabled = ok;
    s.badThumbFolder = !ok;
  }
  s.folderBackupEnabled = backup;
  if (backup && s.okEnabled) s.okEnabled = IsGoodFolderName(backupFolderName);
  return s;
}

}  // namespace sarn
