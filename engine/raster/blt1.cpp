#include "engine/raster/blt1.h"

#include "engine/raster/bit_row.h"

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
      MarkRow(s, dst, dx, count, true, [](TBpp8 p) { return p.v >= 128; });
      return;
    case kBltSub:
      MarkRow(s, dst, dx, count, false, [](TBpp8 p) { return p.v >= 128; });
      return;
    case kBltSubInv:
      MarkRow(s, dst, dx, count, false, [](TBpp8 p) { return p.v < 128; });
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
