/*
 * Checks what a new CMangaControl holds, and how it hands out brushes and colours. Construction
 * sets up the normal, eraser and pattern brushes and binds the stroke to normalInfo.
 * SetBrushNormal changes only which brush BrushNormal returns, not the stroke's binding. Colours
 * are forced opaque both in the setters and in the getters. The 8- and 1-bit colours are derived
 * from the 32-bit ones.
 */
#include "engine/brush/manga_control.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

// The stroke starts empty and bound to normalInfo, a 10-wide pen. The eraser has minR 0, and the
// pattern brush is 30 wide with one property entry.
TEST(MangaControlTest, ConstructionBindsTheBrushes) {
  CMangaControl c;
  EXPECT_EQ(c.BrushNormal(), &c.normalInfo);
  EXPECT_EQ(c.stroke.Info(), &c.normalInfo);
  EXPECT_EQ(c.normalInfo.type, kBrushPen);
  EXPECT_EQ(c.normalInfo.width, 10.0);
  EXPECT_EQ(c.eraserInfo.type, kBrushErase);
  EXPECT_EQ(c.eraserInfo.minR, 0.0);
  EXPECT_EQ(c.patternInfo.type, kBrushPattern);
  EXPECT_EQ(c.patternInfo.width, 30.0);
  EXPECT_EQ(c.patternInfo.property.count, 1);
  EXPECT_EQ(c.stroke.Count(), 0);
}

// A const object, so only the constructor can have set these values.
TEST(MangaControlTest, Defaults) {
  const CMangaControl c;
  EXPECT_EQ(c.color, Bpp32(0xFF000000));
  EXPECT_EQ(c.colorBG, Bpp32(0xFFFFFFFF));
  EXPECT_FALSE(c.transparentColor);
  EXPECT_TRUE(c.brushAA);
  EXPECT_TRUE(c.brushPressure);
  EXPECT_FALSE(c.brushDither);
  EXPECT_FALSE(c.eraseDither);
  EXPECT_EQ(c.lineMode, 0);
  EXPECT_EQ(c.bezier, 1);
  EXPECT_EQ(c.taperIn, 0);
  EXPECT_EQ(c.taperOut, 0);
  EXPECT_EQ(c.stabilizer, 0);
  EXPECT_FALSE(c.tabletAsMouse);
  EXPECT_EQ(c.dotSize, 1);
  EXPECT_EQ(c.stampMode, 0);
  EXPECT_EQ(c.stampType, 0);
  EXPECT_EQ(c.patternTexture32, nullptr);
  EXPECT_EQ(c.patternTexture8, nullptr);
  EXPECT_EQ(c.patternTexture1, nullptr);
  EXPECT_TRUE(c.spoitIgnoreLayerColor);
  EXPECT_FALSE(c.spoitIgnoreDraft);
  EXPECT_FALSE(c.fillAA);
  EXPECT_FALSE(c.fillCenter);
  EXPECT_EQ(c.fillWidth, 10.0);
  EXPECT_EQ(c.fillAlpha, 255);
  EXPECT_FALSE(c.fillOddEven);
  EXPECT_FALSE(c.fillAspect);
  EXPECT_FALSE(c.fillRound);
  EXPECT_EQ(c.fillRoundRatio, 1.0);
  EXPECT_FALSE(c.bucketAA);
  EXPECT_EQ(c.bucketType, 0);
  EXPECT_EQ(c.bucketExtend, 0);
  EXPECT_TRUE(c.bucketProtect);
  EXPECT_EQ(c.gradType, 0);
  EXPECT_EQ(c.gradWrap, 0);
  EXPECT_EQ(c.gradFill, 1);
  EXPECT_TRUE(c.selectAA);
  EXPECT_FALSE(c.selectCenter);
  EXPECT_EQ(c.wandType, 0);
  EXPECT_EQ(c.wandExtend, 0);
  EXPECT_TRUE(c.wandRef);
  EXPECT_FALSE(c.wandAA);
  EXPECT_FALSE(c.selectOddEven);
  EXPECT_FALSE(c.selectAspect);
  EXPECT_FALSE(c.selectRound);
  EXPECT_EQ(c.selectRoundRatio, 1.0);
  EXPECT_TRUE(c.selectPenAA);
  EXPECT_FALSE(c.moveActive);
  EXPECT_TRUE(c.divUseSettings);
  EXPECT_EQ(c.divWidth, 4);
  EXPECT_EQ(c.divHeight, 8);
  EXPECT_EQ(c.divWidthUnit, 0);
  EXPECT_EQ(c.divHeightUnit, 0);
}

TEST(MangaControlTest, DrawingBrushIsNeverNull) {
  CMangaControl c;
  CBrushInfo other;
  other.SetAir();
  // Another brush becomes the drawing brush, but the stroke keeps normalInfo. Passing null falls
  // back to normalInfo, so BrushNormal never returns null.
  c.SetBrushNormal(&other);
  EXPECT_EQ(c.BrushNormal(), &other);
  EXPECT_EQ(c.stroke.Info(), &c.normalInfo);  // the stroke stays bound to the fallback
  c.SetBrushNormal(nullptr);
  EXPECT_EQ(c.BrushNormal(), &c.normalInfo);
}

TEST(MangaControlTest, ColoursAreOpaque) {
  CMangaControl c;
  // Setters force alpha to 255, and the getters do the same for fields written directly.
  c.SetColor(TBpp32(10, 20, 30, 0));
  EXPECT_EQ(c.color, TBpp32(10, 20, 30, 255));
  c.SetColorBG(TBpp32(1, 2, 3, 7));
  EXPECT_EQ(c.colorBG, TBpp32(1, 2, 3, 255));
  c.color = TBpp32(5, 6, 7, 0);  // written directly, bypassing the setter
  EXPECT_EQ(c.Color(), TBpp32(5, 6, 7, 255));
  c.colorBG = TBpp32(5, 6, 7, 9);
  EXPECT_EQ(c.ColorBG(), TBpp32(5, 6, 7, 255));

  c.SetColor(TBpp32(1, 1, 1, 255));
  c.SetColorBG(TBpp32(2, 2, 2, 255));
  // SwapColor exchanges the two colours, and InitColor restores black over white.
  c.SwapColor();
  EXPECT_EQ(c.color, TBpp32(2, 2, 2, 255));
  EXPECT_EQ(c.colorBG, TBpp32(1, 1, 1, 255));
  c.InitColor();
  EXPECT_EQ(c.color, Bpp32(0xFF000000));
  EXPECT_EQ(c.colorBG, Bpp32(0xFFFFFFFF));
}

TEST(MangaControlTest, ColoursForEightAndOneBitLayers) {
  CMangaControl c;
  // By default the foreground is full ink (8-bit 255, 1-bit set) and the background none.
  EXPECT_EQ(c.Color8().v, 255);
  EXPECT_EQ(c.ColorBG8().v, 0);
  EXPECT_EQ(c.Color1().Bit(), 1);
  EXPECT_EQ(c.ColorBG1().Bit(), 0);
  // Grey 127 gives 8-bit ink 255 − 127 = 128 and sets the bit. Grey 128 as background gives 127
  // and a clear bit.
  c.SetColor(TBpp32(127, 127, 127, 255));
  c.SetColorBG(TBpp32(128, 128, 128, 255));
  EXPECT_EQ(c.Color1().Bit(), 1);    // ink
  EXPECT_EQ(c.ColorBG1().Bit(), 0);  // paper
  EXPECT_EQ(c.Color8().v, 128);
  EXPECT_EQ(c.ColorBG8().v, 127);
}

}  // namespace
}  // namespace sarn
