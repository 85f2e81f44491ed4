#pragma once
// The view of one document in one canvas window. It owns the view transform, the
// compositor, the scroll cache, the view commands, the overlays, the floating state
// and the filter preview, and the images the window shows. Every change that must
// reach the screen goes through here: UpdateViewPart redraws an image rectangle at
// once, UpdateView the whole view, AddDirty marks what an edit changed, and the
// presenter puts the display buffer on the window.

#include <cstdint>
#include <memory>

#include "engine/raster/image32.h"
#include "engine/raster/image_view_win32.h"
#include "engine/raster/rect.h"
#include "engine/view/manga_view_sc.h"
#include "engine/view/update_view_state.h"
#include "engine/view/view_scale.h"
#include "platform/view_surface.h"

namespace sarn {

class CMangaEngine;
class CMangaViewInfo;
class CMangaViewAux;
class CMangaViewFloating;
class CMangaViewDraw;
class CMangaViewFilter;
class CMangaViewEvent;

class CMangaView {
 public:
  static constexpr uint32_t kOutsideColor = 0xFF707070u;
  static constexpr int kMarginSize = 512;
  static constexpr int kRulerSize = 20;
  static constexpr int kNotRendered = -10000000;
  // A partial update of this many level pixels or more becomes a full one.
  static constexpr int64_t kFullUpdateArea = 4194304;

  CMangaView();
  virtual ~CMangaView();
  CMangaView(const CMangaView&) = delete;
  CMangaView& operator=(const CMangaView&) = delete;

  // ---- scroll bars: nothing here; the window's view implements the last three
  // Empty by design, here and in the window's view, which does not override it and
  // nothing calls it: the bars are first fitted by ResizeScrollBar, which every
  // resize of the view calls, so there is nothing to set up before. It stays as the
  // first of the four scroll-bar operations the window side knows.
  virtual void InitScrollBar() {}
  virtual void ResizeScrollBar() {}
  virtual void CorrectScrollBar() {}
  virtual void EffectScrollBar() {}

  CMangaEngine* document = nullptr;
  std::unique_ptr<CMangaViewInfo> info;
  std::unique_ptr<CMangaViewAux> aux;
  std::unique_ptr<CMangaViewFloating> floating;
  std::unique_ptr<CMangaViewDraw> draw;
  std::unique_ptr<CMangaViewFilter> filter;
  std::unique_ptr<CMangaViewEvent> event;
  CMangaViewSC sc;
  std::unique_ptr<CImageViewWin32> displayBuffer;
  std::unique_ptr<CImageViewWin32> savedViewBuffer;
  std::unique_ptr<CImageViewWin32> marginBuffer;
  CImage32 shownImage;
  std::unique_ptr<CImage32> stretchImage;
  int clientWidth = 1;
  int clientHeight = 1;
  int level = 0;
  double levelScale = 1.0;
  double drawScale = 1.0;
  double residualScale = 1.0;
  double canvasOriginX = 0.0;
  double canvasOriginY = 0.0;
  int workOffsetX = 0;
  int workOffsetY = 0;
  int vectorOriginX = 0;
  int vectorOriginY = 0;
  int marginX = kNotRendered;
  int marginY = kNotRendered;
  CImage32 brushCursorImage;
  bool cursorOn = false;
  bool cursorInside = true;
  NRECT cursorRect;
  // Whether the last update composed the whole shown area, and the image rectangle
  // it composed (aligned to the level's pixels).
  bool lastUpdateFull = false;
  NRECT shownRect;
  bool editingObject = false;
  int editingPart = -1;

  // ---- life
  // A part floating over the document the view leaves goes with that document.
  void Initialize(CMangaEngine* doc);
  void ResizeView(int w, int h);
  // Brings the rulers and the window buffers to the client size where they are not
  // (a resize that ran short, or the shrink before a save); false when one of them
  // cannot be had now, which leaves a redraw pending.
  bool FitBuffers();
  // Something of the picture could not be drawn for want of memory: the next update
  // redraws the whole view, and the window asks for one at its next repaint.
  bool RedrawPending() const { return redrawPending_; }
  void ArrangeHeapBeforeSave(int* w, int* h);
  void ArrangeHeapAfterSave(int w, int h) { ResizeView(w, h); }

  // ---- geometry (with rotation and mirror)
  int ClientWidth() const { return clientWidth; }
  int ClientHeight() const { return clientHeight; }
  void GetViewCenter(double* ix, double* iy) const;
  void ClientToImage(double cx, double cy, double* ix, double* iy) const;
  void ImageToClient(double ix, double iy, double* cx, double* cy) const;
  void SetViewCenter(double ix, double iy);
  void SetViewCenter();
  void SetViewAt(double ix, double iy, int cx, int cy);
  static void ImageToView(double x, double y, double s, const NRECT& r, double* vx, double* vy);
  NRECT ShownClient() const;
  void ImageToViewRange(int x, int y, int w, int h, bool rotated, double s, int* ox, int* oy, int* ow,
                        int* oh) const;
  void GetCzMz(double& cz, double& mz, double cz0, double mz0, double z);

