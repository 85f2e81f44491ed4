#pragma once
// What the effect-line dialogs (concentration lines, flash, speed lines) compute from
// their controls: the generator's parameters from the track bar positions, the
// width label, the speed lines' angle and presets.

#include <string>

namespace sarn {

class CFilterLine;
class CFilterLineBase;
class CFilterRyusen;
class CFilterUni;

// The positions of the rows the three dialogs share (speed lines use no waves).
struct TLineControls {
  int len = 50;
  int width = 33;
  int density = 25;
  int lenRandom = 20;
  int widthRandom = 0;
  int densityRandom = 20;
  int waveNum = 0;
  int wavePower = 10;
  int wavePhase = 0;
  bool antialias = true;
};

// The flash's own rows.
struct TUniControls {
  int offsetRandom = 0;
  bool outside = true;
  bool inside = true;
  int center = 50;
};

void GetLineInfo(const TLineControls& c, int aspect, CFilterLine* g);
void GetLineInfo(const TLineControls& c, const TUniControls& u, CFilterUni* g);
// angleText is the angle box's text in degrees; taper is "抜き".
void GetLineInfo(const TLineControls& c, const std::u16string& angleText, bool taper, CFilterRyusen* g);

// The speed lines' angle in radians: the text as a whole number of degrees, 0 when
// it is none.
double RyusenAngle(const std::u16string& text);
// The angle in whole degrees (truncated) of point (x, y) seen from the centre of a
// w x h box.
int RyusenAngleDegrees(int x, int y, int w, int h);

// The full line width of width position p, in pixels and in millimetres at dpi:
// "16.50 px / 0.70 mm".
std::u16string LineWidthText(int position, int dpi);

// The speed lines' presets ("デフォルト設定", "万線設定").
struct TRyusenPreset {
  int len, width, density, lenRandom, densityRandom, widthRandom;
  const char16_t* angle;
  bool taper;
};
const TRyusenPreset& RyusenPreset(int index);

}  // namespace sarn
