#include "engine/files/zlib_codec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/random.h"

namespace sarn {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Deflate(const Bytes& raw, int level) {
  uLongf length = compressBound(raw.size());
  Bytes out(length);
  EXPECT_EQ(compress2(out.data(), &length, raw.data(), raw.size(), level), Z_OK);
  out.resize(length);
  return out;
}

// What zlib's own inflate of a whole zlib stream gives: the reference the decoder
// must agree with on every input, sound or not.
struct TResult {
  bool ok = false;
  int length = 0;
  Bytes out;
};

TResult Reference(const Bytes& src, int capacity) {
  TResult r;
  r.out.assign(static_cast<size_t>(capacity), 0xAB);
  z_stream z{};
  EXPECT_EQ(inflateInit(&z), Z_OK);
  unsigned char spare = 0;
  z.next_in = const_cast<Bytef*>(src.empty() ? &spare : src.data());
  z.avail_in = static_cast<uInt>(src.size());
  z.next_out = capacity > 0 ? r.out.data() : &spare;
  z.avail_out = static_cast<uInt>(capacity);
  const int result = inflate(&z, Z_FINISH);
  r.ok = result == Z_STREAM_END;
  r.length = r.ok ? static_cast<int>(z.total_out) : 0;
  inflateEnd(&z);
  return r;
}

TResult Ours(const Bytes& src, int capacity) {
  TResult r;
  r.out.assign(static_cast<size_t>(capacity), 0xAB);
  unsigned char spare = 0;
  r.ok = ZlibDecode(src.empty() ? &spare : src.data(), static_cast<int>(src.size()), capacity > 0 ? r.out.data() : nullptr,
                    &r.length, capacity);
  return r;
}

void ExpectSameDecode(const Bytes& src, int capacity, const std::string& what) {
  const TResult want = Reference(src, capacity);
  const TResult got = Ours(src, capacity);
  ASSERT_EQ(got.ok, want.ok) << what;
  ASSERT_EQ(got.length, want.length) << what;
  if (want.ok && want.length > 0) {
    ASSERT_EQ(std::memcmp(got.out.data(), want.out.data(), static_cast<size_t>(want.length)), 0) << what;
  }
}

Bytes RandomBytes(size_t n, int zeroShare) {
  Bytes b(n);
  for (auto& v : b) v = Rand() % 10 < zeroShare ? 0 : static_cast<uint8_t>(Rand());
  return b;
}

TEST(ZlibCodec, Adler32EqualsZlibs) {
  SRand(21);
  const Bytes data = RandomBytes(200000, 3);
  const Bytes ones(200000, 0xFF);  // the largest sums
  for (const Bytes* d : {&data, &ones}) {
    for (size_t n : {size_t(0), size_t(1), size_t(15), size_t(16), size_t(17), size_t(2048), size_t(5551), size_t(5552),
                     size_t(5553), size_t(5552 * 3 + 7), size_t(65536), size_t(200000)}) {
      ASSERT_EQ(Adler32(1, d->data(), n), adler32(1, d->data(), static_cast<uInt>(n))) << n;
      // Continued from an earlier sum, from an odd start.
      const uint32_t head = adler32(1, d->data(), 3);
      ASSERT_EQ(Adler32(head, d->data() + 3, n > 3 ? n - 3 : 0), adler32(head, d->data() + 3, n > 3 ? n - 3 : 0)) << n;
    }
  }
}

// Sound streams of every block kind decode as zlib decodes them, at the exact
// capacity, with room to spare, one byte short, and with bytes after the stream.
TEST(ZlibCodec, DecodeAgreesWithZlibOnSoundStreams) {
  SRand(22);
  for (int level : {0, 1, 6, 9}) {
    for (size_t n : {size_t(0), size_t(1), size_t(100), size_t(2048), size_t(16384), size_t(70000)}) {
      const Bytes raw = RandomBytes(n, 7);
      Bytes z = Deflate(raw, level);
      const std::string what = "level " + std::to_string(level) + " size " + std::to_string(n);
      const int size = static_cast<int>(n);
      ExpectSameDecode(z, size, what);
      ExpectSameDecode(z, size + 300, what + " roomy");
      if (size > 0) ExpectSameDecode(z, size - 1, what + " short");
      z.insert(z.end(), {1, 2, 3, 4, 5});
      ExpectSameDecode(z, size, what + " trailing");
    }
  }
}

// Tiles of every kind a layer holds cross both ways: what our encoder packs, zlib
// inflates to the same bytes, and what zlib packed at any level (as files written
// before hold) our decoder unpacks, at the exact size and one byte short.
TEST(ZlibCodec, StreamsCrossBetweenZlibAndOurs) {
  SRand(24);
  struct TKind {
    const char* name;
    int zeroShare;  // tenths of the bytes that are zero
    int run;        // bytes repeated in runs of this length
  };
  const TKind kinds[] = {{"noise", 0, 1}, {"sparse ink", 9, 1}, {"half empty", 5, 1},
                         {"flat runs", 3, 64}, {"short runs", 2, 3}, {"empty", 10, 1}};
  for (const TKind& kind : kinds) {
    for (size_t n : {size_t(0), size_t(7), size_t(2048), size_t(16384), size_t(65536)}) {
      Bytes raw(n);
      for (size_t i = 0; i < n; i += static_cast<size_t>(kind.run)) {
        const uint8_t v = Rand() % 10 < kind.zeroShare ? 0 : static_cast<uint8_t>(Rand());
        for (size_t j = i; j < std::min(n, i + static_cast<size_t>(kind.run)); ++j) raw[j] = v;
      }
      const std::string what = std::string(kind.name) + " size " + std::to_string(n);
      const int size = static_cast<int>(n);

      const int bound = ZlibBound(size);
      ASSERT_GT(bound, 0) << what;
      Bytes ours(static_cast<size_t>(bound));
      int oursLength = 0;
      ASSERT_TRUE(ZlibEncode(raw.data(), size, ours.data(), &oursLength, bound)) << what;
      ours.resize(static_cast<size_t>(oursLength));
      const TResult byZlib = Reference(ours, size);
      ASSERT_TRUE(byZlib.ok) << what;
      ASSERT_EQ(byZlib.length, size) << what;
      ASSERT_TRUE(std::equal(raw.begin(), raw.end(), byZlib.out.begin())) << what;

      for (int level : {1, 6, 9}) {
        const Bytes theirs = Deflate(raw, level);
        const TResult back = Ours(theirs, size);
        ASSERT_TRUE(back.ok) << what << " level " << level;
        ASSERT_EQ(back.length, size) << what << " level " << level;
        ASSERT_TRUE(std::equal(raw.begin(), raw.end(), back.out.begin())) << what << " level " << level;
        if (size > 0) ASSERT_FALSE(Ours(theirs, size - 1).ok) << what << " level " << level << " short";
      }
    }
  }
}

// Damaged streams fail exactly where zlib fails: every cut, every flipped bit of a
// small stream (header, blocks and trailer), and headers zlib refuses.
TEST(ZlibCodec, DecodeAgreesWithZlibOnDamagedStreams) {
  SRand(23);
  const Bytes raw = RandomBytes(600, 8);
  const Bytes z = Deflate(raw, 6);
  for (size_t cut = 0; cut < z.size(); ++cut) {
    ExpectSameDecode(Bytes(z.begin(), z.begin() + static_cast<std::ptrdiff_t>(cut)), 600, "cut " + std::to_string(cut));
  }
  for (size_t i = 0; i < z.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      Bytes d = z;
      d[i] ^= static_cast<uint8_t>(1u << bit);
      ExpectSameDecode(d, 600, "byte " + std::to_string(i) + " bit " + std::to_string(bit));
    }
  }
  // A preset dictionary, another method, a 64 KiB window (each with sound check
  // bits), and check bits that do not hold.
  auto header = [&](unsigned cmf, unsigned flg) {
    flg &= ~31u;
    flg += 31 - ((cmf << 8) | flg) % 31;
    Bytes d = z;
    d[0] = static_cast<uint8_t>(cmf);
    d[1] = static_cast<uint8_t>(flg);
    return d;
  };
  ExpectSameDecode(header(0x78, 0x20), 600, "dictionary");
  ExpectSameDecode(header(0x79, 0x00), 600, "method 9");
  ExpectSameDecode(header(0x88, 0x00), 600, "window 64 KiB");
  ExpectSameDecode(header(0x08, 0x00), 600, "window 256 bytes");
  Bytes bad = z;
  bad[1] ^= 1;
  ExpectSameDecode(bad, 600, "check bits");
  ExpectSameDecode(Bytes{0x78}, 600, "one byte");
  ExpectSameDecode(Bytes{}, 600, "empty");
  ExpectSameDecode(Deflate(Bytes{}, 6), 0, "empty stream, no room");
}

}  // namespace
}  // namespace sarn
