#include "engine/files/zlib_codec.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sarn {
namespace {

bool ValidArguments(const void* src, int srcLength, void* dst, int* outLength, int capacity) {
  if (!outLength || srcLength < 0 || capacity < 0) return false;
  // zlib accepts null pointers only together with a zero length.
  if ((!src && srcLength > 0) || (!dst && capacity > 0)) return false;
  return true;
}

// A raw inflater per thread, reset for each stream: setting one up allocates and
// frees its state every time, a fair part of the work for the small streams of
// tiles. A reset stream inflates exactly as a new one.
struct TInflater {
  z_stream z{};
  bool ready = false;
  ~TInflater() {
    if (ready) inflateEnd(&z);
  }
};

z_stream* RawInflater() {
  thread_local TInflater t;
  if (!t.ready) {
    t.z = z_stream{};
    if (inflateInit2(&t.z, -MAX_WBITS) != Z_OK) return nullptr;
    t.ready = true;
  } else if (inflateReset(&t.z) != Z_OK) {
    return nullptr;
  }
  return &t.z;
}

}  // namespace

bool ZlibEncode(const void* src, int srcLength, void* dst, int* outLength, int capacity) {
  if (outLength) *outLength = 0;
  if (!ValidArguments(src, srcLength, dst, outLength, capacity)) return false;
  z_stream z{};
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) return false;
  unsigned char dummy = 0;
  z.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(src ? src : &dummy));
  z.avail_in = static_cast<uInt>(srcLength);
  z.next_out = static_cast<Bytef*>(dst ? dst : &dummy);
  z.avail_out = static_cast<uInt>(capacity);
  const int result = deflate(&z, Z_FINISH);
  const uLong produced = z.total_out;
  deflateEnd(&z);
  if (result != Z_STREAM_END) return false;
  *outLength = static_cast<int>(produced);
  return true;
}

bool ZlibDecode(const void* src, int srcLength, void* dst, int* outLength, int capacity) {
  if (outLength) *outLength = 0;
  if (!ValidArguments(src, srcLength, dst, outLength, capacity)) return false;
  // The two bytes of the stream header, checked as inflate checks them: the check
  // bits, method 8, a window of at most 32 KiB, and no preset dictionary (which
  // inflate would ask for, and which none of our streams has).
  if (srcLength < 2) return false;
  const auto* bytes = static_cast<const uint8_t*>(src);
  const unsigned cmf = bytes[0];
  const unsigned flg = bytes[1];
  if (((cmf << 8) | flg) % 31 != 0 || (cmf & 0x0F) != Z_DEFLATED || (cmf >> 4) + 8 > 15 || (flg & 0x20) != 0)
    return false;
  // The deflate data inflated raw, and the trailer's Adler-32 checked here with a
  // sum that is several times faster than zlib's own: for the small streams of
  // tiles that sum is a fair part of the work.
  z_stream* inflater = RawInflater();
  if (!inflater) return false;
  z_stream& z = *inflater;
  // A stream that produces nothing still needs somewhere to point; one spare byte
  // also lets a zero-capacity call tell "empty" from "too long".
  unsigned char spare = 0;
  z.next_in = const_cast<Bytef*>(bytes + 2);
  z.avail_in = static_cast<uInt>(srcLength - 2);
  z.next_out = capacity > 0 ? static_cast<Bytef*>(dst) : &spare;
  z.avail_out = capacity > 0 ? static_cast<uInt>(capacity) : 0u;
  const int result = inflate(&z, Z_FINISH);
  const uLong produced = z.total_out;
  const uLong consumed = z.total_in;
  if (result != Z_STREAM_END) return false;
  const uLong rest = static_cast<uLong>(srcLength - 2) - consumed;
  if (rest < 4) return false;
  const uint8_t* trailer = bytes + 2 + consumed;
  const uint32_t stored = (uint32_t(trailer[0]) << 24) | (uint32_t(trailer[1]) << 16) | (uint32_t(trailer[2]) << 8) |
                          uint32_t(trailer[3]);
  if (stored != Adler32(1, capacity > 0 ? dst : &spare, static_cast<size_t>(produced))) return false;
  *outLength = static_cast<int>(produced);
  return true;
}

uint32_t Adler32(uint32_t adler, const void* data, size_t length) {
  constexpr uint64_t kBase = 65521;
  // Bytes after which the sums must be reduced; a multiple of 16.
  constexpr size_t kMax = 5552;
  uint64_t a = adler & 0xFFFF;
  uint64_t b = adler >> 16;
  const auto* p = static_cast<const uint8_t*>(data);
  if (!p) return adler;
#if defined(__SSE2__)
  // Per 16 bytes v starting with sums (a, b): b += 16a + sum (16 - i) v[i] and
  // a += sum v[i]. Over k blocks the 16a terms add up to 16 k a plus 16 times the
  // running byte sums before each block.
  const __m128i zero = _mm_setzero_si128();
  const __m128i weightsLo = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
  const __m128i weightsHi = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
  while (length >= 16) {
    const size_t k = std::min(length, kMax) / 16;
    length -= k * 16;
    __m128i sums = zero;      // bytes so far, two 64-bit lanes
    __m128i before = zero;    // sums before each block, added up
    __m128i weighted = zero;  // weighted bytes, four 32-bit lanes
    for (size_t j = 0; j < k; ++j, p += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      before = _mm_add_epi64(before, sums);
      sums = _mm_add_epi64(sums, _mm_sad_epu8(v, zero));
      weighted = _mm_add_epi32(weighted, _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(v, zero), weightsLo),
                                                       _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), weightsHi)));
    }
    uint64_t s[2], f[2];
    uint32_t w[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(s), sums);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(f), before);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(w), weighted);
    b += 16 * k * a + 16 * (f[0] + f[1]) + (uint64_t(w[0]) + w[1] + w[2] + w[3]);
    a += s[0] + s[1];
    a %= kBase;
    b %= kBase;
  }
#endif
  while (length > 0) {
    size_t n = std::min(length, kMax);
    length -= n;
    for (; n > 0; --n) {
      a += *p++;
      b += a;
    }
    a %= kBase;
    b %= kBase;
  }
  return static_cast<uint32_t>((b << 16) | a);
}

int ZlibBound(int length) {
  if (length < 0) return -1;
  const uLong bound = compressBound(static_cast<uLong>(length));
  return bound > static_cast<uLong>(INT_MAX) ? -1 : static_cast<int>(bound);
}

}  // namespace sarn
