/*
 * Samples images bilinearly at 16.16 positions. Each entry point takes the 2 x 2 block at (x16 >>
 * 16, y16 >> 16), reads its four pixels either directly or wrapped into the image, and reduces
 * them with the weights for the two 8-bit fractions. The 1-bit forms give a coverage byte instead
 * of a colour.
 */
#include "engine/raster/pixel_get_aa.h"

#include <utility>

#include "engine/raster/image_access.h"

namespace sarn {
namespace {

// The four pixels of a block, in the order p00, p10, p01, p11.
template <class P>
struct TBlock {
  P p[4];
};

template <class Img, class P = decltype(ImagePixelGet(std::declval<const Img&>(), 0, 0))>
TBlock<P> ReadBlock(const Img& img, int x, int y) {
  return {{ImagePixelGet(img, x, y), ImagePixelGet(img, x + 1, y), ImagePixelGet(img, x, y + 1),
           ImagePixelGet(img, x + 1, y + 1)}};
}

// Places taken modulo the size with a non-negative remainder (-1 mod 5 is 4).
inline int Wrap(int v, int size) {
  // C++ % truncates toward zero, so a negative v leaves a negative remainder that one addition of
  // size corrects; size must be positive, which both looping callers check first.
  const int r = v % size;
  return r < 0 ? r + size : r;
}

template <class Img, class P = decltype(ImagePixelGet(std::declval<const Img&>(), 0, 0))>
TBlock<P> ReadBlockLoop(const Img& img, int x, int y) {
  const int w = ImageWidth(img), h = ImageHeight(img);
  const int x0 = Wrap(x, w), x1 = Wrap(x + 1, w), y0 = Wrap(y, h), y1 = Wrap(y + 1, h);
  return {{ImagePixelGet(img, x0, y0), ImagePixelGet(img, x1, y0), ImagePixelGet(img, x0, y1),
           ImagePixelGet(img, x1, y1)}};
}

// Colours weighted by alpha times the bilinear weight.
TBpp32 Blend(const TBlock<TBpp32>& b, const TBilinearWeights& w) {
  // Each alpha is scaled by its weight; because the weights add up to 255, t is at most 255 * 255,
  // and t / 255 gives four opaque pixels an alpha of 255.
  const int a0 = b.p[0].a * w.w00, a1 = b.p[1].a * w.w10, a2 = b.p[2].a * w.w01, a3 = b.p[3].a * w.w11;
  const int t = a0 + a1 + a2 + a3;
  if (t == 0) return TBpp32();
  auto ch = [&](uint8_t TBpp32::*c) {
    return static_cast<uint8_t>((b.p[0].*c * a0 + b.p[1].*c * a1 + b.p[2].*c * a2 + b.p[3].*c * a3) / t);
  };
  return TBpp32(ch(&TBpp32::b), ch(&TBpp32::g), ch(&TBpp32::r), static_cast<uint8_t>(t / 255));
}

TBpp8 Blend(const TBlock<TBpp8>& b, const TBilinearWeights& w) {
  // With both fractions 0 the weights are 255, 0, 0, 0, so the result is exactly p00.
  return TBpp8(static_cast<uint8_t>(
      (b.p[0].v * w.w00 + b.p[1].v * w.w10 + b.p[2].v * w.w01 + b.p[3].v * w.w11) / 255));
}

// The sum of the weights of the set pixels.
TBpp8 Coverage(const TBlock<TBpp1>& b, const TBilinearWeights& w) {
  // At most 255, the sum of all four weights, so the cast never wraps.
  return TBpp8(static_cast<uint8_t>(b.p[0].Bit() * w.w00 + b.p[1].Bit() * w.w10 + b.p[2].Bit() * w.w01 +
                                    b.p[3].Bit() * w.w11));
}

inline TBilinearWeights WeightsAt(int x16, int y16) {
  // Bits 8..15 are the fraction: x16 = 0x18000 gives pixel 1 and fx = 128, and with fy = 0 the
  // weights are w00 = 127 and w10 = 128.
  return BilinearWeights((x16 >> 8) & 255, (y16 >> 8) & 255);
}

template <class Img, class P>
bool GetAA(const Img* img, int x16, int y16, P& out) {
  out = P();
  if (!img) return false;
  const int x = x16 >> 16, y = y16 >> 16;
  // X = -1 is accepted because its right column is pixel 0; at X = width - 1 the right column lies
  // outside and reads 0.
  if (x < -1 || y < -1 || x >= ImageWidth(*img) || y >= ImageHeight(*img)) return false;
  out = Blend(ReadBlock(*img, x, y), WeightsAt(x16, y16));
  return true;
}

template <class Img, class P>
void GetAALoop(const Img* img, int x16, int y16, P& out) {
  out = P();
  // The size check keeps Wrap from taking a remainder by zero.
  if (!img || ImageWidth(*img) <= 0 || ImageHeight(*img) <= 0) return;
  out = Blend(ReadBlockLoop(*img, x16 >> 16, y16 >> 16), WeightsAt(x16, y16));
}

}  // namespace

bool PixelGetAA(const CImage32* img, int x16, int y16, TBpp32& out) { return GetAA(img, x16, y16, out); }
bool PixelGetAA(const CImage8* img, int x16, int y16, TBpp8& out) { return GetAA(img, x16, y16, out); }
bool PixelGetAA(const CImageTile32* img, int x16, int y16, TBpp32& out) { return GetAA(img, x16, y16, out); }
bool PixelGetAA(const CImageTile8* img, int x16, int y16, TBpp8& out) { return GetAA(img, x16, y16, out); }

bool PixelGetAA1(const CImageTile1* img, int x16, int y16, TBpp8& out) {
  if (!img) return false;
  const int x = x16 >> 16, y = y16 >> 16;
  // Testing x16 rather than X refuses X = -1 too, and out keeps its old value here because it is
  // not cleared first.
  if (x16 < 0 || y16 < 0 || x >= img->Width() || y >= img->Height()) return false;
  out = Coverage(ReadBlock(*img, x, y), WeightsAt(x16, y16));
  return true;
}

void PixelGetAALoop(const CImageTile32* img, int x16, int y16, TBpp32& out) { GetAALoop(img, x16, y16, out); }
void PixelGetAALoop(const CImageTile8* img, int x16, int y16, TBpp8& out) { GetAALoop(img, x16, y16, out); }

void PixelGetAALoop1(const CImageTile1* img, int x16, int y16, TBpp8& out) {
  out = TBpp8();
  if (!img || img->Width() <= 0 || img->Height() <= 0) return;
  out = Coverage(ReadBlockLoop(*img, x16 >> 16, y16 >> 16), WeightsAt(x16, y16));
}

}  // namespace sarn
