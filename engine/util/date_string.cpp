#include "engine/util/date_string.h"

#include <ctime>

#include "engine/util/string_util.h"

namespace sarn {
namespace {

// Local time of a moment, copied out at once. tzset first so a changed TZ is honoured
// the same way localtime() would.
bool LocalTime(int64_t moment, std::tm& out) {
  const auto t = static_cast<std::time_t>(moment);
  if (static_cast<int64_t>(t) != moment) return false;
  tzset();
  return localtime_r(&t, &out) != nullptr;
}

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

// The fields of a local time as the date and clock compositions take them.
int Year(const std::tm& t) { return t.tm_year + 1900; }
int Month(const std::tm& t) { return t.tm_mon + 1; }

}  // namespace

std::string FigureString(int value, int digits) {
  int zeros = 0;
  if (value <= 999 && digits >= 4) ++zeros;
  if (value <= 99 && digits >= 3) ++zeros;
  if (value <= 9 && digits >= 2) ++zeros;
  std::string text = IntToString(value);
  // The zeros go after a minus sign, where they read as padding.
  text.insert(value < 0 ? 1 : 0, static_cast<size_t>(zeros), '0');
  return text;
}

std::string DayString(int year, int month, int day) {
  return FigureString(year, 4) + FigureString(month, 2) + FigureString(day, 2);
}

std::string DayStringSep(int year, int month, int day, const std::string& sep) {
  return FigureString(year, 4) + sep + FigureString(month, 2) + sep + FigureString(day, 2);
}

std::string ClockString(int hour, int minute) { return FigureString(hour, 2) + FigureString(minute, 2); }

std::string ClockStringSep(int hour, int minute) {
  return FigureString(hour, 2) + ":" + FigureString(minute, 2);
}

std::string ClockString(int hour, int minute, int second) {
  return FigureString(hour, 2) + FigureString(minute, 2) + FigureString(second, 2);
}

std::string ClockStringSep(int hour, int minute, int second, const std::string& sep) {
  return FigureString(hour, 2) + sep + FigureString(minute, 2) + sep + FigureString(second, 2);
}

std::string DayClockString(int64_t moment) {
  std::tm t{};
  if (!LocalTime(moment, t)) return std::string();
  return DayStringSep(Year(t), Month(t), t.tm_mday, "-") + "T" +
         ClockStringSep(t.tm_hour, t.tm_min, t.tm_sec, ":");
}

std::string LocalDayString() {
  std::tm t{};
  if (!LocalTime(Now(), t)) return std::string();
  return DayString(Year(t), Month(t), t.tm_mday);
}

std::string LocalDayStringSep(const std::string& sep) {
  std::tm t{};
  if (!LocalTime(Now(), t)) return std::string();
  return DayStringSep(Year(t), Month(t), t.tm_mday, sep);
}

std::string LocalClockString2() {
  std::tm t{};
  if (!LocalTime(Now(), t)) return std::string();
  return ClockString(t.tm_hour, t.tm_min);
}

std::string LocalClockString2Sep() {
  std::tm t{};
  if (!LocalTime(Now(), t)) return std::string();
  return ClockStringSep(t.tm_hour, t.tm_min);
}

std::string LocalClockString3() {
  std::tm t{};
  if (!LocalTime(Now(), t)) return std::string();
  return ClockString(t.tm_hour, t.tm_min, t.tm_sec);
}

std::string LocalClockString3Sep(const std::string& sep) {
  std::tm t{};
  if (!LocalTime(Now(), t)) return std::string();
  return ClockStringSep(t.tm_hour, t.tm_min, t.tm_sec, sep);
}

std::string ISO8601() { return ISO8601(Now()); }

std::string ISO8601(int64_t moment) {
  std::tm t{};
  if (!LocalTime(moment, t)) return std::string();
  // The zone is the real offset of that local time (daylight saving included), so
  // the stamp names the same instant on every machine.
  const long offset = t.tm_gmtoff;
  const long minutes = (offset < 0 ? -offset : offset) / 60;
  return DayStringSep(Year(t), Month(t), t.tm_mday, "-") + "T" +
         ClockStringSep(t.tm_hour, t.tm_min, t.tm_sec, ":") + (offset < 0 ? "-" : "+") +
         FigureString(static_cast<int>(minutes / 60), 2) + ":" +
         FigureString(static_cast<int>(minutes % 60), 2);
}

}  // namespace sarn
