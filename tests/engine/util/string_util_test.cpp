/*
 * Tests the text conversion helpers: DoubleToString with a digit count or in general form, the
 * integer and UTF-16 variants, boolean parsing and printing, and hex conversion both ways. It also
 * covers ASCII-only case mapping and Split. Most tests are tables of input and expected text, and
 * each failure prints its input.
 */
#include "engine/util/string_util.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace sarn {
namespace {

TEST(StringUtil, DoubleToStringWithDigits) {
  struct Case {
    double value;
    int digits;
    const char* text;
  };
  // With digits the value is rounded to that many decimals and trailing zeros and a bare point are
  // dropped: 2.0004 at 2 digits is 2, and 1/3 at 2 is 0.33. 2.25 at 1 rounds to 2.2, a negative
  // digit count truncates so -3.9 gives -3, and -0.0004 loses its sign.
  const Case cases[] = {
      {2.5, 3, "2.5"},        {0.125, 3, "0.125"},      {1.0 / 3.0, 2, "0.33"}, {2.0, 2, "2"},
      {-2.5, 2, "-2.5"},      {2.7, 0, "3"},            {2.0004, 2, "2"},       {0.5, -1, "0"},
      {3.14159, 3, "3.142"},  {0.1, 3, "0.1"},          {-0.0004, 2, "0"},      {2.25, 1, "2.2"},
      {-1.75, 2, "-1.75"},    {12.5, 1, "12.5"},        {0.0, 5, "0"},          {-3.9, -1, "-3"},
      {100.01, 4, "100.01"},  {1e10 + 0.5, 2, "10000000000.50"},  // beyond 32 bits: fixed with all digits
      {2147483647.5, 1, "2147483647.5"}, {0.001, 3, "0.001"},
      {0.5, INT_MAX, "0.5"},  {-0.25, 1000, "-0.25"},  // huge digit counts end quickly
  };
  for (const auto& c : cases) EXPECT_EQ(DoubleToString(c.value, c.digits), c.text) << c.value << " " << c.digits;
}

TEST(StringUtil, DoubleToStringGeneral) {
  struct Case {
    double value;
    const char* text;
  };
  // The general form uses six significant digits: 1234567 switches to exponent form but 123456
  // does not, and 0.00001 is shown as an exponent while 0.0001 is not.
  const Case cases[] = {{0.1, "0.1"},      {1234567.0, "1.23457e+06"}, {123456.0, "123456"},
                        {0.0001, "0.0001"}, {0.00001, "1e-05"},         {-2.5, "-2.5"},
                        {100.0, "100"},     {0.0, "0"},                 {1.0 / 3.0, "0.333333"}};
  for (const auto& c : cases) EXPECT_EQ(DoubleToString(c.value), c.text);
}

TEST(StringUtil, IntegersAsText) {
  EXPECT_EQ(IntToString(0), "0");
  EXPECT_EQ(IntToString(-42), "-42");
  EXPECT_EQ(IntToString(INT_MAX), "2147483647");
  // The N variants return UTF-16 strings. Without digits DoubleToStringN prints 17 significant
  // digits, so the binary error of 0.1 shows.
  EXPECT_EQ(IntToStringN(INT_MIN), u"-2147483648");
  EXPECT_EQ(IntToStringN(0), u"0");
  EXPECT_EQ(IntToStringN(1234567), u"1234567");
  EXPECT_EQ(DoubleToStringN(0.1), u"0.10000000000000001");
  EXPECT_EQ(DoubleToStringN(2.5, 3), u"2.5");
}

TEST(StringUtil, Bools) {
  struct Case {
    const char* text;
    bool strict;
    bool withTrueDefault;
    bool withFalseDefault;
  };
  // Only exact lowercase true and false are recognised. Anything else, including other case, a
  // trailing space, empty text and 1, gives the default, which is false when none is passed.
  const Case cases[] = {
      {"true", true, true, true},      {"false", false, false, false}, {"True", false, true, false},
      {"TRUE", false, true, false},    {"false ", false, true, false}, {"", false, true, false},
      {"1", false, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToBool(c.text), c.strict) << c.text;
    EXPECT_EQ(ToBool(c.text, true), c.withTrueDefault) << c.text;
    EXPECT_EQ(ToBool(c.text, false), c.withFalseDefault) << c.text;
  }
  EXPECT_EQ(BoolToString(true), "true");
  EXPECT_EQ(BoolToString(false), "false");
}

TEST(StringUtil, HexHelpers) {
  struct ToText {
    uint32_t value;
    int digits;
    const char* text;
  };
  // Digits set a minimum width filled with leading zeros, and letters are uppercase. A wider value
  // is not cut, so 0x1234 at 2 digits stays 1234, and zero or negative digits mean no padding.
  const ToText toText[] = {{0, 0, "0"},          {0xABC, 8, "00000ABC"}, {0x1234, 2, "1234"},
                           {255, 6, "0000FF"},   {0xFFFFFFFF, 0, "FFFFFFFF"},
                           {1, -5, "1"},         {0x10, 1, "10"}};
  for (const auto& c : toText) EXPECT_EQ(NumToHexStr(c.value, c.digits), c.text);
  EXPECT_EQ(NumToHexStr(1, 40), std::string(31, '0') + "1");  // width capped at 32

  struct FromText {
    const char* text;
    uint32_t value;
    bool isHex;
  };
  // HexStrToNum accepts either case, and for more than eight digits it keeps the last 32 bits, so
  // 123456789 gives 0x23456789. Empty text is 0 and counts as hex. HexStrToNum still reads 0x1f as
  // 31, but IsHexStr rejects it, as it does g.
  const FromText fromText[] = {{"", 0, true},           {"1ff", 511, true},        {"FfFf", 65535, true},
                               {"123456789", 0x23456789, true}, {"ffffffff", 0xFFFFFFFF, true},
                               {"0x1f", 0x1f, false},   {"g", 0, false}};
  for (const auto& c : fromText) {
    EXPECT_EQ(HexStrToNum(c.text), c.value) << c.text;
    EXPECT_EQ(IsHexStr(c.text), c.isHex) << c.text;
  }

  // IntToHexStr writes lowercase with two digits per byte, unlike the uppercase NumToHexStr; a
  // zero or negative byte count gives an empty string.
  EXPECT_EQ(IntToHexStr(static_cast<unsigned char>(0xAB)), "ab");
  EXPECT_EQ(IntToHexStr(static_cast<unsigned char>(0x05)), "05");
  const unsigned char bytes[] = {0x00, 0x7F, 0xFE};
  EXPECT_EQ(IntToHexStr(bytes, 3), "007ffe");
  EXPECT_EQ(IntToHexStr(bytes, 0), "");
  EXPECT_EQ(IntToHexStr(bytes, -1), "");
}

TEST(StringUtil, CaseMappingTouchesOnlyAscii) {
  // Only ASCII letters change; the two non-ASCII letters pass through untouched both ways.
  std::u16string s = u"AbZ.PNG\u00c9\u00e9";
  ToLower(s);
  EXPECT_EQ(s, u"abz.png\u00c9\u00e9");
  ToHigher(s);
  EXPECT_EQ(s, u"ABZ.PNG\u00c9\u00e9");
}

TEST(StringUtil, Split) {
  using V = std::vector<std::string>;
  struct Case {
    std::string text;
    std::string delimiter;
    V pieces;
  };
  // A trailing delimiter adds no empty piece, but a leading or doubled one does. Empty text gives
  // no pieces, and an empty delimiter returns the text whole.
  const Case cases[] = {
      {"a,,b,", ",", {"a", "", "b"}}, {",a", ",", {"", "a"}},   {"", ",", {}},
      {"abc", ",", {"abc"}},          {"a::b", "::", {"a", "b"}}, {"abc", "", {"abc"}},
      {"", "", {}},
  };
  for (const auto& c : cases) {
    const std::string before = c.text;
    EXPECT_EQ(Split(c.text, c.delimiter), c.pieces) << c.text;
    // Split must leave its input text unchanged.
    EXPECT_EQ(c.text, before);
  }
}

}  // namespace
}  // namespace sarn
