#pragma once
// The overlays drawn over the composed canvas: grids, brush snap guides, anchors and
// material handles, the comic page guide and the window rulers. Here are their
// entry points and the ruler strips; each draws nothing until its overlay is built.

#include "engine/raster/image32.h"
#include "engine/raster/rect.h"

namespace sarn {

class CMangaView;

class CMangaViewAux {
 public:
  explicit CMangaViewAux(CMangaView* view) : owner(view) {}
  virtual ~CMangaViewAux() = default;
  CMangaViewAux(const CMangaViewAux&) = delete;
  CMangaViewAux& operator=(const CMangaViewAux&) = delete;

  CMangaView* owner = nullptr;
  CImage32 rulerH{1, 20};  // client width x 20
  CImage32 rulerV{20, 1};  // 20 x client height
  bool anchorShow = true;

  // Grid and brush snap guides over rect of an image whose canvas origin the view
  // holds.
  virtual void DrawGrid(CImage32* /*image*/, const NRECT& /*rect*/, bool /*interactive*/) {}
  virtual void DrawBrushSnap(CImage32* /*image*/, const NRECT& /*rect*/, bool /*interactive*/) {}
  // The curve guide of the curve snap, in client coordinates.
  virtual void DrawBrushSnapCurve(CImage32* /*image*/, const NRECT& /*rect*/, bool /*interactive*/) {}
  // Object anchors of the active layer, transform handles and material handles.
  virtual void DrawAnchor(CImage32* /*image*/) {}
  virtual void DrawTransformHandles(CImage32* /*image*/) {}
  virtual void DrawAnchorMaterial(CImage32* /*image*/) {}
  virtual void DrawComicTemplate(CImage32* /*image*/) {}
  // Draws the scales into the ruler strips.
  virtual void UpdateRuler() {}
  // Sizes the strips (white until the rulers draw into them).
  void ResizeRuler(int w, int h);
};

}  // namespace sarn
