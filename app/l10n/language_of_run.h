#pragma once
// The language of a run from the stored preference and the user's language.

#include <cstdint>
#include <optional>

namespace sarn {

// The UI language index that `LangIndex` (0 automatic, 1 Japanese, 2 English,
// 3 Chinese) asks for, given the user's default language id: a value to set, or
// none when the index is to stay as it is (Japanese, and any unknown preference).
// The automatic choice compares the whole id: the Chinese regions Taiwan, PRC, Hong
// Kong and Singapore give Chinese, Japanese keeps Japanese, every other id (Macao
// too) gives English.
std::optional<int> LanguageOfRun(int langIndex, uint16_t userLangId);

}  // namespace sarn
