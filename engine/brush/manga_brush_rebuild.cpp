// The rebuild after each dab walk: the layer's pixels in the rectangle are restored
// from the before-stroke copy and the stroke's density or paint is composed over
// them once.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/brush/manga_brush.h"
#include "engine/brush/brush_script.h"
#include "engine/brush/compose_onto_clear.h"
#include "engine/brush/stroke_material_multi.h"
#include "engine/filters/gauss_blur.h"
#include "engine/raster/row_kernels.h"
#include "engine/raster/tile_blt.h"

namespace sarn {
namespace {

// Copies rectangle r of src onto dst at the same place.
template <class TTile>
void CopyRect(TTile* dst, const TTile* src, const NRECT& r) {
  if (!dst || !src) return;
  CBltInfo<typename TTile::PixelType> copy;
  copy.type = kBltCopy;
  BltTT(&copy, *dst, r.x, r.y, *src, r.x, r.y, r.width, r.height);
}

// Rectangle r of a tiled target becomes the baseline's pixels (when a baseline is
// given), then src, read at r moved by (ox, oy), is composed over them with the blit
// (when both are given; the blit's code must leave a pixel alone under a zero
// source). The work is done on the tile rows in place, one run between the tile
// edges of target and source at a time, so only the pixels of r are touched; a
// target tile is created only for a run that ends up non-zero.
template <class TDst, class TSrc>
void RestoreCompose(TDst& target, const TDst* baseline, const TSrc* src, int ox, int oy, const NRECT& r,
                    const CBltInfo<typename TDst::PixelType>* blt) {
  using DP = typename TDst::PixelType;
  using SP = typename TSrc::PixelType;
  constexpr int kTile = 128;
  const NRECT image(0, 0, target.Width(), target.Height());
  NRECT c;
  c.GetAnd(&r, &image);
  if (c.IsNull() || c.width <= 0 || c.height <= 0) return;
  DP scratch[kTile];
  for (int y = c.y; y < c.y + c.height; ++y) {
    const int row = y >> 7;
    const size_t rowOffset = static_cast<size_t>(y & (kTile - 1)) * TDst::kRowBytes;
    const int64_t sy = int64_t(y) + oy;
    const bool srcRow = src && blt && sy >= 0 && sy < src->Height();
    const size_t srcOffset = srcRow ? static_cast<size_t>(sy & (kTile - 1)) * TSrc::kRowBytes : 0;
    for (int x = c.x; x < c.x + c.width;) {
      int end = std::min<int>(c.x + c.width, (x | (kTile - 1)) + 1);
      const int64_t sx = int64_t(x) + ox;
      if (srcRow) end = static_cast<int>(std::min<int64_t>(end, x + (kTile - (sx & (kTile - 1)))));
      const int n = end - x;
      const int col = x >> 7;
      const int at = x & (kTile - 1);
      const unsigned char* base = baseline ? baseline->TileBits(col, row) : nullptr;
      const SP* s = nullptr;
      if (srcRow && sx >= 0 && sx < src->Width()) {
        const unsigned char* bits = src->TileBits(static_cast<int>(sx >> 7), static_cast<int>(sy >> 7));
        if (bits) s = reinterpret_cast<const SP*>(bits + srcOffset) + (sx & (kTile - 1));
      }
      unsigned char* bits = target.TileBits(col, row);
      DP* d = bits ? reinterpret_cast<DP*>(bits + rowOffset) + at : scratch;
      // The run starts from zeros (an empty part of the baseline, or a missing
      // target tile).
      bool clear = false;
      if (baseline) {
        if (base) {
          std::memcpy(d, reinterpret_cast<const DP*>(base + rowOffset) + at, sizeof(DP) * n);
        } else if (!bits && !s) {
          x = end;  // zeros over a missing tile, and nothing to compose
          continue;
        } else {
          clear = true;
        }
      } else if (!bits) {
        if (!s) {
          x = end;
          continue;
        }
        clear = true;
      }
      bool composed = false;
      if constexpr (std::is_same_v<DP, TBpp32>) {
        // Onto zeros the common composes have a closed form.
        if (clear && s) composed = ComposeOntoClear(blt, s, d, n);
      }
      if (!composed) {
        if (clear) std::memset(static_cast<void*>(d), 0, sizeof(DP) * n);
        if (s) Blt(blt, s, 0, d, 0, n);
      }
      if (!bits) {
        // A run computed over a missing tile is stored only when it holds something.
        bool any = false;
        for (int i = 0; i < n && !any; ++i) any = !TDst::IsZero(scratch[i]);
        if (any) {
          unsigned char* fresh = target.TileAlloc(col, row) ? target.TileBits(col, row) : nullptr;
          if (fresh) std::memcpy(reinterpret_cast<DP*>(fresh + rowOffset) + at, scratch, sizeof(DP) * n);
        }
      }
      x = end;
    }
  }
}

// The rectangle clipped to a w x h image; false when nothing is left.
bool ClipTo(const NRECT& r, int w, int h, NRECT* out) {
  const NRECT image(0, 0, w, h);
  out->GetAnd(&r, &image);
  return !out->IsNull() && out->width > 0 && out->height > 0;
}

// The density value at document position (x, y), 0 outside.
int DensityAt(const CImageTile8* density, int64_t x, int64_t y) {
  if (!density || x < 0 || y < 0 || x >= density->Width() || y >= density->Height()) return 0;
  return density->PixelGet(static_cast<int>(x), static_cast<int>(y)).v;
}

// 255 - the mean of B, G and R of a pixel laid over opaque white.
int InkOverWhite(TBpp32 p) {
  TBpp32 white(255, 255, 255, 255);
  PixelSetDA(&white, &p, 255);
  return 255 - ARGB2Y2(white);
}

template <class TTile>
void DropScratch(TTile& scratch, const NRECT& r) {
  const int c0 = std::max(r.x, 0) >> 7;
  const int r0 = std::max(r.y, 0) >> 7;
  const int c1 = static_cast<int>(std::min<int64_t>(r.Right() - 1, scratch.Width() - 1)) >> 7;
  const int r1 = static_cast<int>(std::min<int64_t>(r.Bottom() - 1, scratch.Height() - 1)) >> 7;
  for (int row = r0; row <= r1; ++row) {
    for (int col = c0; col <= c1; ++col) scratch.TileDelete(col, row);
  }
}

// The blurred baseline over the parts of r that the previous rebuild did not cover:
// each part, grown by the margin, is copied into a scratch image, blurred there, and
// the part itself goes into the blur work image.
template <class TTile>
void BlurParts(TTile* baseline, TTile* blurWork, TTile& scratch, const NRECT& r, const NRECT& last,
               double sigma, int margin) {
  std::vector<NRECT> parts;
  int kind = 0;
  if (!DifRect(&r, &last, parts, &kind)) return;
  if (scratch.Width() != baseline->Width() || scratch.Height() != baseline->Height()) {
    if (!scratch.Resize(baseline->Width(), baseline->Height())) return;
  }
  for (const NRECT& part : parts) {
    if (part.width <= 0 || part.height <= 0) continue;
    NRECT grown = part;
    grown.Extend(margin, margin);
    NRECT g;
    if (!ClipTo(grown, baseline->Width(), baseline->Height(), &g)) continue;
    CopyRect(&scratch, baseline, g);
    CFilterInfo filter;
    filter.rect = g;
    GaussBlur(&filter, scratch, sigma);
    CopyRect(blurWork, &scratch, part);
    DropScratch(scratch, g);
  }
}

}  // namespace

void CMangaBrush::BltParam(const CBrushInfo* brush, double width, double& sigma, int& margin) {
  double r = brush ? 0.5 * brush->Size(width, 1.0) : 0.0;
  if (!(r >= 0.0)) r = 0.0;
  r = std::min(r, kMaxRadius);
  const double amount = brush ? std::clamp(brush->property.value[0], 0, 100) : 0;
  sigma = (r / 6.0 - r / 32.0) * amount / 100.0 + r / 32.0;
  margin = static_cast<int>(3.0 * sigma + 2.0);
}

void CMangaBrush::BltTT_MT32(CBltInfo<TBpp32>* info, const NRECT* rect) {
  if (!info || !rect || !target32 || !density32) return;
  BltTT(info, *target32, rect->x, rect->y, *density32, rect->x + maskOffsetX, rect->y + maskOffsetY,
        rect->width, rect->height);
}

void CMangaBrush::BltTT_MT8(CBltInfo<TBpp8>* info, const NRECT* rect) {
  if (!info || !rect || !target8 || !density8) return;
  BltTT(info, *target8, rect->x, rect->y, *density8, rect->x + maskOffsetX, rect->y + maskOffsetY,
        rect->width, rect->height);
}

void CMangaBrush::UpdateBlt32(CBrushInfo* brush, CMangaBrushUpdateInfo* info, const NRECT* rect) {
  if (!brush || !info || !rect || !target32 || !baseline32) return;
  NRECT r;
  if (!ClipTo(*rect, target32->Width(), target32->Height(), &r)) return;
  const TBltType compose = erase ? kBltErase : protectAlpha ? kBltNormal : kBltNormalDA;
  auto restore = [&] {
    RestoreCompose<CImageTile32, CImageTile8>(*target32, baseline32, nullptr, 0, 0, r, nullptr);
  };
  // restoreFirst: the baseline comes back in the same pass.
  auto composeDensity = [&](CImageTile8* density, TBltType code, TBpp32 colour, bool restoreFirst) {
    CBltInfo<TBpp32> blt;
    blt.type = code;
    blt.color = colour;
    RestoreCompose(*target32, restoreFirst ? baseline32 : nullptr, density, maskOffsetX, maskOffsetY, r,
                   &blt);
  };
  switch (type) {
    case kBrushPen:
    case kBrushDot:
      composeDensity(density32, compose, info->colour, true);
      break;
    case kBrushErase:
    case kBrushDotErase:
      composeDensity(density32, kBltErase, info->colour, true);
      break;
    case kBrushEdge:
      composeDensity(density32, compose, info->colour, true);
      composeDensity(innerDensity32, compose, info->backColour, false);
      break;
    case kBrushWaterColor:
    case kBrushAir: {
      CBltInfo<TBpp32> blt;
      blt.type = compose;
      RestoreCompose(*target32, baseline32, paintWork32, maskOffsetX, maskOffsetY, r, &blt);
      break;
    }
    case kBrushStamp:
      restore();
      BltStamp(target32, baseline32, &r, density32, brush->stampOffsetX, brush->stampOffsetY, maskOffsetX,
               maskOffsetY);
      break;
    case kBrushBlur:
      UpdateBlur32(brush, info->width, r);
      break;
    case kBrushPattern:
      restore();
      PatternBlt32(brush, info, &r);
      break;
    case kBrushProgram:
      // In density mode the script's shapes are composed like a pen stroke; in
      // direct mode they are in the layer already.
      if (CBrushScript::brushScriptMode == 1) ScriptBlt32(info->colour, r);
      break;
    default:
      // The other types drew into the layer directly.
      break;
  }
}

void CMangaBrush::UpdateBlt8(CBrushInfo* brush, CMangaBrushUpdateInfo* info, const NRECT* rect) {
  if (!brush || !info || !rect || !target8 || !baseline8) return;
  NRECT r;
  if (!ClipTo(*rect, target8->Width(), target8->Height(), &r)) return;
  auto restore = [&] {
    RestoreCompose<CImageTile8, CImageTile8>(*target8, baseline8, nullptr, 0, 0, r, nullptr);
  };
  // The density moves each pixel toward the ink value, or takes ink away.
  auto composeDensity = [&](CImageTile8* density, bool subtract, TBpp32 colour, bool restoreFirst) {
    CBltInfo<TBpp8> blt;
    blt.type = subtract ? kBltSub : kBltColorByCoverage;
    blt.color = TBpp8(CBrushInfo::Color8(colour));
    RestoreCompose(*target8, restoreFirst ? baseline8 : nullptr, density, maskOffsetX, maskOffsetY, r, &blt);
  };
  switch (type) {
    case kBrushPen:
    case kBrushAir:
    case kBrushDot:
      composeDensity(density8, erase, info->colour, true);
      break;
    case kBrushErase:
    case kBrushDotErase:
      composeDensity(density8, true, info->colour, true);
      break;
    case kBrushEdge:
      composeDensity(density8, erase, info->colour, true);
      composeDensity(innerDensity8, erase, info->backColour, false);
      break;
    case kBrushBlur:
      UpdateBlur8(brush, info->width, r);
      break;
    case kBrushPattern:
      restore();
      PatternBlt8(brush, &r);
      break;
    case kBrushProgram:
      if (CBrushScript::brushScriptMode == 1) ScriptBlt8(info->colour, r);
      break;
    default:
      break;
  }
}

void CMangaBrush::UpdateBlt1(CBrushInfo* brush, const NRECT* rect) {
  if (!rect || !target1 || !baseline1) return;
  NRECT r;
  if (!ClipTo(*rect, target1->Width(), target1->Height(), &r)) return;
  auto restore = [&] { CopyRect(target1, baseline1, r); };
  auto markBits = [&](CImageTile8* density, TBltType code) {
    if (!density) return;
    CBltInfo<TBpp1> blt;
    blt.type = code;
    BltTT(&blt, *target1, r.x, r.y, *density, r.x + maskOffsetX, r.y + maskOffsetY, r.width, r.height);
  };
  if (type == kBrushEdge) {
    // The outer disc sets ink (or clears it when erasing), the inner one clears it.
    restore();
    markBits(density1, erase ? kBltSub : kBltOr);
    markBits(innerDensity1, kBltSub);
  } else if (type == kBrushPattern) {
    restore();
    PatternBlt1(brush, &r);
  }
}

void CMangaBrush::UpdateBlur32(const CBrushInfo* brush, double width, const NRECT& r) {
  if (!baseline32 || !blurWork32 || !target32) return;
  double sigma = 0.0;
  int margin = 0;
  BltParam(brush, width, sigma, margin);
  // The blurred baseline does not change during a stroke: only the parts of r the
  // previous rebuild did not cover are blurred anew.
  BlurParts(baseline32, blurWork32, scratch32_, r, lastRect, sigma, margin);
  // Every pixel of r is written from the baseline, its blur and the density, so the
  // dabs of this walk show even when its rectangle equals the previous one.
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = r.x; x < r.x + r.width; ++x) {
      const int d = DensityAt(density32, int64_t(x) + maskOffsetX, int64_t(y) + maskOffsetY);
      const TBpp32 b = baseline32->PixelGet(x, y);
      TBpp32 out = b;
      if (d != 0) {
        const TBpp32 w = blurWork32->PixelGet(x, y);
        auto mix = [d](int bc, int wc) { return static_cast<uint8_t>(Div255(bc * (255 - d) + wc * d)); };
        if (b.a == 0) {
          out.b = w.b;
          out.g = w.g;
          out.r = w.r;
        } else {
          out.b = mix(b.b, w.b);
          out.g = mix(b.g, w.g);
          out.r = mix(b.r, w.r);
        }
        out.a = protectAlpha ? b.a : mix(b.a, w.a);
      }
      target32->PixelSet(x, y, out);
    }
  }
}

