#pragma once
// A flat 8-bit image: one contiguous top-down block of bytes (ink, coverage, grey or
// alpha), rows width bytes apart. Never invalid: when memory runs out it becomes a
// 1 x 1 image on its inline pixel. Rectangle operations clip to the image first.

#include <cstdint>
#include <memory>

#include "engine/raster/blt_info.h"
#include "engine/raster/filter_type.h"
#include "engine/raster/image_base.h"
#include "engine/raster/image_malloc.h"
#include "engine/raster/pixel.h"
#include "engine/raster/rect.h"

namespace sarn {

class CImage32;
class CImage1;

class CImage8 : public CImageBase {
 public:
  using PixelType = TBpp8;

  // The owned buffer or the inline pixel; null after Free.
  TBpp8* pixels = nullptr;

  CImage8();
  CImage8(int w, int h);
  CImage8(const CImage8& other);
  CImage8& operator=(const CImage8& other);
  ~CImage8();

  void Free();
  // New pixels are not initialised. Sizes below 1 become 1. On failure the image is
  // 1 x 1 on its inline pixel, NImageMallocFailed() is true and the result false.
  bool Resize(int w, int h);
  // False when the resize failed (the image then holds src's top-left pixel).
  bool Copy(const CImage8& src);
  bool Copy(const CImage8* src);
  // Takes src's size and pixels, leaving src a 1 x 1 image. The buffer itself
  // changes hands when both images own theirs (a decoder's finished picture costs
  // no second copy); otherwise the pixels are copied as Copy does.
  bool MoveFrom(CImage8& src);

  // Null outside the image.
  TBpp8* PixelAddress(int x, int y);
  const TBpp8* PixelAddress(int x, int y) const;
  // The row protocol of the tiled images in its trivial form.
  TBpp8* CachePush(int x, int y, int w);
  bool CachePop(TBpp8* /*row*/, int /*x*/, int /*y*/, int /*w*/) { return true; }

  // ---- pixel writes (nothing happens outside the image)
  void PixelSet(int x, int y, TBpp8 v);
  void PixelSetNC(int x, int y, TBpp8 v) { pixels[static_cast<size_t>(y) * stride + x] = v; }
  void PixelSet(int x, int y, TBpp8 v, uint8_t op);
  // Only raises: nothing when v is below the current value.
  void PixelSetAbove(int x, int y, TBpp8 v, uint8_t op);
  void PixelSetBlack(int x, int y, uint8_t op);
  void PixelSetDA(int x, int y, TBpp8 v, uint8_t op);
  void PixelSetA(int x, int y, TBpp8 v, uint8_t op) { PixelSetDA(x, y, v, op); }
  void PixelSetPA(int x, int y, TBpp8 v, uint8_t op) { PixelSetDA(x, y, v, op); }

  // ---- pixel reads (0 outside the image)
  TBpp8 PixelGet(int x, int y) const;
  TBpp8 PixelGetLoop(int x, int y) const;
  TBpp8 PixelGetAverage2x2(int x, int y) const;
  TBpp8 PixelGetAverage2x2NC(int x, int y) const;

  // ---- fills: the rectangle forms return false when nothing of it is inside
  bool Fill(TBpp8 v);
  bool Fill(int x, int y, int w, int h, TBpp8 v);
  bool Fill(int x, int y, int w, int h, TBpp8 v, uint8_t op);
  bool Fill(TBpp8 v, uint8_t op);
  bool Fill(CFillInfo<TBpp8>* info, int x, int y, int w, int h);
  bool Fill(CFillInfo<TBpp8>* info);

  // ---- blits: (sx, sy, w, h) of src to (x, y), clipped against both images
  bool Blt(CBltInfo<TBpp8>* info, int x, int y, const CImage8* src, int sx, int sy, int w, int h);
  bool Blt(CBltInfo<TBpp8>* info, int x, int y, const CImage32* src, int sx, int sy, int w, int h);
  bool Blt(CBltInfo<TBpp8>* info, int x, int y, const CImage1* src, int sx, int sy, int w, int h);
  bool Blt(CBltInfo<TBpp8>* info, int x, int y, const CImage8* src);
  bool Blt(CBltInfo<TBpp8>* info, int x, int y, const CImage32* src);
  bool Blt(CBltInfo<TBpp8>* info, int x, int y, const CImage1* src);
  bool Blt(int x, int y, const CImage8* src);
  bool Blt(int x, int y, const CImage8* src, int sx, int sy, int w, int h);
  bool Blt(const NRECT* r, const CImage8* src);

  // ---- per-pixel filters
  bool Filter(int x, int y, int w, int h, TFilterType t, TBpp8 v);
  bool Filter(TFilterType t, TBpp8 v);

  // ---- lines
  bool DrawXLine(int x0, int x1, int y, TBpp8 v, uint8_t op);
  bool DrawXLineAA(double x0, double x1, int y, TBpp8 v, uint8_t op);

  // ---- tests
  bool IsFlat(TBpp8 v) const;
  bool IsFlat(TBpp8* v) const;
  bool IsFlat() const;
  bool IsNULL() const;
  // The bounding rectangle of the non-zero pixels; null when there is none.
  NRECT MinRect() const;

 private:
  std::unique_ptr<void, CImageFreeDeleter> buffer_;
  TBpp8 inline_;

  void UseInlinePixel();
  template <class Src>
  bool BltFrom(CBltInfo<TBpp8>* info, int x, int y, const Src* src, int sx, int sy, int w, int h);
};

}  // namespace sarn
