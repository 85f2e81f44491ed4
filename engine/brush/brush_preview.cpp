/*
 * Renders a sample stroke of a brush into a caller's image and returns any script error text. A
 * four-point wavy stroke is painted by a CMangaBrush into private 32-bit and 8-bit tiles. The
 * image is then covered with a light checkerboard, and the painted target tile is blended over it.
 * The brush's per-stroke state (scatter count, watercolour paint, tip order) is saved and reset
 * before the stroke and restored afterwards, and the random generator is reseeded from seed first.
 */
#include "engine/brush/brush_preview.h"

#include <algorithm>

#include "engine/brush/brush_info.h"
#include "engine/brush/brush_script.h"
#include "engine/brush/brush_stroke.h"
#include "engine/brush/manga_brush.h"
#include "engine/brush/stroke_material_multi.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/tile_blt.h"
#include "platform/random.h"

namespace sarn {
namespace {

// A checkerboard of two opaque colours with square cells of the given side.
template <class TSetRow>
void Checker(int w, int h, int cell, TSetRow set) {
  for (int y = 0; y < h; ++y) {
    // Example with cell 4: pixel (5,1) lies in cell column 1, row 0; the sum is odd, so it is
    // dark.
    for (int x = 0; x < w; ++x) set(x, y, ((x / cell) + (y / cell)) % 2 == 0);
  }
}

void FillTile(CImageTile32& image, TBpp32 colour) {
  CFillInfo<TBpp32> f;
  f.mode = kFillSet;
  f.opacity = 255;
  f.color = colour;
  image.Fill(&f, 0, 0, image.Width(), image.Height());
}

// What a preview stroke changes in the brush and puts back afterwards.
struct TBrushState {
  double scatterDistance = 0.0;
  CWaterColor waterColor;
  int tipOrder = 0;
};

}  // namespace

std::string BrushPreview(CBrushInfo* brush, CImage32* image, int seed, bool fitHeight, int amplitude) {
  // A null or empty image returns an empty string and nothing is drawn.
  if (!image || image->width < 1 || image->height < 1) return {};
  const int w = image->width;
  const int h = image->height;
  CImageTile32 target, baseline, paint, blur;
  CImageTile8 density, inner;
  // Every scratch tile has the image's size.
  for (CImageTile32* t : {&target, &baseline, &paint, &blur}) t->Resize(w, h);
  for (CImageTile8* t : {&density, &inner}) t->Resize(w, h);
  image->Fill(TBpp32(255, 255, 255, 255));

  std::string result;
  if (brush) {
    SRand(static_cast<uint32_t>(seed));
    // The state is saved before the resets below so that it can be put back at the end.
    TBrushState saved{brush->scatterDistance, brush->waterColor, brush->tips ? brush->tips->order : 0};
    brush->scatterDistance = 0.0;
    if (brush->tips) brush->tips->order = 0;

    if (brush->type == kBrushErase) {
      // Grey for the eraser to take away.
      FillTile(target, TBpp32(176, 176, 176, 255));
      FillTile(baseline, TBpp32(176, 176, 176, 255));
    } else if (brush->type == kBrushBlur || brush->type == kBrushFinger) {
      // Edges to soften or smudge.
      Checker(w, h, 4, [&](int x, int y, bool light) {
        const TBpp32 c = light ? TBpp32(255, 255, 255, 255) : TBpp32(64, 64, 64, 255);
        target.PixelSet(x, y, c);
        baseline.PixelSet(x, y, c);
      });
    }

    CBrushStroke stroke;
    stroke.SetInfo(brush);
    CMangaBrush engine;
    engine.UpdateSeed();
    engine.SetProgCanvas(w, h, 150, 0.0);
    engine.SetPatternTip(true);
    CBrushScript::SetPreview(true);

    CMangaBrushUpdateInfo info;
    info.colour = TBpp32(0, 0, 0, 255);
    info.backColour = TBpp32(255, 255, 255, 255);
    info.antialias = true;
    info.dither = false;
    info.refreshFirstDab = false;
    info.fineSpacing = false;
    info.width = brush->Width(1.0);
    // The stroke width is taken at full pressure; fitHeight caps it at 1.3 h, e.g. 52 for h = 40.
    if (fitHeight) info.width = std::min(info.width, 1.3 * h);

    // Example: w = 200 and h = 40 give m = 190, c = 20, a = 10, so the points run through
    // (9.5,20), (76,10), (142.5,25), (190,20); a / 2 is integer division.
    const double m = 0.95 * w;
    const int c = h / 2;
    const int a = amplitude != 0 ? amplitude : h / 4;
    const TStrokePoint base;
    const struct {
      double x, y, pressure;
    } kPoints[] = {{0.05 * m, double(c), 0.0}, {0.4 * m, double(c - a), 0.6}, {0.75 * m, double(c + a / 2), 1.0},
                   {m, double(c), 0.0}};
    for (const auto& q : kPoints) {
      TStrokePoint p = base;
      p.x = q.x;
      p.y = q.y;
      p.pressure = q.pressure;
      stroke.Add(p, 1.0, true, false);
    }

    engine.SetType(brush->type);
    engine.SetMaskOffset(0, 0);
    engine.SetProtectAlpha(false);
    engine.Set32(&stroke, &target, &baseline, &density, &inner, &paint, nullptr, &blur);
    NRECT changed;
    engine.Update(&stroke, &changed, &info, 0, 3);
    // Only the script brush reads its last program and copies the engine's error text into the
    // result.
    if (brush->type == kBrushProgram) {
      engine.LastProgram(&stroke, m, c, 0.0);
      result = engine.errorText;
    }
    // The preview flag is cleared before the script state is freed.
    CBrushScript::SetPreview(false);
    engine.FreeLua();

    brush->scatterDistance = saved.scatterDistance;
    brush->waterColor = saved.waterColor;
    if (brush->tips) brush->tips->order = saved.tipOrder;
  }

  // The checkerboard covers every pixel, replacing the earlier white fill.
  Checker(w, h, 5, [&](int x, int y, bool light) {
    image->PixelSet(x, y, light ? TBpp32(255, 255, 255, 255) : TBpp32(232, 232, 232, 255));
  });
  CBltInfo<TBpp32> over;
  over.type = kBltNormalDA;
  // The painted target is blended over the checkerboard.
  BltP(&over, image, 0, 0, target, 0, 0, w, h);
  return result;
}

}  // namespace sarn
