#include "engine/ops/morph_tile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace sarn {
namespace {

constexpr int kMtSide = 128;
// Bytes past the end of a row that a vector step may read or write: its results
// there are never used.
constexpr int kMtSlack = 128;

// The same code over vectors of 16, 32 or 64 bytes: compiled into a function for an
// instruction level, it uses that level's registers.
typedef unsigned char TMtV16 __attribute__((vector_size(16)));
typedef unsigned char TMtV32 __attribute__((vector_size(32)));
typedef unsigned char TMtV64 __attribute__((vector_size(64)));

#define MT_INLINE inline __attribute__((always_inline))

template <class V>
MT_INLINE V MtLoad(const unsigned char* p) {
  V v;
  std::memcpy(&v, p, sizeof(V));
  return v;
}
template <class V>
MT_INLINE void MtStore(unsigned char* p, V v) {
  std::memcpy(p, &v, sizeof(V));
}
template <bool kMax, class V>
MT_INLINE V MtOp(V a, V b) {
  if constexpr (kMax) {
    return a > b ? a : b;
  } else {
    return a < b ? a : b;
  }
}

// The bytes of a line of reach n: the row itself with room for the vector steps to
// read and write past either end, kept to whole vectors.
constexpr size_t MtRoundUp(int bytes) { return (static_cast<size_t>(bytes) + 63) & ~size_t{63}; }
constexpr size_t MtLineStride(int n) { return MtRoundUp(kMtSide + 2 * n + 2 * kMtSlack); }

template <class V>
MT_INLINE bool MtAny(V v) {
  uint64_t w[sizeof(V) / 8];
  std::memcpy(w, &v, sizeof(V));
  uint64_t acc = 0;
  for (uint64_t x : w) acc |= x;
  return acc != 0;
}

// Row y of the source from column x0 - n for len bytes into line, 0 outside the
// image and in missing tiles. False when the whole stretch reads 0 for certain.
MT_INLINE bool MtSourceRow(const TMorphSource& s, int col, int y, int n, unsigned char* line) {
  const int len = kMtSide + 2 * n;
  if (y < 0 || y >= s.height) return false;
  const int r = y >> 7;
  const unsigned char* around[3] = {s.Tile(col - 1, r), s.Tile(col, r), s.Tile(col + 1, r)};
  if (!around[0] && !around[1] && !around[2]) return false;
  const int xs = col * kMtSide - n;
  const int xe = xs + len;
  for (int x = xs; x < xe;) {
    int end = xe;
    const unsigned char* bits = nullptr;
    if (x < 0) {
      end = std::min(0, xe);
    } else if (x < s.width) {
      end = std::min({(x | 127) + 1, s.width, xe});
      bits = around[(x >> 7) - col + 1];
    }
    if (bits) {
      std::memcpy(line + (x - xs), bits + (y & 127) * kMtSide + (x & 127), static_cast<size_t>(end - x));
    } else {
      std::memset(line + (x - xs), 0, static_cast<size_t>(end - x));
    }
    x = end;
  }
  return true;
}

// The same with vectors for a tile whose neighbours' columns within reach all lie
// inside the image (n at most kV): the neighbours' edges land around the tile's row
// in whole vectors, line keeping kV writable bytes before its start.
template <class V>
MT_INLINE bool MtSourceRowInside(const TMorphSource& s, int col, int y, int n, unsigned char* line) {
  constexpr int kV = static_cast<int>(sizeof(V));
  if (y < 0 || y >= s.height) return false;
  const int r = y >> 7;
  const unsigned char* left = s.Tile(col - 1, r);
  const unsigned char* mid = s.Tile(col, r);
  const unsigned char* right = s.Tile(col + 1, r);
  if (!left && !mid && !right) return false;
  const size_t off = static_cast<size_t>(y & 127) * kMtSide;
  const V zero{};
  MtStore(line + n - kV, left ? MtLoad<V>(left + off + kMtSide - kV) : zero);
  for (int i = 0; i < kMtSide; i += kV) MtStore(line + n + i, mid ? MtLoad<V>(mid + off + i) : zero);
  MtStore(line + n + kMtSide, right ? MtLoad<V>(right + off) : zero);
  return true;
}

template <class V, bool kMax>
MT_INLINE bool MtTileBody(const TMorphSource& s, int col, int row, int n, unsigned char* scratch,
                          unsigned char* out) {
  constexpr int kV = static_cast<int>(sizeof(V));
  const int k = 2 * n + 1;
  const int lines = kMtSide + 2 * n;
  const size_t stride = MtLineStride(n);
  // Every source row gets a line of its own, and each step of the doubling runs over
  // all lines before the next: a step then reads what the one before stored long
  // ago, never bytes still on their way from a store it just made.
  unsigned char* lineBase = scratch + kMtSlack;
  uint8_t* state = scratch + kMtSlack + stride * lines;  // per line: 0 zero, 1 full, 2 to do
  unsigned char* hb = state + MtRoundUp(lines);
  auto lineAt = [&](int j) { return lineBase + stride * static_cast<size_t>(j); };
  // Columns from here on lie outside the image and must come out 0.
  const int inside = std::clamp(s.width - col * kMtSide, 0, kMtSide);
  const bool vectorRows = n <= kV && col > 0 && (col + 1) * kMtSide + n <= s.width;
  constexpr V kFull = V{} - 1;
  for (int j = 0; j < lines; ++j) {
    unsigned char* line = lineAt(j);
    const int y = row * kMtSide - n + j;
    if (!(vectorRows ? MtSourceRowInside<V>(s, col, y, n, line) : MtSourceRow(s, col, y, n, line))) {
      state[j] = 0;
      continue;
    }
    state[j] = 2;
    if constexpr (kMax) {
      // A row of 255 across the tile stays so.
      V all = kFull;
      for (int i = 0; i < kMtSide; i += kV) all &= MtLoad<V>(line + n + i);
      if (!MtAny(all ^ kFull) && inside == kMtSide) state[j] = 1;
    }
  }
  // Across: after each step every byte holds the extreme of span bytes from it.
  int len = lines;
  int span = 1;
  while (span * 2 <= k) {
    const int m = len - span;
    for (int j = 0; j < lines; ++j) {
      if (state[j] != 2) continue;
      unsigned char* line = lineAt(j);
      for (int i = 0; i < m; i += kV)
        MtStore(line + i, MtOp<kMax>(MtLoad<V>(line + i), MtLoad<V>(line + i + span)));
    }
    len = m;
    span *= 2;
  }
  const int across = k - span;
  int top = lines, bottom = 0;  // the rows of hb that may hold non-zero bytes
  for (int j = 0; j < lines; ++j) {
    unsigned char* h = hb + static_cast<size_t>(j) * kMtSide;
    if (state[j] != 2) {
      std::memset(h, state[j] ? 255 : 0, kMtSide);
      if (state[j]) {
        top = std::min(top, j);
        bottom = j + 1;
      }
      continue;
    }
    const unsigned char* line = lineAt(j);
    V any{};
    for (int i = 0; i < kMtSide; i += kV) {
      const V v = MtOp<kMax>(MtLoad<V>(line + i), MtLoad<V>(line + i + across));
      MtStore(h + i, v);
      any |= v;
    }
    if (inside < kMtSide) std::memset(h + inside, 0, static_cast<size_t>(kMtSide - inside));
    if (MtAny(any)) {
      top = std::min(top, j);
      bottom = j + 1;
    }
  }
  // Down, the same steps over whole rows.
  len = lines;
  span = 1;
  while (span * 2 <= k) {
    const int m = len - span;
    // Rows past the last non-zero one stay 0 under a maximum.
    const int stop = kMax ? std::min(m, bottom) : m;
    for (int j = kMax ? std::max(0, top - span) : 0; j < stop; ++j) {
      unsigned char* a = hb + static_cast<size_t>(j) * kMtSide;
      const unsigned char* b = a + static_cast<size_t>(span) * kMtSide;
      for (int i = 0; i < kMtSide; i += kV) MtStore(a + i, MtOp<kMax>(MtLoad<V>(a + i), MtLoad<V>(b + i)));
    }
    if (kMax) top = std::max(0, top - span);
    len = m;
    span *= 2;
  }
  const int shift = k - span;
  const int rowsIn = std::clamp(s.height - row * kMtSide, 0, kMtSide);
  V any{};
  for (int j = 0; j < rowsIn; ++j) {
    const unsigned char* a = hb + static_cast<size_t>(j) * kMtSide;
    const unsigned char* b = a + static_cast<size_t>(shift) * kMtSide;
    unsigned char* o = out + static_cast<size_t>(j) * kMtSide;
    for (int i = 0; i < kMtSide; i += kV) {
      const V v = MtOp<kMax>(MtLoad<V>(a + i), MtLoad<V>(b + i));
      MtStore(o + i, v);
      any |= v;
    }
  }
  if (rowsIn < kMtSide)
    std::memset(out + static_cast<size_t>(rowsIn) * kMtSide, 0, static_cast<size_t>(kMtSide - rowsIn) * kMtSide);
  return MtAny(any);
}

using TMtTileFn = bool (*)(const TMorphSource&, int, int, int, bool, unsigned char*, unsigned char*);

bool MtTileBase(const TMorphSource& s, int col, int row, int n, bool dilate, unsigned char* scratch,
                unsigned char* out) {
  return dilate ? MtTileBody<TMtV16, true>(s, col, row, n, scratch, out)
                : MtTileBody<TMtV16, false>(s, col, row, n, scratch, out);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2,fma"))) bool MtTileAvx2(const TMorphSource& s, int col, int row, int n, bool dilate,
                                                     unsigned char* scratch, unsigned char* out) {
  return dilate ? MtTileBody<TMtV32, true>(s, col, row, n, scratch, out)
                : MtTileBody<TMtV32, false>(s, col, row, n, scratch, out);
}
__attribute__((target("avx512f,avx512bw,avx512vl,avx2,fma"))) bool MtTileAvx512(const TMorphSource& s, int col,
                                                                                 int row, int n, bool dilate,
                                                                                 unsigned char* scratch,
                                                                                 unsigned char* out) {
  return dilate ? MtTileBody<TMtV64, true>(s, col, row, n, scratch, out)
                : MtTileBody<TMtV64, false>(s, col, row, n, scratch, out);
}
#endif

TMtTileFn MtTileFor(TSimdLevel level) {
#if defined(__x86_64__) || defined(__i386__)
  if (level == TSimdLevel::Avx512) return MtTileAvx512;
  if (level == TSimdLevel::Avx2) return MtTileAvx2;
#endif
  (void)level;
  return MtTileBase;
}

}  // namespace

