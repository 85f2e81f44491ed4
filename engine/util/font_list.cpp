/*
 * Keeps two parallel vectors, names_ and faces_, always the same length, where a name's index also
 * finds its record. ListUpFonts empties both, then enumerates the Shift-JIS faces (when asked) and
 * the ANSI ones. It passes each face through EnumFontProc into AddFont. Because AddFont refuses a
 * listed name, the first charset met for a name is the one kept.
 */
#include "engine/util/font_list.h"

namespace sarn {

void CFontList::ListUpFonts(bool shiftJis) {
  faces_.clear();
  names_.clear();
  // The lambda binds this, so each enumerated face is added to this list.
  auto proc = [this](const TFontFace& face) { return EnumFontProc(face, this); };
  if (shiftJis) EnumFontFaces(kShiftJisCharset, proc);
  EnumFontFaces(kAnsiCharset, proc);
}

bool CFontList::AddFont(const std::u16string& name, const TFontFace* face) {
  // A linear search by exact name refuses duplicates before either vector grows.
  if (FontExists(name)) return false;
  names_.push_back(name);
  faces_.push_back(face ? *face : TFontFace());
  return true;
}

bool CFontList::FontExists(const std::u16string& name, int* index) const {
  // Preset to -1, so a caller still gets a defined index when no name matches.
  if (index) *index = -1;
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) {
      if (index) *index = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

std::u16string CFontList::FontName(int i) const {
  if (i < 0 || i >= FontNum()) return {};
  return names_[static_cast<size_t>(i)];
}

const TFontFace* CFontList::FontEx(int i) const {
  if (i < 0 || i >= FontNum()) return nullptr;
  return &faces_[static_cast<size_t>(i)];
}

uint8_t CFontList::Charset(const std::u16string& name) const {
  int index = -1;
  if (!FontExists(name, &index)) return 0;
  return faces_[static_cast<size_t>(index)].charset;
}

bool EnumFontProc(const TFontFace& face, CFontList* list) {
  // With no list the face is ignored, yet true keeps the enumeration going.
  if (!list) return true;
  if (face.fontType == kDeviceFontType) {
    list->AddFont(face.faceName, &face);
  } else if (face.fontType == kTrueTypeFontType) {
    list->AddFont(face.fullName, &face);
  }
  return true;
}

}  // namespace sarn
