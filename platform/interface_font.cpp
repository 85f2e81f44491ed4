/*
 * Chooses an interface family for a fontconfig language by up to three fontconfig queries: the
 * preferred family if a scalable face of it covers the language, then the family of the best
 * sans-serif match if that face covers it, else the first listed family that does. Unique pointers
 * carrying fontconfig's destroy calls free each pattern, object set and font set on every return
 * path.
 */
#include "platform/interface_font.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace sarn {

namespace {

struct TPatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct TObjectSetDeleter {
  void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct TFontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using TPattern = std::unique_ptr<FcPattern, TPatternDeleter>;

const FcChar8* U(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

std::string Family(FcPattern* font) {
  FcChar8* family = nullptr;
  if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch || !family) return {};
  return reinterpret_cast<const char*>(family);
}

bool Covers(FcPattern* font, const std::string& fcLang) {
  FcLangSet* langs = nullptr;
  if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch || !langs) return false;
  // Only a different language rejects; an equal language, or one differing only in territory,
  // counts as covered.
  return FcLangSetHasLang(langs, U(fcLang)) != FcLangDifferentLang;
}

// The families of installed faces that cover the language, filtered by family
// when one is given; the first found.
std::string ListedFamily(const std::string& family, const std::string& fcLang) {
  TPattern pattern(FcPatternCreate());
  if (!pattern) return {};
  FcPatternAddString(pattern.get(), FC_LANG, U(fcLang));
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  if (!family.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, U(family));
  std::unique_ptr<FcObjectSet, TObjectSetDeleter> objects(FcObjectSetBuild(FC_FAMILY, nullptr));
  if (!objects) return {};
  std::unique_ptr<FcFontSet, TFontSetDeleter> set(FcFontList(nullptr, pattern.get(), objects.get()));
  if (!set) return {};
  for (int i = 0; i < set->nfont; ++i) {
    const std::string found = Family(set->fonts[i]);
    if (!found.empty() && (family.empty() || found == family)) return found;
  }
  return {};
}

}  // namespace

std::string InterfaceFontFamily(const std::string& preferred, const std::string& fcLang) {
  // Without a language, or when fontconfig cannot load its configuration, nothing is chosen.
  if (fcLang.empty() || !FcInit()) return {};
  if (!preferred.empty() && !ListedFamily(preferred, fcLang).empty()) return preferred;
  TPattern pattern(FcPatternCreate());
  if (pattern) {
    FcPatternAddString(pattern.get(), FC_FAMILY, U("sans-serif"));
    FcPatternAddString(pattern.get(), FC_LANG, U(fcLang));
    // Config then default substitution must run before FcFontMatch, so the user's sans-serif
    // aliases and the default properties take part in the match.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    TPattern match(FcFontMatch(nullptr, pattern.get(), &result));
    // FcFontMatch returns some best face even when none has the language, so coverage is checked
    // again rather than trusting the match.
    if (match && Covers(match.get(), fcLang)) {
      const std::string family = Family(match.get());
      if (!family.empty()) return family;
    }
  }
  return ListedFamily({}, fcLang);
}

}  // namespace sarn
