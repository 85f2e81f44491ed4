/*
 * Tests the dev test pictures and form. DrawDevTestSpans lays spans of given opacities over an
 * 8-bit image, blending where they overlap and clipping at its edges. DrawDevTestDiscs fills discs
 * into a tile image, where the first disc's value stays in any overlap. ComposeDevTestPicture
 * turns that coverage into black over a light checker. MeasureAllocatableMB and the form's line
 * and stroke buttons are checked by their results.
 */
#include "app/devtools/form_dev_test.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRegularExpression>

#include "app/devtools/dev_test_leak.h"
#include "app/devtools/dev_test_pictures.h"
#include "tests/app/shell/app_env.h"

namespace sarn::test {
namespace {

// The span picture on a window of the form's first size.
class DevTestSpans : public ::testing::Test {
 protected:
  void SetUp() override {
    // This is the form's first window size; the image starts at 0 everywhere so each expected
    // value comes from the spans alone.
    ASSERT_TRUE(ink_.Resize(500, 393));
    ink_.Fill(TBpp8(0));
    DrawDevTestSpans(ink_);
  }
  int At(int x, int y) const { return ink_.PixelGet(x, y).v; }
  CImage8 ink_;
};

TEST_F(DevTestSpans, LeaveTheBlendsOfTheirOpacities) {
  struct TCase {
    int x0, x1, y0, y1, value;
    const char* what;
  };
  // Each case is an inclusive rectangle that must hold one value throughout. The expected values
  // record the blends, for example 128 with 32 on top gives 143.
  const TCase cases[] = {
      {50, 250, 0, 49, 128, "opacity 128 alone"},
      {100, 250, 50, 99, 143, "opacity 32 over 128"},
      {251, 300, 50, 249, 32, "opacity 32 over nothing"},
      {100, 300, 200, 249, 32, "opacity 32 below the 128 rows"},
      {100, 149, 100, 100, 255, "the opaque span under both"},
      {150, 200, 101, 149, 30, "0 at opacity 200 over 143"},
      {150, 200, 100, 100, 55, "0 at opacity 200 over 255"},
      {200, 499, 300, 300, 255, "clipped at the right edge"},
      {0, 49, 0, 199, 0, "left of everything"},
  };
  for (const TCase& c : cases) {
    int wrong = 0;
    for (int y = c.y0; y <= c.y1; ++y)
      for (int x = c.x0; x <= c.x1; ++x) wrong += At(x, y) != c.value;
    // Failures are counted per case, and the case's first pixel is printed to show what it held
    // instead.
    EXPECT_EQ(wrong, 0) << c.what << ": " << At(c.x0, c.y0);
  }
}

TEST(DevTestPictures, SpansAndDiscsClipToASmallWindow) {
  CImage8 ink;
  ASSERT_TRUE(ink.Resize(120, 90));
  ink.Fill(TBpp8(0));
  DrawDevTestSpans(ink);
  // On a 120×90 image the far corner still gets its blended value, so the drawing clips instead of
  // failing.
  EXPECT_EQ(ink.PixelGet(119, 89).v, 143);
  CImageTile8 discs;
  ASSERT_TRUE(discs.Resize(120, 90));
  DrawDevTestDiscs(discs);
  EXPECT_EQ(discs.PixelGet(119, 89).v, 128);
}

TEST(DevTestPictures, DiscsKeepTheFirstValueWhereTheyOverlap) {
  CImageTile8 ink;
  ASSERT_TRUE(ink.Resize(500, 393));
  DrawDevTestDiscs(ink);
  EXPECT_EQ(ink.PixelGet(100, 100).v, 128);
  // Inside both discs the value is 128, the same as the first disc alone.
  EXPECT_EQ(ink.PixelGet(115, 115).v, 128);  // in both discs
  EXPECT_EQ(ink.PixelGet(160, 160).v, 64);   // the second disc alone
  EXPECT_EQ(ink.PixelGet(60, 60).v, 0);

  CImageViewWin32 picture;
  ASSERT_TRUE(picture.Resize(500, 393));
  ComposeDevTestPicture(picture, ink);
  // Light checker where there is no ink, black ink by coverage elsewhere.
  EXPECT_EQ(picture.PixelGet(0, 0).Word(), 0xFFF8F8F8u);
  EXPECT_EQ(picture.PixelGet(8, 0).Word(), 0xFFF0F0F0u);
  const TBpp32 inked = picture.PixelGet(100, 100);
  EXPECT_EQ(inked.a, 255);
  // Coverage 128 leaves 127 of 255 of the checker's F8 in each colour channel, within 2.
  EXPECT_NEAR(inked.r, 0xF8 * 127 / 255, 2);
}

TEST(DevTestLeak, CountsWholeBlocksUnderTheLimit) {
  // A limit of 35,000,000 bytes gives 30 without the flag and 35 with it. Under 1,000,000 gives 0.
  EXPECT_EQ(MeasureAllocatableMB(35000000, false), 30);
  EXPECT_EQ(MeasureAllocatableMB(35000000, true), 35);
  EXPECT_EQ(MeasureAllocatableMB(999999, true), 0);
}

TEST(DevTestForm, StrokeWritesItsTimeInTheCaption) {
  App();
  TFormDevTest form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Dev Test"));
  form.ButtonLine->click();
  // ButtonLine sizes the test image to the form's width.
  EXPECT_EQ(form.testImage.width, form.width());
  form.ButtonStroke->click();
  // ButtonStroke replaces the window title with the stroke's time.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+ ms$")).match(form.windowTitle()).hasMatch())
      << form.windowTitle().toStdString();
}

}  // namespace
}  // namespace sarn::test
