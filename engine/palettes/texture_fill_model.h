#pragma once
// What the pattern fill panel computes from its controls: the opacity of a density,
// the zoom factor, the mipmap level a paste or a preview samples, the large-area
// question, the slider positions and the check of a new pattern name.

#include <cstdint>
#include <string>

namespace sarn {

// 0..255 from a density in percent, rounded half away from zero (50 gives 128).
int TextureAlpha(double densityPercent);
// The zoom percent as a factor, kept within 0.05 .. 100.
double TextureZoom(int zoomPercent);

// A mipmap level (0 the tiled image itself, -1 none) and its scale.
struct TTextureLevel {
  int level = 0;
  double scale = 1.0;
};
// The paste: the tiled image above a zoom of 0.5, else the first level i (1 to 6)
// with zoom > 0.5^(i + 1), scale 0.5^i.
TTextureLevel PasteLevel(double zoom);
// The live preview at a canvas zoom: the same rule, and no level (-1, scale 1) at or
// below 0.5^7.
TTextureLevel PreviewLevel(double canvasZoom);

// A paste over more than 4,194,303 pixels asks first.
bool IsLargePasteArea(int64_t width, int64_t height);

// The sliders of the panel, w the width of their paint box.
int DegSliderPos(int w, int angle);
int ZoomSliderPos(int w, int zoomPercent);
int DegFromPos(int w, int x);
int ZoomFromPos(int w, int x);

// The name dialog: -1 when the name is good and free, 0 "Invalid file name", 1 "The
// file name exists" (the unchanged name included). folder ends in '/', ext has its dot.
int TextureNameProblem(const std::u16string& name, const std::u16string& folder, const std::u16string& ext);

}  // namespace sarn
