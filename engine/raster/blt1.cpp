#include "engine/raster/blt1.h"

#include "engine/raster/bit_row.h"

#include <cstdint>
#include <cstring>

namespace sarn {
namespace {

inline unsigned char* Bytes(TBpp1* row) { return reinterpret_cast<unsigned char*>(row); }
inline const unsigned char* Bytes(const TBpp1* row) { return reinterpret_cast<const unsigned char*>(row); }

inline void SetBit(TBpp1* row, int n) {
  row[n >> 3].v = static_cast<uint8_t>(row[n >> 3].v | (1u << (n & 7)));
}
inline void ClearBit(TBpp1* row, int n) {
  row[n >> 3].v = static_cast<uint8_t>(row[n >> 3].v & ~(1u << (n & 7)));
}

// Applies set (true) or clear (false) to every destination bit whose source pixel
// passes the test; other bits are left.
template <class Src, class Test>
void MarkRow(const Src* s, TBpp1* dst, int dx, int count, bool set, Test test) {
  for (int i = 0; i < count; ++i) {
    if (!test(s[i])) continue;
    if (set) {
      SetBit(dst, dx + i);
    } else {
      ClearBit(dst, dx + i);
    }
  }
}

// MarkRow for 8-bit sources tested against 128 (the test inverted when `below`):
// whole destination bytes take eight source pixels at once, the high bits of eight
// source bytes gathered into one byte by a multiplication.
void MarkRowHigh(const TBpp8* s, TBpp1* dst, int dx, int count, bool set, bool below) {
  auto one = [&](int i) {
    if ((s[i].v >= 128) == below) return;
    if (set) {
      SetBit(dst, dx + i);
    } else {
      ClearBit(dst, dx + i);
    }
  };
  int i = 0;
  for (; i < count && ((dx + i) & 7) != 0; ++i) one(i);
  for (; i + 8 <= count; i += 8) {
    uint64_t w;
    std::memcpy(&w, s + i, 8);
    auto m = static_cast<uint8_t>((((w & 0x8080808080808080ull) >> 7) * 0x0102040810204080ull) >> 56);
    if (below) m = static_cast<uint8_t>(~m);
    uint8_t& d = dst[(dx + i) >> 3].v;
    d = static_cast<uint8_t>(set ? (d | m) : (d & ~m));
  }
  for (; i < count; ++i) one(i);
}

}  // namespace

void Blt(const CBltInfo<TBpp1>* info, const TBpp1* src, int sx, TBpp1* dst, int dx, int count) {
  if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
  TRop rop;
  switch (info->type) {
    case kBltCopy:
      rop = ropCopy;
      break;
    case kBltAnd:
      rop = ropAnd;
      break;
    case kBltOr:
      rop = ropOr;
      break;
    case kBltXor:
      rop = ropXor;
      break;
    case kBltSub:
      rop = ropAndNot;
      break;  // clear the destination where the source is set
    default:
      return;
  }
  BitCopy(Bytes(src), sx, count, Bytes(dst), dx, rop);
}

void Blt(const CBltInfo<TBpp1>* info, const TBpp8* src, int sx, TBpp1* dst, int dx, int count) {
  if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
  const TBpp8* s = src + sx;
  switch (info->type) {
    case kBltOr:
      MarkRowHigh(s, dst, dx, count, true, false);
      return;
    case kBltSub:
      MarkRowHigh(s, dst, dx, count, false, false);
      return;
    case kBltSubInv:
      MarkRowHigh(s, dst, dx, count, false, true);
      return;
    default:
      return;
  }
}

void Blt(const CBltInfo<TBpp1>* info, const TBpp32* src, int sx, TBpp1* dst, int dx, int count) {
  if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
  const TBpp32* s = src + sx;
  // Only pixels with alpha at least 128 count; dark ones (R + G + B <= 383) are ink.
  auto dark = [](const TBpp32& p) { return p.r + p.g + p.b <= 383; };
  switch (info->type) {
    case kBltNormal:
      for (int i = 0; i < count; ++i) {
        if (s[i].a < 128) continue;
        if (dark(s[i])) {
          SetBit(dst, dx + i);
        } else {
          ClearBit(dst, dx + i);
        }
      }
      return;
    case kBltSub:
      MarkRow(s, dst, dx, count, false, [&](const TBpp32& p) { return p.a >= 128 && dark(p); });
      return;
    default:
      return;
  }
}

}  // namespace sarn
