// The colour window's texts and the colour offered by clipboard text.

#include <gtest/gtest.h>

#include "engine/palettes/color_text.h"
#include "engine/util/clipboard.h"

namespace sarn {
namespace {

TEST(ColorText, LabelsOfAColour) {
  // The label is six uppercase hex digits in red, green, blue order with no alpha.
  EXPECT_EQ(RGBStr(TBpp32(0, 128, 255, 255)), "FF8000");
  EXPECT_EQ(RGBStr(Bpp32(0xFF808080)), "808080");
  EXPECT_EQ(ChannelLabel(u'R', 128), u"R : 128");
  // The label shows darkness in percent: grey 0x80 gives 49 %, black 100 % and white 0 %; a colour
  // that is not grey gives an empty label.
  EXPECT_EQ(DensityLabel(Bpp32(0xFF808080)), u"[ 49 % ]");
  EXPECT_EQ(DensityLabel(Bpp32(0xFF000000)), u"[ 100 % ]");
  EXPECT_EQ(DensityLabel(Bpp32(0xFFFFFFFF)), u"[ 0 % ]");
  EXPECT_EQ(DensityLabel(Bpp32(0xFF800000)), u"");
}

// An offer is six hex digits with an optional leading '#' or 'x'. A leading 'x' is offered as '#'
// and letter case is kept; five digits, a non-hex digit or a seventh digit make the text invalid.
TEST(ColorText, OffersFromClipboardText) {
  struct Case {
    const char* text;
    bool valid;
    uint32_t color;
    const char* offer;
  } cases[] = {
      {"#1a2B3c", true, 0xFF1A2B3C, "#1a2B3c"}, {"x1a2b3c", true, 0xFF1A2B3C, "#1a2b3c"},
      {"FF8000", true, 0xFFFF8000, "#FF8000"},  {"1a2b3", false, 0, ""},
      {"#1a2b3g", false, 0, ""},                {"", false, 0, ""},
      {"#1a2b3c4", false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TColorOffer o = ColorOfferFromText(c.text);
    EXPECT_EQ(o.valid, c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(o.color, Bpp32(c.color));
    EXPECT_EQ(o.text, c.offer);
  }
}

// The text goes through the system clipboard; once the clipboard is emptied, reading it fails.
TEST(ColorText, ClipboardTextRoundTrip) {
  ASSERT_TRUE(SetClipboard("#1a2B3c"));
  std::string t;
  ASSERT_TRUE(ClipboardText(&t));
  EXPECT_EQ(t, "#1a2B3c");
  SetClipboardEmpty();
  EXPECT_FALSE(ClipboardText(&t));
}

}  // namespace
}  // namespace sarn
