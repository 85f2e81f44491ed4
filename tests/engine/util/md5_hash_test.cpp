/*
 * Checks MD5Hash and CMD5Hash against known digests, both for standard test messages and for runs
 * of 'a' around the 64-byte block edges. It also checks the padding helpers GetAligned and
 * DoExtend on their own. CMD5Hash is filled by Set, or by GetHash on a buffer that is already
 * padded. Its result is then read either as four 32-bit words through GetMD5Value or as 32
 * lowercase hex characters through GetMD5String. Bad arguments leave the digest of the empty
 * message.
 */
#include "engine/util/md5_hash.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace sarn {
namespace {

TEST(MD5Hash, RfcTestSuite) {
  struct Case {
    const char* message;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  // MD5Hash takes the message as text and returns its lowercase hex digest.
  for (const Case& c : cases) EXPECT_EQ(MD5Hash(c.message), c.digest) << c.message;
}

TEST(MD5Hash, LengthsAroundTheBlockEdges) {
  // Runs of 'a'; the digests agree with other MD5 implementations. 55 bytes fit one
  // block, 56 to 119 take two, 64 takes a block of padding alone, 128 takes three.
  struct Case {
    int length;
    const char* digest;
  };
  const Case cases[] = {
      {55, "ef1772b6dff9a122358552954ad0df65"},  {56, "3b0c8ac703f828b04c6c197006d17218"},
      {63, "b06521f39153d618550606be297466d5"},  {64, "014842d480b571495a4a0363793f7367"},
      {65, "c743a45e0d2e6a95cb859adae0248435"},  {128, "e510683b3f5ffe4093d021808bc6ff70"},
  };
  for (const Case& c : cases) {
    // Each message is built as a run of 'a' of the given length.
    EXPECT_EQ(MD5Hash(std::string(static_cast<size_t>(c.length), 'a')), c.digest) << c.length;
  }
}

TEST(MD5Hash, ValueAndStringDescribeTheSameDigest) {
  CMD5Hash hash;
  // Set takes a byte pointer and an int length, and returns true for valid input.
  ASSERT_TRUE(hash.Set(reinterpret_cast<const uint8_t*>("abc"), 3));
  uint32_t a = 0, b = 0, c = 0, d = 0;
  hash.GetMD5Value(&a, &b, &c, &d);
  std::string text;
  // Prints each word low byte first. Matching GetMD5String shows that the string lists a, b, c, d
  // in order, with each word's bytes little-endian.
  for (uint32_t word : {a, b, c, d}) {
    for (int k = 0; k < 4; ++k) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>((word >> (8 * k)) & 0xFF));
      text += hex;
    }
  }
  const std::string digest = hash.GetMD5String();
  EXPECT_EQ(digest, text);
  ASSERT_EQ(digest.size(), 32u);
  EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
  // The "abc" digest begins 90 01 50 98. Read low byte first, that gives 0x98500190.
  EXPECT_EQ(a, 0x98500190u);
}

// A second Set starts from scratch: the result equals a fresh hash of "abc", with nothing carried
// over from "message digest".
TEST(MD5Hash, SecondSetStartsOver) {
  CMD5Hash hash;
  hash.Set(reinterpret_cast<const uint8_t*>("message digest"), 14);
  hash.Set(reinterpret_cast<const uint8_t*>("abc"), 3);
  EXPECT_EQ(hash.GetMD5String(), "900150983cd24fb0d6963f7d28e17f72");
}

// GetAligned appends 0x80, then zeros, then the bit length low byte first in the last 8 bytes,
// filling whole 64-byte blocks.
TEST(MD5Hash, PaddedCopyGivesTheSameDigest) {
  for (int length : {0, 1, 55, 56, 63, 64, 65, 119, 120, 128, 200}) {
    const std::string message(static_cast<size_t>(length), 'q');
    const auto* data = reinterpret_cast<const uint8_t*>(message.data());
    const std::vector<uint8_t> aligned = CMD5Hash::GetAligned(data, length);
    // Count length/64 full blocks, plus one more for the tail, or two when DoExtend reports no
    // room. For length 56 that is 0 + 2 blocks, or 128 bytes; for length 64 it is 1 + 1 blocks,
    // also 128 bytes.
    const size_t blocks = static_cast<size_t>(length) / 64 + (CMD5Hash::DoExtend(length) ? 2 : 1);
    ASSERT_EQ(aligned.size(), blocks * 64) << length;
    EXPECT_EQ(aligned[static_cast<size_t>(length)], 0x80);
    const uint64_t bits = static_cast<uint64_t>(length) * 8;
    EXPECT_EQ(aligned[aligned.size() - 8], bits & 0xFF);
    EXPECT_EQ(aligned[aligned.size() - 7], (bits >> 8) & 0xFF);
    CMD5Hash padded;
    // GetHash takes an already padded buffer, so its digest must equal MD5Hash's, which does its
    // own padding.
    ASSERT_TRUE(padded.GetHash(aligned.data(), static_cast<int>(aligned.size())));
    EXPECT_EQ(padded.GetMD5String(), MD5Hash(message)) << length;
  }
}

// The tail, 0x80 and 8 length bytes must fit in 64, so an extra block is needed when length mod 64
// is 56 or more. Length 119 leaves 55 (no extra block), while 120 leaves 56 (extra block).
TEST(MD5Hash, ExtraBlockOnlyPastFiftyFive) {
  struct Case {
    uint64_t length;
    bool extend;
  };
  for (const Case& c : {Case{0, false}, Case{55, false}, Case{56, true}, Case{63, true},
                        Case{64, false}, Case{119, false}, Case{120, true}}) {
    EXPECT_EQ(CMD5Hash::DoExtend(c.length), c.extend) << c.length;
  }
}

// Null data with a nonzero length fails, and so does a negative length; both leave the
// empty-message digest. Null data with length 0 is accepted. GetAligned returns an empty vector
// for a negative length.
TEST(MD5Hash, BadArgumentsGiveTheEmptyDigest) {
  CMD5Hash hash;
  EXPECT_FALSE(hash.Set(nullptr, 5));
  EXPECT_EQ(hash.GetMD5String(), "d41d8cd98f00b204e9800998ecf8427e");
  const uint8_t byte = 'a';
  EXPECT_FALSE(hash.Set(&byte, -1));
  EXPECT_EQ(hash.GetMD5String(), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_TRUE(hash.Set(nullptr, 0));
  EXPECT_TRUE(CMD5Hash::GetAligned(&byte, -1).empty());
}

}  // namespace
}  // namespace sarn
