#include "platform/font_enum.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace sarn {
namespace {

// fontconfig hands out UTF-8; invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(const char* s) {
  std::u16string out;
  if (!s) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  while (*p) {
    uint32_t c = *p;
    int extra = 0;
    if (c < 0x80) {
      extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      c &= 0x1F, extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      c &= 0x0F, extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      c &= 0x07, extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++p;
      continue;
    }
    ++p;
    bool ok = true;
    for (int i = 0; i < extra; ++i) {
      if ((*p & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (*p & 0x3F);
      ++p;
    }
    if (!ok || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(0xFFFD);
    } else if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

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

}  // namespace

bool EnumFontFaces(uint8_t charset, const std::function<bool(const TFontFace&)>& proc) {
  if (!FcInit()) return false;
  std::unique_ptr<FcPattern, TPatternDeleter> pattern(FcPatternCreate());
  if (!pattern) return false;
  const char* lang = charset == kShiftJisCharset ? "ja" : "en";
  FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  std::unique_ptr<FcObjectSet, TObjectSetDeleter> objects(
      FcObjectSetBuild(FC_FAMILY, FC_FULLNAME, FC_STYLE, FC_FILE, FC_SCALABLE, nullptr));
  if (!objects) return false;
  std::unique_ptr<FcFontSet, TFontSetDeleter> set(FcFontList(nullptr, pattern.get(), objects.get()));
  if (!set) return false;

  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    const char* family = GetString(font, FC_FAMILY);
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
    face.charset = charset;
    FcBool scalable = FcFalse;
    FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
    face.fontType = scalable ? kTrueTypeFontType : kRasterFontType;
    if (!proc(face)) break;
  }
  return true;
}

}  // namespace sarn
