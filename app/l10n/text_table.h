#pragma once
// One language's list of a message table: ids paired with their texts.

#include <string>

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

}  // namespace sarn