  // ---- updates
  void UpdateView(ViewWindow hwnd);
  void UpdateView(ViewWindow hwnd, CUpdateViewState& st);
  void UpdateViewPart(ViewWindow hwnd, int x, int y, int w, int h, CUpdateViewState& st);
  void UpdateViewDirty(ViewWindow hwnd);
  void UpdateViewRot(ViewWindow hwnd);
  void UpdateViewBeforeCurveOp(ViewWindow hwnd);
  void UpdateViewCache();
  void UpdateViewSnapCurve(ViewWindow hwnd);
  void DisplayView(ViewWindow hwnd);
  void PushDisplay(ViewWindow hwnd, CImageViewWin32* img);
  void PushDisplay(ViewWindow hwnd, CImageViewWin32* img, int x, int y, int w, int h);
  void DisplayAll(ViewWindow hwnd);
  static bool IsAll(int x, int y, int w, int h) { return x == 0 && y == 0 && w == 0 && h == 0; }
  // A free angle: not 0 and at least 0.1 degree away from every right angle.
  static bool RotAA(double angle);
  bool IsAA(double m, double angle, const CUpdateViewState& st) const;
  void UpdateViewRuler(ViewWindow hwnd);
  void DrawRulerAll();
  void ResetMargin() { marginX = marginY = kNotRendered; }

  // ---- dirty marking
  void AddDirty();
  void AddDirty(int x, int y, int w, int h);
  void DisposeScrollCache() { sc.ClearScrollCache(); }
  void DisposeScrollCache(int x, int y, int w, int h) { sc.ClearScrollCache(x, y, w, h); }

  // ---- vector layers
  void UpdateCanvas(int i);
  void UpdateVectorCache(int i);

  // ---- brush cursor
  void UpdateBrushCursor(int d);
  static void DrawBrushCursor(CImage32* img, int cx, int cy, double r);
  void SetCursorInside(bool b) {
    cursorInside = b;
    cursorRect.SetNull();
  }
  bool CursorInside() const { return cursorInside; }
  void DisplayBrushSize(ViewWindow hwnd, bool local, bool withSecond, int dx, int dy);
  void DisplayBrushSize(ViewWindow hwnd, double size);

  // ---- memory: bytes held (64-bit: a large window and cache exceed 2 GiB)
  int64_t Size() const;

  // ---- steps of an update (public for the tests and the benchmarks)
  // False when the turning buffer cannot be had.
  bool UVResizeViewTmp(CImage32* target, double m, double angle);
  // Copies shown into the turning buffer at (px, py) and fills the rest of it with
  // the outside colour.
  void FillTmpAround(const CImage32& shown, int px, int py);
  // Rows first .. last - 1 of that: shown's rows in them copied, the rest outside.
  void FillTmpRows(const CImage32& shown, int px, int py, int first, int last);
  bool UVShownCoord(bool full, int x, int y, int w, int h, int* x0, int* y0, int* x1, int* y1) const;
  void UVDrawShown(const NRECT& s, int lvl, double o, bool full, bool partial, CUpdateViewState& st);
  void UVDrawShownNS(const NRECT& s, int lvl, double o, bool full, CUpdateViewState& st);
  void UVDrawShownSC(const NRECT& s, int lvl, double o, bool full, CUpdateViewState& st);
  void UVShownToTmp(const NRECT& s, double ofsX, double ofsY, bool full, CUpdateViewState& st);
  void UVTmpToDest(CImage32* target, int x, int y, int w, int h, CUpdateViewState& st);
  void UVPostProcess(ViewWindow hwnd, int x, int y, int w, int h, CUpdateViewState& st, CImage32* target);
  // Columns first .. last - 1 of the turning buffer that turning it into a w x h
  // target reads in rows top .. bottom - 1 (with the filter's neighbours); false
  // when none.
  bool TurnReadColumns(int w, int h, int top, int bottom, int* first, int* last) const;
  // A turned full update composes only the columns the turn reads (off: the whole
  // shown image, as an unturned one; the pictures are the same).
  bool turnColumnsOnly = true;

 private:
  bool SavedViewOn() const;
  bool RotFastPathOn() const;
  bool ScrollCacheOn() const;
  bool MultiThreadOn() const;
  bool RulerShown() const;
  void Show(ViewWindow hwnd, CImageViewWin32* img, const NRECT& r);
  void ShowAll(ViewWindow hwnd, CImageViewWin32* img);
  // Drops the scroll cache when the selection's colour overlay would look different
  // from the one its tiles were drawn with (shown or not, colour, opacity).
  void DropCacheOnTintChange();
  void DrawGuides(CImage32* img, const NRECT& r, bool interactive);
  // Where UVShownToTmp places the shown image of s in the turning buffer.
  void TmpPlace(const NRECT& s, double ofsX, double ofsY, int* px, int* py) const;

  // Set when the threaded composition of a full update already filled the turning
  // buffer as FillTmpAround(shownImage, tmpFilledX, tmpFilledY) would; the next
  // UVShownToTmp then leaves it as it is.
  bool tmpFilled = false;
  int tmpFilledX = 0;
  int tmpFilledY = 0;
  // The image the running update turns the buffer into (the display or margin
  // buffer): its size sets which columns of a turned view are composed.
  const CImage32* turnTarget_ = nullptr;
  // The selection overlay the cached tiles show (DropCacheOnTintChange).
  uint64_t tintLook_ = 0;
  // See RedrawPending.
  bool redrawPending_ = false;
};

}  // namespace sarn
