#pragma once
// A flat 1-bit image: rows of ceil(width / 8) bytes, pixel x is bit (x mod 8) of
// byte x / 8, lowest bit first. The spare bits at the end of a row belong to the row:
// whole-image fills set them and whole-image tests look at them. Never invalid: when
// memory runs out it becomes a 1 x 1 image on its inline byte.

#include <cstdint>
#include <memory>

#include "engine/raster/blt_info.h"
#include "engine/raster/image_base.h"
#include "engine/raster/image_malloc.h"
#include "engine/raster/pixel.h"
#include "engine/raster/rect.h"

namespace sarn {

class CImage32;
class CImage8;

class CImage1 : public CImageBase {
 public:
  using PixelType = TBpp1;

  // Packed rows (each TBpp1 here is a byte of eight pixels); null after Free.
  TBpp1* pixels = nullptr;

  CImage1();
  CImage1(int w, int h);
  CImage1(const CImage1& other);
  CImage1& operator=(const CImage1& other);
  ~CImage1();

  void Free();
  // New pixels are not initialised. Sizes below 1 become 1. On failure the image is
  // 1 x 1 on its inline byte, NImageMallocFailed() is true and the result false.
  bool Resize(int w, int h);
  // False when the resize failed (the image then holds src's top-left pixel).
  bool Copy(const CImage1& src);
  bool Copy(const CImage1* src);

  // The byte holding pixel x of row y; null outside the image.
  TBpp1* PixelAddress(int x, int y);
  const TBpp1* PixelAddress(int x, int y) const;
  // The same, and x mod 8 written to bit.
  TBpp1* PixelAddress(int x, int y, int* bit);
  // The start of row y; null outside.
  TBpp1* PixelAddressY(int y);
  const TBpp1* PixelAddressY(int y) const;
  // The row protocol of the tiled images in its trivial form.
  TBpp1* CachePush(int /*x*/, int y, int /*w*/) { return PixelAddressY(y); }
  bool CachePop(TBpp1* /*row*/, int /*x*/, int /*y*/, int /*w*/) { return true; }

  // ---- pixel writes (nothing happens outside the image)
  // The bit becomes the low bit of v.
  void PixelSet(int x, int y, TBpp1 v);
  void PixelSetNC(int x, int y, TBpp1 v);
  void PixelSet(int x, int y, TBpp1 v, uint8_t /*op*/) { PixelSet(x, y, v); }
  void PixelSetBlack(int /*x*/, int /*y*/, uint8_t /*op*/) {}
  // The bit becomes the low bit of v when op >= 128.
  void PixelSetDA(int x, int y, TBpp1 v, uint8_t op);
  void PixelSetA(int x, int y, TBpp1 v, uint8_t op) { PixelSetDA(x, y, v, op); }
  // Writes the whole byte that holds pixel x (eight pixels).
  void PixelSet8(int x, int y, uint8_t v);

  // ---- pixel reads (0 outside the image)
  TBpp1 PixelGet(int x, int y) const;
  uint8_t PixelGet8(int x, int y) const;
  TBpp1 PixelGetLoop(int x, int y) const;
  // Coverage 0, 64, 128, 192 or 255 of pixels x and x + 1 of rows y and y + 1; x is
  // expected to be even.
  TBpp8 PixelGetAverage2x2(int x, int y) const;
  TBpp8 PixelGetAverage2x2NC(int x, int y) const;

  // ---- fills
  // Every byte of every row, spare bits included, becomes 0xFF or 0x00.
  bool Fill(TBpp1 v);
  bool Fill(bool v) { return Fill(TBpp1(v ? 1 : 0)); }
  // Sets the bits of the rectangle only when v is exactly 1, else clears them.
  bool Fill(int x, int y, int w, int h, TBpp1 v);

  // ---- blits: (sx, sy, w, h) of src to (x, y), clipped against both images
  bool Blt(CBltInfo<TBpp1>* info, int x, int y, const CImage1* src, int sx, int sy, int w, int h);
  bool Blt(CBltInfo<TBpp1>* info, int x, int y, const CImage8* src, int sx, int sy, int w, int h);
  bool Blt(CBltInfo<TBpp1>* info, int x, int y, const CImage32* src, int sx, int sy, int w, int h);
  bool Blt(CBltInfo<TBpp1>* info, int x, int y, const CImage1* src);
  bool Blt(CBltInfo<TBpp1>* info, int x, int y, const CImage8* src);
  bool Blt(CBltInfo<TBpp1>* info, int x, int y, const CImage32* src);
  bool Blt(int x, int y, const CImage1* src);
  bool Blt(int x, int y, const CImage1* src, int sx, int sy, int w, int h);

  // ---- tests (whole bytes, spare bits included)
  bool IsFlat(TBpp1 v) const;
  bool IsFlat(TBpp1* v) const;
  bool IsFlat() const;
  bool IsNULL() const;
  bool IsSame(const CImage1* other) const;

 private:
  std::unique_ptr<void, CImageFreeDeleter> buffer_;
  TBpp1 inline_;

  void UseInlinePixel();
  size_t ByteCount() const { return static_cast<size_t>(height) * static_cast<size_t>(stride); }
  template <class Src>
  bool BltFrom(CBltInfo<TBpp1>* info, int x, int y, const Src* src, int sx, int sy, int w, int h);
};

}  // namespace sarn
