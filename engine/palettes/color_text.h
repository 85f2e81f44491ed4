#pragma once
// The colour window's texts: the colour as hexadecimal text, the channel and ink
// density labels, and a colour offered from text on the clipboard.

#include <string>

#include "engine/raster/pixel.h"

namespace sarn {

// Six upper-case hexadecimal digits R, G, B, without "#".
std::string RGBStr(TBpp32 c);
// "R : 255" and the like.
std::u16string ChannelLabel(char16_t channel, int value);
// "[ 49 % ]" for a grey (the ink density: black 100, white 0); empty for a colour.
std::u16string DensityLabel(TBpp32 c);

// A colour offered by clipboard text: six hexadecimal digits of either case, or
// seven characters whose first (whatever it is) is dropped.
struct TColorOffer {
  bool valid = false;
  TBpp32 color;        // opaque
  std::string text;    // "#" and the six digits as they stand
};
TColorOffer ColorOfferFromText(const std::string& text);

// The clipboard's text up to its first zero byte; false when it holds no text or
// cannot be opened.
bool ClipboardText(std::string* text);

}  // namespace sarn
