/*
 * Computes the MD5 digest of an in-memory byte array. Set resets the four chaining words, feeds
 * every full 64-byte block straight from the caller's buffer to Transform, then pads the remaining
 * bytes with the 0x80 marker and the 64-bit bit length in a stack buffer of one or two blocks.
 * Transform loads a block into X_ and runs the four rounds, whose helpers combine X_, the sine
 * table T_ filled by the constructor, and a per-step shift. GetAligned followed by GetHash reaches
 * the same state in two steps through a heap copy.
 */
#include "engine/util/md5_hash.h"

#include <boost/format.hpp>

#include <cmath>
#include <cstring>

#include "engine/util/byte_order.h"

namespace sarn {
namespace {

// Every shift passed in lies between 4 and 23, so neither shift amount reaches 32.
uint32_t RotateLeft(uint32_t v, int s) { return (v << s) | (v >> (32 - s)); }

// MD5 reads message words least significant byte first, whatever the host byte order.
uint32_t LoadLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

CMD5Hash::CMD5Hash() {
  // T[i] = floor(|sin(i + 1)| * 2^32), in double precision.
  for (int i = 0; i < 64; ++i) {
    T_[i] = static_cast<uint32_t>(std::fabs(std::sin(static_cast<double>(i + 1))) * 4294967296.0);
  }
}

// The standard initial chaining values; both Set and GetHash start every digest from here.
void CMD5Hash::Reset() {
  A_ = 0x67452301u;
  B_ = 0xEFCDAB89u;
  C_ = 0x98BADCFEu;
  D_ = 0x10325476u;
}

void CMD5Hash::MD5Round(uint32_t& a, uint32_t b, uint32_t f, int k, int s, int i) const {
  a = b + RotateLeft(a + f + X_[k] + T_[i], s);
}

void CMD5Hash::Round1(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, int k, int s, int i) const {
  MD5Round(a, b, F(b, c, d), k, s, i);
}
void CMD5Hash::Round2(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, int k, int s, int i) const {
  MD5Round(a, b, G(b, c, d), k, s, i);
}
void CMD5Hash::Round3(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, int k, int s, int i) const {
  MD5Round(a, b, H(b, c, d), k, s, i);
}
void CMD5Hash::Round4(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, int k, int s, int i) const {
  MD5Round(a, b, I(b, c, d), k, s, i);
}

// X_ is rewritten for each block, so the round helpers, which read X_ by index k, give meaningful
// results only inside this call.
void CMD5Hash::Transform(const uint8_t* block) {
  for (int j = 0; j < 16; ++j) X_[j] = LoadLE32(block + 4 * j);
  uint32_t a = A_, b = B_, c = C_, d = D_;

  // Each round: sixteen steps, the four registers rotating through the a position.
  static constexpr int kShift1[4] = {7, 12, 17, 22};
  for (int i = 0; i < 16; i += 4) {
    Round1(a, b, c, d, i, kShift1[0], i);
    Round1(d, a, b, c, i + 1, kShift1[1], i + 1);
    Round1(c, d, a, b, i + 2, kShift1[2], i + 2);
    Round1(b, c, d, a, i + 3, kShift1[3], i + 3);
  }
  static constexpr int kShift2[4] = {5, 9, 14, 20};
  for (int i = 16; i < 32; i += 4) {
    // Message word order in round 2: step i=16 gives k = 81 % 16 = 1, and each following step adds
    // 5 mod 16.
    Round2(a, b, c, d, (5 * i + 1) % 16, kShift2[0], i);
    Round2(d, a, b, c, (5 * (i + 1) + 1) % 16, kShift2[1], i + 1);
    Round2(c, d, a, b, (5 * (i + 2) + 1) % 16, kShift2[2], i + 2);
    Round2(b, c, d, a, (5 * (i + 3) + 1) % 16, kShift2[3], i + 3);
  }
  static constexpr int kShift3[4] = {4, 11, 16, 23};
  for (int i = 32; i < 48; i += 4) {
    // Round 3 starts at k = 101 % 16 = 5 for i=32 and steps by 3 mod 16.
    Round3(a, b, c, d, (3 * i + 5) % 16, kShift3[0], i);
    Round3(d, a, b, c, (3 * (i + 1) + 5) % 16, kShift3[1], i + 1);
    Round3(c, d, a, b, (3 * (i + 2) + 5) % 16, kShift3[2], i + 2);
    Round3(b, c, d, a, (3 * (i + 3) + 5) % 16, kShift3[3], i + 3);
  }
  static constexpr int kShift4[4] = {6, 10, 15, 21};
  for (int i = 48; i < 64; i += 4) {
    // Round 4 starts at k = 0 for i=48 and steps by 7 mod 16.
    Round4(a, b, c, d, (7 * i) % 16, kShift4[0], i);
    Round4(d, a, b, c, (7 * (i + 1)) % 16, kShift4[1], i + 1);
    Round4(c, d, a, b, (7 * (i + 2)) % 16, kShift4[2], i + 2);
    Round4(b, c, d, a, (7 * (i + 3)) % 16, kShift4[3], i + 3);
  }

  // Adding the block result to the previous state chains the blocks; without it each block would
  // be hashed on its own.
  A_ += a;
  B_ += b;
  C_ += c;
  D_ += d;
}

void CMD5Hash::SetPaddingBit(uint8_t* buffer, int n) {
  if (n <= 0) return;
  buffer[0] = 0x80;
  std::memset(buffer + 1, 0, static_cast<size_t>(n - 1));
}

void CMD5Hash::SetPaddingSize(uint8_t* field, uint64_t length) {
  // The bit count is formed in 64 bits, so every length an int can give is covered.
  const uint64_t bits = length * 8;
  for (int i = 0; i < 8; ++i) field[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// Example: length 56 leaves 56 % 64 = 56 > 55, so two blocks (128 bytes) are built, with 0x80 and
// 63 zeros before the length field at byte 120; length 55 fits in one block with only the 0x80
// byte.
std::vector<uint8_t> CMD5Hash::GetAligned(const uint8_t* data, int length) {
  std::vector<uint8_t> aligned;
  if (length < 0 || (data == nullptr && length > 0)) return aligned;
  const uint64_t n = static_cast<uint64_t>(length);
  const uint64_t blocks = n / 64 + (DoExtend(n) ? 2 : 1);
  aligned.assign(static_cast<size_t>(blocks * 64), 0);
  if (length > 0) std::memcpy(aligned.data(), data, static_cast<size_t>(length));
  SetPaddingBit(aligned.data() + n, static_cast<int>(aligned.size() - 8 - n));
  SetPaddingSize(aligned.data() + aligned.size() - 8, n);
  return aligned;
}

bool CMD5Hash::GetHash(const uint8_t* aligned, int size) {
  Reset();
  if (size < 0 || (aligned == nullptr && size > 0)) return false;
  // Only whole blocks are compressed and bytes past the last multiple of 64 are ignored, which
  // matches GetAligned's output size.
  for (int offset = 0; offset + 64 <= size; offset += 64) Transform(aligned + offset);
  return true;
}

bool CMD5Hash::Set(const uint8_t* data, int length) {
  const bool valid = length >= 0 && (data != nullptr || length == 0);
  // An invalid call is digested as the empty message, so after Set the state holds a complete
  // digest either way.
  const uint64_t n = valid ? static_cast<uint64_t>(length) : 0;
  Reset();
  // Whole blocks straight from the message; only the tail is copied for padding, so
  // digesting never needs a heap copy of the message.
  uint64_t offset = 0;
  for (; offset + 64 <= n; offset += 64) Transform(data + offset);
  uint8_t tail[128];
  const uint64_t rest = n - offset;
  if (rest > 0) std::memcpy(tail, data + offset, static_cast<size_t>(rest));
  // Example: n = 130 leaves rest = 2 and a 64-byte tail, so 0x80 and 53 zeros follow the two bytes
  // and the bit count 1040 fills the last 8; n = 60 needs 128.
  const uint64_t tailSize = DoExtend(n) ? 128 : 64;
  SetPaddingBit(tail + rest, static_cast<int>(tailSize - 8 - rest));
  SetPaddingSize(tail + tailSize - 8, n);
  for (uint64_t t = 0; t < tailSize; t += 64) Transform(tail + t);
  return valid;
}

void CMD5Hash::GetMD5Value(uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d) const {
  if (a) *a = A_;
  if (b) *b = B_;
  if (c) *c = C_;
  if (d) *d = D_;
}

// The initial A_ of 0x67452301 would print as "01234567", the order of its bytes in the digest.
std::string CMD5Hash::GetMD5String() const {
  // Printing each word byte-reversed gives its bytes least significant first.
  uint32_t words[4] = {A_, B_, C_, D_};
  for (uint32_t& w : words) BSWAP(&w);
  return (boost::format("%08x%08x%08x%08x") % words[0] % words[1] % words[2] % words[3]).str();
}

// Hashes the string's bytes as they are, with no change of encoding.
std::string MD5Hash(const std::string& s) {
  CMD5Hash hash;
  hash.Set(reinterpret_cast<const uint8_t*>(s.data()), static_cast<int>(s.size()));
  return hash.GetMD5String();
}

}  // namespace sarn
