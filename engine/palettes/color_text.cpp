/*
 * Formats a colour for the colour window as upper-case hexadecimal text and as channel and
 * grey-density labels. It also parses hexadecimal clipboard text into an opaque colour offer and
 * reads the clipboard's text format.
 */
#include "engine/palettes/color_text.h"

#include <cctype>
#include <cstdint>
#include <vector>

#include "engine/util/code_page.h"
#include "engine/util/string_util.h"
#include "platform/clipboard.h"

namespace sarn {

std::string RGBStr(TBpp32 c) {
  std::string s = IntToHexStr(c.r) + IntToHexStr(c.g) + IntToHexStr(c.b);
  // Upper-cases the digits in place, whatever case IntToHexStr produces.
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

std::u16string ChannelLabel(char16_t channel, int value) {
  return std::u16string(1, channel) + u" : " + utf8_to_unicode(IntToString(value));
}

std::u16string DensityLabel(TBpp32 c) {
  if (c.r != c.g || c.g != c.b) return {};
  // Gives a grey's ink density as a truncated percentage: grey 128 gives (255 - 128) * 100 / 255 =
  // 49.
  const int density = (255 - (c.r + c.g + c.b) / 3) * 100 / 255;
  return u"[ " + utf8_to_unicode(IntToString(density)) + u" % ]";
}

TColorOffer ColorOfferFromText(const std::string& text) {
  TColorOffer offer;
  // Length alone decides the form. With seven characters the first is dropped unchecked, so
  // "#1A2B3C" and "x1A2B3C" both pass.
  if (text.size() != 6 && text.size() != 7) return offer;
  const std::string digits = text.size() == 7 ? text.substr(1) : text;
  if (!IsHexStr(digits)) return offer;
  const uint32_t v = HexStrToNum(digits);
  offer.valid = true;
  offer.color = TBpp32(static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16), 0xFF);
  offer.text = "#" + digits;
  return offer;
}

bool ClipboardText(std::string* text) {
  IClipboard& clip = ClipboardService();
  if (!clip.Open()) return false;
  std::vector<uint8_t> bytes;
  const bool ok = clip.HasFormat(TClipFormat::Text) && clip.GetData(TClipFormat::Text, &bytes);
  // The clipboard is closed before the result is checked, on success and failure alike.
  clip.Close();
  if (!ok) return false;
  std::string s(bytes.begin(), bytes.end());
  // Cuts the string at its first zero byte, dropping any terminating zero and everything after it.
  if (const size_t zero = s.find('\0'); zero != std::string::npos) s.resize(zero);
  *text = s;
  return true;
}

}  // namespace sarn
