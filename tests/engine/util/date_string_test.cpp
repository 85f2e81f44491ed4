/*
 * Tests the date and time text helpers. FigureString pads integers with zeros, and the day and
 * clock helpers join such fields with an optional separator. The moment functions format a Unix
 * time in the local zone named by TZ. The zone fixture saves TZ in SetUp, and TearDown puts it
 * back and calls tzset, so a zone change does not leak into other tests. Helpers that read the
 * current time are checked only for the shape of their text.
 */
#include "engine/util/date_string.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <optional>
#include <string>

namespace sarn {
namespace {

TEST(DateString, FigureString) {
  struct Case {
    int value, digits;
    const char* text;
  };
  // A width is a minimum, so 1234 with 2 stays "1234". A width of zero or less gives the bare
  // number. A negative value keeps its minus sign ahead of the padding, so -5 with 2 gives "-05".
  const Case cases[] = {
      {7, 3, "007"},   {5, 6, "0005"},  {1234, 2, "1234"}, {12, 1, "12"},   {0, 2, "00"},
      {0, 4, "0000"},  {100, 3, "100"}, {99, 3, "099"},    {9, 2, "09"},    {10, 2, "10"},
      {999, 4, "0999"}, {1000, 4, "1000"}, {2016, 4, "2016"}, {12345, 4, "12345"},
      {5, 0, "5"},     {5, -3, "5"},    {-5, 2, "-05"},    {-5, 4, "-0005"}, {-123, 1, "-123"},
      {INT_MIN, 2, "-02147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(FigureString(c.value, c.digits), c.text) << c.value << "/" << c.digits;
}

TEST(DateString, Compositions) {
  // The day is year, month and day with widths 4, 2 and 2: year 12016 keeps all five digits and
  // year 16 becomes "0016". A separator of any length goes between the fields.
  EXPECT_EQ(DayString(2016, 8, 13), "20160813");
  EXPECT_EQ(DayString(2016, 1, 2), "20160102");
  EXPECT_EQ(DayStringSep(2016, 8, 13, "/"), "2016/08/13");
  EXPECT_EQ(DayStringSep(2016, 1, 2, ""), "20160102");
  EXPECT_EQ(DayStringSep(2016, 1, 2, " - "), "2016 - 01 - 02");
  EXPECT_EQ(DayString(12016, 8, 13), "120160813");
  EXPECT_EQ(DayString(16, 8, 13), "00160813");
  EXPECT_EQ(ClockString(9, 5), "0905");
  // With no separator given, ClockStringSep uses ":".
  EXPECT_EQ(ClockStringSep(9, 5), "09:05");
  EXPECT_EQ(ClockStringSep(0, 0), "00:00");
  EXPECT_EQ(ClockString(9, 5, 7), "090507");
  EXPECT_EQ(ClockString(23, 59, 59), "235959");
  EXPECT_EQ(ClockStringSep(9, 5, 7, "."), "09.05.07");
  EXPECT_EQ(ClockStringSep(9, 5, 7, "::"), "09::05::07");
}

// Sets TZ for one test and puts the previous value back.
class DateStringZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // `saved_` stays empty when TZ was unset, so TearDown unsets it instead of leaving an empty
    // value.
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
  }
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    // tzset makes the C library reread TZ; without it, later local-time conversions could still
    // use the old zone.
    tzset();
  }
  static void Zone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  std::optional<std::string> saved_;
};

TEST_F(DateStringZoneTest, MomentsInFixedZones) {
  struct Case {
    const char* tz;
    int64_t moment;
    const char* dayClock;
    const char* iso;
  };
  // POSIX TZ strings give the offset west of UTC, so "JST-9" is UTC+9 and "NST3:30" is UTC-3:30.
  // The cases include zones on half and quarter hours, and a year past 9999 written with five
  // digits.
  const Case cases[] = {
      {"UTC0", 0, "1970-01-01T00:00:00", "1970-01-01T00:00:00+00:00"},
      {"UTC0", -1, "1969-12-31T23:59:59", "1969-12-31T23:59:59+00:00"},
      {"UTC0", 253402300800, "10000-01-01T00:00:00", "10000-01-01T00:00:00+00:00"},
      {"JST-9", 1471046707, "2016-08-13T09:05:07", "2016-08-13T09:05:07+09:00"},
      // Daylight saving: the offset is the one in force at that moment.
      {"EST5EDT,M3.2.0,M11.1.0", 1471093507, "2016-08-13T09:05:07", "2016-08-13T09:05:07-04:00"},
      {"EST5EDT,M3.2.0,M11.1.0", 1451743507, "2016-01-02T09:05:07", "2016-01-02T09:05:07-05:00"},
      {"IST-5:30", 0, "1970-01-01T05:30:00", "1970-01-01T05:30:00+05:30"},
      {"NPT-5:45", 0, "1970-01-01T05:45:00", "1970-01-01T05:45:00+05:45"},
      {"NST3:30", 0, "1969-12-31T20:30:00", "1969-12-31T20:30:00-03:30"},
  };
  for (const Case& c : cases) {
    Zone(c.tz);
    EXPECT_EQ(DayClockString(c.moment), c.dayClock) << c.tz << " " << c.moment;
    EXPECT_EQ(ISO8601(c.moment), c.iso) << c.tz << " " << c.moment;
  }
}

TEST_F(DateStringZoneTest, UnconvertibleMomentGivesEmptyText) {
  Zone("UTC0");
  // INT64_MAX cannot be converted to a calendar time, and both functions return empty text for it.
  EXPECT_EQ(DayClockString(INT64_MAX), "");
  EXPECT_EQ(ISO8601(INT64_MAX), "");
}

bool AllDigits(const std::string& s) {
  for (char ch : s) {
    if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
  }
  // An empty string does not count as a field of digits.
  return !s.empty();
}

// The shape of text made of two-digit (or four-digit) fields with a separator between.
bool Fields(const std::string& s, std::initializer_list<int> widths, const std::string& sep) {
  size_t at = 0;
  bool first = true;
  for (int w : widths) {
    if (!first) {
      if (s.compare(at, sep.size(), sep) != 0) return false;
      at += sep.size();
    }
    first = false;
    // The bounds check comes first, so a short string fails instead of reading past its end.
    if (at + static_cast<size_t>(w) > s.size() || !AllDigits(s.substr(at, static_cast<size_t>(w)))) return false;
    at += static_cast<size_t>(w);
  }
  // Nothing may follow the last field.
  return at == s.size();
}

TEST_F(DateStringZoneTest, CurrentMomentCompositions) {
  Zone("UTC0");
  EXPECT_TRUE(Fields(LocalDayString(), {4, 2, 2}, ""));
  EXPECT_TRUE(Fields(LocalDayStringSep("/"), {4, 2, 2}, "/"));
  EXPECT_TRUE(Fields(LocalClockString2(), {2, 2}, ""));
  EXPECT_TRUE(Fields(LocalClockString2Sep(), {2, 2}, ":"));
  EXPECT_TRUE(Fields(LocalClockString3(), {2, 2, 2}, ""));
  EXPECT_TRUE(Fields(LocalClockString3Sep("."), {2, 2, 2}, "."));
  const std::string iso = ISO8601();
  // 25 characters: 19 for the date and time plus 6 for "+00:00".
  ASSERT_EQ(iso.size(), 25u);
  EXPECT_EQ(iso.substr(19), "+00:00");
  EXPECT_TRUE(Fields(iso.substr(0, 10), {4, 2, 2}, "-"));
  EXPECT_EQ(iso[10], 'T');
  EXPECT_TRUE(Fields(iso.substr(11, 8), {2, 2, 2}, ":"));
  // The current month is 1..12, not 0..11.
  const int month = std::stoi(LocalDayString().substr(4, 2));
  EXPECT_GE(month, 1);
  EXPECT_LE(month, 12);
}

}  // namespace
}  // namespace sarn
