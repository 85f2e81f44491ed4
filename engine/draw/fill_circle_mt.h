#pragma once
// The threaded round dabs, on min(processor count, 8) threads: the rows of the dab's
// clipped box are split into equal bands (the clipped height rounded up to a
// multiple of the band count; the last bands may be shorter or empty),
// kBandsPerWorker per thread. Every destination tile of the box is created before
// the threads start, so that they only write pixels into existing tiles; the call
// returns when all of them have finished. The pixels written are those of the
// single-threaded fill.

#include "engine/draw/circle_info.h"
#include "engine/draw/fill_line_info.h"
#include "engine/raster/clip.h"
#include "engine/raster/image_tile.h"

namespace sarn {

constexpr int kMaxDabWorkers = 8;
constexpr int kBandsPerWorker = 4;

bool FillCircleAA32_MT(CImageTile32* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx,
                       double cy, double r, CCircleInfo<TBpp32>* info);
bool FillCircleAA8_MT(CImageTile8* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx,
                      double cy, double r, CCircleInfo<TBpp8>* info);
bool FillCircle1_MT(CImageTile1* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx,
                    double cy, double r, CCircleInfo<TBpp1>* info);

// The same with a fixed worker count (clamped to 1 .. kMaxDabWorkers) instead of the
// processor count, so that tests can check every split on any machine.
bool FillCircleAA32_MT(CImageTile32* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx,
                       double cy, double r, CCircleInfo<TBpp32>* info, int workers);
bool FillCircleAA8_MT(CImageTile8* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx,
                      double cy, double r, CCircleInfo<TBpp8>* info, int workers);
bool FillCircle1_MT(CImageTile1* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx,
                    double cy, double r, CCircleInfo<TBpp1>* info, int workers);

// The number of workers the threaded dabs use: min(NProcessorNum(), 8).
int DabWorkerCount();

// What one band gets: its index among count bands, the images, its own
// CFillLineInfo, the clipped box, the mask offset and its rows [firstRow, endRow).
template <class TDst>
struct TFillCircleWorker {
  int index = 0;
  int count = 0;
  TDst* dst = nullptr;
  const CImageTile8* mask = nullptr;
  CFillLineInfo<typename TDst::PixelType>* line = nullptr;
  const TClipFillInfo* clip = nullptr;
  int maskOffsetX = 0;
  int maskOffsetY = 0;
  int firstRow = 0;
  int endRow = 0;
};

// A band's body (the argument is its TFillCircleWorker); the result is 0.
int FillCircle32ThreadProc(void* worker);
int FillCircle8ThreadProc(void* worker);
int FillCircle1ThreadProc(void* worker);

}  // namespace sarn
