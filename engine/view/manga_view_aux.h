#pragma once
// The overlays drawn over the composed canvas: grids, brush snap guides, anchors and
// material handles, the comic page guide and the window rulers. Two spaces are used:
// the grid and the snap guides of modes 1-5 go into the stretch image (or the guide
// work image of a partial update) before the final turn, so they follow the canvas;
// everything else is drawn in client pixels on the display buffer afterwards, so it
// stays axis-aligned and one pixel wide at any zoom.

#include <array>

#include "engine/raster/image32.h"
#include "engine/raster/pixel.h"
#include "engine/raster/rect.h"

namespace sarn {

class CMangaView;
class CMangaLayer;
class CMangaVector;

class CMangaViewAux {
 public:
  static constexpr int kMaterialIcons = 5;
  static constexpr int kMaterialIconSize = 30;

  explicit CMangaViewAux(CMangaView* view) : owner(view) {}
  virtual ~CMangaViewAux() = default;
  CMangaViewAux(const CMangaViewAux&) = delete;
  CMangaViewAux& operator=(const CMangaViewAux&) = delete;

  CMangaView* owner = nullptr;
  // The client rectangle of the material icon bar as last drawn; the mouse handler
  // hit-tests it while the active layer has materials.
  NRECT materialBarRect;
  // Object anchors are drawn only while set; the vector renderer also gets it.
  bool showAnchors = true;
  // Tool input sets it on every press: the brush's script uses a base point, whose
  // mark the snap guides then show.
  bool baseMark = false;
  // Rotate, move up, move down, delete, properties; 30 x 30 each.
  std::array<CImage32, kMaterialIcons> materialOpIcons;
  CImage32 rulerH{1, 20};  // client width x 20
  CImage32 rulerV{20, 1};  // 20 x client height

  // Copies the image into icon slot i; other slots are ignored.
  void SetMaterialOpIcon(int i, const CImage32& image);

  // ---- anchors and materials, on the display buffer
  // The anchors of the layer's selected objects; inverted boxes when more than one
  // object is selected.
  void DrawAnchor(CMangaLayer* layer);
  void DrawAnchor(CMangaVector* object, bool multi);
  // A line between two image points in client space at opacity 128 (or alpha): black,
  // then white one pixel below (flat lines) or to the right (steep ones).
  void DrawAnchorLine(CImage32* image, double x0, double y0, double x1, double y1);
  void DrawAnchorLineA(CImage32* image, double x0, double y0, double x1, double y1, int alpha);
  // The 6 x 6 box with its 4 x 4 centre at the client position of image point (x, y).
  void DrawAnchorRect(CImage32* image, double x, double y, bool inverted);
  // Frames, handles and the icon bar of the layer's materials, while the path tool is
  // chosen.
  void DrawAnchorMaterial(CMangaLayer* layer);
  // The floating transform's box: the 8 handles of the affine box joined by lines, or
  // the free transform's quad with handles on its corners and edge midpoints.
  void DrawTransformHandles(CImage32* image);

  // ---- stretch space
  // The pixel grid at high zoom, else the user grid, limited to rect of the image.
  void DrawGrid(CImage32* image, const NRECT& rect, bool flag);
  // The guide of the brush snap mode (1 to 5) and the script brush's base mark;
  // nothing while skip is set.
  void DrawBrushSnap(CImage32* image, const NRECT& rect, bool skip);

  // ---- client space
  // The curve ruler with its frame, bar, buttons and handles; stores what it drew
  // for the hit tests of tool input.
  void DrawBrushSnapCurve(CImage32* image, const NRECT& rect, bool skip);
  // Client position of the canvas centre.
  void GetCenter(double* x, double* y) const;
  static TBpp32 ComicColor() { return TBpp32(0xFF4DE2E2u); }
  static int ComicAlpha() { return 196; }
  // A guide line given in the unturned layout around the canvas centre, turned with
  // the view; thick adds a second line one pixel further.
  void DrawRotLine(CImage32* image, double x0, double y0, double x1, double y1, TBpp32 colour, int alpha,
                   bool thick);
  // A w x h centimetre box centred at client point (cx, cy) of the unturned layout,
  // or at the canvas centre.
  void DrawCenterBox(CImage32* image, double cx, double cy, double w, double h);
  void DrawCenterBox(CImage32* image, double w, double h);
  // The document's comic page guide and its crop marks.
  void DrawComicTemplate(CImage32* image);
  void DrawTombo(CImage32* image);
  // Redraws both ruler strips.
  void UpdateRuler();
  // Sizes the strips (white until the rulers draw into them).
  void ResizeRuler(int w, int h);

 private:
  // Lengths in client pixels for centimetres of the document at the view zoom.
  double CmToClient(double cm) const;
};

// Replaces an image point by its client position.
void ImageToClientAnchor(CMangaView* view, double* x, double* y);

}  // namespace sarn
