#include "engine/raster/mipmap_chain.h"

#include <algorithm>
#include <new>

#include "engine/raster/clip.h"
#include "platform/worker_pool.h"

namespace sarn {

namespace {

// How a source tile of each depth is reduced and tested for flatness.
template <class TSrc>
struct TMipSource;

template <>
struct TMipSource<CImageTile32> {
  using Out = TBpp32;
  static Out Reduce(const unsigned char* t, int x, int y) { return MipReduce32(t, x, y); }
  static bool Flat(const unsigned char* t, Out* v) { return MipTileFlat32(t, v); }
  static void ReduceTile(const unsigned char* t, Out* dst, int stride) { MipReduceTile32(t, dst, stride); }
};

template <>
struct TMipSource<CImageTile8> {
  using Out = TBpp8;
  static Out Reduce(const unsigned char* t, int x, int y) { return MipReduce8(t, x, y); }
  static bool Flat(const unsigned char* t, Out* v) { return MipTileFlat8(t, v); }
  static void ReduceTile(const unsigned char* t, Out* dst, int stride) { MipReduceTile8(t, dst, stride); }
};

template <>
struct TMipSource<CImageTile1> {
  using Out = TBpp8;
  static Out Reduce(const unsigned char* t, int x, int y) { return MipReduce1(t, x, y); }
  static bool Flat(const unsigned char* t, Out* v) { return MipTileFlat1(t, v); }
  static void ReduceTile(const unsigned char* t, Out* dst, int stride) { MipReduceTile1(t, dst, stride); }
};

// Writes the 64 x 64 block at (x0, y0) of dst (x0, y0 multiples of 64) from values
// (rows 64 apart), or the constant when values is null, clipped to dst. A missing
// tile is created only when a non-zero value lands inside dst; an existing one takes
// every value, zeros included.
template <class TLevel>
void PutBlock(TLevel* dst, int x0, int y0, const typename TLevel::PixelType* values,
              typename TLevel::PixelType constant) {
  const int xn = std::min(64, dst->Width() - x0);
  const int yn = std::min(64, dst->Height() - y0);
  if (xn <= 0 || yn <= 0 || x0 < 0 || y0 < 0) return;
  const int col = x0 >> 7;
  const int row = y0 >> 7;
  if (!dst->TileBits(col, row)) {
    bool any = false;
    if (values) {
      for (int y = 0; y < yn && !any; ++y) {
        for (int x = 0; x < xn; ++x) any |= !TLevel::IsZero(values[y * 64 + x]);
      }
    } else {
      any = !TLevel::IsZero(constant);
    }
    if (!any || !dst->TileAlloc(col, row)) return;
  }
  auto* bits = reinterpret_cast<typename TLevel::PixelType*>(dst->TileBits(col, row));
  auto* out = bits + (y0 & 127) * 128 + (x0 & 127);
  for (int y = 0; y < yn; ++y) {
    auto* line = out + y * 128;
    if (values) {
      std::copy_n(values + y * 64, xn, line);
    } else {
      std::fill_n(line, xn, constant);
    }
  }
}

}  // namespace

#define CHAIN_TEMPLATE template <class TBase, class TLevel, int Levels, bool LowerOdd>
#define CHAIN CMipmapChain<TBase, TLevel, Levels, LowerOdd>

CHAIN_TEMPLATE
CHAIN::CMipmapChain() {
  for (auto& level : levels_) level.reset(new (std::nothrow) TLevel());
}

CHAIN_TEMPLATE
void CHAIN::FreeMipmap() {
  for (auto& level : levels_) level.reset();
}

CHAIN_TEMPLATE
bool CHAIN::Resize() {
  if (!base_) return true;
  bool ok = true;
  for (int k = 1; k <= Levels; ++k) {
    if (TLevel* level = Level(k)) {
      ok &= level->Resize(LevelSize(base_->Width(), k), LevelSize(base_->Height(), k));
    }
  }
  return ok;
}

CHAIN_TEMPLATE
void CHAIN::Clear() {
  if (!base_) return;
  for (auto& level : levels_) {
    if (level) level->Clear();
  }
}

CHAIN_TEMPLATE
void CHAIN::Copy(const CMipmapChain& other) {
  if (&other == this) return;
  for (int k = 1; k <= Levels; ++k) {
    if (Level(k) && other.Level(k)) Level(k)->Copy(*other.Level(k));
  }
}

CHAIN_TEMPLATE
template <class TSrc>
void CHAIN::Rebuild(TLevel* dst, const TSrc* src) {
  using Source = TMipSource<TSrc>;
  static_assert(std::is_same_v<typename Source::Out, LevelPixel>);
  if (!dst || !src) return;
  dst->Clear();
  std::unique_ptr<LevelPixel[]> block(new (std::nothrow) LevelPixel[64 * 64]);
  if (!block) return;
  for (int r = 0; r < src->Rows(); ++r) {
    for (int c = 0; c < src->Cols(); ++c) {
      const unsigned char* bits = src->TileBits(c, r);
      if (!bits) continue;
      LevelPixel v;
      if (Source::Flat(bits, &v)) {
        PutBlock(dst, 64 * c, 64 * r, nullptr, v);
      } else {
        Source::ReduceTile(bits, block.get(), 64);
        PutBlock(dst, 64 * c, 64 * r, block.get(), LevelPixel());
      }
    }
  }
}

CHAIN_TEMPLATE
template <class TSrc>
void CHAIN::RebuildRect(TLevel* dst, const TSrc* src, int x, int y, int w, int h) {
  using Source = TMipSource<TSrc>;
  if (!dst || !src || !base_) return;
  TClipSize size{base_->Width(), base_->Height()};
  TClipFillInfo r{x, y, w, h};
  if (!ClipFillInfo(&size, &r)) return;
  // Blocks start on even positions: an odd start would pair pixels of two blocks
  // (and read past a tile's last pixel), so the start is moved back by one.
  if (r.x & 1) --r.x, ++r.w;
  if (r.y & 1) --r.y, ++r.h;
  const int bw = std::max(r.w, 2);
  const int bh = std::max(r.h, 2);

  if (bw + bh <= 255) {
    // Small rectangles: pixel by pixel.
    for (int sy = r.y; sy < r.y + bh; sy += 2) {
      for (int sx = r.x; sx < r.x + bw; sx += 2) {
        LevelPixel v{};
        if (sx < src->Width() && sy < src->Height()) {
          if (const unsigned char* bits = src->TileBits(sx >> 7, sy >> 7)) v = Source::Reduce(bits, sx & 127, sy & 127);
        }
        // Zeros overwrite existing tiles but never create one.
        dst->PixelSet(sx / 2, sy / 2, v);
      }
    }
    return;
  }

  NRECT a(r.x, r.y, bw, bh);
  a.Align(128);
  if (a.height < 128) return;
  a.Div(128);
  std::unique_ptr<LevelPixel[]> block(new (std::nothrow) LevelPixel[64 * 64]);
  if (!block) return;
  for (int row = a.y; row < a.y + a.height; ++row) {
    for (int col = a.x; col < a.x + a.width; ++col) {
      const unsigned char* bits = src->TileBits(col, row);
      LevelPixel v{};
      if (!bits) {
        PutBlock(dst, 64 * col, 64 * row, nullptr, LevelPixel());
      } else if (Source::Flat(bits, &v)) {
        PutBlock(dst, 64 * col, 64 * row, nullptr, v);
      } else {
        Source::ReduceTile(bits, block.get(), 64);
        PutBlock(dst, 64 * col, 64 * row, block.get(), LevelPixel());
      }
    }
  }
}

CHAIN_TEMPLATE
void CHAIN::CreateMipmap(TLevel* dst, const TLevel* src) { Rebuild(dst, src); }

CHAIN_TEMPLATE
void CHAIN::CreateMipmap(TLevel* dst, const TLevel* src, int x, int y, int w, int h) {
  RebuildRect(dst, src, x, y, w, h);
}

CHAIN_TEMPLATE
void CHAIN::CreateMipmapFirst(TLevel* dst, const TBase* src)
  requires(!std::is_same_v<TBase, TLevel>)
{
  Rebuild(dst, src);
}

CHAIN_TEMPLATE
void CHAIN::CreateMipmapFirst(TLevel* dst, const TBase* src, int x, int y, int w, int h)
  requires(!std::is_same_v<TBase, TLevel>)
{
  RebuildRect(dst, src, x, y, w, h);
}

CHAIN_TEMPLATE
void CHAIN::Step(int i) {
  if (i == 0) {
    Rebuild(Level(1), base_);
  } else {
    Rebuild(Level(i + 1), Level(i));
  }
}

CHAIN_TEMPLATE
void CHAIN::StepRect(int i, int x, int y, int w, int h) {
  if (i == 0) {
    RebuildRect(Level(1), base_, x, y, w, h);
  } else {
    RebuildRect(Level(i + 1), Level(i), x, y, w, h);
  }
}

CHAIN_TEMPLATE
bool CHAIN::Update() {
  if (!base_) return false;
  for (int i = 0; i < Levels; ++i) Step(i);
  return true;
}

CHAIN_TEMPLATE
bool CHAIN::Update(int i) {
  if (!base_ || i < 0 || i >= Levels) return false;
  Step(i);
  return true;
}

CHAIN_TEMPLATE
bool CHAIN::Update(int x, int y, int w, int h, int levels) {
  if (!base_) return false;
  TClipSize size{base_->Width(), base_->Height()};
  TClipFillInfo c{x, y, w, h};
  if (!ClipFillInfo(&size, &c)) return false;
  for (int i = 0; i < std::min(levels, Levels); ++i) {
    // Aligned to the blocks of level i + 1 in base pixels, then in level-i pixels.
    NRECT r(c.x, c.y, c.w, c.h);
    r.Align(1 << (i + 1));
    r.Div(1 << i);
    StepRect(i, r.x, r.y, r.width, r.height);
  }
  return true;
}

CHAIN_TEMPLATE
template <class TSrc>
void CHAIN::RebuildRectBands(TLevel* dst, const TSrc* src, int x, int y, int w, int h) {
  using Source = TMipSource<TSrc>;
  if (!dst || !src || !base_) return;
  TClipSize size{base_->Width(), base_->Height()};
  TClipFillInfo r{x, y, w, h};
  if (!ClipFillInfo(&size, &r)) return;
  if (r.x & 1) --r.x, ++r.w;
  if (r.y & 1) --r.y, ++r.h;
  const int bw = std::max(r.w, 2);
  const int bh = std::max(r.h, 2);
  NRECT a(r.x, r.y, bw, bh);
  a.Align(128);
  // Small rectangles, and those of few tiles, the way RebuildRect takes them.
  if (bw + bh <= 255 || a.height < 128 || int64_t{a.width / 128} * (a.height / 128) < 16) {
    RebuildRect(dst, src, x, y, w, h);
    return;
  }
  a.Div(128);
  // Source tile rows 2k and 2k + 1 land in level tile row k: one group per thread
  // at a time, so that no two threads create tiles in the same row of the level.
  const int g0 = a.y >> 1;
  const int groups = ((a.y + a.height - 1) >> 1) - g0 + 1;
  CWorkerPool::Global().Run(groups, [&](int i) {
    std::unique_ptr<LevelPixel[]> block(new (std::nothrow) LevelPixel[64 * 64]);
    if (!block) return;
    const int first = std::max(a.y, 2 * (g0 + i));
    const int last = std::min(a.y + a.height - 1, 2 * (g0 + i) + 1);
    for (int row = first; row <= last; ++row) {
      for (int col = a.x; col < a.x + a.width; ++col) {
        const unsigned char* bits = src->TileBits(col, row);
        LevelPixel v{};
        if (!bits) {
          PutBlock(dst, 64 * col, 64 * row, nullptr, LevelPixel());
        } else if (Source::Flat(bits, &v)) {
          PutBlock(dst, 64 * col, 64 * row, nullptr, v);
        } else {
          Source::ReduceTile(bits, block.get(), 64);
          PutBlock(dst, 64 * col, 64 * row, block.get(), LevelPixel());
        }
      }
    }
  });
}

CHAIN_TEMPLATE
bool CHAIN::UpdateBands(int x, int y, int w, int h, int levels) {
  if (!base_) return false;
  TClipSize size{base_->Width(), base_->Height()};
  TClipFillInfo c{x, y, w, h};
  if (!ClipFillInfo(&size, &c)) return false;
  for (int i = 0; i < std::min(levels, Levels); ++i) {
    NRECT r(c.x, c.y, c.w, c.h);
    r.Align(1 << (i + 1));
    r.Div(1 << i);
    if (i == 0) {
      RebuildRectBands(Level(1), base_, r.x, r.y, r.width, r.height);
    } else {
      RebuildRectBands(Level(i + 1), Level(i), r.x, r.y, r.width, r.height);
    }
  }
  return true;
}

#undef CHAIN
#undef CHAIN_TEMPLATE

template class CMipmapChain<CImageTile32, CImageTile32, 7, false>;
template class CMipmapChain<CImageTile8, CImageTile8, 7, false>;
template class CMipmapChain<CImageTile1, CImageTile8, 7, false>;
template class CMipmapChain<CImageTile32, CImageTile32, 7, true>;
template class CMipmapChain<CImageTile8, CImageTile8, 7, true>;

}  // namespace sarn
