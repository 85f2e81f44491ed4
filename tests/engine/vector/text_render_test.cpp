// One line through the renderer, with a box font of 10-pixel advances and 20-pixel cells.

#include "engine/vector/text_render.h"

#include <gtest/gtest.h>

#include "tests/engine/vector/box_font_source.h"

namespace sarn {
namespace {

class TextRenderTest : public ::testing::Test {
 protected:
  test::CBoxFontSource fonts;
  CTextRender render;
  void SetUp() override {
    fonts.advance = 10;
    render.SetCharSize(20);
  }
};

TEST_F(TextRenderTest, CharacterMarginWidensCellsOnlyWhenNotNegative) {
  struct TCase {
    int margin;
    int coveredWidth;
    std::vector<int> cells;
  };
  // A margin of 3 puts cells 13 apart and counts the trailing margin, 3 × 13 = 39; with -3 they
  // are 7 apart, but the last cell keeps its 10 pixels, 14 + 10 = 24.
  for (const TCase& c : {TCase{3, 39, {0, 13, 26}}, TCase{-3, 24, {0, 7, 14}}, TCase{0, 30, {0, 10, 20}}}) {
    render.SetCharMargin(c.margin);
    CImage8 mask(60, 20);
    mask.Fill(TBpp8(0));
    NRECT r;
    fonts.lines.clear();
    // The last argument true draws; fonts.lines then holds the cell x positions the font was
    // given.
    ASSERT_TRUE(render.DrawString(&mask, u"abc", 0, 0, &r, true));
    EXPECT_EQ(r.x, 0) << c.margin;
    EXPECT_EQ(r.width, c.coveredWidth) << c.margin;
    EXPECT_EQ(r.height, 20) << c.margin;
    ASSERT_EQ(fonts.lines.size(), 1u);
    EXPECT_EQ(fonts.lines[0].xs, c.cells) << c.margin;
  }
}

TEST_F(TextRenderTest, EmptyLineCoversOnePixelOfCellHeight) {
  NRECT r;
  // Measuring (false) accepts a null image, and the empty line still reports a rectangle at the
  // given origin.
  ASSERT_TRUE(render.DrawString(static_cast<CImage8*>(nullptr), u"", 7, 5, &r, false));
  EXPECT_EQ(r.x, 7);
  EXPECT_EQ(r.y, 5);
  EXPECT_EQ(r.width, 1);
  EXPECT_EQ(r.height, 20);
}

TEST_F(TextRenderTest, MeasuringDrawsNothing) {
  CImage32 image(40, 20);
  image.Fill(TBpp32(0xFFFFFFFFu));
  NRECT r;
  // With false the call only measures, and the rectangle is still filled in.
  ASSERT_TRUE(render.DrawString(&image, u"ab", 0, 0, &r, false));
  EXPECT_EQ(r.width, 20);
  EXPECT_TRUE(fonts.lines.empty());
  EXPECT_EQ(image.PixelGet(5, 10).Word(), 0xFFFFFFFFu);
}

TEST_F(TextRenderTest, SurrogatePairIsOneCharacter) {
  NRECT r;
  ASSERT_TRUE(render.Measure(u"a\U0001F600b", &r));
  EXPECT_EQ(r.width, 10 + 20 + 10);  // the pair is above the box font's wide start
}

TEST_F(TextRenderTest, GlyphsTakeTheColourAndPaintNoBackground) {
  CImage32 image(30, 20);
  image.Fill(TBpp32(0xFF0000FFu));
  render.SetColor(TBpp32(0x80FF0000u));  // half-transparent red
  render.SetBGColor(TBpp32(0xFF00FF00u));
  ASSERT_TRUE(render.DrawString(&image, u"a", 0, 0, nullptr, true));
  // Half-transparent red over opaque blue blends to about 128 red and 127 blue at full alpha; the
  // background colour set above is painted nowhere.
  const TBpp32 ink = image.PixelGet(5, 10);
  EXPECT_EQ(ink.a, 255);
  EXPECT_NEAR(ink.r, 128, 1);
  EXPECT_NEAR(ink.b, 127, 1);
  EXPECT_EQ(ink.g, 0);
  EXPECT_EQ(image.PixelGet(0, 0).Word(), 0xFF0000FFu);   // cell edge, outside the box
  EXPECT_EQ(image.PixelGet(15, 10).Word(), 0xFF0000FFu);  // past the line
}

TEST_F(TextRenderTest, OntoTransparentPixelsTheColourKeepsItsChannels) {
  CImage32 image(10, 20);
  image.Fill(TBpp32(0u));
  render.SetColor(TBpp32(0xFF336699u));
  ASSERT_TRUE(render.DrawString(&image, u"a", 0, 0, nullptr, true));
  // Over a fully transparent pixel the result is the colour itself, not a blend toward black.
  EXPECT_EQ(image.PixelGet(5, 10).Word(), 0xFF336699u);
}

TEST_F(TextRenderTest, AlignPlacesTheLineInTheBox) {
  struct TCase {
    TTextRenderAlign align;
    int x;
    int y;
  };
  const NRECT box(10, 20, 100, 50);
  // The line is 20 x 20 in a 100 x 50 box at (10, 20): centre gives x = 10 + 80 / 2 = 50 and y =
  // 20 + 30 / 2 = 35, and bottom right gives 10 + 80 = 90 and 20 + 30 = 50.
  for (const TCase& c : {TCase{kTextAlignTopLeft, 10, 20}, TCase{kTextAlignMiddleCenter, 50, 35},
                         TCase{kTextAlignBottomRight, 90, 50}, TCase{kTextAlignBottomCenter, 50, 50}}) {
    CImage32 image(200, 100);
    NRECT r;
    ASSERT_TRUE(render.DrawStringAlign(&image, u"ab", box, c.align, &r));
    EXPECT_EQ(r.x, c.x) << c.align;
    EXPECT_EQ(r.y, c.y) << c.align;
    EXPECT_EQ(r.width, 20);
  }
  // Position 8: the line's bottom-right corner meets the box's.
  NRECT r;
  CImage32 image(200, 100);
  render.DrawStringAlign(&image, u"ab", box, kTextAlignBottomRight, &r);
  EXPECT_EQ(r.x + r.width, box.x + box.width);
  EXPECT_EQ(r.y + r.height, box.y + box.height);
}

TEST_F(TextRenderTest, SettingsReachTheFontAndClearRestoresThem) {
  render.SetFont(u"@Box", 128);
  render.SetBold(true);
  render.SetItalic(true);
  render.SetUnderline(true);
  render.SetStrikeOut(true);
  render.SetAA(true);
  NRECT r;
  render.Measure(u"a", &r);
  ASSERT_EQ(fonts.opened.size(), 1u);
  const TFontSpec& s = fonts.opened[0];
  // The face passes through as given, and the cell height is the 20 set in SetUp, not the 128
  // given to SetFont.
  EXPECT_EQ(s.face, u"@Box");
  EXPECT_EQ(s.cellHeight, 20);
  EXPECT_TRUE(s.bold && s.italic && s.underline && s.strikeOut && s.aa);
  render.SetFont(kTextRenderGuiFont);  // the stock fonts are the default face
  render.Measure(u"a", &r);
  EXPECT_EQ(fonts.opened.back().face, u"");
  // Clear undoes SetUp as well: the cell height falls back to 10, and colour, margin and every
  // style flag return to their defaults.
  render.Clear();
  render.Measure(u"a", &r);
  const TFontSpec& d = fonts.opened.back();
  EXPECT_EQ(d.face, u"");
  EXPECT_EQ(d.cellHeight, 10);
  EXPECT_FALSE(d.bold || d.italic || d.underline || d.strikeOut || d.aa);
  EXPECT_EQ(render.Color().Word(), 0xFF000000u);
  EXPECT_EQ(render.CharMargin(), 0);
}

// A source with no faces whose Open always returns null, so no font can be made.
class CNoFonts final : public IFontSource {
 public:
  std::vector<std::u16string> Faces() override { return {}; }
  std::unique_ptr<IFont> Open(const TFontSpec&) override { return nullptr; }
};

TEST(TextRenderNoFont, FailsAndCoversNothing) {
  CNoFonts none;
  SetFontSource(&none);
  CTextRender render;
  // The rectangle starts non-null, so the check shows that the failed call clears it.
  NRECT r(1, 2, 3, 4);
  CImage32 image(10, 10);
  EXPECT_FALSE(render.DrawString(&image, u"a", 0, 0, &r, true));
  EXPECT_TRUE(r.IsNull());
  // Only EXPECT checks come before this line, so it always runs and the global source is set back
  // to null for later tests.
  SetFontSource(nullptr);
}

// With the installed fonts (no box font): the captions the lists draw in Chinese,
// where the default face, a Japanese one, lacks the simplified characters. Each
// character's cell holds ink; the face and the faces of text objects, vertical ones
// too, borrow what they lack.
TEST(TextRenderInstalledFonts, EveryCharacterOfAChineseCaptionIsInked) {
  struct TCase {
    std::u16string face;
    std::u16string text;
    int size;
    bool bold;
  };
  const TCase cases[] = {
      {u"", u"图层2 [100%]", 13, true},
      {u"", u"矩形格子 [ 宽度 15 px ]", 10, false},
      {u"", u"图层信息", 12, false},
      {u"DejaVu Sans", u"宽图层", 24, false},
      {u"@IPAGothic", u"宽图层", 24, false},
  };
  for (const TCase& c : cases) {
    CTextRender render;
    render.SetFont(c.face, 128);
    render.SetCharSize(c.size);
    render.SetBold(c.bold);
    NRECT line;
    ASSERT_TRUE(render.Measure(c.text, &line));
    // Two white pixels on each side and twice the size in height leave room around the line drawn
    // at x 2.
    CImage32 image(line.width + 4, c.size * 2);
    image.Fill(TBpp32(0xFFFFFFFFu));
    ASSERT_TRUE(render.DrawString(&image, c.text, 2, 0, nullptr, true));
    // For each non-space character, the strip between the widths measured with and without it is
    // searched for dark pixels over the whole image height.
    for (size_t i = 0; i < c.text.size(); ++i) {
      if (c.text[i] == u' ') continue;
      NRECT before;
      NRECT through;
      ASSERT_TRUE(render.Measure(c.text.substr(0, i), &before));
      ASSERT_TRUE(render.Measure(c.text.substr(0, i + 1), &through));
      const int x0 = 2 + (i == 0 ? 0 : before.width);
      const int x1 = 2 + through.width;
      int ink = 0;
      for (int y = 0; y < image.height; ++y)
        for (int x = x0; x < x1; ++x) ink += image.PixelGet(x, y).r < 128;
      // More than size / 4 dark pixels are needed, so at size 12 at least 4; the message names the
      // case by its index in cases.
      EXPECT_GT(ink, c.size / 4) << "character " << i << " of caption " << &c - cases;
    }
  }
}

}  // namespace
}  // namespace sarn
