// Reference pictures of Japanese text blocks drawn with the installed IPAGothic face:
// horizontal, vertical, outlined and rotated. Written anew with TAVRIK_UPDATE_GOLDEN set.

#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>
#include <string>

#include "engine/vector/text_balloon.h"
#include "platform/font_source.h"
#include "tests/engine/view/golden.h"

namespace sarn {
namespace {

void ExpectTextGolden(const CImage32& image, const std::string& name) {
  const std::string path = std::string(TAVRIK_TEST_DATA) + "/vector/" + name + ".png";
  if (std::getenv("TAVRIK_UPDATE_GOLDEN")) {
    ASSERT_TRUE(WritePng(path, image));
    return;
  }
  CImage32 ref;
  ASSERT_TRUE(ReadPng(path, &ref)) << name;
  EXPECT_TRUE(SameImage32(image, ref)) << name;
}

// Two lines at 36 pixels, white-outlined black on transparent.
CTextBalloon Block() {
  CTextBalloon b;
  b.font = u"IPAGothic";
  b.unit = 1;
  b.cs = 36;
  b.lines = {u"縦書きの「テスト」。", u"ABC、ちょっと！"};
  return b;
}

CImage32 Render(const CTextBalloon& b) {
  CImage32 out;
  EXPECT_TRUE(b.UpdateImage(&out, 600));
  // On a grey page, so that the outline and the soft edges show in the picture.
  CImage32 page(out.width, out.height);
  page.Fill(TBpp32(0xFFC0C0C0u));
  CBltInfo<TBpp32> info;
  info.type = kBltNormal;
  page.Blt(&info, 0, 0, &out);
  return page;
}

TEST(TextGolden, Horizontal) { ExpectTextGolden(Render(Block()), "text_horizontal"); }

TEST(TextGolden, Vertical) {
  CTextBalloon b = Block();
  b.font = u"@IPAGothic";
  b.column = true;
  b.align = 1;
  ExpectTextGolden(Render(b), "text_vertical");
}

TEST(TextGolden, Outlined) {
  CTextBalloon b = Block();
  b.edgePixel = 3;
  b.color = TBpp32(0xFF2040A0u);
  ExpectTextGolden(Render(b), "text_outlined");
}

TEST(TextGolden, RotatedAndBilevel) {
  CTextBalloon b = Block();
  b.rotRad = std::numbers::pi / 6;
  b.aa = false;
  b.bold = true;
  b.under = true;
  ExpectTextGolden(Render(b), "text_rotated");
}

}  // namespace
}  // namespace sarn
