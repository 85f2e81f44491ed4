/*
 * Gives the model readers raw bytes and a tokenizer over them. CModelFile owns a buffer that it
 * fills with POSIX reads. CModelLines only points into a buffer it is given, so that buffer must
 * outlive the walker. The number conversions use std::from_chars, which ignores the locale and
 * must consume the whole token.
 */
#include "engine/3d/model_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/util/file_open.h"
#include "engine/util/native_path.h"

namespace sarn {

namespace {

// LF is not a blank, because Next and CountLines treat it as the end of a line.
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

bool CModelFile::Open(const std::u16string& path) {
  // Cleared first, so a failed Open leaves an empty file and not stale data.
  data_.reset();
  size_ = 0;
  std::string native;
  if (!ToNativePath(path, native)) return false;
  const int fd = OpenRegularFile(native);
  if (fd < 0) return false;
  // Closes the descriptor on every return below, whether it succeeds or fails.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  // Sized from the open file, so it cannot be swapped in between.
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return false;
  const uint64_t length = static_cast<uint64_t>(st.st_size);
  if (length > kModelFileMaxBytes) return false;
  // The nothrow form returns null instead of throwing when the allocation fails.
  std::unique_ptr<char[]> data(new (std::nothrow) char[static_cast<size_t>(length)]);
  if (!data) return false;
  uint64_t got = 0;
  while (got < length) {
    const ssize_t n = ::read(fd, data.get() + got, static_cast<size_t>(length - got));
    // A read interrupted by a signal is retried instead of failing.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // shrank meanwhile, or a read error
    got += static_cast<uint64_t>(n);
  }
  // Stored only after every byte has arrived, so a partial read leaves nothing behind.
  data_ = std::move(data);
  size_ = length;
  return true;
}

CModelLines::CModelLines(const void* data, uint64_t size) {
  begin_ = static_cast<const char*>(data);
  p_ = begin_;
  end_ = begin_ + size;
  if (size > 0) {
    // The walk ends at the first zero byte, so data after it is never seen.
    if (const void* zero = std::memchr(begin_, 0, static_cast<size_t>(size))) end_ = static_cast<const char*>(zero);
  }
}

bool CModelLines::Next(TModelLine* line) {
  // One pass over the bytes: blanks part tokens, LF ends the line.
  const char* s = p_;
  const char* const end = end_;
  while (s < end) {
    // Reset on each pass, so a line holding only blanks loops on to the next line.
    line->count = 0;
    while (s < end && *s != '\n') {
      if (IsBlank(*s)) {
        ++s;
        continue;
      }
      if (line->count == TModelLine::kMaxTokens) {
        // For "f 1 2 3 4 5" five tokens are kept, the sixth sets count to 6, and the rest of the
        // line is skipped.
        ++line->count;  // more than the readers look at: skip to the line's end
        const void* eol = std::memchr(s, '\n', static_cast<size_t>(end - s));
        s = eol ? static_cast<const char*>(eol) : end;
        break;
      }
      const char* t = s;
      while (s < end && *s != '\n' && !IsBlank(*s)) ++s;
      line->tokens[line->count++] = std::string_view(t, static_cast<size_t>(s - t));
    }
    if (s < end) ++s;  // the LF
    if (line->count > 0) {
      p_ = s;
      return true;
    }
  }
  p_ = s;
  return false;
}

void CModelLines::CountLines(int64_t* all, char a, int64_t* withA, char b, int64_t* withB) const {
  int64_t n = 0, na = 0, nb = 0;
  bool lineStart = true;
  for (const char* s = begin_; s < end_; ++s) {
    const char c = *s;
    if (c == '\n') {
      ++n;
      lineStart = true;
    } else if (lineStart && !IsBlank(c)) {
      lineStart = false;
      // The first character must stand alone: "v 1" counts for 'v' but "vt 1" does not, and a
      // character at the very end of the text is not counted.
      if (s + 1 < end_ && IsBlank(s[1])) {
        na += c == a ? 1 : 0;
        nb += c == b ? 1 : 0;
      }
    }
  }
  *all = n + 1;
  *withA = na;
  *withB = nb;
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
  // ptr != last rejects trailing text such as "1.5x". isfinite rejects the "inf" and "nan"
  // spellings that from_chars accepts.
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
  // A value outside int gives result_out_of_range, and this check rejects it.
  if (ec != std::errc() || ptr != last) return false;
  *value = v;
  return true;
}

bool ModelDigitsToInt(std::string_view text, int* value) {
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') continue;
    v = v * 10 + (c - '0');
    // Checked after each digit, so v never leaves int64. "3000000000" fails on its last digit.
    if (v > INT32_MAX) return false;
  }
  *value = static_cast<int>(v);
  return true;
}

}  // namespace sarn
