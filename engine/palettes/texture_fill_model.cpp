/*
 * Pure conversions for the pattern fill panel: percentages to alpha and zoom factors, a zoom to a
 * mipmap level by halving, slider pixel positions to and from angles and zoom percents, and a
 * check of a new name against the pattern folder.
 */
#include "engine/palettes/texture_fill_model.h"

#include <algorithm>
#include <cmath>

#include "engine/palettes/brush_folders.h"
#include "engine/util/path_util.h"

namespace sarn {

int TextureAlpha(double densityPercent) { return static_cast<int>(std::lround(densityPercent * 255.0 / 100.0)); }

double TextureZoom(int zoomPercent) { return std::clamp(zoomPercent / 100.0, 0.05, 100.0); }

namespace {

TTextureLevel Level(double z, bool previewRule) {
  TTextureLevel r;
  if (z > 0.5) return r;
  // Zoom 0.3 passes i = 1 (0.3 > 0.25), giving level 1 and scale 0.5; zoom 0.1 fails 0.25 and
  // 0.125 and passes 0.0625 at i = 3, giving scale 0.125.
  for (int i = 1; i <= 6; ++i) {
    if (z > std::pow(0.5, i + 1)) {
      r.level = i;
      r.scale = std::pow(0.5, i);
      return r;
    }
  }
  // Only zooms at or below 0.5^7 reach here: a paste keeps the smallest level 6, while a preview
  // samples no level.
  if (previewRule) {
    r.level = -1;
    r.scale = 1.0;
  } else {
    r.level = 6;
    r.scale = std::pow(0.5, 6);
  }
  return r;
}

}  // namespace

TTextureLevel PasteLevel(double zoom) { return Level(zoom, false); }
TTextureLevel PreviewLevel(double canvasZoom) { return Level(canvasZoom, true); }

bool IsLargePasteArea(int64_t width, int64_t height) { return width * height > 0x3FFFFF; }

// Maps -180..180 onto 0..w with 0 degrees at w/2; w 200 and angle 90 give 100 + 50 = 150.
int DegSliderPos(int w, int angle) {
  const int half = w / 2;
  return half + static_cast<int>(half * angle / 180.0);
}

// The left half spans 0..100 percent and the right half 100..400, so the halves differ in scale; w
// 200 and 250 percent give 100 + 50 = 150.
int ZoomSliderPos(int w, int zoomPercent) {
  const int half = w / 2;
  if (zoomPercent < 100) return static_cast<int>(half * zoomPercent / 100.0);
  return half + static_cast<int>(half * (zoomPercent - 100) / 300.0);
}

int DegFromPos(int w, int x) {
  // max(1, ...) keeps a width under 2 from dividing by zero.
  const int half = std::max(1, w / 2);
  return std::clamp(static_cast<int>((x - half) / static_cast<double>(half) * 180.0), -180, 180);
}

int ZoomFromPos(int w, int x) {
  const int half = std::max(1, w / 2);
  int z = 0;
  if (x < half) z = static_cast<int>(x / static_cast<double>(half) * 100.0);
  else z = static_cast<int>((x - half) / static_cast<double>(half) * 300.0) + 100;
  // The inverse of ZoomSliderPos, clamped to 5..400, so x = 0 gives 5 rather than 0.
  return std::clamp(z, 5, 400);
}

int TextureNameProblem(const std::u16string& name, const std::u16string& folder, const std::u16string& ext) {
  if (!IsGoodFilename(name) || name == u"." || name == u"..") return 0;
  if (PathExists(folder + name + ext)) return 1;
  return -1;
}

}  // namespace sarn
