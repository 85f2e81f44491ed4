#pragma once
// A flat 32-bit image: one contiguous top-down block of TBpp32 pixels (straight
// alpha), rows width x 4 bytes apart. An image is never invalid: when memory runs
// out it becomes a 1 x 1 image on its inline pixel. Rectangle operations clip to the
// image first, so no rectangle or offset reaches outside it.

#include <cstdint>
#include <memory>

#include "engine/raster/blt_info.h"
#include "engine/raster/filter_type.h"
#include "engine/raster/image_base.h"
#include "engine/raster/image_malloc.h"
#include "engine/raster/pixel.h"
#include "engine/raster/rect.h"

namespace sarn {

class CImage8;
class CImage1;

class CImage32 : public CImageBase {
 public:
  using PixelType = TBpp32;

  // The pixels: the owned buffer, the inline pixel, a subclass's buffer, or null
  // after Free.
  TBpp32* pixels = nullptr;

  // 1 x 1 on the inline pixel (its value is not set).
  CImage32();
  CImage32(int w, int h);
  CImage32(const CImage32& other);
  CImage32& operator=(const CImage32& other);
  virtual ~CImage32();

  // Releases an owned buffer; only Resize or destruction may follow.
  virtual void Free();
  // New pixels are not initialised. Sizes below 1 become 1. On failure the image is
  // 1 x 1 on its inline pixel, NImageMallocFailed() is true and the result false.
  virtual bool Resize(int w, int h);

  // Null outside the image.
  virtual TBpp32* PixelAddress(int x, int y);
  virtual const TBpp32* PixelAddress(int x, int y) const;
  // No bounds test.
  virtual TBpp32* PixelAddressNC(int x, int y);
  virtual const TBpp32* PixelAddressNC(int x, int y) const;

  // Resize to src's size and copy its pixels. False when the resize failed (the
  // image then holds src's top-left pixel) or nothing could be copied.
  bool Copy(const CImage32& src);
  bool Copy(const CImage32* src);
  // Takes src's size and pixels, leaving src a 1 x 1 image. The buffer itself
  // changes hands when both images own theirs (a decoder's finished picture costs
  // no second copy); otherwise the pixels are copied as Copy does.
  bool MoveFrom(CImage32& src);

  // The row protocol of the tiled images in its trivial form.
  TBpp32* CachePush(int /*x*/, int y, int /*w*/) { return PixelAddress(0, y); }
  bool CachePop(TBpp32* /*row*/, int /*x*/, int /*y*/, int /*w*/) { return true; }

  // ---- pixel writes (nothing happens outside the image)
  void PixelSet(int x, int y, TBpp32 v);
  void PixelSetNC(int x, int y, TBpp32 v) { *PixelAddressNC(x, y) = v; }
  void PixelSet(int x, int y, TBpp32 v, uint8_t op);
  void PixelSetAdd(int x, int y, TBpp32 v, uint8_t op);
  void PixelSetBlack(int x, int y, uint8_t op);
  void PixelSetDA(int x, int y, TBpp32 v, uint8_t op);
  // Only where the pixel's alpha is not 0.
  void PixelSetPA(int x, int y, TBpp32 v, uint8_t op);
  // fx, fy in 16.16 fixed point: v spread over the four pixels around the point.
  void PixelSetAA(int fx, int fy, TBpp32 v);

  // ---- pixel reads (0 outside the image)
  TBpp32 PixelGet(int x, int y) const;
  TBpp32 PixelGetNC(int x, int y) const { return *PixelAddressNC(x, y); }
  int PixelGetY(int x, int y) const;
  // Wraps the coordinates into the image, also negative ones.
  TBpp32 PixelGetLoop(int x, int y) const;
  // The alpha-weighted mean of the 2 x 2 block at (x, y); 0 unless it lies inside.
  TBpp32 PixelGetAverage2x2(int x, int y) const;
  TBpp32 PixelGetAverage2x2NC(int x, int y) const;
  // The 2 x 2 block at (x, y); pixels outside read 0. False when no pixel of the
  // block can lie inside.
  bool PixelGet2x2(int x, int y, TBpp32* p00, TBpp32* p10, TBpp32* p01, TBpp32* p11) const;
  void PixelGet2x2NC(int x, int y, TBpp32* p00, TBpp32* p10, TBpp32* p01, TBpp32* p11) const;

  // ---- fills: the rectangle forms return false when nothing of it is inside
  bool Fill(TBpp32 v);
  bool Fill(int x, int y, int w, int h, TBpp32 v);
  bool Fill(int x, int y, int w, int h, TBpp32 v, uint8_t op);
  bool Fill(TBpp32 v, uint8_t op);
  bool Fill(CFillInfo<TBpp32>* info, int x, int y, int w, int h);
  bool Fill(CFillInfo<TBpp32>* info);
  // Vertical blend from a (top row) toward b.
  bool Fill(TBpp32 a, TBpp32 b);

