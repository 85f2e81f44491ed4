/*
 * Turns each pixel of the tiles the walk hands over grey, by luma or by the plain mean of red,
 * green and blue. One template takes the grey function as a parameter and shares the loop.
 * Transparent pixels and pixels with a zero mask value are skipped. A partial mask value mixes the
 * grey with the old colour.
 */
#include "engine/filters/filter_mono.h"

#include "engine/filters/filter_walk.h"
#include "engine/raster/pixel.h"

namespace sarn {

namespace {

int GreyY(const TBpp32& p) { return ARGB2Y(p); }
int GreyRGB(const TBpp32& p) { return (p.r + p.g + p.b) / 3; }

// Grey v mixed into p by mask value m (255: plain grey), alpha kept.
template <int (*Grey)(const TBpp32&)>
void MonoPixel(TBpp32& p, int m) {
  const int v = Grey(p);
  if (m >= 255) {
    p.r = p.g = p.b = static_cast<uint8_t>(v);
    return;
  }
  // Weighted by m and 255 - m: with m = 128 the grey gets 128 parts and the old channel 127 parts
  // of 255.
  p.r = static_cast<uint8_t>(FilterDivTrunc255(v * m + p.r * (255 - m)));
  p.g = static_cast<uint8_t>(FilterDivTrunc255(v * m + p.g * (255 - m)));
  p.b = static_cast<uint8_t>(FilterDivTrunc255(v * m + p.b * (255 - m)));
}

template <int (*Grey)(const TBpp32&)>
void FilterMono(CFilterInfo* info, CImageTile32* image) {
  if (!info || !image) return;
  FilterTileWalk(info, *image, TFilterWalk{}, [](const TFilterTile& t) {
    TBpp32* px = reinterpret_cast<TBpp32*>(t.bits);
    for (int y = 0; y < t.h; ++y) {
      for (int x = 0; x < t.w; ++x) {
        // Tile rows are always 128 pixels apart, whatever t.w is, so t.w only limits the columns
        // read.
        TBpp32& p = px[y * 128 + x];
        if (p.a == 0) continue;
        const int m = t.mask ? t.mask[y * 128 + x] : 255;
        if (m == 0) continue;
        MonoPixel<Grey>(p, m);
      }
    }
  });
}

}  // namespace

void FilterMonoY(CFilterInfo* info, CImageTile32* image) { FilterMono<GreyY>(info, image); }
void FilterMonoRGB(CFilterInfo* info, CImageTile32* image) { FilterMono<GreyRGB>(info, image); }

}  // namespace sarn
