#include "engine/util/code_page.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

namespace sarn {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char kDefaultChar = '?';
constexpr const char* kAnsiCodePage = "CP932";
constexpr const char* kOemCodePage = "CP437";

// The native byte order matches the in-memory layout of char32_t and char16_t, so buffers can be
// copied with memcpy without swapping.
const char* NativeUtf32() { return std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE"; }
const char* NativeUtf16() { return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE"; }

template <class S>
S CutAtNul(S text) {
  // For example, "ab\0cd" becomes "ab".
  const auto nul = text.find(typename S::value_type(0));
  if (nul != S::npos) text.resize(nul);
  return text;
}

// UTF-16 to code points; an unpaired surrogate becomes U+FFFD.
std::u32string DecodeUtf16(const std::u16string& text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        out.push_back(0x10000 + ((char32_t(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
        ++i;
      } else {
        // Only the high unit is replaced; the unit after it is then examined on its own.
        out.push_back(kReplacement);
      }
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      out.push_back(kReplacement);
    } else {
      out.push_back(u);
    }
  }
  return out;
}

// Inputs come from DecodeUtf16, which never exceeds U+10FFFF. For example, U+00E9 gives C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(char(c));
  } else if (c < 0x800) {
    out.push_back(char(0xC0 | (c >> 6)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(char(0xE0 | (c >> 12)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (c >> 18)));
    out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  }
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(char16_t(c));
  } else {
    // For example, U+1F600 leaves 0xF600, giving D83D and DE00.
    c -= 0x10000;
    out.push_back(char16_t(0xD800 + (c >> 10)));
    out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
  }
}

// UTF-8 to UTF-16. Overlong forms, surrogates, values above U+10FFFF and broken
// sequences give one U+FFFD per maximal ill-formed subpart, as Unicode recommends.
std::u16string DecodeUtf8(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    int extra;
    char32_t c;
    // Only the second byte is narrowed. E0 needs A0 or more to reject overlong forms, ED stops at
    // 9F to reject surrogates, F0 needs 90 or more, and F4 stops at 8F to cap at U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // C0, C1, F5 to FF and stray continuation bytes 80 to BF all fall to the else branch below.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      extra = 1;
      c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      extra = 2;
      c = b0 & 0x0F;
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      extra = 3;
      c = b0 & 0x07;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
    } else {
      out.push_back(char16_t(kReplacement));
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    // On a bad byte j stays on it, so that byte begins the next sequence. For example, E2 82 41
    // yields U+FFFD and then 'A'.
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= n) {
        ok = false;
        break;
      }
      const unsigned char b = static_cast<unsigned char>(text[j]);
      const unsigned char min = k == 0 ? lo : 0x80;
      const unsigned char max = k == 0 ? hi : 0xBF;
      if (b < min || b > max) {
        ok = false;
        break;
      }
      c = (c << 6) | (b & 0x3F);
    }
    if (ok) {
      AppendUtf16(out, c);
    } else {
      out.push_back(char16_t(kReplacement));
    }
    i = j;
  }
  return out;
}

std::string EncodeUtf8(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  // Going through code points turns each surrogate pair into one 4-byte sequence.
  for (const char32_t c : DecodeUtf16(text)) AppendUtf8(out, c);
  return out;
}

// Closes an iconv descriptor when it goes out of scope.
class CIconv {
 public:
  CIconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~CIconv() {
    if (ok()) iconv_close(cd_);
  }
  CIconv(const CIconv&) = delete;
  CIconv& operator=(const CIconv&) = delete;
  // iconv_open signals failure with (iconv_t)-1.
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// Converts `in` with `cd`; on a sequence the target cannot hold or the source does
// not allow, calls onBad(out) to append a stand-in and skips `badStep` input bytes.
// Returns the converted bytes.
template <class OnBad>
std::vector<char> RunIconv(iconv_t cd, const std::vector<char>& in, size_t badStep, OnBad onBad) {
  // The first guess of size is twice the input plus 16; E2BIG doubles it again.
  std::vector<char> out(in.size() * 2 + 16);
  char* inPtr = const_cast<char*>(in.data());
  size_t inLeft = in.size();
  size_t used = 0;
  while (inLeft > 0) {
    char* outPtr = out.data() + used;
    size_t outLeft = out.size() - used;
    // iconv advances both pointers and counters, so used is recomputed from what remains of
    // outLeft.
    const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    used = out.size() - outLeft;
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2 + 16);
    } else if (errno == EILSEQ) {
      // The buffer is trimmed so that onBad appends right after the converted text, then regrown
      // to make room for the rest.
      out.resize(used);
      onBad(out);
      used = out.size();
      out.resize(used * 2 + 16);
      // The step skips one UTF-32 code point (4 bytes) or one code-page byte, clamped so inLeft
      // cannot wrap.
      const size_t step = inLeft < badStep ? inLeft : badStep;
      inPtr += step;
      inLeft -= step;
    } else {  // EINVAL: an incomplete sequence at the end
      out.resize(used);
      onBad(out);
      used = out.size();
      break;
    }
  }
  out.resize(used);
  return out;
}