  // ---- blits: (sx, sy, w, h) of src to (x, y), clipped against both images
  bool Blt(CBltInfo<TBpp32>* info, int x, int y, const CImage32* src, int sx, int sy, int w, int h);
  bool Blt(CBltInfo<TBpp32>* info, int x, int y, const CImage8* src, int sx, int sy, int w, int h);
  bool Blt(CBltInfo<TBpp32>* info, int x, int y, const CImage1* src, int sx, int sy, int w, int h);
  bool Blt(CBltInfo<TBpp32>* info, int x, int y, const CImage32* src);
  bool Blt(CBltInfo<TBpp32>* info, int x, int y, const CImage8* src);
  bool Blt(CBltInfo<TBpp32>* info, int x, int y, const CImage1* src);
  bool Blt(int x, int y, const CImage32* src);
  bool Blt(int x, int y, const CImage32* src, int sx, int sy, int w, int h);
  bool Blt(const NRECT* r, const CImage32* src);
  // Normal blend (code 6) at opacity op.
  bool Blt(int x, int y, const CImage32* src, uint8_t op);
  bool Blt(int x, int y, const CImage32* src, int sx, int sy, int w, int h, uint8_t op);

  // ---- stretched blits of (sx, sy, sw, sh) of src onto (dx, dy, dw, dh)
  bool BltStr(CBltInfo<TBpp32>* info, double dx, double dy, double dw, double dh,
              const CImage32* src, double sx, double sy, double sw, double sh);
  bool BltStr(CBltInfo<TBpp32>* info, double dx, double dy, double dw, double dh,
              const CImage8* src, double sx, double sy, double sw, double sh);
  bool BltStr(CBltInfo<TBpp32>* info, double dx, double dy, double dw, double dh,
              const CImage1* src, double sx, double sy, double sw, double sh);
  bool BltStr(CBltInfo<TBpp32>* info, double dx, double dy, double dw, double dh, const CImage32* src);
  bool BltStr(double dx, double dy, double dw, double dh, const CImage32* src);
  // The whole of src over the whole of this image.
  bool BltStr(const CImage32* src);

  // ---- per-pixel filters
  bool Filter(int x, int y, int w, int h, TFilterType t, TBpp32 v);
  bool Filter(TFilterType t, TBpp32 v);

  // ---- lines and shapes
  // Blend onto the destination alpha over [min(x0, x1), max(x0, x1)] of row y.
  bool DrawXLine(int x0, int x1, int y, TBpp32 v, uint8_t op);
  bool DrawYLine(int x, int y0, int y1, TBpp32 v, uint8_t op);
  // Spans with fractional ends.
  bool DrawXLineAA(double x0, double x1, int y, TBpp32 v, uint8_t op);
  bool DrawYLineAA(int x, double y0, double y1, TBpp32 v, uint8_t op);
  bool FillCircle(double cx, double cy, double r, TBpp32 v, uint8_t op, bool aa);

  // ---- checkers and flattening; size is a power of two
  bool FillChecker(int x, int y, int w, int h, TBpp32 c1, TBpp32 c2, int size, int offsetX, int offsetY);
  bool FillChecker(TBpp32 c1, TBpp32 c2, int size);
  bool FillChecker(TBpp32 c1, TBpp32 c2, int size, int offsetX, int offsetY);
  // Lays the image over a background colour, making it opaque.
  bool MergeColor(int x, int y, int w, int h, TBpp32 c);
  bool MergeColor(TBpp32 c);
  bool MergeChecker(int x, int y, int w, int h, TBpp32 c1, TBpp32 c2, int size, int offsetX, int offsetY);
  bool MergeChecker(TBpp32 c1, TBpp32 c2, int size);
  bool MergeChecker(TBpp32 c1, TBpp32 c2, int size, int offsetX, int offsetY);

  // Pixels with 0 < alpha < 255 only.
  void RevertPremultipliedAlpha();
  void DoPremultipliedAlpha();

  // ---- tests
  bool IsFlat(TBpp32 v) const;
  // Writes the first pixel to v and tells whether every pixel equals it.
  bool IsFlat(TBpp32* v) const;
  // Every alpha is 0 (colour bytes are not looked at).
  bool IsNULL() const;
  // Same size and identical pixel bytes.
  bool IsSame(const CImage32* other) const;
  // Some pixel has an alpha other than 255.
  bool IncludeTransparency() const;

 protected:
  // For subclasses that place the pixels elsewhere: no pixels, width and height 0.
  explicit CImage32(void*);

  // The owned buffer (null when the pixels are elsewhere).
  std::unique_ptr<void, CImageFreeDeleter> buffer_;
  TBpp32 inline_;

  // Points the image at its inline pixel as a 1 x 1 image.
  void UseInlinePixel();

 private:
  template <class Src>
  bool BltFrom(CBltInfo<TBpp32>* info, int x, int y, const Src* src, int sx, int sy, int w, int h);
  template <class Src>
  bool BltStrFrom(CBltInfo<TBpp32>* info, double dx, double dy, double dw, double dh, const Src* src,
                  double sx, double sy, double sw, double sh);
};

}  // namespace sarn
