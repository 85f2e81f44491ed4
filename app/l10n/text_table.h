#pragma once
// One language's list of a message table: ids paired with their texts.

#include <string>

#include "engine/util/manga_string.h"

namespace sarn {

struct TText {
  int id;
  const char16_t* text;
};

// The text listed for the id; empty when the list has none.
template <size_t N>
std::u16string TextOf(const TText (&list)[N], int id) {
  for (const TText& entry : list) {
    if (entry.id == id) return entry.text;
  }
  return {};
}

// The text of the id in the list of the current UI language (SLocale: 0 Japanese,
// 1 English, 2 Chinese); empty for any other language index.
template <size_t NJ, size_t NE, size_t NC>
std::u16string TextOfLocale(const TText (&japanese)[NJ], const TText (&english)[NE], const TText (&chinese)[NC],
                            int id) {
  switch (SLocale()) {
    case kLocaleJapanese:
      return TextOf(japanese, id);
    case kLocaleEnglish:
      return TextOf(english, id);
    case kLocaleChinese:
      return TextOf(chinese, id);
    default:
      return {};
  }
}

}  // namespace sarn