size_t MorphTileScratchBytes(int n) {
  const int lines = kMtSide + 2 * std::max(n, 0);
  return kMtSlack + MtLineStride(n) * static_cast<size_t>(lines) + MtRoundUp(lines) +
         static_cast<size_t>(lines) * kMtSide;
}

bool MorphTile(const TMorphSource& src, int col, int row, int n, bool dilate, unsigned char* scratch,
               unsigned char* out) {
  static const TMtTileFn fn = MtTileFor(SimdLevelBest());
  return fn(src, col, row, n, dilate, scratch, out);
}

bool MorphTileAt(TSimdLevel level, const TMorphSource& src, int col, int row, int n, bool dilate,
                 unsigned char* scratch, unsigned char* out, bool* nonZero) {
  if (!SimdLevelAvailable(level)) return false;
  const bool set = MtTileFor(level)(src, col, row, n, dilate, scratch, out);
  if (nonZero) *nonZero = set;
  return true;
}

bool MorphTilePlain(const TMorphSource& src, int col, int row, int n, bool dilate, unsigned char* out) {
  auto at = [&](int x, int y) -> int {
    if (x < 0 || y < 0 || x >= src.width || y >= src.height) return 0;
    const unsigned char* t = src.Tile(x >> 7, y >> 7);
    return t ? t[(y & 127) * kMtSide + (x & 127)] : 0;
  };
  auto op = [dilate](int a, int b) { return dilate ? std::max(a, b) : std::min(a, b); };
  const int lines = kMtSide + 2 * n;
  std::vector<int> across(static_cast<size_t>(lines) * kMtSide);
  for (int j = 0; j < lines; ++j) {
    const int y = row * kMtSide - n + j;
    for (int i = 0; i < kMtSide; ++i) {
      const int x = col * kMtSide + i;
      int v = at(x - n, y);
      for (int d = -n + 1; d <= n; ++d) v = op(v, at(x + d, y));
      across[static_cast<size_t>(j) * kMtSide + i] = v;
    }
  }
  bool set = false;
  for (int j = 0; j < kMtSide; ++j) {
    for (int i = 0; i < kMtSide; ++i) {
      int v = across[static_cast<size_t>(j) * kMtSide + i];
      for (int d = 1; d <= 2 * n; ++d) v = op(v, across[static_cast<size_t>(j + d) * kMtSide + i]);
      const int x = col * kMtSide + i, y = row * kMtSide + j;
      if (x >= src.width || y >= src.height) v = 0;
      out[j * kMtSide + i] = static_cast<unsigned char>(v);
      set |= v != 0;
    }
  }
  return set;
}

bool MorphTileFull(const unsigned char* bits) {
  if (!bits) return false;
  // A row of the tile at a time, ANDed down to one word: stops at the first row with
  // a byte below 255.
  for (int y = 0; y < kMtSide; ++y) {
    const unsigned char* r = bits + y * kMtSide;
    TMtV16 acc = MtLoad<TMtV16>(r);
    for (int i = 16; i < kMtSide; i += 16) acc &= MtLoad<TMtV16>(r + i);
    uint64_t w[2];
    std::memcpy(w, &acc, 16);
    if ((w[0] & w[1]) != ~uint64_t{0}) return false;
  }
  return true;
}

}  // namespace sarn
