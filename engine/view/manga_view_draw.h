#pragma once
// The canvas compositor: flattens the visible layers of the view's document into a
// 32-bit image for a given image rectangle, mip level and scale, with folders,
// clipping groups, masks, materials, the checker background and the selection tint.
// Drawing slot -1 is the user-interface thread (it uses the buffers of slot 0), 0..11
// the drawing threads; two drawings at the same time must use different slots.

#include <functional>
#include <vector>

#include "engine/raster/image32.h"
#include "engine/raster/rect.h"

namespace sarn {

class CMangaView;
class CMangaLayer;

// The argument record of one drawing thread.
struct TDrawCanvasThreadInfo {
  bool stop = false;  // draw nothing
  int index = 0;      // band or thread number, also the drawing slot
  int count = 12;
  CMangaView* view = nullptr;
  CImage32* buffer = nullptr;  // nothing is drawn when null
  NRECT rect;
  int level = 0;
  double scale = 1.0;
  bool noVector = false;
  bool absolute = false;  // false: band `index` of a larger image
};

class CMangaViewDraw {
 public:
  static constexpr int kBands = 12;
  static constexpr uint32_t kCheckerLight = 0xFFF8F8F8u;
  static constexpr uint32_t kCheckerDark = 0xFFE8E8E8u;

  explicit CMangaViewDraw(CMangaView* view) : owner(view) {}
  CMangaViewDraw(const CMangaViewDraw&) = delete;
  CMangaViewDraw& operator=(const CMangaViewDraw&) = delete;

  // The rows of one piece of a band of DrawCanvasMT, taken by whichever thread is
  // free.
  static constexpr int kChunkRows = 32;

  CMangaView* owner = nullptr;

  // Image point (x, y) lands on dest pixel (floor((x - rect.x) scale) + xOffset,
  // floor((y - rect.y) scale) + yOffset); dest's size sets the area.
  void DrawCanvas(CImage32* dest, bool withFloating, const NRECT& rect, int level, double scale,
                  bool noVector, int slot, int yOffset, int xOffset = 0);
  // The layer walk of DrawCanvas.
  void DrawLayers(CImage32* dest, bool withFloating, const NRECT& rect, int level, double scale,
                  bool noVector, int slot, int yOffset, int xOffset = 0);
  // DrawCanvas(dest, true, rect, level, scale, noVector, -1, 0) in 12 bands on the
  // worker pool.
  void DrawCanvasMT(CImage32* dest, const NRECT& rect, int level, double scale, bool noVector);
  // The same, calling drawn(top, bottom) on the drawing thread as soon as rows top ..
  // bottom - 1 of dest are final (each row once), so that the caller's next step on
  // those rows runs while they are still in that core's cache.
  void DrawCanvasMT(CImage32* dest, const NRECT& rect, int level, double scale, bool noVector,
                    const std::function<void(int top, int bottom)>& drawn);
  // span(top, bottom, &left, &right) narrows the columns rows top .. bottom - 1 need
  // (it starts at 0 .. width).
  using TColumnSpan = std::function<void(int top, int bottom, int* left, int* right)>;
  // part holds columns left .. left + part.width - 1 of rows top .. bottom - 1.
  using TColumnsDrawn = std::function<void(int top, int bottom, const CImage32& part, int left)>;
  // The chunks of DrawCanvasMT on a width x height image, each composing only the
  // columns span names (clipped to the image, at least one) into a scratch image of
  // its thread and handing them to drawn on that thread; no image of the whole size
  // is written. The pixels equal those columns of DrawCanvasMT's image.
  void DrawCanvasColumnsMT(int width, int height, const NRECT& rect, int level, double scale, bool noVector,
                           const TColumnSpan& span, const TColumnsDrawn& drawn);
  static void DrawCanvasThreadProc(void* info);
  // The document's overlay images onto an already composed image.
  void DrawOverlay(CImage32* dest, const NRECT& rect, int level, double scale);

 private:
  void DrawSelectionTint(CImage32* dest, const NRECT& rect, int level, double scale, int slot, int yOffset,
                         int xOffset);
  // chunkJob(top, bottom, thread) for the row chunks of DrawCanvasMT on the worker
  // pool.
  static void RunRowChunks(int height, const std::function<void(int top, int bottom, int thread)>& chunkJob);

  // DrawCanvasColumnsMT's images, one per drawing thread.
  std::vector<TBpp32> columnScratch_[kBands];
};

}  // namespace sarn
