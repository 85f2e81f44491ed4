// Text blocks laid out with a box font: every character a box one pixel inside its
// cell, advancing half the cell height unless a test sets the advance.

#include "engine/vector/text_balloon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/vector/manga_vector.h"
#include "tests/engine/vector/box_font_source.h"

namespace sarn {
namespace {

// Every test starts from a balloon in pixel units with 20-pixel cells and a box font of 10-pixel
// advances; Render32 draws at 600 dpi and records a failure if UpdateImage returns false, yet
// still returns the image.
class TextBalloonTest : public ::testing::Test {
 protected:
  // Tests read back the opened font specs (opened) and the drawn lines (lines), clearing them
  // before the render they inspect so that index 0 belongs to that render.
  test::CBoxFontSource fonts;
  CTextBalloon b;
  // Pixel units, 20-pixel cells, 10-pixel advances.
  void SetUp() override {
    b.unit = 1;
    b.cs = 20;
    fonts.advance = 10;
  }
  CImage32 Render32() {
    CImage32 out;
    EXPECT_TRUE(b.UpdateImage(&out, 600));
    return out;
  }
};

TEST_F(TextBalloonTest, CharacterSizeInPixels) {
  struct TCase {
    int32_t unit;
    double cs;
    int dpi;
    int pixels;
  };
  // 10 pt at 600 dpi is 83.33; 100 pt would be 833 and is held to 512; pixels stay.
  for (const TCase& c : {TCase{0, 10, 600, 83}, TCase{0, 100, 600, 512}, TCase{1, 600, 600, 600},
                         TCase{0, 12, 72, 12}}) {
    // The other cases run 10 × 600 / 72 and 12 × 72 / 72; with unit 1, cs is already in pixels and
    // stays 600.
    b.unit = c.unit;
    b.cs = c.cs;
    b.lines = {u"a"};
    fonts.opened.clear();
    CImage32 out;
    ASSERT_TRUE(b.UpdateImage(&out, c.dpi)) << c.cs;
    ASSERT_FALSE(fonts.opened.empty());
    EXPECT_EQ(fonts.opened[0].cellHeight, c.pixels) << c.cs;
    EXPECT_EQ(out.height, c.pixels) << c.cs;
  }
  b.unit = 0;
  // SizeToPixel holds 833 to 512 just as the render does, while SizeToPseudoPt returns the unheld
  // 10 × 600 / 72.
  EXPECT_DOUBLE_EQ(b.SizeToPixel(100, 600), 512.0);
  EXPECT_NEAR(b.SizeToPseudoPt(10, 600), 83.333, 0.001);
  b.unit = 1;
  EXPECT_DOUBLE_EQ(b.SizeToPixel(600, 600), 600.0);
}

TEST_F(TextBalloonTest, CharacterMarginsWidenOrOverlapTheLine) {
  b.lines = {u"abc"};
  b.cm = 3;
  // A margin of 3 makes each advance 13, and the trailing one counts too: 3 × 13 = 39.
  EXPECT_EQ(Render32().width, 39);
  b.cm = -3;
  fonts.lines.clear();
  const CImage32 out = Render32();
  // With -3 the cells start 7 apart, but the last one keeps its full 10 pixels: 14 + 10 = 24.
  EXPECT_EQ(out.width, 24);
  ASSERT_EQ(fonts.lines.size(), 1u);
  EXPECT_EQ(fonts.lines[0].xs, (std::vector<int>{0, 7, 14}));
}

TEST_F(TextBalloonTest, EmptyLineTakesOneCell) {
  b.lines = {u""};
  const CImage32 out = Render32();
  EXPECT_EQ(out.width, 1);
  EXPECT_EQ(out.height, 20);
}

TEST_F(TextBalloonTest, ItalicWidensTheBlockByHalfTheSize) {
  b.lines = {u"ab", u"abcd"};
  EXPECT_EQ(Render32().width, 40);
  b.italic = true;
  b.align = 2;
  fonts.lines.clear();
  // Italic adds half the 20-pixel size, 10 pixels, to the widest line of 40.
  EXPECT_EQ(Render32().width, 50);
  // The extra room lies after the end of every line.
  ASSERT_EQ(fonts.lines.size(), 2u);
  // Right-aligned in 50 pixels, "ab" starts at 50 - 20 = 30 and "abcd" at 50 - 40 = 10.
  EXPECT_EQ(fonts.lines[0].x, 30);
  EXPECT_EQ(fonts.lines[1].x, 10);
}

TEST_F(TextBalloonTest, AlignmentPlacesShortLines) {
  // A margin of -9 steps every character by one pixel; the last cell is 10 wide, so
  // 92 characters cover 101 pixels and 41 cover 50.
  b.cm = -9;
  b.lines = {std::u16string(92, u'a'), std::u16string(41, u'b')};
  struct TCase {
    int32_t align;
    int x;
  };
  // Centre puts the 50-pixel line at (101 - 50) / 2 = 25.5, cut to 25, and right puts it at 101 -
  // 50 = 51; the first line fills the block, so it stays at 0.
  for (const TCase& c : {TCase{0, 0}, TCase{1, 25}, TCase{2, 51}}) {
    b.align = c.align;
    fonts.lines.clear();
    EXPECT_EQ(Render32().width, 101);
    ASSERT_EQ(fonts.lines.size(), 2u);
    EXPECT_EQ(fonts.lines[0].x, 0);
    EXPECT_EQ(fonts.lines[1].x, c.x) << c.align;
  }
}

TEST_F(TextBalloonTest, LineMarginAddsOrOverlapsButNeverShrinksTheBlock) {
  b.lines = {u"a", u"b"};
  struct TCase {
    double lm;
    int height;
    int secondY;
  };
  // With 5 each line takes 25 pixels, so the second starts at 25 and the block is 50 tall; with -5
  // the second starts at 15 and overlaps the first, yet the block stays two cells, 40 pixels,
  // tall.
  for (const TCase& c : {TCase{5, 50, 25}, TCase{-5, 40, 15}, TCase{0, 40, 20}}) {
    b.lm = c.lm;
    fonts.lines.clear();
    EXPECT_EQ(Render32().height, c.height) << c.lm;
    ASSERT_EQ(fonts.lines.size(), 2u);
    EXPECT_EQ(fonts.lines[1].y, c.secondY) << c.lm;
  }
}

TEST_F(TextBalloonTest, AntialiasedTextCarriesOnlyItsColour) {
  b.lines = {u"a"};
  b.color = TBpp32(0xFF336699u);
  // The edge colour is set without an outline width, and it shows in no checked pixel.
  b.edgeColor = TBpp32(0xFFFF0000u);
  const CImage32 out = Render32();
  ASSERT_EQ(out.width, 10);
  EXPECT_EQ(out.PixelGet(5, 10).Word(), 0xFF336699u);
  EXPECT_EQ(out.PixelGet(0, 0).Word(), 0x00336699u);  // no ink: the colour at alpha 0
}

TEST_F(TextBalloonTest, OutlineRingsTheInkInTheEdgeColour) {
  b.lines = {u"a"};
  b.color = TBpp32(0xFF000000u);
  b.edgeColor = TBpp32(0xFFFFFFFFu);
  b.edgePixel = 3;
  for (bool aa : {true, false}) {
    b.aa = aa;
    const CImage32 out = Render32();
    // The 10 x 20 cell grows by the 3-pixel ring on every side, to 16 x 26, in both antialiased
    // and bilevel drawing.
    ASSERT_EQ(out.width, 16) << aa;
    ASSERT_EQ(out.height, 26) << aa;
    // Ink from (4, 4) to (11, 21); the ring three pixels around it.
    EXPECT_EQ(out.PixelGet(4, 4).Word(), 0xFF000000u) << aa;
    // (1, 1) is three pixels diagonally from the ink corner (4, 4) and (14, 24) is three from (11,
    // 21); columns 0 and 15 are four away and stay clear.
    EXPECT_EQ(out.PixelGet(1, 1).Word(), 0xFFFFFFFFu) << aa;
    EXPECT_EQ(out.PixelGet(14, 24).Word(), 0xFFFFFFFFu) << aa;
    EXPECT_EQ(out.PixelGet(0, 10).a, 0) << aa;
    EXPECT_EQ(out.PixelGet(15, 10).a, 0) << aa;
  }
  b.edgePixel = -4;  // no outline
  const CImage32 out = Render32();
  // A negative width adds no ring and does not shrink the block below its 10-pixel cell.
  EXPECT_EQ(out.width, 10);
}

TEST_F(TextBalloonTest, VerticalWritingTurnsTheBlockClockwise) {
  b.lines = {u"abc", u"d"};
  const CImage32 flat = Render32();
  ASSERT_EQ(flat.width, 30);
  ASSERT_EQ(flat.height, 40);
  b.column = true;
  const CImage32 turned = Render32();
  ASSERT_EQ(turned.width, 40);
  ASSERT_EQ(turned.height, 30);
  // The first line is the rightmost column, read downwards: "d" sits left, top only.
  EXPECT_GT(turned.PixelGet(30, 5).a, 0);
  EXPECT_GT(turned.PixelGet(30, 25).a, 0);
  EXPECT_GT(turned.PixelGet(10, 5).a, 0);
  EXPECT_EQ(turned.PixelGet(10, 25).a, 0);
  CImage1 mask;
  ASSERT_TRUE(b.UpdateImage(&mask, 600));
  EXPECT_EQ(mask.width, 40);
  EXPECT_EQ(mask.height, 30);
  EXPECT_EQ(mask.PixelGet(10, 5).Bit(), 1);
  EXPECT_EQ(mask.PixelGet(10, 25).Bit(), 0);
}

TEST_F(TextBalloonTest, RotationTurnsClockwiseIntoTheBoundingBox) {
  b.lines = {u"abc"};  // 30 x 20, ink on the left third and the right third
  b.rotRad = std::numbers::pi / 2;
  const CImage32 out = Render32();
  // Up to one pixel away from the exact turned 20 x 30 is accepted.
  EXPECT_NEAR(out.width, 20, 1);
  EXPECT_NEAR(out.height, 30, 1);
  // Turned clockwise, the first character comes to the top.
  EXPECT_GT(out.PixelGet(out.width / 2, 5).a, 0);
  EXPECT_GT(out.PixelGet(out.width / 2, 25).a, 0);
}

TEST_F(TextBalloonTest, OneBitMaskIsTheInkOfTheLayout) {
  b.lines = {u"ab"};
  b.edgePixel = 5;  // ignored by the mask
  // Neither the outline nor the 1-radian rotation reaches the mask, which stays the unturned 20 x
  // 20.
  b.rotRad = 1.0;
  CImage1 mask;
  ASSERT_TRUE(b.UpdateImage(&mask, 600));
  EXPECT_EQ(mask.width, 20);
  EXPECT_EQ(mask.height, 20);
  EXPECT_EQ(mask.PixelGet(5, 10).Bit(), 1);
  EXPECT_EQ(mask.PixelGet(0, 10).Bit(), 0);
  EXPECT_EQ(mask.PixelGet(10, 10).Bit(), 0);
}

TEST_F(TextBalloonTest, NoLinesGiveOneClearPixel) {
  // The 5 x 5 white starting image shows that an empty balloon replaces the contents rather than
  // leaving them.
  CImage32 out(5, 5);
  out.Fill(TBpp32(0xFFFFFFFFu));
  ASSERT_TRUE(b.UpdateImage(&out, 600));
  EXPECT_EQ(out.width, 1);
  EXPECT_EQ(out.height, 1);
  EXPECT_EQ(out.PixelGet(0, 0).Word(), 0u);
  CImage1 mask(5, 5);
  mask.Fill(true);
  ASSERT_TRUE(b.UpdateImage(&mask, 600));
  EXPECT_EQ(mask.width, 1);
  EXPECT_EQ(mask.PixelGet(0, 0).Bit(), 0);
}

TEST_F(TextBalloonTest, BlocksThatCannotBeMadeLeaveTheImageAlone) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  fonts.advance = 0;  // half the cell
  struct TCase {
    const char* what;
    double cs;
    double rot;
    int32_t edge;
    int lines;
  };
  // 1700 lines of 20 pixels would stand 34000 pixels tall; the last two cases start from
  // 16000-pixel cells.
  for (const TCase& c : {TCase{"size not a number", nan, 0, 0, 1}, TCase{"infinite size", inf, 0, 0, 1},
                         TCase{"cell above the limit", 40000, 0, 0, 1},
                         TCase{"too many lines", 20, 0, 0, 1700},
                         TCase{"outline past the limit", 16000, 0, 400, 2},
                         TCase{"rotated past the limit", 16000, std::numbers::pi / 4, 0, 1}}) {
    b.cs = c.cs;
    b.rotRad = c.rot;
    b.edgePixel = c.edge;
    b.lines.assign(static_cast<size_t>(c.lines), u"abcd");
    CImage32 out(3, 2);
    out.Fill(TBpp32(0xFF112233u));
    EXPECT_FALSE(b.UpdateImage(&out, 600)) << c.what;
    EXPECT_EQ(out.width, 3) << c.what;
    EXPECT_EQ(out.PixelGet(1, 1).Word(), 0xFF112233u) << c.what;
    CImage1 mask(3, 2);
    // The mask ignores outline and rotation, so it is asked to fail only in the four cases where
    // neither is set.
    if (c.rot == 0.0 && c.edge == 0) {
      EXPECT_FALSE(b.UpdateImage(&mask, 600)) << c.what;
    }
    EXPECT_EQ(mask.width, 3) << c.what;
  }
}

TEST_F(TextBalloonTest, MarginsAndRotationThatAreNotNumbersCountAsZero) {
  b.lines = {u"ab"};
  b.cm = std::numeric_limits<double>::quiet_NaN();
  b.lm = std::numeric_limits<double>::infinity();
  b.rotRad = std::numeric_limits<double>::quiet_NaN();
  const CImage32 out = Render32();
  // Two 10-pixel characters and one 20-pixel line give exactly the size that all three values at
  // zero would give.
  EXPECT_EQ(out.width, 20);
  EXPECT_EQ(out.height, 20);
}

TEST_F(TextBalloonTest, ObjectWithoutAntialiasingOutlineOrRotationIsOneBit) {
  CMangaVector v;
  v.rect.Set(30, 40, 0, 0);
  b.lines = {u"ab"};
  v.prop.aa = false;
  UpdateText(&v, b);
  // Without antialiasing, outline or rotation, the object holds the 1-bit image of the block.
  EXPECT_EQ(v.bpp, 1);
  EXPECT_EQ(v.img1.Width(), 20);
  EXPECT_EQ(v.img1.Height(), 20);
  b.rotRad = 0.5;
  UpdateText(&v, b);
  // A rotation alone moves the object to 32 bits.
  EXPECT_EQ(v.bpp, 32);
  // A block that cannot be made keeps what the object shows.
  const int w = v.img32.Width();
  b.cs = std::numeric_limits<double>::quiet_NaN();
  UpdateText(&v, b);
  EXPECT_EQ(v.bpp, 32);
  EXPECT_EQ(v.img32.Width(), w);
}

TEST(TextBalloonLines, JoinedTextAndFirstLine) {
  CTextBalloon b;
  EXPECT_EQ(b.FirstLine(), u"");
  EXPECT_EQ(b.JoinedText(u"/"), u"");
  b.AddLine(u"one");
  b.AddLine(u"");
  b.AddLine(u"three");
  EXPECT_EQ(b.LineNum(), 3);
  EXPECT_EQ(b.FirstLine(), u"one");
  EXPECT_EQ(b.Line(2), u"three");
  // An index past the last line gives an empty string.
  EXPECT_EQ(b.Line(3), u"");
  // The separator goes only between lines, so the empty middle line leaves two separators side by
  // side.
  EXPECT_EQ(b.JoinedText(u"\r\n"), u"one\r\n\r\nthree");
}

}  // namespace
}  // namespace sarn
