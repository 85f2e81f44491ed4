/*
 * Converts between the edit texts of the object style dialogs and the numbers the engine keeps:
 * percentages, opacity captions, image resolution, line width steps, and the comic page template
 * with its presets. Parsing goes through ParseTextNumber, which accepts only ASCII numbers with
 * optional blanks around them. WholeNumber also rejects fractions and values outside the int
 * range. Output uses std::to_chars, so decimals are written with a point in any locale.
 */
#include "app/objects/object_style_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/objects/object_text_values.h"
#include "engine/util/units.h"

namespace sarn {
namespace {

std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::u16string Percent(int v) { return Ascii(std::to_string(v)) + u"%"; }

std::u16string TwoDecimals(double v) {
  // In the C locale whatever the user's: the dialog shows a point.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::fixed, 2);
  return std::u16string(buf, r.ptr);
}

std::optional<int> WholeNumber(const std::u16string& text) {
  const std::optional<double> v = ParseTextNumber(text);
  // For example, "12.0" gives 12, while "12.5" and "3e10" give none.
  if (!v || *v != std::floor(*v) || std::fabs(*v) > 2147483647.0) return std::nullopt;
  return static_cast<int>(*v);
}

}  // namespace

int RatePercent(double rate) { return RoundHalfAway(rate * 100.0); }

// For example, 191 gives 74.9, shown as "75%" here and as "74%" by the truncated caption.
std::u16string AlphaCaptionRounded(double value) { return Percent(RoundHalfAway(value * 100.0 / 255.0)); }

std::u16string AlphaCaptionTruncated(double value) { return Percent(TruncInt(value / 255.0 * 100.0)); }

int32_t ParseImageDpi(const std::u16string& text, int32_t old) {
  const std::optional<int> v = WholeNumber(text);
  return v && *v > 0 ? *v : old;
}

std::optional<int> StepLineWidth(const std::u16string& text, bool up) {
  const std::optional<int> v = WholeNumber(text);
  if (!v) return std::nullopt;
  // The sum is taken in long long so that INT_MAX + 1 cannot overflow, then clamped to 1..INT_MAX.
  // Stepping "1" down stays 1.
  const long long next = static_cast<long long>(*v) + (up ? 1 : -1);
  return static_cast<int>(std::clamp<long long>(next, 1, 2147483647LL));
}

TComicEdits ComicEditsOf(const TComicTemplate& t) {
  TComicEdits e;
  e.innerWidth = TwoDecimals(t.innerWidth);
  e.innerHeight = TwoDecimals(t.innerHeight);
  e.outerWidth = TwoDecimals(t.outerWidth);
  e.outerHeight = TwoDecimals(t.outerHeight);
  // The bleed is kept in centimetres, so 0.3 becomes 3 mm.
  e.cutMm = RoundHalfAway(t.cutSize * 10.0);
  e.open = t.open;
  e.openMm = RoundHalfAway(t.openOffset * 10.0);
  return e;
}

void ApplyComicEdits(const TComicEdits& edits, TComicTemplate* t) {
  if (!t) return;
  const std::u16string* texts[4] = {&edits.innerWidth, &edits.innerHeight, &edits.outerWidth, &edits.outerHeight};
  double* fields[4] = {&t->innerWidth, &t->innerHeight, &t->outerWidth, &t->outerHeight};
  for (int i = 0; i < 4; ++i) {
    const std::optional<double> v = ParseTextNumber(*texts[i]);
    if (!v) return;
    *fields[i] = *v;
  }
  t->open = edits.open;
  // Tenths by division, so that 3 mm is exactly the 0.3 cm of the presets.
  t->cutSize = edits.cutMm / 10.0;
  t->openOffset = edits.openMm / 10.0;
}

bool ComicPreset(int index, TComicEdits* edits) {
  if (index < 0 || index >= kComicPresetCount || !edits) return false;
  // Even indices take the larger sizes and indices 2 and 3 are open spreads: 0 large closed, 1
  // small closed, 2 large open, 3 small open.
  const bool pro = index % 2 == 0;
  edits->innerWidth = pro ? u"18.0" : u"15.0";
  edits->innerHeight = pro ? u"27.0" : u"22.0";
  edits->outerWidth = pro ? u"22.0" : u"18.2";
  edits->outerHeight = pro ? u"31.0" : u"25.7";
  edits->cutMm = 3;
  edits->open = index >= 2;
  edits->openMm = 0;
  return true;
}

}  // namespace sarn
