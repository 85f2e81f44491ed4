/*
 * Pins the text forms the engine's files use for numbers, booleans and colours: compact and
 * general number printing, colour hex in both directions, whole-text parsing of doubles and ints,
 * and independence from the process locale. Each table test runs every case and tags a failure
 * with its input, so one bad case does not hide the others.
 */
#include "engine/files/value_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "engine/util/string_util.h"

namespace sarn {
namespace {

TEST(ValueText, CompactNumbers) {
  struct TCase {
    double value;
    const char* text;
  };
  // Cases cover whole values, up to three decimals (1/3 gives "0.333"), negative zero printing as
  // "0", values beyond the int range printed in full, and both sides of a near-whole value:
  // 2.99999 is expected as "3.000" but 7.00003 as "7".
  const TCase cases[] = {
      {12, "12"},         {2.5, "2.5"},       {1.25, "1.25"},     {1.0 / 3, "0.333"},   {2.99999, "3.000"},
      {7.00003, "7"},     {-7.00003, "-7"},   {-0.5, "-0.5"},     {30.5, "30.5"},       {0.75, "0.75"},
      {0, "0"},           {-0.0, "0"},        {-12, "-12"},       {2.125, "2.125"},     {-1.0 / 3, "-0.333"},
      {0.1, "0.1"},       {1e10, "10000000000"}, {-3e9, "-3000000000"}, {2147483647.0, "2147483647"},
      {-2147483648.0, "-2147483648"},
  };
  for (const TCase& c : cases) EXPECT_EQ(ToString(c.value), c.text) << c.value;
}

TEST(ValueText, GeneralNumbersIntegersAndBooleans) {
  EXPECT_EQ(DoubleToString(1.0), "1");
  EXPECT_EQ(DoubleToString(0.5), "0.5");
  // Unlike ToString, DoubleToString keeps six significant digits, so 1/3 gives 0.333333, not
  // 0.333.
  EXPECT_EQ(DoubleToString(1.0 / 3), "0.333333");
  EXPECT_EQ(IntToString(-42), "-42");
  EXPECT_EQ(BoolToString(true), "true");
  EXPECT_EQ(BoolToString(false), "false");
  EXPECT_TRUE(ToBool("true"));
  // Only the exact lowercase word is true: other letter case, digits, the empty string and padding
  // all read false.
  for (const char* text : {"True", "TRUE", "1", "", " true", "false"}) EXPECT_FALSE(ToBool(text)) << text;
}

TEST(ValueText, Colours) {
  // ColorToString drops the top byte and writes the low three bytes as six upper-case hex digits,
  // so 0x12ABCDEF gives ABCDEF.
  EXPECT_EQ(ColorToString(TBpp32(0xFF000000u)), "000000");
  EXPECT_EQ(ColorToString(TBpp32(0u)), "000000");
  EXPECT_EQ(ColorToString(TBpp32(0x12ABCDEFu)), "ABCDEF");
  EXPECT_EQ(ColorToString(TBpp32(0x80010203u)), "010203");
  struct TCase {
    const char* text;
    uint32_t colour;
  };
  // StringToColor ignores letter case and any alpha digits and always returns an opaque colour:
  // eight digits 80ABCDEF lose the 80, empty text is opaque black, and short text fills the low
  // bytes, so "ff" gives 0xFF0000FF.
  const TCase cases[] = {{"ABCDEF", 0xFFABCDEFu}, {"abcdef", 0xFFABCDEFu}, {"000000", 0xFF000000u},
                         {"80ABCDEF", 0xFFABCDEFu}, {"", 0xFF000000u},    {"ff", 0xFF0000FFu}};
  for (const TCase& c : cases) EXPECT_EQ(StringToColor(c.text).Word(), c.colour) << c.text;
  // Every colour survives, made opaque.
  for (uint32_t v : {0x00000000u, 0x7F102030u, 0xFFFFFFFFu, 0x01FEDCBAu}) {
    EXPECT_EQ(StringToColor(ColorToString(TBpp32(v))).Word(), v | 0xFF000000u);
  }
}

TEST(ValueText, WholeTextNumbers) {
  struct TDouble {
    const char* text;
    bool ok;
    double value;
  };
  // The whole text must be one decimal number: signs, a bare leading or trailing point and
  // exponents pass, while spaces at either end, a comma, hex, a second point and an overflowing
  // 1e999 fail.
  const TDouble doubles[] = {{"12", true, 12},     {"-2.5", true, -2.5}, {"+0.75", true, 0.75}, {"1e3", true, 1000},
                             {".5", true, 0.5},    {"3.", true, 3},      {"", false, 0},        {" 1", false, 0},
                             {"1 ", false, 0},     {"1,5", false, 0},    {"+-1", false, 0},     {"+", false, 0},
                             {"0x10", false, 0},   {"1.5.2", false, 0},  {"1e999", false, 0},   {"abc", false, 0}};
  for (const TDouble& c : doubles) {
    // The -99 sentinel shows that a rejected text leaves the output untouched.
    double v = -99;
    EXPECT_EQ(StringToDouble(c.text, &v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : -99) << c.text;
  }
  double v = 0;
  // inf and nan are still accepted as words.
  EXPECT_TRUE(StringToDouble("inf", &v));
  EXPECT_TRUE(std::isinf(v));
  EXPECT_TRUE(StringToDouble("nan", &v));
  EXPECT_TRUE(std::isnan(v));

  struct TInt {
    const char* text;
    bool ok;
    int value;
  };
  // Ints take the full 32-bit range but no point, exponent, hex or padding, and one past the top
  // fails; -2147483647 - 1 spells the lowest int without a literal that overflows int.
  const TInt ints[] = {{"300", true, 300},         {"-5", true, -5},           {"+7", true, 7},
                       {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
                       {"2147483648", false, 0},   {"12.5", false, 0},         {"1e2", false, 0},
                       {"", false, 0},             {" 3", false, 0},           {"3 ", false, 0},
                       {"0x1F", false, 0}};
  for (const TInt& c : ints) {
    int i = -99;
    EXPECT_EQ(StringToInt(c.text, &i), c.ok) << c.text;
    EXPECT_EQ(i, c.ok ? c.value : -99) << c.text;
  }
}

TEST(ValueText, UserLocaleChangesNothing) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // The name is copied because the string setlocale returns may be overwritten by the next
  // setlocale call.
  const std::string saved = previous ? previous : "C";
  bool comma = false;
  // The first of these decimal-comma locales that is installed is enough.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
    if (std::setlocale(LC_ALL, name)) {
      comma = true;
      break;
    }
  }
  // Skipping here leaves the locale unchanged, since no setlocale call succeeded.
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma installed";
  EXPECT_EQ(ToString(2.5), "2.5");
  EXPECT_EQ(DoubleToString(0.5), "0.5");
  double v = 0;
  EXPECT_TRUE(StringToDouble("2.5", &v));
  EXPECT_EQ(v, 2.5);
  // A comma is rejected even while the process locale's own decimal mark is a comma.
  EXPECT_FALSE(StringToDouble("2,5", &v));
  // Only EXPECT checks come before this, so a failure still reaches the restore and later tests
  // run in the old locale.
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace sarn
