#pragma once
// The base of a document: its properties, which layers, vector objects and
// selections reach through the pointer they keep to it, its previews, and the work
// images brush strokes are built in with the before-edit copies of the active layer
// and selection. The document engine derives from it.

#include <cstdint>
#include <string>

#include "engine/document/manga_comic_guide.h"
#include "engine/raster/image32.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/pixel.h"
#include "engine/vector/vector_document.h"

namespace sarn {

class CMangaAlign;
class CMangaSystem;

class CMangaCore : public CVectorDocument {
 public:
  static constexpr int kDefaultDpi = 600;

  // The application's ruler state and engine settings (not owned).
  CMangaAlign* align = nullptr;
  CMangaSystem* system = nullptr;
  CMangaComicGuide comicGuide;
  bool modified = false;
  std::u16string title = u"Untitled";
  int64_t createTime = 0;  // seconds since 1970; 0 until the first save
  int64_t rev = 0;         // number of saves
  int width = 10;          // canvas size, 1 .. 32760 each way
  int height = 10;
  int dpi = kDefaultDpi;
  bool checkerBG = true;
  TBpp32 bgColor = TBpp32(0xFFFFFFFFu);
  // The navigator's preview, and the document drawn at naviScale from which previews
  // and thumbnails are made.
  CImage32 previewImage{1, 1};
  CImage32 naviImage{1, 1};
  double naviScale = 0.25;
  // Stroke work images: canvas-sized density, inner density and paint, and the two
  // images of the active layer's size.
  CImageTile8 density;
  CImageTile8 innerDensity;
  CImageTile32 paintWork;
  CImageTile32 blurWork32;
  CImageTile8 blurWork8;
  // Before-edit copies of the active layer (the one of its kind) and selection.
  CImageTile32 copy32;
  CImageTile8 copy8;
  CImageTile1 copy1;
  CImageTile8 copySelect;
  // Shift and Ctrl as last polled.
  bool shiftDown = false;
  bool ctrlDown = false;

  CMangaCore(CMangaAlign* a, CMangaSystem* s) : align(a), system(s) {}
  CMangaCore(const CMangaCore&) = delete;
  CMangaCore& operator=(const CMangaCore&) = delete;
  virtual ~CMangaCore() = default;

  // Takes the document properties of another core (not its images or key state).
  void Copy(const CMangaCore& other);
  // Empties the five stroke work images, keeping their sizes.
  void ClearBrushTmp();

  // Values of 0 or below mean the default resolution.
  void SetDpi(int value) { dpi = value <= 0 ? kDefaultDpi : value; }
  int Dpi() const override { return dpi; }
  int Width() const override { return width; }
  int Height() const override { return height; }
  // The ruler strokes snap to; the 3D ruler has the scenes collect their guides.
  int StrokeSnapMode() const override;

  // Polls Shift and Ctrl into the flags below.
  void UpdateKeyState();
  bool IsShiftKeyDown() const { return shiftDown; }
  bool IsCtrlKeyDown() const { return ctrlDown; }
};

}  // namespace sarn
