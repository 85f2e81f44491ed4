/*
 * Checks EncodeBase64 and DecodeBase64 on known encodings, padding by length, refused input and
 * random round trips. Decoding takes a pointer and a length and fills a vector; on refusal it
 * returns false and leaves the vector empty.
 */
#include "engine/util/base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/random.h"

namespace sarn {
namespace {

// Built with strlen, so data holding zero bytes is written as brace lists instead.
std::vector<uint8_t> Bytes(const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s)); }

TEST(Base64, KnownVectors) {
  // RFC 4648, section 10, and a few bytes outside ASCII.
  struct Case {
    std::vector<uint8_t> data;
    const char* text;
  };
  const Case cases[] = {
      {Bytes("f"), "Zg=="},
      {Bytes("fo"), "Zm8="},
      {Bytes("foo"), "Zm9v"},
      {Bytes("foob"), "Zm9vYg=="},
      {Bytes("fooba"), "Zm9vYmE="},
      {Bytes("foobar"), "Zm9vYmFy"},
      {{0xFB, 0xFF}, "+/8="},
      {{0x00, 0x00, 0x00}, "AAAA"},
      {{0xFF, 0xFF, 0xFF}, "////"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeBase64(c.data.data(), static_cast<int>(c.data.size())), c.text);
    std::vector<uint8_t> out;
    ASSERT_TRUE(DecodeBase64(c.text, static_cast<int>(std::strlen(c.text)), out)) << c.text;
    EXPECT_EQ(out, c.data) << c.text;
  }
}

TEST(Base64, PaddingByLength) {
  const uint8_t data[3] = {1, 2, 3};
  struct Case {
    int length;
    int padding;
  };
  for (const Case& c : {Case{1, 2}, Case{2, 1}, Case{3, 0}}) {
    const std::string text = EncodeBase64(data, c.length);
    ASSERT_EQ(text.size(), 4u);
    // Counts the trailing '=': 1 byte gives 2, 2 bytes give 1, and 3 bytes give none.
    EXPECT_EQ(text.size() - text.find_last_not_of('=') - 1, static_cast<size_t>(c.padding));
  }
  EXPECT_EQ(EncodeBase64(data, 0), "");
}

TEST(Base64, BadInputIsRefused) {
  // Refused in turn: a short group, empty text, a character outside the alphabet, '=' before the
  // end, three pads, pads only, and a newline between groups.
  const char* bad[] = {"Zm9", "", "Zm9v!A==", "Zm=v", "A===", "====", "Zm9v\nZg=="};
  for (const char* text : bad) {
    std::vector<uint8_t> out = {42};
    EXPECT_FALSE(DecodeBase64(text, static_cast<int>(std::strlen(text)), out)) << text;
    EXPECT_TRUE(out.empty()) << text;
  }
  std::vector<uint8_t> out;
  // A null pointer with a nonzero length is refused too.
  EXPECT_FALSE(DecodeBase64(nullptr, 8, out));
}

TEST(Base64, CharactersBeyondTheLastGroupAreIgnored) {
  std::vector<uint8_t> out;
  // Only whole four-character groups are decoded: "Zm9v" gives "foo" and the trailing "Yg" is
  // dropped.
  ASSERT_TRUE(DecodeBase64("Zm9vYg", 6, out));
  EXPECT_EQ(out, Bytes("foo"));
}

TEST(Base64, RandomRoundTrips) {
  // A fixed seed makes the random data the same on every run.
  SRand(2024);
  EXPECT_TRUE(Base64Test(200));
  for (int length = 0; length < 70; ++length) {
    std::vector<uint8_t> data(static_cast<size_t>(length));
    for (uint8_t& b : data) b = static_cast<uint8_t>(Rand());
    const std::string text = EncodeBase64(data.data(), length);
    // Every 3 bytes, or part of them, take 4 characters: for example, 4 bytes give (4 + 2) / 3 * 4
    // = 8.
    EXPECT_EQ(text.size(), static_cast<size_t>((length + 2) / 3 * 4));
    // Empty text is skipped because decoding "" is refused.
    if (length == 0) continue;
    std::vector<uint8_t> back;
    ASSERT_TRUE(DecodeBase64(text.data(), static_cast<int>(text.size()), back));
    EXPECT_EQ(back, data) << length;
  }
}

}  // namespace
}  // namespace sarn
