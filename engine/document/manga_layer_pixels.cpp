// The operations that change the geometry or the kind of a layer's pixels: sizing,
// committing a move, resampling, rotating, cropping, copying and converting to the
// smallest kind. None records undo or marks the layer edited; the callers do.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/document/manga_layer.h"
#include "engine/draw/trunc_int.h"
#include "engine/raster/rotated_tiles.h"
#include "engine/raster/stretch.h"
#include "engine/raster/tile_blt.h"
#include "engine/raster/tile_shift.h"
#include "engine/util/memory_shortage.h"

namespace sarn {
namespace {

// Nearest integer, halves away from zero, at least 1.
int ScaledSide(int side, double s) { return std::max(1, TruncInt(std::round(side * s))); }

// Blits the whole of src into dst at (x, y) with a plain code at full opacity.
template <class TTile>
void BltWhole(TTile& dst, int x, int y, TTile& src, TBltType code) {
  CBltInfo<typename TTile::PixelType> info;
  info.type = code;
  info.opacity = 255;
  dst.Blt(&info, x, y, src, 0, 0, src.Width(), src.Height());
}

// The document-size part of a move: the new origin on the 128 grid and the side
// of a tile image covering the document and the moved content.
struct TMoveAxis {
  int pad = 0;     // shift that puts the origin on the grid
  int origin = 0;  // new offset, a multiple of 128, never positive
  int size = 0;
};

TMoveAxis MoveAxis(int n, int contentSize, int docSize) {
  TMoveAxis a;
  const int64_t mag = std::abs(static_cast<int64_t>(n));
  if (n < 0 && mag % 128 != 0) a.pad = static_cast<int>(128 - mag % 128);
  a.origin = std::min(n, 0) - a.pad;
  int64_t side;
  if (static_cast<int64_t>(n) + contentSize + a.pad < docSize) {
    side = n < 0 ? static_cast<int64_t>(docSize) + a.pad - n : docSize;
  } else {
    side = static_cast<int64_t>(contentSize) + a.pad + mag;
  }
  a.size = static_cast<int>(std::max<int64_t>(side, static_cast<int64_t>(docSize) - a.origin));
  return a;
}

// The moved image of a layer laid out at (ofsx, ofsy), made into out, with the
// layout it takes; with `want` (a size above 0) that layout instead when the moved
// content falls inside it. *empty, and nothing made, when the image holds nothing.
// False when memory ran short.
template <class TTile>
bool MovedTile(TTile& image, int ofsx, int ofsy, int dx, int dy, int docW, int docH, const NRECT* want,
               TTile& out, NRECT* layout, bool* empty) {
  const bool relaid = want && want->width > 0 && want->height > 0;
  const NRECT r = image.AllocatedRectDetail();
  *empty = r.IsNull();
  if (*empty) {
    *layout = relaid ? *want : NRECT(0, 0, docW, docH);
    // An empty image of the new layout, so that taking it allocates nothing.
    return out.Resize(layout->width, layout->height);
  }
  const int nx = r.x + dx + ofsx;
  const int ny = r.y + dy + ofsy;
  const TMoveAxis ax = MoveAxis(nx, r.width, docW);
  const TMoveAxis ay = MoveAxis(ny, r.height, docH);
  *layout = NRECT(ax.origin, ay.origin, ax.size, ay.size);
  // Whether the wanted layout holds the content.
  bool fits = false;
  if (relaid && *want != *layout) {
    const int64_t x0 = int64_t{nx} - want->x, y0 = int64_t{ny} - want->y;
    fits = x0 >= 0 && y0 >= 0 && x0 + r.width <= want->width && y0 + r.height <= want->height;
  }
  const CMemoryWatch watch;
  const bool made = ShortageSafe(
      [&] {
        // The content is put where the layout takes it straight from the layer's
        // tiles: the pixels outside r are all zero.
        if (fits && out.Resize(want->width, want->height)) {
          *layout = *want;
          return ShiftTilesInto(image, r, dx + ofsx - want->x, dy + ofsy - want->y, false, out);
        }
        if (!out.Resize(ax.size, ay.size)) return false;
        return ShiftTilesInto(image, r, dx + ofsx - ax.origin, dy + ofsy - ay.origin, true, out);
      },
      false);
  if (watch.Short()) return false;
  // An image past the size limits cannot be had either.
  if (!made) NoteMemoryShortage();
  return made;
}

// The stretch of the resample: the allocated area of copy scaled into dst.
template <class TTile>
void StretchInto(TTile& dst, const TTile& copy, ProgressCallback progress) {
  const NRECT r = copy.AllocatedRect();
  const double A = static_cast<double>(dst.Width()) / std::max(copy.Width(), 1);
  const double B = static_cast<double>(dst.Height()) / std::max(copy.Height(), 1);
  const int x = TruncInt(A * r.x);
  const int y = TruncInt(B * r.y);
  const int w = TruncInt(A * r.width) + 1;
  const int h = TruncInt(B * r.height) + 1;
  if constexpr (TTile::kIs32) {
    Stretch32(&dst, &copy, x, y, w, h, kStretchAverage, progress);
  } else if constexpr (TTile::kIs8) {
    Stretch8(&dst, &copy, x, y, w, h, kStretchAverage, progress);
  } else {
    Stretch1(&dst, &copy, x, y, w, h, progress);
  }
}

template <class TTile>
void ResampleTile(TTile& image, double sx, double sy, bool fit, ProgressCallback progress) {
  TTile copy;
  copy.Copy(image);
  const int nw = ScaledSide(copy.Width(), sx);
  const int nh = ScaledSide(copy.Height(), sy);
  if (fit) {
    image.Resize(nw, nh);
    StretchInto(image, copy, progress);
  } else {
    TTile scaled;
    scaled.Resize(nw, nh);
    StretchInto(scaled, copy, progress);
    image.Resize(std::max(nw, copy.Width()), std::max(nh, copy.Height()));
    BltWhole(image, 0, 0, scaled, kBltCopy);
  }
  image.Optimize();
}

// The resampled image made into out; image is left as it is.
template <class TTile>
void ResampledTile(TTile& image, double sx, double sy, TTile& out, ProgressCallback progress) {
  if (!out.Resize(ScaledSide(image.Width(), sx), ScaledSide(image.Height(), sy))) return;
  StretchInto(out, image, progress);
  out.Optimize();
}

// The trimmed image made into out; image is left as it is.
template <class TTile>
void TrimmedTile(TTile& image, const NRECT& rect, int ofsx, int ofsy, TTile& out) {
  if (!out.Resize(rect.width, rect.height)) return;
  BltWhole(out, ofsx - rect.x, ofsy - rect.y, image, kBltCopy);
  out.Optimize();
}

template <class TTile>
void TrimTile(TTile& image, const NRECT& rect, int ofsx, int ofsy) {
  TTile copy;
  copy.Copy(image);
  image.Resize(rect.width, rect.height);
  BltWhole(image, ofsx - rect.x, ofsy - rect.y, copy, kBltCopy);
  image.Optimize();
}

// The box a rotation by angle turns a layer into: its side with a margin of two
// pixels all round, and how far the origin moves to keep the centre where it was.
struct TRotBox {
  int width = 0;
  int height = 0;
  int dx = 0;
  int dy = 0;
};

TRotBox RotBox(const CMangaLayer& layer, double angle) {
  const int w = layer.type == kLayerFolder ? layer.width : layer.Width();
  const int h = layer.type == kLayerFolder ? layer.height : layer.Height();
  const NRECT box(0, 0, w, h);
  double wd = 0.0;
  double hd = 0.0;
  MinRotRect(&box, angle, &wd, &hd);
  wd += 4.0;
  hd += 4.0;
  return {TruncInt(wd), TruncInt(hd), TruncInt((wd - w) * 0.5), TruncInt((hd - h) * 0.5)};
}

// The rotated image made aside into out, already fitted to the document as
// Move(0, 0) fits it, and the offset (*x, *y) it takes; image is left as it is.
// The turn is made with its tiles already on the grid of the fitted image (the
// move shifts the turned box by whole tiles plus the same remainder whatever the
// layout), which then takes them whole. False when memory ran short.
template <class TTile>
bool RotatedTile(TTile& image, const TRotBox& box, double angle, bool interpolate, int ofsx, int ofsy, int docW,
                 int docH, TTile& out, int* x, int* y, ProgressCallback progress) {
  const int boxX = ofsx - box.dx;
  const int boxY = ofsy - box.dy;
  auto phase = [](int v) { return ((v % 128) + 128) % 128; };
  auto place = [&](const NRECT& r, int* shiftX, int* shiftY) {
    if (r.IsNull()) {
      // What the move of an empty layer leaves: the document's size at the origin.
      *x = *y = *shiftX = *shiftY = 0;
      return out.Resize(docW, docH);
    }
    const TMoveAxis ax = MoveAxis(r.x + boxX, r.width, docW);
    const TMoveAxis ay = MoveAxis(r.y + boxY, r.height, docH);
    *x = ax.origin;
    *y = ay.origin;
    *shiftX = boxX - ax.origin - phase(boxX);
    *shiftY = boxY - ay.origin - phase(boxY);
    return out.Resize(ax.size, ay.size);
  };
  return RotatedTiles(image, angle, interpolate, box.width, box.height, phase(boxX), phase(boxY), out, place,
                      progress);
}

}  // namespace

void CMangaLayer::ResizeKindImage(int w, int h) {
  switch (type) {
    case kLayer1bpp:
      img1.Resize(w, h);
      break;
    case kLayer8bpp:
      img8.Resize(w, h);
      break;
    case kLayer32bpp:
    case kLayerText:
      img32.Resize(w, h);
      break;
    default:
      return;
  }
  ResizeKindMip();
}

void CMangaLayer::ResizeKindMip() {
  switch (type) {
    case kLayer1bpp:
      mip1.Resize();
      break;
    case kLayer8bpp:
      mip8.Resize();
      break;
    case kLayer32bpp:
    case kLayerText:
      mip32.Resize();
      break;
    default:
      break;
  }
}

void CMangaLayer::Initialize(int w, int h) {
  InitializeOnMove(w, h);
  overlay.Resize(w, h);
}

void CMangaLayer::InitializeOnMove(int w, int h) {
  width = w;
  height = h;
  if (type == kLayer32bpp || type == kLayerText) img32.Resize(w, h);
  if (type == kLayer8bpp) img8.Resize(w, h);
  if (type == kLayer1bpp) img1.Resize(w, h);
  ResizeAroundPixels();
}

void CMangaLayer::ResizeAroundPixels() {
  if (type != kLayer32bpp && type != kLayerText) img32.Resize(width, height);
  if (type != kLayer8bpp) img8.Resize(width, height);
  if (type != kLayer1bpp) img1.Resize(width, height);
  mip32.Resize();
  mip8.Resize();
  mip1.Resize();
  ResizeWcBuffer();
}

void CMangaLayer::ResizeWcBuffer() {
  wcMask.Resize(width, height);
  wcWork.Resize(width, height);
  wcImage.Resize(width, height);
  wcMip.Resize();
}

void CMangaLayer::AfterResize(int w, int h) {
  width = w;
  height = h;
  if (type == kLayerFolder) {
    width = DocWidth();
    height = DocHeight();
  }
  ResizeWcBuffer();
  ResizeKindMip();
  if (type == kLayer8bpp) SetHalftone(halftoneType, halftoneLine, true);
  ResizeThumb();
  OnUpdate();
}

void CMangaLayer::AdjustSize(int w, int h) {
  if (Width() != w || Height() != h || ofsx != 0 || ofsy != 0) {
    Move(0, 0);
    OnUpdate();
  }
}

void CMangaLayer::SwapWidthHeight() { std::swap(width, height); }

bool CMangaLayer::Move(int dx, int dy) {
  TMovedPixels made;
  if (!MovedAside(dx, dy, made)) return false;
  MoveWith(made);
  // An empty layer laid out over the document has nothing to show anew.
  if (TypeBitmap() && (!made.empty || made.layout != NRECT(0, 0, DocWidth(), DocHeight()))) RefreshDerived();
  return true;
}

bool CMangaLayer::MovedAside(int dx, int dy, TMovedPixels& out, const NRECT* layout) {
  out.dx = dx;
  out.dy = dy;
  const int docW = DocWidth();
  const int docH = DocHeight();
  switch (type) {
    case kLayer1bpp:
      return MovedTile(img1, ofsx, ofsy, dx, dy, docW, docH, layout, out.pixels.img1, &out.layout,
                       &out.empty);
    case kLayer8bpp:
      return MovedTile(img8, ofsx, ofsy, dx, dy, docW, docH, layout, out.pixels.img8, &out.layout,
                       &out.empty);
    case kLayer32bpp:
      return MovedTile(img32, ofsx, ofsy, dx, dy, docW, docH, layout, out.pixels.img32, &out.layout,
                       &out.empty);
    default:
      return true;  // text moves by its offset; objects and children by their own operations
  }
}

// The images drawn from the pixels (thumbnails, halftone, edges) are left to the
// caller's refresh, which follows every move once: Move's own, or the layer edit of
// the command or of undo.
void CMangaLayer::MoveWith(TMovedPixels& made) {
  if (type == kLayerText) {
    tofsx += made.dx;
    tofsy += made.dy;
    return;
  }
  if (!TypeBitmap()) return;
  // The pixels and their layout by swaps and numbers, which cannot fail; then the
  // other buffers are sized to the new layout, and a shortage there leaves the
  // move made.
  width = made.layout.width;
  height = made.layout.height;
  if (type == kLayer1bpp) img1.Swap(made.pixels.img1);
  if (type == kLayer8bpp) img8.Swap(made.pixels.img8);
  if (type == kLayer32bpp) img32.Swap(made.pixels.img32);
  ofsx = made.layout.x;
  ofsy = made.layout.y;
  AfterChange([&] {
    ResizeAroundPixels();
    MarkLevelsStale();
  });
}

void CMangaLayer::Resample(double sx, double sy, bool fit, ProgressCallback progress) {
  switch (type) {
    case kLayer1bpp:
      ResampleTile(img1, sx, sy, fit, progress);
      break;
    case kLayer8bpp:
      ResampleTile(img8, sx, sy, fit, progress);
      break;
    case kLayer32bpp:
      ResampleTile(img32, sx, sy, fit, progress);
      break;
    default:
      break;
  }
  if (TypeBitmap()) {
    ofsx = TruncInt(sx * ofsx);
    ofsy = TruncInt(sy * ofsy);
  }
  if (type == kLayerText) {
    tofsx = TruncInt(sx * tofsx);
    tofsy = TruncInt(sy * tofsy);
  }
  for (int i = 0; i < vectors.Count(); ++i) vectors.At(i)->Resample(sx, sy, false);
  overlay.Resolution(sx, sy);
  if (TypeBitmap()) {
    AfterResize(Width(), Height());
  } else if (type == kLayerVector) {
    AfterResize(width, height);
  } else {
    AfterResize(1, 1);
  }
}

bool CMangaLayer::ResampledAside(double sx, double sy, TAsidePixels& out, ProgressCallback progress) {
  const CMemoryWatch watch;
  ShortageSafe([&] {
    switch (type) {
      case kLayer1bpp:
        ResampledTile(img1, sx, sy, out.img1, progress);
        break;
      case kLayer8bpp:
        ResampledTile(img8, sx, sy, out.img8, progress);
        break;
      case kLayer32bpp:
        ResampledTile(img32, sx, sy, out.img32, progress);
        break;
      default:
        break;
    }
    return true;
  });
  return !watch.Short();
}

void CMangaLayer::ResampleWith(double sx, double sy, TAsidePixels& made) {
  if (!TypeBitmap()) {
    Resample(sx, sy, true, nullptr);
    return;
  }
  if (type == kLayer1bpp) img1.Swap(made.img1);
  if (type == kLayer8bpp) img8.Swap(made.img8);
  if (type == kLayer32bpp) img32.Swap(made.img32);
  ofsx = TruncInt(sx * ofsx);
  ofsy = TruncInt(sy * ofsy);
  for (int i = 0; i < vectors.Count(); ++i) vectors.At(i)->Resample(sx, sy, false);
  overlay.Resolution(sx, sy);
  AfterResize(Width(), Height());
}

bool CMangaLayer::TrimmedAside(const NRECT& rect, TAsidePixels& out) {
  const CMemoryWatch watch;
  ShortageSafe([&] {
    switch (type) {
      case kLayer1bpp:
        TrimmedTile(img1, rect, ofsx, ofsy, out.img1);
        break;
      case kLayer8bpp:
        TrimmedTile(img8, rect, ofsx, ofsy, out.img8);
        break;
      case kLayer32bpp:
        TrimmedTile(img32, rect, ofsx, ofsy, out.img32);
        break;
      default:
        break;
    }
    return true;
  });
  return !watch.Short();
}

void CMangaLayer::TrimWith(const NRECT& rect, TAsidePixels& made) {
  if (!TypeBitmap()) {
    Trim(rect);
    return;
  }
  if (type == kLayer1bpp) img1.Swap(made.img1);
  if (type == kLayer8bpp) img8.Swap(made.img8);
  if (type == kLayer32bpp) img32.Swap(made.img32);
  ofsx = 0;
  ofsy = 0;
  TrimRest(rect);
}

void CMangaLayer::ResampleVector(double sx, double sy, bool selectedOnly, bool keepOrigin) {
  for (int i = 0; i < vectors.Count(); ++i) {
    if (!selectedOnly || vectors.IsSelected(i)) vectors.At(i)->Resample(sx, sy, keepOrigin);
  }
}

void CMangaLayer::Trim(const NRECT& rect) {
  switch (type) {
    case kLayer1bpp:
      TrimTile(img1, rect, ofsx, ofsy);
      break;
    case kLayer8bpp:
      TrimTile(img8, rect, ofsx, ofsy);
      break;
    case kLayer32bpp:
      TrimTile(img32, rect, ofsx, ofsy);
      break;
    default:
      break;
  }
  if (TypeBitmap()) {
    ofsx = 0;
    ofsy = 0;
  }
  if (type == kLayerText) {
    tofsx -= rect.x;
    tofsy -= rect.y;
  }
  TrimRest(rect);
}

void CMangaLayer::TrimRest(const NRECT& rect) {
  for (int i = 0; i < vectors.Count(); ++i) {
    CMangaVector* v = vectors.At(i);
    v->MoveOffset(-rect.x, -rect.y);
    v->ResizeThumb();
    v->UpdateThumb();
  }
  overlay.Trim(-rect.x, -rect.y, rect.width, rect.height);
  AfterResize(rect.width, rect.height);
}

void CMangaLayer::Rotate(double angle, bool smooth, ProgressCallback progress) {
  TAsidePixels made;
  if (RotatedAside(angle, smooth, made, progress)) RotateWith(angle, made);
}

bool CMangaLayer::RotatedAside(double angle, bool smooth, TAsidePixels& out, ProgressCallback progress) {
  if (!TypeBitmap()) return true;
  constexpr double kPi = std::numbers::pi;
  const bool interpolate = smooth && angle != kPi / 2 && angle != -kPi / 2 && angle != kPi && angle != -kPi;
  const TRotBox box = RotBox(*this, angle);
  const int docW = DocWidth();
  const int docH = DocHeight();
  return ShortageSafe([&] {
    switch (type) {
      case kLayer1bpp:
        return RotatedTile(img1, box, angle, interpolate, ofsx, ofsy, docW, docH, out.img1, &out.ofsx, &out.ofsy,
                           progress);
      case kLayer8bpp:
        return RotatedTile(img8, box, angle, interpolate, ofsx, ofsy, docW, docH, out.img8, &out.ofsx, &out.ofsy,
                           progress);
      default:
        return RotatedTile(img32, box, angle, interpolate, ofsx, ofsy, docW, docH, out.img32, &out.ofsx,
                           &out.ofsy, progress);
    }
  });
}

void CMangaLayer::RotateWith(double angle, TAsidePixels& made) {
  if (type == kLayerVector) return;
  const TRotBox box = RotBox(*this, angle);
  overlay.Resize(box.width, box.height);
  overlay.Update();
  if (!TypeBitmap()) {
    // Nothing of their own to turn or to fit to the document: the box only.
    ofsx -= box.dx;
    ofsy -= box.dy;
    AfterResize(box.width, box.height);
    return;
  }
  // The pixels come fitted to the document already: sizing the layer to them and
  // swapping them in allocates no pixels.
  auto take = [&](auto& image, auto& rotated) {
    InitializeOnMove(rotated.Width(), rotated.Height());
    image.Swap(rotated);
  };
  if (type == kLayer1bpp) take(img1, made.img1);
  if (type == kLayer8bpp) take(img8, made.img8);
  if (type == kLayer32bpp) take(img32, made.img32);
  ofsx = made.ofsx;
  ofsy = made.ofsy;
  // The stored size (and the watercolour buffers) follow the fitted image, not the
  // turned box.
  AfterResize(Width(), Height());
}

void CMangaLayer::Copy(const CMangaLayer& src, CMangaCore* owner) {
  CopyProp(src, owner);
  if (&src == this) return;
  switch (type) {
    case kLayer32bpp:
      InitializeOnMove(src.img32.Width(), src.img32.Height());
      overlay.Resize(src.img32.Width(), src.img32.Height());
      img32.Copy(src.img32);
      mip32.Copy(src.mip32);
      if (effect > 0) UpdateWcEdge(nullptr);
      break;
    case kLayer8bpp:
      img8.Copy(src.img8);
      mip8.Copy(src.mip8);
      SetHalftone(halftoneType, halftoneLine, true);
      UpdateHalftone();
      break;
    case kLayer1bpp:
      img1.Copy(src.img1);
      mip1.Copy(src.mip1);
      break;
    case kLayerText:
      img32.Copy(src.img32);
      mip32.Copy(src.mip32);
      break;
    default:
      break;
  }
  if (src.overlay.Exists()) overlay.Copy(src.overlay);
  UpdateHistogram();
}

bool CMangaLayer::TypeOptimize() {
  if (type == kLayer8bpp) {
    // Every pixel of every stored tile must be 0 or 255.
    for (int r = 0; r < img8.Rows(); ++r) {
      for (int c = 0; c < img8.Cols(); ++c) {
        const unsigned char* bits = img8.TileBits(c, r);
        if (bits == nullptr) continue;
        for (int i = 0; i < CImageTile8::kTileBytes; ++i) {
          if (bits[i] != 0 && bits[i] != 255) return false;
        }
      }
    }
    type = kLayer1bpp;
    img1.Resize(img8.Width(), img8.Height());
    for (int r = 0; r < img8.Rows(); ++r) {
      for (int c = 0; c < img8.Cols(); ++c) {
        if (img8.TileBits(c, r) == nullptr) continue;
        for (int y = r * 128; y < std::min((r + 1) * 128, img8.Height()); ++y) {
          for (int x = c * 128; x < std::min((c + 1) * 128, img8.Width()); ++x) {
            if (img8.PixelGet(x, y).v == 255) img1.PixelSet(x, y, TBpp1(1));
          }
        }
      }
    }
    mip1.Resize();
    ResizeThumb();
    OnUpdateWithHistogram();
    img8.Clear();
    // The 8-bit levels would only hold memory now.
    mip8.Clear();
    return true;
  }
  if (type != kLayer32bpp) return false;

  bool counted = false;
  bool oneColour = true;
  bool solid = true;
  TBpp32 first;
  for (int r = 0; r < img32.Rows() && (oneColour || solid); ++r) {
    for (int c = 0; c < img32.Cols() && (oneColour || solid); ++c) {
      const unsigned char* bits = img32.TileBits(c, r);
      if (bits == nullptr) continue;
      const auto* px = reinterpret_cast<const TBpp32*>(bits);
      for (int i = 0; i < 128 * 128; ++i) {
        const TBpp32 p = px[i];
        if (p.a == 0) continue;
        if (!counted) {
          first = p;
          counted = true;
        }
        if (p.r != first.r || p.g != first.g || p.b != first.b) {
          oneColour = false;
          solid = false;
          break;
        }
        if (p.a != 255) solid = false;
      }
    }
  }
  if (!oneColour) return false;

  const int w = img32.Width();
  const int h = img32.Height();
  if (solid) {
    type = kLayer1bpp;
    img1.Resize(w, h);
  } else {
    type = kLayer8bpp;
    img8.Resize(w, h);
  }
  for (int r = 0; r < img32.Rows(); ++r) {
    for (int c = 0; c < img32.Cols(); ++c) {
      if (img32.TileBits(c, r) == nullptr) continue;
      for (int y = r * 128; y < std::min((r + 1) * 128, h); ++y) {
        for (int x = c * 128; x < std::min((c + 1) * 128, w); ++x) {
          const uint8_t a = img32.PixelGet(x, y).a;
          if (solid) {
            if (a == 255) img1.PixelSet(x, y, TBpp1(1));
          } else {
            img8.PixelSet(x, y, TBpp8(a));
          }
        }
      }
    }
  }
  if (solid) {
    mip1.Resize();
  } else {
    mip8.Resize();
  }
  color = counted ? TBpp32(first.b, first.g, first.r, 255) : TBpp32(0xFF000000u);
  ResizeThumb();
  OnUpdateWithHistogram();
  img32.Clear();
  mip32.Clear();
  return true;
}

}  // namespace sarn