void CMangaBrush::UpdateBlur8(const CBrushInfo* brush, double width, const NRECT& r) {
  if (!baseline8 || !blurWork8 || !target8) return;
  double sigma = 0.0;
  int margin = 0;
  BltParam(brush, width, sigma, margin);
  BlurParts(baseline8, blurWork8, scratch8_, r, lastRect, sigma, margin);
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = r.x; x < r.x + r.width; ++x) {
      const int d = DensityAt(density8, int64_t(x) + maskOffsetX, int64_t(y) + maskOffsetY);
      const int b = baseline8->PixelGet(x, y).v;
      const int w = d ? blurWork8->PixelGet(x, y).v : 0;
      target8->PixelSet(x, y, TBpp8(static_cast<uint8_t>(Div255(w * d + b * (255 - d)))));
    }
  }
}

void CMangaBrush::BltStamp(CImageTile32* target, const CImageTile32* source, const NRECT* rect,
                           const CImageTile8* density, int stampX, int stampY, int maskX, int maskY) {
  if (!target || !source || !rect || !density) return;
  NRECT r;
  if (!ClipTo(*rect, target->Width(), target->Height(), &r)) return;
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = r.x; x < r.x + r.width; ++x) {
      const int d = DensityAt(density, int64_t(x) + maskX, int64_t(y) + maskY);
      if (d == 0) continue;
      // Transparent outside the source: no wrap-around.
      const int64_t sx = int64_t(x) + stampX;
      const int64_t sy = int64_t(y) + stampY;
      TBpp32 s;
      if (sx >= 0 && sy >= 0 && sx < source->Width() && sy < source->Height()) {
        s = source->PixelGet(static_cast<int>(sx), static_cast<int>(sy));
      }
      TBpp32 p = target->PixelGet(x, y);
      PixelSetDA(&p, &s, static_cast<uint8_t>(d));
      target->PixelSet(x, y, p);
    }
  }
}

