/*
 * Turns the effect-line dialogs' track bar positions into generator parameters. A shared helper
 * scales the rows that all three generators use, and each GetLineInfo overload then adds its own
 * generator's fields. The speed-line overload also parses the angle box's text through
 * RyusenAngle. The remaining functions serve the dialogs directly: the angle of a pointer
 * position, the width label, and the two speed-line presets.
 */
#include "app/filters/filter_line_values.h"

#include <charconv>

#include "app/filters/filter_blur_values.h"
#include "engine/filters/filter_line.h"
#include "engine/filters/filter_ryusen.h"
#include "engine/filters/filter_uni.h"
#include "engine/util/angle.h"
#include "engine/util/units.h"

namespace sarn {
namespace {

// Most positions are percentages, so len 50 gives length 0.5. Width counts quarter pixels, so
// width 33 gives 8.25. densityRandom feeds spacingRandom, and waveNum is copied unscaled.
void Common(const TLineControls& c, CFilterLineBase* g) {
  g->length = c.len / 100.0;
  g->width = c.width * 0.25;
  g->density = c.density / 100.0;
  g->lengthRandom = c.lenRandom / 100.0;
  g->widthRandom = c.widthRandom / 100.0;
  g->spacingRandom = c.densityRandom / 100.0;
  g->waveCount = c.waveNum;
  g->wavePower = c.wavePower / 100.0;
  g->wavePhase = c.wavePhase / 100.0;
  g->antialias = c.antialias;
}

}  // namespace

void GetLineInfo(const TLineControls& c, int aspect, CFilterLine* g) {
  Common(c, g);
  // An aspect position of 100 gives 1.0.
  g->aspect = aspect / 100.0;
}

void GetLineInfo(const TLineControls& c, const TUniControls& u, CFilterUni* g) {
  Common(c, g);
  g->offsetRandom = u.offsetRandom / 100.0;
  g->taperOuter = u.outside;
  g->taperInner = u.inside;
  // The tapers are on/off as they stand, while the centre is a percentage: 50 gives 0.5.
  g->taperCentre = u.center / 100.0;
}

void GetLineInfo(const TLineControls& c, const std::u16string& angleText, bool taper, CFilterRyusen* g) {
  // The caller's controls are copied so that zeroing the waves leaves the caller's own value
  // untouched.
  TLineControls lines = c;
  lines.waveNum = 0;  // speed lines have no waves
  Common(lines, g);
  g->angle = RyusenAngle(angleText);
  g->taper = taper;
}

double RyusenAngle(const std::u16string& text) {
  std::string s;
  for (char16_t ch : text) {
    // Only ASCII text is parsed, and any wider character gives 0 before parsing starts.
    if (ch > 0x7F) return 0.0;
    s.push_back(static_cast<char>(ch));
  }
  int deg = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), deg);
  // The whole text must be one integer, so "45" gives Rad(45). " 45" and "45x" fail and give 0,
  // because from_chars skips no spaces and must reach the end. "-30" is accepted.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return 0.0;
  return Rad(deg);
}

int RyusenAngleDegrees(int x, int y, int w, int h) {
  // The centre is the integer half of the box, so odd sizes round down. The cast truncates the
  // degrees toward zero.
  return static_cast<int>(Deg(Atan3(y - h / 2, x - w / 2)));
}

std::u16string LineWidthText(int position, int dpi) {
  // The full width is twice the quarter-unit half width: position 33 gives 16.5 px. Pixel2Cm gives
  // centimetres, which the factor of 10 turns into millimetres.
  const double w = 2 * 0.25 * position;
  const std::string text = Fixed2(w) + " px / " + Fixed2(Pixel2Cm(w, dpi) * 10) + " mm";
  return std::u16string(text.begin(), text.end());
}

const TRyusenPreset& RyusenPreset(int index) {
  static const TRyusenPreset kPresets[2] = {{75, 33, 25, 20, 20, 0, u"90", true},
                                            {100, 25, 25, 0, 0, 0, u"0", false}};
  // Any index but 1, including negative or out-of-range ones, gives preset 0.
  return kPresets[index == 1 ? 1 : 0];
}

}  // namespace sarn