std::string ToCodePage(const std::u16string& text, const char* codePage) {
  if (text.empty()) return std::string();
  const std::u32string points = DecodeUtf16(text);
  CIconv conv(codePage, NativeUtf32());
  if (!conv.ok()) {
    // Without the converter keep ASCII and stand in for the rest.
    std::string out;
    for (const char32_t c : points) out.push_back(c < 0x80 ? char(c) : kDefaultChar);
    return out;
  }
  // These are the code points' raw bytes, in the order NativeUtf32 names.
  std::vector<char> in(points.size() * sizeof(char32_t));
  std::memcpy(in.data(), points.data(), in.size());
  const std::vector<char> out = RunIconv(conv.get(), in, sizeof(char32_t),
                                         [](std::vector<char>& o) { o.push_back(kDefaultChar); });
  return std::string(out.begin(), out.end());
}

std::u16string FromCodePage(const std::string& text, const char* codePage) {
  if (text.empty()) return std::u16string();
  CIconv conv(NativeUtf16(), codePage);
  if (!conv.ok()) {
    std::u16string out;
    for (const char c : text) out.push_back(static_cast<unsigned char>(c) < 0x80 ? char16_t(c) : char16_t(kReplacement));
    return out;
  }
  const std::vector<char> in(text.begin(), text.end());
  // U+FFFD is appended as two bytes in native order, matching the UTF-16 output around it.
  const std::vector<char> out = RunIconv(conv.get(), in, 1, [](std::vector<char>& o) {
    const char16_t r = char16_t(kReplacement);
    const char* p = reinterpret_cast<const char*>(&r);
    o.insert(o.end(), p, p + sizeof r);
  });
  // An odd trailing byte would be dropped by this division.
  std::u16string result(out.size() / sizeof(char16_t), u'\0');
  std::memcpy(result.data(), out.data(), result.size() * sizeof(char16_t));
  return result;
}

}  // namespace

// CP932 is decoded to UTF-16 and then encoded as UTF-8.
std::string sjis_to_utf8(std::string text) { return EncodeUtf8(FromCodePage(CutAtNul(std::move(text)), kAnsiCodePage)); }

std::string utf8_to_sjis(std::string text) { return ToCodePage(DecodeUtf8(CutAtNul(std::move(text))), kAnsiCodePage); }

std::u16string sjis_to_unicode(std::string text) { return FromCodePage(CutAtNul(std::move(text)), kAnsiCodePage); }

std::string unicode_to_sjis(std::u16string text) { return ToCodePage(CutAtNul(std::move(text)), kAnsiCodePage); }

// Because there is no cut here, embedded NUL units come through as zero bytes.
std::string unicode_to_utf8(std::u16string text) { return EncodeUtf8(text); }

std::u16string utf8_to_unicode(std::string text) { return DecodeUtf8(CutAtNul(std::move(text))); }

std::u16string ToUnicodeString(std::string text) { return DecodeUtf8(CutAtNul(std::move(text))); }

std::string utf16_to_mbs(std::u16string text) { return ToCodePage(CutAtNul(std::move(text)), kOemCodePage); }

std::u16string mbs_to_utf16(std::string text) { return FromCodePage(CutAtNul(std::move(text)), kOemCodePage); }

std::u16string ConvertStr(std::u16string text) { return text; }

bool IsSingleChar(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  // Lead bytes are 0x81 to 0x9F and 0xE0 to 0xFC, so 0x82 gives false and 0xB1 gives true.
  return !((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC));
}

bool IncludeMultiByte(const char* text) {
  if (!text) return false;
  for (; *text; ++text) {
    if (!IsSingleChar(*text)) return true;
  }
  return false;
}

}  // namespace sarn
