#pragma once
// The MD5 message digest of RFC 1321 over a message held in memory, in one call.

#include <cstdint>
#include <string>
#include <vector>

namespace sarn {

class CMD5Hash {
 public:
  // Fills the table of additive constants; the state is undefined until Set.
  CMD5Hash();

  // Digests the whole message of length bytes, padding included, from the initial
  // state; a second call starts over. False (and the digest of the empty message)
  // for a negative length or a null pointer with a positive length.
  bool Set(const uint8_t* data, int length);

  // The four state words; the digest is their bytes, each least significant first.
  void GetMD5Value(uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d) const;
  // The digest as 32 lower-case hexadecimal digits.
  std::string GetMD5String() const;

  // The pieces of the algorithm.
  static uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
  static uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
  static uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
  static uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

  // a = b + ((a + f + X[k] + T[i]) <<< s), f being the round function of b, c, d.
  void MD5Round(uint32_t& a, uint32_t b, uint32_t f, int k, int s, int i) const;
  void Round1(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, int k, int s, int i) const;
  void Round2(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, int k, int s, int i) const;
  void Round3(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, int k, int s, int i) const;
  void Round4(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, int k, int s, int i) const;

  // A copy of the message with the padding and the length appended; its size is a
  // multiple of 64. Empty for a negative length or a null pointer with a positive length.
  static std::vector<uint8_t> GetAligned(const uint8_t* data, int length);
  // Runs the compression from the initial state over size / 64 blocks of padded data.
  bool GetHash(const uint8_t* aligned, int size);
  // 0x80 followed by n - 1 zero bytes.
  static void SetPaddingBit(uint8_t* buffer, int n);
  // The message length in bits, 64-bit little-endian, into the 8 bytes at field.
  static void SetPaddingSize(uint8_t* field, uint64_t length);
  // True when the padding of a message of that length needs an extra block.
  static bool DoExtend(uint64_t length) { return length % 64 > 55; }

 private:
  void Reset();
  void Transform(const uint8_t* block);

  uint32_t A_ = 0, B_ = 0, C_ = 0, D_ = 0;
  uint32_t X_[16] = {};
  uint32_t T_[64] = {};
};

// The digest of the bytes of s as 32 lower-case hexadecimal digits.
std::string MD5Hash(const std::string& s);

}  // namespace sarn
