// Fonts through FreeType and fontconfig, with the fonts CI installs (DejaVu Sans,
// IPAGothic, which has no simplified Chinese, and Noto Sans CJK, which has).

#include "platform/freetype_font_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace sarn {
namespace {

// A coverage picture with the glyph's ink box.
struct TInk {
  int w = 0;
  int h = 0;
  std::vector<uint8_t> bits;
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // ink box, inclusive
  int sum = 0;

  TInk(int width, int height) : w(width), h(height), bits(static_cast<size_t>(width) * height) {}
  TCoverageTarget Target() { return {bits.data(), w, h, w, 0, 0}; }
  void Box() {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (uint8_t c = bits[static_cast<size_t>(y) * w + x]) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
          sum += c;
        }
  }
  bool Any() const { return right >= 0; }
};

TInk Draw(CFreeTypeFontSource& fonts, const TFontSpec& spec, char32_t ch) {
  std::unique_ptr<IFont> font = fonts.Open(spec);
  const int cell = spec.cellHeight;
  TInk ink(cell * 3, cell * 3);
  if (font) font->DrawChar(ink.Target(), cell, cell, ch);
  ink.Box();
  return ink;
}

TFontSpec Spec(const char16_t* face, int cell, bool aa = true) {
  TFontSpec s;
  s.face = face;
  s.cellHeight = cell;
  s.aa = aa;
  return s;
}

class FreeTypeFontsTest : public ::testing::Test {
 protected:
  CFreeTypeFontSource fonts;
};

TEST_F(FreeTypeFontsTest, DefaultFaceWritesJapanese) {
  std::unique_ptr<IFont> font = fonts.Open(Spec(u"", 40));
  ASSERT_TRUE(font);
  EXPECT_GT(font->Advance(U'あ'), 30);
  const TInk ink = Draw(fonts, Spec(u"", 40), U'あ');
  ASSERT_TRUE(ink.Any());
  EXPECT_GT(ink.right - ink.left, 20);
  // A face that lacks the character borrows it from the default face.
  EXPECT_TRUE(Draw(fonts, Spec(u"DejaVu Sans", 40), U'あ').Any());
}

TEST_F(FreeTypeFontsTest, CellIsTheAskedHeightAndHoldsTheInk) {
  for (const char16_t* face : {u"DejaVu Sans", u"IPAGothic"}) {
    for (int cell : {12, 37, 100}) {
      std::unique_ptr<IFont> font = fonts.Open(Spec(face, cell));
      ASSERT_TRUE(font);
      EXPECT_EQ(font->CellHeight(), cell);
      EXPECT_GT(font->Ascent(), cell / 2);
      EXPECT_LT(font->Ascent(), cell);
      // Drawn at (cell, cell): the tall accent and the descender stay inside the cell
      // (hinting may move an edge by a pixel).
      for (char32_t ch : {U'É', U'g', U'漢'}) {
        const TInk ink = Draw(fonts, Spec(face, cell), ch);
        ASSERT_TRUE(ink.Any());
        EXPECT_GE(ink.top, cell - 1) << static_cast<uint32_t>(ch) << " at " << cell;
        EXPECT_LE(ink.bottom, 2 * cell) << static_cast<uint32_t>(ch) << " at " << cell;
      }
    }
  }
}

// Simplified-only characters (neither IPAGothic nor DejaVu Sans has them) are drawn
// from a face that has them, as tall and as wide as their Japanese forms in the face
// (lent to DejaVu Sans by the default face) and on the same line.
TEST_F(FreeTypeFontsTest, CharactersTheFaceLacksComeFromAFaceThatHasThem) {
  const std::pair<char32_t, char32_t> forms[] = {{U'图', U'図'}, {U'层', U'層'}, {U'宽', U'寛'}};
  for (const char16_t* face : {u"", u"IPAGothic", u"DejaVu Sans"}) {
    for (bool bold : {false, true}) {
      for (int cell : {13, 40}) {
        TFontSpec spec = Spec(face, cell);
        spec.bold = bold;
        std::unique_ptr<IFont> font = fonts.Open(spec);
        ASSERT_TRUE(font);
        for (const auto& [simplified, japanese] : forms) {
          const std::string at = std::to_string(static_cast<uint32_t>(simplified)) + " in face " +
                                 std::to_string(face[0]) + " at " + std::to_string(cell) + (bold ? " bold" : "");
          const TInk ink = Draw(fonts, spec, simplified);
          const TInk own = Draw(fonts, spec, japanese);
          ASSERT_TRUE(ink.Any()) << at;
          ASSERT_TRUE(own.Any()) << at;
          EXPECT_NEAR(font->Advance(simplified), font->Advance(japanese), cell / 8 + 1) << at;
          EXPECT_NEAR(ink.bottom - ink.top, own.bottom - own.top, cell / 8 + 1) << at;
          EXPECT_NEAR(ink.right - ink.left, own.right - own.left, cell / 6 + 1) << at;
          EXPECT_NEAR(ink.bottom, own.bottom, cell / 8 + 1) << at;
          EXPECT_GE(ink.top, cell - 1) << at;
          EXPECT_LE(ink.bottom, 2 * cell) << at;
        }
      }
    }
  }
  // Vertical text stands them upright in the cell as well.
  for (char32_t ch : {U'图', U'层'}) {
    const TInk ink = Draw(fonts, Spec(u"@IPAGothic", 40), ch);
    ASSERT_TRUE(ink.Any());
    EXPECT_GE(ink.top, 40 - 1);
    EXPECT_LE(ink.bottom, 80);
    EXPECT_GT(ink.bottom - ink.top, 20);
  }
}

