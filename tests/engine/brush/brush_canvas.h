#pragma once
// A layer of each depth with the document's stroke images, bound to the dab engine
// as the stroke handler binds them, and a headless stroke player that feeds a fixed
// point list through the engine: the first point starts the stroke with cleared work
// images, every point is added to the stroke and drawn, the last one is fed three
// more times as the pen-up flush does, and the stroke is committed (the before-stroke
// copies take the layer's pixels, the work images are cleared).

#include <vector>

#include "engine/brush/brush_info.h"
#include "engine/brush/brush_stroke.h"
#include "engine/brush/manga_brush.h"
#include "engine/raster/image_tile.h"

namespace sarn {

struct CBrushCanvas {
  int width = 0;
  int height = 0;
  CImageTile32 img32, copy32, paint, blur32;
  CImageTile8 img8, copy8, blur8;
  CImageTile1 img1, copy1;
  // Document-sized stroke images.
  CImageTile8 density, inner;

  CBrushCanvas(int w, int h) : width(w), height(h) {
    for (CImageTile32* t : {&img32, &copy32, &paint, &blur32}) t->Resize(w, h);
    for (CImageTile8* t : {&img8, &copy8, &blur8, &density, &inner}) t->Resize(w, h);
    for (CImageTile1* t : {&img1, &copy1}) t->Resize(w, h);
  }

  // The before-stroke copies become the layers.
  void Sync() {
    copy32.Copy(img32);
    copy8.Copy(img8);
    copy1.Copy(img1);
  }
  void ClearWork() {
    density.Clear();
    inner.Clear();
    paint.Clear();
  }
  void Bind(CMangaBrush& engine, int depth, CBrushStroke* stroke, const CImageTile8* mask = nullptr) {
    if (depth == 32) {
      engine.Set32(stroke, &img32, &copy32, &density, &inner, &paint, mask, &blur32);
    } else if (depth == 8) {
      engine.Set8(stroke, &img8, &copy8, &density, &inner, mask, &blur8);
    } else {
      engine.Set1(stroke, &img1, &copy1, &density, &inner, mask);
    }
  }
};

struct TPlay {
  int depth = 32;
  TBrushType type = kBrushPen;
  bool erase = false;
  bool protectAlpha = false;
  int offsetX = 0;
  int offsetY = 0;
  const CImageTile8* mask = nullptr;
  bool bezier = true;
  // False walks the stroke measuring every step (see CMangaBrush::skipShortSteps).
  bool skipShortSteps = true;
  CMangaBrushUpdateInfo info;
};

inline TStrokePoint Point(double x, double y, double pressure = 1.0) {
  TStrokePoint p;
  p.x = x;
  p.y = y;
  p.pressure = pressure;
  return p;
}

// Plays one stroke and returns the union of the rectangles the engine reported.
inline NRECT PlayStroke(CBrushCanvas& canvas, CBrushInfo& brush, const TPlay& play,
                        const std::vector<TStrokePoint>& points) {
  CMangaBrush engine;
  CBrushStroke stroke;
  stroke.SetInfo(&brush);
  stroke.bezier = play.bezier;
  stroke.keepSamePos = true;
  stroke.thinDistance = 1.0;
  stroke.thinTime = 25;
  canvas.Sync();
  canvas.ClearWork();
  engine.UpdateSeed();
  engine.SetType(play.type);
  engine.erase = play.erase;
  engine.skipShortSteps = play.skipShortSteps;
  CMangaBrushUpdateInfo info = play.info;
  NRECT all;
  auto draw = [&](TStrokePoint p) {
    if (!stroke.Add(p, 1.0, true)) return;
    engine.SetMaskOffset(play.offsetX, play.offsetY);
    engine.SetProtectAlpha(play.protectAlpha);
    canvas.Bind(engine, play.depth, &stroke, play.mask);
    NRECT r;
    if (engine.Update(&stroke, &r, &info, true)) all.Add(&r);
  };
  for (const TStrokePoint& p : points) draw(p);
  if (stroke.Count() >= 5 && !points.empty()) {
    for (int i = 0; i < 3; ++i) draw(points.back());
  }
  canvas.Sync();
  canvas.ClearWork();
  return all;
}

}  // namespace sarn
