#include "engine/3d/model_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/util/file_probe.h"

namespace sarn {

namespace {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

std::string getNumberPart(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c >= '0' && c <= '9') out += c;
  }
  return out;
}

std::string removeTab(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '\t' && c != '\n' && c != '\r') out += c;
  }
  return out;
}

bool ReadModelFile(const std::u16string& path, CFileRead* file) {
  // Refused before it is read, and once more after, in case it grew meanwhile.
  if (GetFileSize(path) > kModelFileMaxBytes) return false;
  if (!file->Open(path)) return false;
  return file->size <= kModelFileMaxBytes;
}

CModelLines::CModelLines(const void* data, uint64_t size) {
  begin_ = static_cast<const char*>(data);
  p_ = begin_;
  end_ = begin_ + size;
  if (size > 0) {
    if (const void* zero = std::memchr(begin_, 0, static_cast<size_t>(size))) end_ = static_cast<const char*>(zero);
  }
}

bool CModelLines::Next(TModelLine* line) {
  while (p_ < end_) {
    const char* eol = static_cast<const char*>(std::memchr(p_, '\n', static_cast<size_t>(end_ - p_)));
    if (!eol) eol = end_;
    const char* s = p_;
    p_ = eol < end_ ? eol + 1 : end_;
    line->count = 0;
    while (s < eol) {
      while (s < eol && IsBlank(*s)) ++s;
      if (s == eol) break;
      const char* t = s;
      while (s < eol && !IsBlank(*s)) ++s;
      if (line->count < TModelLine::kMaxTokens) {
        line->tokens[line->count] = std::string_view(t, static_cast<size_t>(s - t));
      }
      ++line->count;
    }
    if (line->count > 0) return true;
  }
  return false;
}

bool ModelToDouble(std::string_view text, double* value) {
  if (text.empty()) {
    *value = 0;
    return true;
  }
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars takes a minus sign but not a plus sign.
  if (*first == '+' && last - first > 1 && first[1] != '-') ++first;
  double v = 0;
  const auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
  if (ec != std::errc() || ptr != last || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

bool ModelToInt(std::string_view text, int* value) {
  if (text.empty()) {
    *value = 0;
    return true;
  }
  const char* first = text.data();
  const char* last = first + text.size();
  if (*first == '+' && last - first > 1 && first[1] != '-') ++first;
  int v = 0;
  const auto [ptr, ec] = std::from_chars(first, last, v, 10);
  if (ec != std::errc() || ptr != last) return false;
  *value = v;
  return true;
}

bool ModelDigitsToInt(std::string_view text, int* value) {
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') continue;
    v = v * 10 + (c - '0');
    if (v > INT32_MAX) return false;
  }
  *value = static_cast<int>(v);
  return true;
}

}  // namespace sarn