void CMangaBrush::PatternBlt32(CBrushInfo* brush, CMangaBrushUpdateInfo* info, const NRECT* rect) {
  if (!brush || !info || !rect || !target32 || !density32) return;
  const CStrokeMaterial* tip = patternTip && brush->tips ? brush->tips->SM() : nullptr;
  if (patternTip ? !tip : (!texture32 && !texture8 && !texture1)) return;
  NRECT r;
  if (!ClipTo(*rect, target32->Width(), target32->Height(), &r)) return;
  const bool applyColour = brush->property.value[0] == 1;
  const TBpp32 base = applyColour ? info->colour : TBpp32(0, 0, 0, 255);
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = r.x; x < r.x + r.width; ++x) {
      const int d = DensityAt(density32, int64_t(x) + maskOffsetX, int64_t(y) + maskOffsetY);
      if (d == 0) continue;
      TBpp32 g = base;
      if (tip) {
        if (applyColour) {
          g.a = tip->grey.PixelGetLoop(x, y).v;
        } else {
          g = tip->PixelGetLoop(x, y);
        }
      } else {
        if (texture32) {
          const TBpp32 t = texture32->PixelGetLoop(x, y);
          if (applyColour) {
            g = base;
            g.a = static_cast<uint8_t>(InkOverWhite(t));
          } else {
            g = t;
          }
        }
        if (texture8) g.a = texture8->PixelGetLoop(x, y).v;
        if (texture1) g.a = texture1->PixelGetLoop(x, y).Bit() ? 255 : 0;
      }
      TBpp32 p = target32->PixelGet(x, y);
      if (erase) {
        const int t = g.a * d;
        if (t < 255) continue;
        p.a = static_cast<uint8_t>(std::max(0, p.a - t / 255));
      } else if (protectAlpha) {
        PixelSet(&p, &g, static_cast<uint8_t>(d));
      } else {
        PixelSetDA(&p, &g, static_cast<uint8_t>(d));
      }
      target32->PixelSet(x, y, p);
    }
  }
}

