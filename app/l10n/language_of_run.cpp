#include "app/l10n/language_of_run.h"

#include "engine/util/manga_string.h"

namespace sarn {

std::optional<int> LanguageOfRun(int langIndex, uint16_t userLangId) {
  switch (langIndex) {
    case 0:
      switch (userLangId) {
        case 0x0404:  // Chinese, Taiwan: the traditional regions get Simplified Chinese too
        case 0x0804:  // Chinese, PRC
        case 0x0C04:  // Chinese, Hong Kong SAR
        case 0x1004:  // Chinese, Singapore
          return kLocaleChinese;
        case 0x0411:  // Japanese
          return std::nullopt;
        default:
          return kLocaleEnglish;
      }
    case 2:
      return kLocaleEnglish;
    case 3:
      return kLocaleChinese;
    default:
      return std::nullopt;
  }
}

}  // namespace sarn
