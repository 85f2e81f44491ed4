#pragma once
// The pattern list: the patterns of one folder drawn as 50 x 50 thumbnails, as rows
// with names, or as a catalogue of 25 x 25 tiled samples, with the entry under the
// pointer and the active entry marked, and the preview box of the active pattern
// tiled. The entry vector is the palette's; the view never reads files.

#include <vector>

#include "engine/palettes/manga_view_layer.h"
#include "engine/palettes/text_image_cache.h"
#include "engine/palettes/texture_info.h"
#include "engine/raster/image1.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_view_win32.h"
#include "engine/util/scroll_bar_fit.h"

namespace sarn {

// What the palette does after a press.
enum CTextureUpdate : int {
  kTextureNothing = 0,
  kTextureActiveChanged = 1,
  kTextureActiveClicked = 2,
};

class CMangaTextureView {
 public:
  TScrollBarState* bar = nullptr;  // not owned
  int mode = 0;                    // 0 normal, 1 list, 2 catalogue
  int top = 0;
  std::vector<CTextureInfo>* list = nullptr;  // not owned
  CImageViewWin32 view;
  CImageViewWin32 preview;
  int onIndex = -1;
  int activeIndex = -1;
  int perRow = 0;
  int rows = 0;

  CMangaTextureView() = default;
  CMangaTextureView(const CMangaTextureView&) = delete;
  CMangaTextureView& operator=(const CMangaTextureView&) = delete;

  void Initialize(TScrollBarState* scrollBar, int topOffset, std::vector<CTextureInfo>* entries);
  void SetMode(int m);
  int Mode() const { return mode; }
  int Count() const { return list ? static_cast<int>(list->size()) : 0; }

  // Draws the current layout into view.
  void UpdateView();
  void UpdateScrollbar();
  int OnResize(int viewWidth, int viewHeight, int previewWidth, int previewHeight);
  void UpdateTexturePreview();
  void SetActiveIndex(int i);
  void SetOnIndex(int i);
  void ClearIndex();
  // The entry at window position (x, y), or -1.
  int OnIndex(int x, int y) const;
  CTextureUpdate OnMouseDown(int x, int y, TButtonType button);
  CTextureUpdate OnMouseMove(int x, int y, TButtonType button);
  CTextureUpdate OnMouseUp(int x, int y, TButtonType button);

  // Tiles a pattern over the whole of dst from (0, 0): colour as it is, 8 bits as
  // black at that coverage, 1 bit as black where set (clear bits leave dst).
  static void GetLoopImg(CImage32* dst, const CImage32* src);
  static void GetLoopImg(CImage32* dst, const CImage8* src);
  static void GetLoopImg(CImage32* dst, const CImage1* src);
  static void DrawThumb(CImage32* target, int x, int y, const CTextureInfo& entry);
  static void DrawThumbPart(CImage32* target, int x, int y, const CTextureInfo& entry);

 private:
  int ScrollPos() const { return bar ? bar->position : 0; }
  // The grid layouts: cells of `cell` pixels, the row wraps unless x + wrapAt < width.
  void UpdateViewGrid(int cell, int wrapAt, bool catalogue);
  void UpdateViewList();
  CTextImageCache texts_;
};

}  // namespace sarn