void CMangaBrush::PatternBlt8(CBrushInfo* brush, const NRECT* rect) {
  if (!brush || !rect || !target8 || !density8) return;
  const CStrokeMaterial* tip = patternTip && brush->tips ? brush->tips->SM() : nullptr;
  if (patternTip ? !tip : (!texture32 && !texture8 && !texture1)) return;
  NRECT r;
  if (!ClipTo(*rect, target8->Width(), target8->Height(), &r)) return;
  // The grey tip when the pattern takes the foreground colour, as on 32-bit layers.
  const bool greyTip = brush->property.value[0] == 1;
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = r.x; x < r.x + r.width; ++x) {
      int m = DensityAt(density8, int64_t(x) + maskOffsetX, int64_t(y) + maskOffsetY);
      if (m == 0) continue;
      int f = 0;
      bool have = false;
      if (tip) {
        have = true;
        if (greyTip) {
          f = tip->grey.PixelGetLoop(x, y).v;
        } else {
          const TBpp32 t = tip->PixelGetLoop(x, y);
          f = 255 - ARGB2Y2(t);
          if (t.a != 255) m = t.a * m / 255;
        }
      } else {
        if (texture32) {
          const TBpp32 t = texture32->PixelGetLoop(x, y);
          if (t.a == 255) {
            f = 255 - ARGB2Y2(t);
            have = true;
          } else if (t.a != 0) {
            f = InkOverWhite(t);
            m = t.a * m / 255;
            have = true;
          }
        }
        if (texture8) {
          f = texture8->PixelGetLoop(x, y).v;
          have = true;
        }
        if (texture1) {
          f = texture1->PixelGetLoop(x, y).Bit() ? 255 : 0;
          have = true;
        }
      }
      if (!have) continue;
      TBpp8 p = target8->PixelGet(x, y);
      if (erase) {
        if (m * f < 255) continue;
        p.v = static_cast<uint8_t>(std::max(0, p.v - m * f / 255));
      } else {
        const TBpp8 src(static_cast<uint8_t>(f));
        PixelSet(&p, &src, static_cast<uint8_t>(m));
      }
      target8->PixelSet(x, y, p);
    }
  }
}

