#include "engine/draw/fill_circle_mt.h"

#include <algorithm>
#include <vector>

#include "engine/draw/dab_box.h"
#include "engine/draw/fill_line_tile.h"
#include "engine/util/system.h"
#include "platform/worker_pool.h"

namespace sarn {
namespace {

template <class TDst>
int RunWorker(void* p) {
  auto* w = static_cast<TFillCircleWorker<TDst>*>(p);
  if (w && w->line && w->firstRow < w->endRow) {
    // The tiles exist already: a worker must not create any.
    FillLineTileRows(w->dst, w->mask, w->maskOffsetX, w->maskOffsetY, *w->line, w->firstRow, w->endRow, false);
  }
  return 0;
}

template <class TDst, class TPixel>
bool FillDabMT(TDst* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx, double cy, double r,
               CCircleInfo<TPixel>* info, int workers, int (*proc)(void*)) {
  if (!dst || !info) return false;
  TClipFillInfo box;
  if (!DabClipBox(dst->Width(), dst->Height(), cx, cy, r, &box)) return false;
  const int threads = std::clamp(workers, 1, kMaxDabWorkers);
  // Each thread takes kBandsPerWorker bands spread over the box (thread t the
  // bands t, t + threads, ...), so the wide middle rows of the disc do not fall to
  // one thread while the narrow top and bottom rows leave others idle.
  const int count = threads * kBandsPerWorker;
  const int h = box.h;
  const int rounded = (h + count - 1) - ((h + count - 1) % count);
  const int band = rounded / count;

  // Only the rows of the box are written, so only their tiles are made.
  dst->TileAllocPosRect(box.x, box.y, box.w, h);

  // The fade table is built once and shared read-only; each band works on its own
  // copy of the row state.
  CFillLineInfo<TPixel> master;
  master.Init(info, &box, cx, cy, r);
  std::vector<TFillCircleWorker<TDst>> records(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    TFillCircleWorker<TDst>& w = records[static_cast<size_t>(i)];
    w.index = i;
    w.count = count;
    w.dst = dst;
    w.mask = mask;
    w.clip = &box;
    w.maskOffsetX = maskOffsetX;
    w.maskOffsetY = maskOffsetY;
    w.firstRow = box.y + i * band;
    w.endRow = std::min(box.y + h, box.y + (i + 1) * band);
  }
  CWorkerPool::Global().Run(
      count,
      [&](int i) {
        TFillCircleWorker<TDst>& w = records[static_cast<size_t>(i)];
        if (w.firstRow >= w.endRow) return;
        CFillLineInfo<TPixel> line = master;
        w.line = &line;
        proc(&w);
        w.line = nullptr;
      },
      threads);
  return true;
}

}  // namespace

int DabWorkerCount() { return std::clamp(NProcessorNum(), 1, kMaxDabWorkers); }

int FillCircle32ThreadProc(void* worker) { return RunWorker<CImageTile32>(worker); }
int FillCircle8ThreadProc(void* worker) { return RunWorker<CImageTile8>(worker); }
int FillCircle1ThreadProc(void* worker) { return RunWorker<CImageTile1>(worker); }

bool FillCircleAA32_MT(CImageTile32* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx,
                       double cy, double r, CCircleInfo<TBpp32>* info, int workers) {
  return FillDabMT(dst, mask, maskOffsetX, maskOffsetY, cx, cy, r, info, workers, FillCircle32ThreadProc);
}

bool FillCircleAA8_MT(CImageTile8* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx,
                      double cy, double r, CCircleInfo<TBpp8>* info, int workers) {
  return FillDabMT(dst, mask, maskOffsetX, maskOffsetY, cx, cy, r, info, workers, FillCircle8ThreadProc);
}

bool FillCircle1_MT(CImageTile1* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx,
                    double cy, double r, CCircleInfo<TBpp1>* info, int workers) {
  return FillDabMT(dst, mask, maskOffsetX, maskOffsetY, cx, cy, r, info, workers, FillCircle1ThreadProc);
}

bool FillCircleAA32_MT(CImageTile32* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx,
                       double cy, double r, CCircleInfo<TBpp32>* info) {
  return FillCircleAA32_MT(dst, mask, maskOffsetX, maskOffsetY, cx, cy, r, info, DabWorkerCount());
}

bool FillCircleAA8_MT(CImageTile8* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx,
                      double cy, double r, CCircleInfo<TBpp8>* info) {
  return FillCircleAA8_MT(dst, mask, maskOffsetX, maskOffsetY, cx, cy, r, info, DabWorkerCount());
}

bool FillCircle1_MT(CImageTile1* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx,
                    double cy, double r, CCircleInfo<TBpp1>* info) {
  return FillCircle1_MT(dst, mask, maskOffsetX, maskOffsetY, cx, cy, r, info, DabWorkerCount());
}

}  // namespace sarn
