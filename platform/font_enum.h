#pragma once
// The installed fonts, listed through fontconfig in the shape the font list of the
// engine expects from a font enumeration: one record per face with its family and
// full name, the character set of the pass and the kind of font.

#include <cstdint>
#include <functional>
#include <string>

namespace sarn {

// Character sets a pass can ask for (the Windows numbers the files keep).
constexpr uint8_t kAnsiCharset = 0;
constexpr uint8_t kShiftJisCharset = 128;

// Font kinds, numbered as the Windows enumeration reports them.
constexpr int kRasterFontType = 1;
constexpr int kDeviceFontType = 2;
constexpr int kTrueTypeFontType = 4;

struct TFontFace {
  std::u16string faceName;  // the family
  std::u16string fullName;  // family and style, as a user picks the face
  std::u16string style;
  std::string file;         // UTF-8 path of the font file
  int index = 0;            // the face within the file
  uint8_t charset = kAnsiCharset;
  int fontType = kTrueTypeFontType;
};

// Calls proc for each installed face that covers the character set (Shift-JIS:
// Japanese; ANSI: English), until proc returns false. Scalable faces report the
// TrueType kind, bitmap faces the raster kind; a scalable face that covers Japanese or
// Chinese comes twice, the second time as its vertical face ("@" before both names).
// False when fontconfig cannot start.
bool EnumFontFaces(uint8_t charset, const std::function<bool(const TFontFace&)>& proc);

}  // namespace sarn