void CMangaBrush::PatternBlt1(CBrushInfo* brush, const NRECT* rect) {
  if (!brush || !rect || !target1 || !density1) return;
  const CStrokeMaterial* tip = patternTip && brush->tips ? brush->tips->SM() : nullptr;
  if (patternTip ? !tip : (!texture32 && !texture8 && !texture1)) return;
  NRECT r;
  if (!ClipTo(*rect, target1->Width(), target1->Height(), &r)) return;
  const bool greyTip = brush->property.value[0] == 1;
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = r.x; x < r.x + r.width; ++x) {
      const int d = DensityAt(density1, int64_t(x) + maskOffsetX, int64_t(y) + maskOffsetY);
      if (d == 0) continue;
      bool bit = false;
      bool have = false;
      if (tip) {
        if (greyTip) {
          bit = tip->grey.PixelGetLoop(x, y).v >= 128;
          have = true;
        } else {
          const TBpp32 t = tip->PixelGetLoop(x, y);
          if (t.a >= 128) {
            bit = t.b + t.g + t.r < 384;
            have = true;
          }
        }
      } else {
        if (texture32) {
          // Mostly transparent texture pixels leave the layer alone, as tip pixels do.
          const TBpp32 t = texture32->PixelGetLoop(x, y);
          if (t.a >= 128) {
            bit = t.b + t.g + t.r < 384;
            have = true;
          }
        }
        if (texture8) {
          bit = texture8->PixelGetLoop(x, y).v >= 128;
          have = true;
        }
        if (texture1) {
          bit = texture1->PixelGetLoop(x, y).Bit() != 0;
          have = true;
        }
      }
      if (!have) continue;
      if (erase) {
        if (bit && d >= 128) target1->PixelSet(x, y, TBpp1(0));
      } else {
        target1->PixelSet(x, y, TBpp1(bit ? 1 : 0));
      }
    }
  }
}

}  // namespace sarn
