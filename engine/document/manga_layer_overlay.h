#pragma once
// The materials of a raster layer: pictures and comic panel frames placed on it as
// separate objects that stay editable until they are merged into the pixels. The
// layer's overlay holds them in drawing order and keeps one layer-sized image of
// all of them, with its mipmap, that the compositor lays over the layer's pixels.
// Every position is in document pixels (the rendered image sits at the document
// origin, not at the layer offset).

#include <cstdint>
#include <vector>

#include <memory>

#include "engine/util/class_array.h"
#include "engine/raster/image32.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/mipmap_tile.h"
#include "engine/raster/pixel.h"
#include "engine/raster/vector2.h"

namespace sarn {

// Material kinds.
constexpr int32_t kMaterialImage = 0;
constexpr int32_t kMaterialFrameRect = 1;
constexpr int32_t kMaterialFramePoly = 2;

// Placement and look of one material. The names are also those the document files
// store them under.
struct CMangaLayerOverlayProp {
  // Image: the picture's centre, its zoom and its rotation (radians).
  double x = 0.0;
  double y = 0.0;
  double mulx = 1.0;
  double muly = 1.0;
  double rot = 0.0;
  // Frame rectangle: two opposite corners.
  double x0 = 0.0;
  double y0 = 0.0;
  double x1 = 100.0;
  double y1 = 100.0;
  // Frame polygon: the outline.
  std::vector<CVector2<double>> points;
  TBpp32 color = TBpp32(0xFF000000u);
  int32_t fw = 1;  // frame line width in pixels
};

class CMangaLayerOverlayData {
 public:
  // The picture of an image material (empty for frames) and its mipmap.
  CImageTile32 image;
  CMipmapTile32 mip;
  int32_t kind = kMaterialImage;
  CMangaLayerOverlayProp prop;

  CMangaLayerOverlayData();
  CMangaLayerOverlayData(const CMangaLayerOverlayData&) = delete;
  CMangaLayerOverlayData& operator=(const CMangaLayerOverlayData&) = delete;

  void SetImagePos(double x, double y, double mulx, double muly, double rot);
  void SetFrameRectPos(double x0, double y0, double x1, double y1, int fw);
  void SetFramePolyPos(const std::vector<CVector2<double>>& points, int fw);

  // The four corners of an image or a frame rectangle, clockwise from the top-left;
  // all (0, 0) for a frame polygon.
  void GetCoordinate(CVector2<double>* p0, CVector2<double>* p1, CVector2<double>* p2,
                     CVector2<double>* p3) const;
  // Corners and edge midpoints clockwise from the top-left; empty for a polygon.
  std::vector<CVector2<double>> GetCoordinate8() const;
  CVector2<double> GetCenterCoordinate() const;
  // The corner lowest on the page (the first in corner order on a tie); for a
  // polygon the lowest of its first four points.
  CVector2<double> GetBottomCoordinate() const;
  // The zoom that would put a corner of the picture at (px, py). A zoom stays as it
  // is where the picture has no extent to measure it by.
  void GetMul(double px, double py, double* mx, double* my) const;
  // The picture's pixel shown at document point (px, py); 0 where there is none.
  TBpp32 GetPixel(int px, int py) const;
  // Whether the point lies inside the outline (even-odd rule, so concave frames are
  // answered exactly; points on the outline count as inside).
  bool IsInside(int px, int py) const;
  // Frames only: corners put in order and every coordinate rounded to whole pixels.
  void Align();
  bool IsNormal() const { return prop.mulx == 1.0 && prop.muly == 1.0 && prop.rot == 0.0; }
  // Bytes held by the picture and its mip levels.
  int64_t Size() const;
  // A picture is set only through the overlay's add operations.
  void SetImage(CImage32&) {}

  // The outline the inside test and the frame drawing use.
  std::vector<CVector2<double>> Outline() const;
};

class CMangaLayerOverlay {
 public:
  static constexpr int kMaxMaterials = 1024;
  // A frame polygon's points: panel frames have a handful, and each cut adds at most
  // one, so a polygon at the limit is not cut further. Files store two attributes a
  // point, which keeps every tag of a document within what a parse takes.
  static constexpr int kMaxFramePoints = 256;

  // All materials drawn in order, layer-sized, and its mipmap.
  CImageTile32 render;
  CMipmapTile32 renderMip;
  // The materials, index 0 drawn first; `current` is the current material.
  class_array_sel<CMangaLayerOverlayData, kMaxMaterials> items;

  CMangaLayerOverlay();
  CMangaLayerOverlay(const CMangaLayerOverlay&) = delete;
  CMangaLayerOverlay& operator=(const CMangaLayerOverlay&) = delete;

  // The rendered image (emptied) and its levels take the new size.
  void Resize(int w, int h);

  // A new image material with a copy of the picture, at the end (index -1) or at
  // index; it becomes the current and only selected material. Nothing when the list
  // is full.
  void AddImg(int index, const CImage32& picture, const CMangaLayerOverlayProp& prop, bool update);
  void AddImg(const CImage32& picture, const CMangaLayerOverlayProp& prop, bool update);
  void AddImg(const CImageTile32& picture, const CMangaLayerOverlayProp& prop, bool update);
  // A new frame material (a rectangle or a polygon), as AddImg.
  void AddFrame(int index, const CMangaLayerOverlayProp& prop, bool rect, bool update);
  void AddFrame(const CMangaLayerOverlayProp& prop, bool rect, bool update);
  // The materials AddImg and AddFrame add, made aside for items.adopt, so that one
  // joins the list whole (picture null: none).
  static std::unique_ptr<CMangaLayerOverlayData> ImageMaterial(const CImageTile32* picture,
                                                              const CMangaLayerOverlayProp& prop);
  static std::unique_ptr<CMangaLayerOverlayData> FrameMaterial(const CMangaLayerOverlayProp& prop, bool rect);

  // Redraws the rendered image from every material and rebuilds its mipmap.
  void Update();
  // The quick redraw of the image materials during a drag, into the mip level of
  // the view's zoom only (and the level below it); Update follows at the end.
  void UpdateMoving(double zoom);
  void Clear();
  void Copy(const CMangaLayerOverlay& other);
  // Shifts every material and gives the rendered image the new size (a canvas cut
  // or extended).
  void Trim(int dx, int dy, int w, int h);
  // Scales every material and the rendered image (frame widths stay).
  void Resolution(double sx, double sy);
  // Image materials become grey (the layer turned to 1 or 8 bits); the rendered
  // image is left for the caller's Update.
  void Convert1bpp();
  void Convert8bpp();

  // The topmost material containing the point, its index in *index (-1 for none).
  bool IsInside(int px, int py, int* index) const;
  // The first visible picture pixel from the top down, its index in *index.
  TBpp32 GetPixel(int px, int py, int* index) const;

  bool Exists() const { return items.Count() > 0; }
  bool ExistsFrame() const;
  bool CanAddMaterial() const { return items.Count() < kMaxMaterials; }
  bool CanDeleteMaterial() const { return items.Count() > 0; }
  bool CanResetMul() const;
  bool CanResetRot() const;
  int64_t Size() const;

 private:
  CMangaLayerOverlayData* AddMaterial(int index);
  void Draw(const CMangaLayerOverlayData& item);
};

}  // namespace sarn
