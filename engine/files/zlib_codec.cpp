#include "engine/files/zlib_codec.h"

#include <libdeflate.h>

#include <algorithm>
#include <climits>
#include <cstddef>

#include "engine/util/memory_shortage.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sarn {
namespace {

bool ValidArguments(const void* src, int srcLength, void* dst, int* outLength, int capacity) {
  if (!outLength || srcLength < 0 || capacity < 0) return false;
  // Null pointers only together with a zero length.
  if ((!src && srcLength > 0) || (!dst && capacity > 0)) return false;
  return true;
}

// One decompressor and one compressor per thread, kept between streams: the
// compressor's state is a few hundred kilobytes, far more work to set up than a
// tile takes to pack. Neither keeps anything from one stream to the next. One that
// cannot be had counts as a shortage, so that the save or read that needed it says
// memory ran out.
struct TDeflateCodecs {
  libdeflate_decompressor* inflater = nullptr;
  libdeflate_compressor* deflater = nullptr;
  ~TDeflateCodecs() {
    libdeflate_free_decompressor(inflater);
    libdeflate_free_compressor(deflater);
  }
};

TDeflateCodecs& ThreadCodecs() {
  thread_local TDeflateCodecs t;
  return t;
}

// zlib's default level: a ratio like zlib's for the same data at a fraction of its
// time.
constexpr int kDeflateLevel = 6;

}  // namespace

bool ZlibEncode(const void* src, int srcLength, void* dst, int* outLength, int capacity) {
  if (outLength) *outLength = 0;
  if (!ValidArguments(src, srcLength, dst, outLength, capacity)) return false;
  TDeflateCodecs& codecs = ThreadCodecs();
  if (!codecs.deflater) codecs.deflater = libdeflate_alloc_compressor(kDeflateLevel);
  if (!codecs.deflater) {
    NoteMemoryShortage();
    return false;
  }
  // Even an empty stream needs its header, its block and its trailer.
  unsigned char dummy = 0;
  const size_t produced = libdeflate_zlib_compress(codecs.deflater, src ? src : &dummy, static_cast<size_t>(srcLength),
                                                   dst ? dst : &dummy, static_cast<size_t>(capacity));
  if (produced == 0) return false;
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
  if (((cmf << 8) | flg) % 31 != 0 || (cmf & 0x0F) != 8 || (cmf >> 4) + 8 > 15 || (flg & 0x20) != 0)
    return false;
  // The deflate data inflated raw, and the trailer's Adler-32 checked here with a
  // sum that is several times faster than the usual one: for the small streams of
  // tiles that sum is a fair part of the work.
  TDeflateCodecs& codecs = ThreadCodecs();
  if (!codecs.inflater) codecs.inflater = libdeflate_alloc_decompressor();
  if (!codecs.inflater) {
    NoteMemoryShortage();
    return false;
  }
  // A stream that produces nothing still needs somewhere to point.
  unsigned char spare = 0;
  void* out = capacity > 0 ? dst : &spare;
  size_t consumed = 0;
  size_t produced = 0;
  const libdeflate_result result =
      libdeflate_deflate_decompress_ex(codecs.inflater, bytes + 2, static_cast<size_t>(srcLength - 2), out,
                                       static_cast<size_t>(capacity), &consumed, &produced);
  if (result != LIBDEFLATE_SUCCESS) return false;
  const size_t rest = static_cast<size_t>(srcLength - 2) - consumed;
  if (rest < 4) return false;
  const uint8_t* trailer = bytes + 2 + consumed;
  const uint32_t stored = (uint32_t(trailer[0]) << 24) | (uint32_t(trailer[1]) << 16) | (uint32_t(trailer[2]) << 8) |
                          uint32_t(trailer[3]);
  if (stored != Adler32(1, out, produced)) return false;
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
  // A bound for every level, so it holds whatever compressor a thread has.
  const size_t bound = libdeflate_zlib_compress_bound(nullptr, static_cast<size_t>(length));
  return bound > static_cast<size_t>(INT_MAX) ? -1 : static_cast<int>(bound);
}

}  // namespace sarn
