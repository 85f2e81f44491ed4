#include "engine/filters/filter_mono.h"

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
  p.r = static_cast<uint8_t>((v * m + p.r * (255 - m)) / 255);
  p.g = static_cast<uint8_t>((v * m + p.g * (255 - m)) / 255);
  p.b = static_cast<uint8_t>((v * m + p.b * (255 - m)) / 255);
}

template <int (*Grey)(const TBpp32&)>
void FilterMono(CFilterInfo* info, CImageTile32* image) {
  if (!info || !image) return;
  int tx, ty, tw, th;
  GetFilterRange(&info->rect, tx, ty, tw, th);
  const int total = tw * th;
  int counter = 0;
  for (int row = ty; row < ty + th; ++row) {
    for (int col = tx; col < tx + tw; ++col) {
      ++counter;
      if (col < 0 || row < 0 || col >= image->Cols() || row >= image->Rows()) continue;
      CImage32* tile = image->TileGet(col, row);
      if (!tile) continue;
      CallbackPercent(info->callback, counter, total);
      const int x0 = col * 128;
      const int y0 = row * 128;
      const bool aligned = info->ofsx == 0 && info->ofsy == 0;
      const CImage8* maskTile = nullptr;
      if (info->mask && aligned) {
        if (col >= info->mask->Cols() || row >= info->mask->Rows()) continue;
        maskTile = info->mask->TileGet(col, row);
        if (!maskTile) continue;
      }
      for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
          if (x0 + x >= image->Width() || y0 + y >= image->Height()) continue;
          TBpp32& p = *tile->PixelAddressNC(x, y);
          if (p.a == 0) continue;
          int m = 255;
          if (info->mask) {
            m = maskTile ? maskTile->PixelAddress(x, y)->v : info->MaskAt(x0 + x, y0 + y);
            if (m == 0) continue;
          }
          MonoPixel<Grey>(p, m);
        }
      }
    }
  }
}

}  // namespace

void FilterMonoY(CFilterInfo* info, CImageTile32* image) { FilterMono<GreyY>(info, image); }
void FilterMonoRGB(CFilterInfo* info, CImageTile32* image) { FilterMono<GreyRGB>(info, image); }

}  // namespace sarn
