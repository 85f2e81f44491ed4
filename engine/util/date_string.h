#pragma once
// Dates, clock times and moments as short strings of digits and separators. A moment
// is a count of seconds since 1970-01-01 00:00:00 UTC, shown in the machine's local
// time. Nothing here is localised.

#include <cstdint>
#include <string>

namespace sarn {

// The decimal value with leading zeros up to `digits`, but never past 4 digits:
// (7, 3) -> "007", (5, 6) -> "0005", (1234, 2) -> "1234". A negative value keeps its
// sign in front of the zeros: (-5, 2) -> "-05".
std::string FigureString(int value, int digits);

// 20160813 and, with sep "/", 2016/08/13.
std::string DayString(int year, int month, int day);
std::string DayStringSep(int year, int month, int day, const std::string& sep);
// 0905 and 09:05.
std::string ClockString(int hour, int minute);
std::string ClockStringSep(int hour, int minute);
// 090507 and, with sep ".", 09.05.07.
std::string ClockString(int hour, int minute, int second);
std::string ClockStringSep(int hour, int minute, int second, const std::string& sep);

// 2016-08-13T09:05:07 in local time, no zone; empty when the moment cannot be converted.
std::string DayClockString(int64_t moment);

// The same compositions for the current local date and time.
std::string LocalDayString();
std::string LocalDayStringSep(const std::string& sep);
std::string LocalClockString2();
std::string LocalClockString2Sep();
std::string LocalClockString3();
std::string LocalClockString3Sep(const std::string& sep);

// 2016-08-13T09:05:07+09:00: local time followed by the local offset from UTC at that
// moment ("+00:00" for UTC, "-05:00" west of it). Empty when the moment cannot be
// converted. The overload without a moment reads the clock once.
std::string ISO8601();
std::string ISO8601(int64_t moment);

}  // namespace sarn
