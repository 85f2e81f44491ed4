#pragma once
// The canvas sizes the user made documents with, newest first, kept in style.xml
// in the settings folder and offered as "Recent Styles" by the new-canvas dialog.

#include <string>
#include <vector>

namespace sarn {

struct TMangaStyle {
  double width = 0.0;   // in widthUnit
  double height = 0.0;  // in heightUnit
  int widthUnit = 0;    // 0 pixel, 1 cm, 2 inch
  int heightUnit = 0;
  int dpi = 600;
};

class CMangaStyles {
 public:
  static constexpr int kMaxAdd = 32;

  // Appends the presets of the file (the list is not cleared first); a missing,
  // unreadable or malformed file adds nothing.
  void Open(const std::u16string& path);
  // Replaces the file with the whole list; false when it cannot be written.
  bool Save(const std::u16string& path) const;
  // Puts a preset at the front: true when it was new (the list then keeps at most
  // 32 entries), false when an equal one was moved to the front with these values.
  bool Add(const TMangaStyle& style);
  // Deletes the preset at index; nothing when out of range.
  void Remove(int index);
  // Sizes within 0.01, units and resolution equal.
  static bool SameStyle(const TMangaStyle& a, const TMangaStyle& b);
  // The list line: "25.80 cm * 36.40 cm (600 dpi)".
  static std::u16string Caption(const TMangaStyle& style);

  int Count() const { return static_cast<int>(styles.size()); }

  std::vector<TMangaStyle> styles;
};

}  // namespace sarn
