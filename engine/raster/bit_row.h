#pragma once
// Bit rows: single-bit access, byte bit-order reversal, and the copy and fill of a
// run of bits under a raster operation. Bit n of a row is bit (n mod 8) of byte
// n / 8, bit 0 the lowest; pixel x of a 1-bit row is bit x.

#include <cstdint>

namespace sarn {

// Raster operation of a bit copy or fill. Any other code leaves the destination
// unchanged (the underlying int can hold it).
enum TRop : int {
  ropCopy = 0,    // d = s
  ropAnd = 1,     // d = d & s
  ropOr = 2,      // d = d | s
  ropAndNot = 3,  // d = d & ~s: set source bits clear the destination
  ropXor = 4,     // d = d ^ s
};

bool BitGet(const void* row, int n);
// Clears bit n, then sets it when value is true.
void BitPut(void* row, int n, bool value);

// Reverses the bit order of one byte in place (bit 0 <-> bit 7, ...): the exchange
// with formats whose leftmost pixel is the highest bit.
void BitUpsideDown8(unsigned char* byte);

// Combines at most one source byte's bits (count limited to 8 and to 8 - srcBit)
// into dst starting at bit dstBit mod 8; the run may spill into dst[1].
// count <= 0 does nothing; srcBit is 0..7 (other values do nothing).
void BitCopyBase(const unsigned char* src, int srcBit, int count, unsigned char* dst, int dstBit,
                 TRop rop);

// Destination bits dstStart .. dstStart + count - 1 become rop(dst bit, src bit
// srcStart + i); bits outside the run are untouched. Positions are non-negative.
void BitCopy(const unsigned char* src, int srcStart, int count, unsigned char* dst, int dstStart,
             TRop rop);

// The same with a constant source bit. BitFillBase handles at most 8 bits starting
// at bit mod 8 of dst and may spill into dst[1].
void BitFillBase(unsigned char* dst, int bit, int count, bool value, TRop rop);
void BitFill(unsigned char* dst, int start, int count, bool value, TRop rop);

}  // namespace sarn
