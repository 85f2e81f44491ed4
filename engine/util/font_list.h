#pragma once
// The installed fonts by name, as the text tools, the project export and the
// document checks look them up. Japanese fonts are listed first, so a font that also
// covers English keeps its Shift-JIS record.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/font_enum.h"

namespace sarn {

class CFontList {
 public:
  // Empties the list; when shiftJis is true lists the Japanese fonts first, then in
  // every case the English ones.
  void ListUpFonts(bool shiftJis);

  // False when the name is listed already; otherwise appends the name and a copy of
  // *face (an empty record when face is null).
  bool AddFont(const std::u16string& name, const TFontFace* face);
  // Exact, case-sensitive match. index (when not null) receives the position, or -1.
  bool FontExists(const std::u16string& name, int* index = nullptr) const;

  // The empty string outside [0, FontNum()).
  std::u16string FontName(int i) const;
  // Null outside [0, FontNum()).
  const TFontFace* FontEx(int i) const;
  int FontNum() const { return static_cast<int>(names_.size()); }
  // The character set of the named font's record; 0 when it is not listed.
  uint8_t Charset(const std::u16string& name) const;

  // Nothing to restore on this platform: the list selects no font anywhere.
  bool ClearFonts() { return true; }

 private:
  std::vector<TFontFace> faces_;
  std::vector<std::u16string> names_;
};

// The per-face step of ListUpFonts: device fonts are listed by family name,
// TrueType fonts by full name, every other kind is skipped. Always true (go on).
bool EnumFontProc(const TFontFace& face, CFontList* list);

}  // namespace sarn
