#pragma once
// Texture mapping of convex quads: each corner carries a destination position and a
// texture position, and every destination pixel inside the quad takes the texture
// sample found by interpolating the texture positions linearly along the sides and
// across each row. The free transform maps meshes of such quads; the rotated
// rectangle form draws a turned and scaled rectangle of the texture (layer
// transform, floating selections, the layer overlay).
//
// Rows are sampled at their centres (Y + 0.5) and pixels at theirs; along a row the
// texture position advances by 16.16 additions. Sampling is nearest (0), bilinear
// (1) or bicubic (2) for 32-bit and 8-bit textures; 1-bit textures always take the
// nearest texel. TexelSet decides how a texel becomes a destination pixel.

#include <cstdint>

#include "engine/raster/image32.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/pixel.h"

namespace sarn {

// One corner: destination position (pixels) and texture position (texture pixels,
// (0, 0) being the top-left corner of texel (0, 0)).
struct TTexMapVertex {
  double x = 0.0;
  double y = 0.0;
  double u = 0.0;
  double v = 0.0;
};

// The corners of one quad, in order around it (either direction).
class CTexMapVertex {
 public:
  static constexpr int kMax = 4;

  int32_t count = 0;
  TTexMapVertex vertex[kMax];

  CTexMapVertex() = default;
  void Clear() { count = 0; }
  // False (nothing added) when four corners are present.
  bool Add(double x, double y, double u, double v);
  // Corner i (0 .. count - 1); an index outside gives zeros.
  void GetDest(double* x, double* y, int i) const;
  void Get(TTexMapVertex* out, int i) const;
};

// The sides of one quad as pairs of corners. It points into a CTexMapVertex and must
// not outlive it.
class CTexMapSide {
 public:
  static constexpr int kMax = 4;

  int32_t count = 0;

  // Appends the side from a to b; false when four sides are present.
  bool Add(TTexMapVertex* a, TTexMapVertex* b);
  // Side i; nulls for an index outside.
  void Get(TTexMapVertex** a, TTexMapVertex** b, int i) const;
  // Where side i crosses the row at height y (nudged by 0.00123456789 so that rows do
  // not pass exactly through corners on whole or half pixels): the destination x and
  // the texture position there. False for a horizontal side or one the row misses.
  bool Intersection(int i, double y, double* x, double* u, double* v) const;

 private:
  struct TSide {
    TTexMapVertex* a = nullptr;
    TTexMapVertex* b = nullptr;
  };
  TSide side_[kMax];
};

// Mapping options.
struct CTexmapInfo {
  TBpp32 colour;  // ink of 8-bit and 1-bit textures drawn into 32-bit images
  uint8_t opacity = 255;
  int32_t sampling = 0;  // 0 nearest, 1 bilinear, 2 bicubic
};

constexpr int32_t kTexmapNearest = 0;
constexpr int32_t kTexmapBilinear = 1;
constexpr int32_t kTexmapBicubic = 2;

// Writing one texel.
//   CImage32 <- 32 bits: PixelSetDA at the opacity
//   CImage32 <- 8 bits:  the colour with the texel as alpha, PixelSetDA
//   CImage32 <- 1 bit:   the colour, opaque for a set bit and transparent for a clear one
//   tiled 32 <- 32:      PixelSetDA inside the image; a zero texel creates no tile
//   tiled 8 <- 8:        the pixel moves towards 255 by the texel value (colour and
//                        opacity unused); a zero texel leaves it and creates no tile
//   tiled 1 <- 1:        only set bits are written; clear bits never clear
void TexelSet(CImage32* dst, int x, int y, TBpp32 texel, const CTexmapInfo* info);
void TexelSet(CImage32* dst, int x, int y, TBpp8 texel, const CTexmapInfo* info);
void TexelSet(CImage32* dst, int x, int y, TBpp1 texel, const CTexmapInfo* info);
void TexelSet(CImageTile32* dst, int x, int y, TBpp32 texel, const CTexmapInfo* info);
void TexelSet(CImageTile8* dst, int x, int y, TBpp8 texel, const CTexmapInfo* info);
void TexelSet(CImageTile1* dst, int x, int y, TBpp1 texel, const CTexmapInfo* info);

// Draws the quad. False when fewer than three corners are given; true otherwise,
// also when nothing was drawn. A sampling value other than 0, 1 and 2 draws nothing
// from a 32-bit or 8-bit texture. Corners that are not finite numbers draw nothing.
bool Texmap(CImageTile32* dst, const CImageTile32* texture, const CTexMapVertex* corners,
            const CTexmapInfo* info);
bool Texmap(CImageTile8* dst, const CImageTile8* texture, const CTexMapVertex* corners,
            const CTexmapInfo* info);
bool Texmap(CImageTile1* dst, const CImageTile1* texture, const CTexMapVertex* corners,
            const CTexmapInfo* info);
bool Texmap(CImage32* dst, const CImageTile32* texture, const CTexMapVertex* corners,
            const CTexmapInfo* info);
bool Texmap(CImage32* dst, const CImageTile8* texture, const CTexMapVertex* corners, const CTexmapInfo* info);
bool Texmap(CImage32* dst, const CImageTile1* texture, const CTexMapVertex* corners, const CTexmapInfo* info);

// Draws the texture rectangle (srcX, srcY, srcW, srcH) turned by angle (radians;
// the corners themselves turn, so a positive angle turns the picture clockwise on
// the screen) and scaled (a negative scale mirrors that axis), centred on (x, y).
bool Texmap(CImageTile32* dst, int x, int y, double angle, double scaleX, double scaleY,
            const CImageTile32* texture, int srcX, int srcY, int srcW, int srcH, const CTexmapInfo* info);
bool Texmap(CImageTile8* dst, int x, int y, double angle, double scaleX, double scaleY,
            const CImageTile8* texture, int srcX, int srcY, int srcW, int srcH, const CTexmapInfo* info);
bool Texmap(CImageTile1* dst, int x, int y, double angle, double scaleX, double scaleY,
            const CImageTile1* texture, int srcX, int srcY, int srcW, int srcH, const CTexmapInfo* info);
bool Texmap(CImage32* dst, int x, int y, double angle, double scaleX, double scaleY,
            const CImageTile32* texture, int srcX, int srcY, int srcW, int srcH, const CTexmapInfo* info);
bool Texmap(CImage32* dst, int x, int y, double angle, double scaleX, double scaleY,
            const CImageTile8* texture, int srcX, int srcY, int srcW, int srcH, const CTexmapInfo* info);
bool Texmap(CImage32* dst, int x, int y, double angle, double scaleX, double scaleY,
            const CImageTile1* texture, int srcX, int srcY, int srcW, int srcH, const CTexmapInfo* info);

}  // namespace sarn