TEST_F(FreeTypeFontsTest, AFontOutlivesItsSource) {
  std::unique_ptr<IFont> font;
  {
    CFreeTypeFontSource other;
    font = other.Open(Spec(u"IPAGothic", 20));
  }
  ASSERT_TRUE(font);
  TInk ink(60, 60);
  font->DrawChar(ink.Target(), 20, 20, U'图');
  ink.Box();
  EXPECT_TRUE(ink.Any());
}

TEST_F(FreeTypeFontsTest, VerticalFacesAreListedForJapaneseFaces) {
  const std::vector<std::u16string> faces = fonts.Faces();
  auto has = [&](const std::u16string& f) { return std::find(faces.begin(), faces.end(), f) != faces.end(); };
  EXPECT_TRUE(has(u"IPAGothic"));
  EXPECT_TRUE(has(u"@IPAGothic"));
  EXPECT_TRUE(has(u"DejaVu Sans"));
  EXPECT_FALSE(has(u"@DejaVu Sans"));
}

TEST_F(FreeTypeFontsTest, VerticalFaceTurnsFullWidthCharactersOnly) {
  // "一" is a flat stroke: a quarter turn stands it up.
  const TInk flat = Draw(fonts, Spec(u"IPAGothic", 60), U'一');
  const TInk turned = Draw(fonts, Spec(u"@IPAGothic", 60), U'一');
  ASSERT_TRUE(flat.Any() && turned.Any());
  EXPECT_GT(flat.right - flat.left, 3 * (flat.bottom - flat.top));
  EXPECT_GT(turned.bottom - turned.top, 3 * (turned.right - turned.left));
  // Half-width characters are drawn as the plain face draws them.
  const TInk a = Draw(fonts, Spec(u"IPAGothic", 60), U'A');
  const TInk va = Draw(fonts, Spec(u"@IPAGothic", 60), U'A');
  EXPECT_EQ(a.bits, va.bits);
  // The ideographic full stop takes its vertical form, up in the right of the cell.
  const TInk stop = Draw(fonts, Spec(u"IPAGothic", 60), U'。');
  const TInk vstop = Draw(fonts, Spec(u"@IPAGothic", 60), U'。');
  ASSERT_TRUE(stop.Any() && vstop.Any());
  EXPECT_NE(stop.bits, vstop.bits);
}

TEST_F(FreeTypeFontsTest, SynthesisedBoldAndItalicAndTheLines) {
  const TInk plain = Draw(fonts, Spec(u"IPAGothic", 60), U'口');
  TFontSpec bold = Spec(u"IPAGothic", 60);
  bold.bold = true;
  const TInk heavy = Draw(fonts, bold, U'口');
  EXPECT_GT(heavy.sum, plain.sum * 5 / 4);
  TFontSpec italic = Spec(u"IPAGothic", 60);
  italic.italic = true;
  const TInk slanted = Draw(fonts, italic, U'口');
  EXPECT_GT(slanted.right, plain.right);
  TFontSpec under = Spec(u"IPAGothic", 60);
  under.underline = true;
  const TInk lined = Draw(fonts, under, U' ');
  ASSERT_TRUE(lined.Any());
  EXPECT_GT(lined.top, 60 + 40);  // below the baseline
  TFontSpec strike = Spec(u"IPAGothic", 60);
  strike.strikeOut = true;
  const TInk struck = Draw(fonts, strike, U' ');
  ASSERT_TRUE(struck.Any());
  EXPECT_LT(struck.bottom, lined.top);
}

TEST_F(FreeTypeFontsTest, WithoutAntialiasingCoverageIsBilevel) {
  const TInk ink = Draw(fonts, Spec(u"IPAGothic", 30, false), U'あ');
  ASSERT_TRUE(ink.Any());
  for (uint8_t c : ink.bits) EXPECT_TRUE(c == 0 || c == 255);
}

TEST_F(FreeTypeFontsTest, DrawingIsClippedToTheTarget) {
  std::unique_ptr<IFont> font = fonts.Open(Spec(u"IPAGothic", 200));
  ASSERT_TRUE(font);
  std::vector<uint8_t> bits(10 * 10, 0);
  TCoverageTarget t{bits.data(), 10, 10, 10, 0, 0};
  font->DrawChar(t, -50, -80, U'漢');
  font->DrawChar(t, 5, 5, U'漢');
  t.originX = 1000;  // the piece lies far from the character
  font->DrawChar(t, 0, 0, U'漢');
  SUCCEED();
}

}  // namespace
}  // namespace sarn
