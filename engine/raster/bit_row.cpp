#include "engine/raster/bit_row.h"

#include <algorithm>

namespace sarn {
namespace {

// Combines source bits s into d under mask m; bits outside m keep their value.
inline unsigned ApplyRop(unsigned d, unsigned s, unsigned m, TRop rop) {
  switch (rop) {
    case ropCopy:
      return (d & ~m) | (s & m);
    case ropAnd:
      return d & (s | ~m);
    case ropOr:
      return d | (s & m);
    case ropAndNot:
      return d & ~(s & m);
    case ropXor:
      return d ^ (s & m);
    default:
      return d;
  }
}

// Writes bits (already in place, up to 16 wide) under mask into dst[0] and, only
// when the mask reaches it, dst[1].
inline void Store16(unsigned char* dst, unsigned bits, unsigned mask, TRop rop) {
  dst[0] = static_cast<unsigned char>(ApplyRop(dst[0], bits & 0xFFu, mask & 0xFFu, rop));
  if (mask & 0xFF00u) {
    dst[1] = static_cast<unsigned char>(ApplyRop(dst[1], bits >> 8, mask >> 8, rop));
  }
}

}  // namespace

bool BitGet(const void* row, int n) {
  const unsigned char* p = static_cast<const unsigned char*>(row);
  return (p[n >> 3] >> (n & 7)) & 1u;
}

void BitPut(void* row, int n, bool value) {
  unsigned char* p = static_cast<unsigned char*>(row) + (n >> 3);
  unsigned char bit = static_cast<unsigned char>(1u << (n & 7));
  *p = static_cast<unsigned char>(*p & ~bit);
  if (value) *p = static_cast<unsigned char>(*p | bit);
}

void BitUpsideDown8(unsigned char* byte) {
  unsigned v = *byte;
  v = ((v & 0xF0u) >> 4) | ((v & 0x0Fu) << 4);
  v = ((v & 0xCCu) >> 2) | ((v & 0x33u) << 2);
  v = ((v & 0xAAu) >> 1) | ((v & 0x55u) << 1);
  *byte = static_cast<unsigned char>(v);
}

void BitCopyBase(const unsigned char* src, int srcBit, int count, unsigned char* dst, int dstBit,
                 TRop rop) {
  if (srcBit < 0 || srcBit > 7) return;
  count = std::min({count, 8, 8 - srcBit});
  if (count <= 0) return;
  const unsigned runMask = (1u << count) - 1u;
  const unsigned shift = static_cast<unsigned>(dstBit) & 7u;
  const unsigned bits = ((static_cast<unsigned>(src[0]) >> srcBit) & runMask) << shift;
  Store16(dst, bits, runMask << shift, rop);
}

void BitCopy(const unsigned char* src, int srcStart, int count, unsigned char* dst, int dstStart,
             TRop rop) {
  if (count <= 0) return;
  src += srcStart >> 3;
  dst += dstStart >> 3;
  const int sb = srcStart & 7;
  int db = dstStart & 7;
  if (count < 8 - sb) {
    BitCopyBase(src, sb, count, dst, db, rop);
    return;
  }
  // Rest of the first source byte.
  const int head = 8 - sb;
  BitCopyBase(src, sb, head, dst, db, rop);
  ++src;
  db += head;
  dst += db >> 3;
  db &= 7;
  count -= head;
  // Whole source bytes, all landing at the same destination bit offset.
  const unsigned shift = static_cast<unsigned>(db);
  const unsigned mask = 0xFFu << shift;
  for (int n = count >> 3; n > 0; --n) {
    Store16(dst, static_cast<unsigned>(*src) << shift, mask, rop);
    ++src;
    ++dst;
  }
  BitCopyBase(src, 0, count & 7, dst, db, rop);
}

void BitFillBase(unsigned char* dst, int bit, int count, bool value, TRop rop) {
  count = std::min(count, 8);
  if (count <= 0) return;
  const unsigned shift = static_cast<unsigned>(bit) & 7u;
  const unsigned mask = ((1u << count) - 1u) << shift;
  Store16(dst, value ? mask : 0u, mask, rop);
}

void BitFill(unsigned char* dst, int start, int count, bool value, TRop rop) {
  if (count <= 0) return;
  dst += start >> 3;
  const int db = start & 7;
  // Bits up to the next byte boundary, then whole bytes, then the rest: each
  // destination byte is touched once.
  const int head = std::min(count, 8 - db);
  BitFillBase(dst, db, head, value, rop);
  count -= head;
  if (count <= 0) return;
  ++dst;
  const unsigned s = value ? 0xFFu : 0u;
  for (int n = count >> 3; n > 0; --n) {
    *dst = static_cast<unsigned char>(ApplyRop(*dst, s, 0xFFu, rop));
    ++dst;
  }
  BitFillBase(dst, 0, count & 7, value, rop);
}

}  // namespace sarn
