#pragma once
// What the model file readers share: the whole file read under a size limit, the
// text cut into lines and blank-separated tokens, and strict number conversion.
//
// Both formats are read as bytes ending at the first zero byte; only ASCII is
// examined. Blanks are space, TAB and CR, so CR LF files read like LF ones. Empty
// lines are dropped.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace sarn {

// A model file over 512 MiB, or a model of more vertices or faces than this, is
// refused: nothing a drawing guide needs comes near, and the limit keeps a hostile
// file from exhausting memory.
constexpr uint64_t kModelFileMaxBytes = uint64_t{512} << 20;
constexpr int kModelMaxElements = 2000000;

// The characters 0 to 9 of text, in order ('V(12' gives '12', '-3' gives '3').
std::string getNumberPart(const std::string& text);
// text without its TAB, LF and CR characters.
std::string removeTab(const std::string& text);

// A whole model file in memory, read without first clearing the block (models are
// large, and every page touched twice costs).
class CModelFile {
 public:
  // False when the file is missing, not a regular file, empty, unreadable, larger
  // than kModelFileMaxBytes or changed size while it was read.
  bool Open(const std::u16string& path);
  const char* Data() const { return data_.get(); }
  uint64_t Size() const { return size_; }

 private:
  std::unique_ptr<char[]> data_;
  uint64_t size_ = 0;
};

// One line's tokens: the first kMaxTokens kept. count is exact up to kMaxTokens;
// kMaxTokens + 1 stands for any more (nothing the readers look at lies further, and
// the rest of a long line is not scanned).
struct TModelLine {
  static constexpr int kMaxTokens = 5;
  std::string_view tokens[kMaxTokens];
  int count = 0;
};

// Walks the lines of a text.
class CModelLines {
 public:
  // The text runs from data for size bytes, or to its first zero byte.
  CModelLines(const void* data, uint64_t size);
  // The next line with at least one token; false at the end of the text.
  bool Next(TModelLine* line);
  // Bytes walked so far, for progress.
  uint64_t Position() const { return static_cast<uint64_t>(p_ - begin_); }
  uint64_t Size() const { return static_cast<uint64_t>(end_ - begin_); }
  // Lines of the text, and lines that start (after blanks) with `a` or `b` followed
  // by a blank: bounds on what a reader can append, taken from the text itself.
  void CountLines(int64_t* all, char a, int64_t* withA, char b, int64_t* withB) const;

 private:
  const char* begin_;
  const char* p_;
  const char* end_;
};

// The whole token as a finite decimal number (an optional sign, digits, point,
// exponent); an empty token is 0. False for anything else.
bool ModelToDouble(std::string_view text, double* value);
// The whole token as a 32-bit integer (optional sign); an empty token is 0.
bool ModelToInt(std::string_view text, int* value);
// The digits of the token (getNumberPart) as a 32-bit integer; none is 0. False when
// the value does not fit.
bool ModelDigitsToInt(std::string_view text, int* value);

}  // namespace sarn
