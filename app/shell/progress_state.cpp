#include "app/shell/progress_state.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/util/manga_string.h"

namespace sarn {

namespace {

std::u16string Widen(const char* begin, const char* end) { return std::u16string(begin, end); }

std::u16string DecimalText(int64_t value) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return Widen(buf, res.ptr);
}

// Whole seconds between the start and now; a clock that went back counts as 0.
int64_t ElapsedSeconds(uint64_t start, uint64_t now) {
  return now > start ? static_cast<int64_t>((now - start) / 1000) : 0;
}

}  // namespace

std::u16string FixedText(double value, int digits) {
  if (!std::isfinite(value)) value = 0.0;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, digits);
  if (res.ec != std::errc()) return u"0";
  return Widen(buf, res.ptr);
}

void CProgressState::Initialize(uint64_t now) {
  startTick = now;
  cancel = 0;
}

void CProgressState::Report(const CProgressCallbackInfo& info, uint64_t now) {
  text.clear();
  switch (info.type) {
    case 0: {
      const double p = info.percent;
      if (p < lastPercent) startTick = now;  // a new pass restarts the clock
      lastPercent = p;
      barPosition = std::isfinite(p) ? static_cast<int>(std::trunc(std::clamp(p, -1e9, 1e9))) : 0;
      if (p != 0.0 && std::isfinite(p)) {
        text = FixedText(p, 2) + u" % (";
        const double elapsed = now > startTick ? static_cast<double>(now - startTick) : 0.0;
        const double total = elapsed * (100.0 / p);
        // An estimate below the time already spent (above 100 %, or a finished pass
        // whose clock moved on) shows no time left rather than a negative one.
        const double left = static_cast<double>(startTick) + total - static_cast<double>(now);
        const int64_t leftMs = left > 0.0 && left < 9.0e15 ? static_cast<int64_t>(left) : 0;
        SParam(0, DecimalText(leftMs / 1000));
        text += S(TMangaString(96));
        text += u" )";
      }
      break;
    }
    case 2:
      barPosition = ((info.count % 100) + 100) % 100;
      SParam(0, DecimalText(ElapsedSeconds(startTick, now)));
      text = S(TMangaString(97));
      break;
    case 1: {
      const int m = info.max == 0 ? 1 : info.max;
      const double pos = static_cast<double>(info.cur) / m * 100.0;
      barPosition = static_cast<int>(std::trunc(std::clamp(pos, -1e9, 1e9)));
      SParam(0, DecimalText(ElapsedSeconds(startTick, now)));
      text = DecimalText(info.cur) + u"/" + DecimalText(m) + u" : " + S(TMangaString(97));
      break;
    }
    default:
      break;
  }
}

}  // namespace sarn
