/*
 * Lists installed fonts through fontconfig for one character set and hands each face to a callback
 * as a TFontFace. EnumFontFaces asks for Japanese when the set is Shift-JIS and for English
 * otherwise. It lists matching fonts with only the properties it reads and converts their names to
 * UTF-16. The unique_ptr deleters free each fontconfig object on every return path.
 */
#include "platform/font_enum.h"

#include <fontconfig/fontconfig.h>

#include <memory>

#include "platform/font_source.h"
#include "platform/utf16_text.h"

namespace sarn {
namespace {

// Null when the pattern lacks the property; the string belongs to the pattern.
const char* GetString(FcPattern* p, const char* object) {
  FcChar8* s = nullptr;
  return FcPatternGetString(p, object, 0, &s) == FcResultMatch ? reinterpret_cast<const char*>(s) : nullptr;
}

struct TPatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct TObjectSetDeleter {
  void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct TFontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

bool CoversVertical(FcPattern* font) {
  FcLangSet* langs = nullptr;
  // Only an exact match counts, so a language set differing merely by territory gives false.
  if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch || !langs) return false;
  for (const char* lang : {"ja", "zh-cn", "zh-tw"}) {
    if (FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(lang)) == FcLangEqual) return true;
  }
  return false;
}

}  // namespace

bool EnumFontFaces(uint8_t charset, const std::function<bool(const TFontFace&)>& proc) {
  if (!FcInit()) return false;
  std::unique_ptr<FcPattern, TPatternDeleter> pattern(FcPatternCreate());
  if (!pattern) return false;
  const char* lang = charset == kShiftJisCharset ? "ja" : "en";
  FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  std::unique_ptr<FcObjectSet, TObjectSetDeleter> objects(
      FcObjectSetBuild(FC_FAMILY, FC_FULLNAME, FC_STYLE, FC_FILE, FC_INDEX, FC_SCALABLE, FC_LANG, nullptr));
  if (!objects) return false;
  std::unique_ptr<FcFontSet, TFontSetDeleter> set(FcFontList(nullptr, pattern.get(), objects.get()));
  if (!set) return false;

  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    const char* family = GetString(font, FC_FAMILY);
    // Fonts without a family name are skipped and never reach proc.
    if (!family) continue;
    TFontFace face;
    face.faceName = Utf8ToUtf16(family);
    face.style = Utf8ToUtf16(GetString(font, FC_STYLE));
    if (const char* full = GetString(font, FC_FULLNAME)) {
      face.fullName = Utf8ToUtf16(full);
    } else if (face.style.empty() || face.style == u"Regular" || face.style == u"Normal" ||
               face.style == u"Book") {
      face.fullName = face.faceName;
    } else {
      face.fullName = face.faceName + u" " + face.style;
    }
    if (const char* file = GetString(font, FC_FILE)) face.file = file;
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    face.charset = charset;
    FcBool scalable = FcFalse;
    // A missing property leaves scalable false, so the face is reported as raster.
    FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
    face.fontType = scalable ? kTrueTypeFontType : kRasterFontType;
    // A false from proc stops the walk, yet the function still returns true.
    if (!proc(face)) break;
    // A face that covers Japanese or Chinese also comes as its vertical face.
    if (scalable && CoversVertical(font)) {
      // The same record is reused, so the vertical face keeps the first face's file, index and
      // style.
      face.faceName.insert(face.faceName.begin(), kVerticalFacePrefix);
      face.fullName.insert(face.fullName.begin(), kVerticalFacePrefix);
      if (!proc(face)) break;
    }
  }
  return true;
}

}  // namespace sarn
