#include "engine/draw/gradient.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/draw/dither.h"
#include "platform/tick.h"

namespace sarn {
namespace {

constexpr TBpp32 kBlack{0, 0, 0, 255};
constexpr TBpp32 kWhite{255, 255, 255, 255};
constexpr TBpp32 kRed{0, 0, 255, 255};

// A clock that moves a second per reading, so that every progress report passes
// the 100 ms throttle.
uint64_t g_now = 0;
uint64_t SteppingClock() { return g_now += 1000; }

std::vector<double> g_percents;
int g_allowReports = 0;  // reports answered with "go on"; the next one cancels
bool Receiver(CProgressCallbackInfo info) {
  g_percents.push_back(info.percent);
  return g_allowReports-- > 0;
}

class Gradient : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTickSource(&SteppingClock);
    g_now = 1u << 20;
    SetLastProgressTick(0);
    g_percents.clear();
    g_allowReports = 1 << 30;
  }
  void TearDown() override { SetTickSource(nullptr); }
};

// Black to white on a flat transparent image: every pixel's red, green and blue
// read back the gradient value, and the alpha is black's.
bool FlatGrad(CImage32& img, CImage8* mask, const NRECT* rect, int x1, int y1, int x2, int y2, TGradationType type,
              TGradationWrap wrap, TBpp32 c1 = kBlack, TBpp32 c2 = kWhite, TGradationFill fill = kGradFillColors,
              bool protect = false, ProgressCallback progress = nullptr, int maskX = 0, int maskY = 0) {
  return DrawGrad(img, mask, rect, x1, y1, c1, 255, x2, y2, c2, 255, maskX, maskY, type, wrap, fill, protect,
                  progress);
}

template <class T>
int StoredTiles(const T& img) {
  int n = 0;
  for (int r = 0; r < img.Rows(); ++r)
    for (int c = 0; c < img.Cols(); ++c) n += img.TileGet(c, r) != nullptr;
  return n;
}

CImage32 Transparent(int w, int h) {
  CImage32 img(w, h);
  img.Fill(TBpp32(0u));
  return img;
}

TEST_F(Gradient, FlatLinearAndCircularValues) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
    TGradationType type;
    TGradationWrap wrap;
    int x, y, value;
  };
  const Case cases[] = {
      {"linear clamp middle", 0, 0, 128, 0, kGradLinear, kGradWrapClamp, 64, 0, 128},
      {"linear clamp end", 0, 0, 128, 0, kGradLinear, kGradWrapClamp, 199, 2, 255},
      {"linear repeat", 0, 0, 128, 0, kGradLinear, kGradWrapRepeat, 129, 1, 2},
      {"linear mirror", 0, 0, 128, 0, kGradLinear, kGradWrapMirror, 129, 1, 253},
      {"linear truncated step", 0, 0, 100, 0, kGradLinear, kGradWrapRepeat, 100, 0, 255},
      {"circle clamp", 0, 0, 100, 0, kGradCircle, kGradWrapClamp, 50, 0, 63},
      {"circle repeat", 0, 0, 100, 0, kGradCircle, kGradWrapRepeat, 50, 0, 127},
      {"circle reversed", 0, 0, 100, 0, kGradCircleReverse, kGradWrapClamp, 50, 0, 192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CImage32 img = Transparent(200, 3);
    ASSERT_TRUE(FlatGrad(img, nullptr, nullptr, c.x1, c.y1, c.x2, c.y2, c.type, c.wrap));
    const TBpp32 p = img.PixelGet(c.x, c.y);
    EXPECT_EQ(p.r, c.value);
    EXPECT_EQ(p.g, c.value);
    EXPECT_EQ(p.b, c.value);
    EXPECT_EQ(p.a, 255);
  }
}

TEST_F(Gradient, CoincidingPointsDrawNothing) {
  CImage32 img = Transparent(8, 8);
  const TGradationType types[] = {kGradLinear, kGradCircle, kGradCircleReverse};
  for (TGradationType t : types) EXPECT_FALSE(FlatGrad(img, nullptr, nullptr, 3, 4, 3, 4, t, kGradWrapClamp));
  EXPECT_TRUE(img.IsFlat(TBpp32(0u)));

  CImageTile1 bits;
  ASSERT_TRUE(bits.Resize(8, 8));
  CDither dither;
  dither.SetType(kDitherThreshold);
  EXPECT_FALSE(DrawGrad1(bits, nullptr, nullptr, 2, 2, 0, 2, 2, 255, 0, 0, kGradLinear, kGradWrapClamp,
                         kGradFillColors, &dither, nullptr));
  EXPECT_EQ(StoredTiles(bits), 0);
}

TEST_F(Gradient, SecondColourAlphaWeightsTheMix) {
  // k = floor(A2 e / 255) with A2 = 128: at e = 255 the colour is halfway, and the
  // first colour's alpha is kept.
  CImage32 img = Transparent(200, 1);
  const TBpp32 halfWhite{255, 255, 255, 128};
  ASSERT_TRUE(FlatGrad(img, nullptr, nullptr, 0, 0, 128, 0, kGradLinear, kGradWrapClamp, kBlack, halfWhite));
  EXPECT_EQ(img.PixelGet(150, 0), (TBpp32{128, 128, 128, 255}));
  // e = 128: k = 64.
  EXPECT_EQ(img.PixelGet(64, 0), (TBpp32{64, 64, 64, 255}));
}

TEST_F(Gradient, UnknownTypeOrFillWritesNothing) {
  CImage32 img = Transparent(16, 4);
  EXPECT_TRUE(FlatGrad(img, nullptr, nullptr, 0, 0, 8, 0, 3, kGradWrapClamp));
  EXPECT_TRUE(img.IsFlat(TBpp32(0u)));
  // An unknown fill still runs the rows: their reports and the cancel.
  EXPECT_TRUE(FlatGrad(img, nullptr, nullptr, 0, 0, 8, 0, kGradLinear, kGradWrapClamp, kBlack, kWhite, 5, false,
                       &Receiver));
  EXPECT_TRUE(img.IsFlat(TBpp32(0u)));
  EXPECT_EQ(g_percents.size(), 4u);
  g_allowReports = 0;
  EXPECT_FALSE(FlatGrad(img, nullptr, nullptr, 0, 0, 8, 0, kGradLinear, kGradWrapClamp, kBlack, kWhite, 5, false,
                        &Receiver));
}

TEST_F(Gradient, FadeToTransparent) {
  // Fill 1 writes the first colour at floor(m (255 - e) / 255): nothing where e is
  // 255, full mask opacity where e is 0.
  CImage32 img = Transparent(200, 1);
  ASSERT_TRUE(FlatGrad(img, nullptr, nullptr, 0, 0, 128, 0, kGradLinear, kGradWrapClamp, kRed, kWhite,
                       kGradFillTransparent));
  EXPECT_EQ(img.PixelGet(0, 0), kRed);
  EXPECT_EQ(img.PixelGet(150, 0), TBpp32(0u));
  // e = 128: o = 127 onto a transparent pixel gives alpha floor(128 * 255 / 256).
  EXPECT_EQ(img.PixelGet(64, 0), (TBpp32{0, 0, 255, 127}));

  // With a mask of 100 at e = 0 the opacity is 100.
  CImage32 masked = Transparent(4, 1);
  CImage8 mask(4, 1);
  mask.Fill(TBpp8(100));
  ASSERT_TRUE(FlatGrad(masked, &mask, nullptr, 0, 0, 128, 0, kGradLinear, kGradWrapClamp, kRed, kWhite,
                       kGradFillTransparent));
  EXPECT_EQ(masked.PixelGet(0, 0), (TBpp32{0, 0, 255, 100}));
}

TEST_F(Gradient, MaskSkipsWeightsAndIsOffset) {
  CImage32 img = Transparent(4, 2);
  img.Fill(kRed);
  CImage8 mask(10, 10);
  mask.Fill(TBpp8(0));
  mask.PixelSet(6, 5, TBpp8(255));  // image (1, 0) with offset (5, 5)
  mask.PixelSet(7, 5, TBpp8(51));   // image (2, 0)
  // Everything lies beyond the second point: colour = white.
  ASSERT_TRUE(FlatGrad(img, &mask, nullptr, -300, 0, -200, 0, kGradLinear, kGradWrapClamp, kBlack, kWhite,
                       kGradFillColors, false, nullptr, 5, 5));
  EXPECT_EQ(img.PixelGet(0, 0), kRed);
  EXPECT_EQ(img.PixelGet(1, 0), kWhite);
  // 51 of white over red: red 255 -> floor((255 * 51 + 255 * 204) / 255), others 51.
  EXPECT_EQ(img.PixelGet(2, 0), (TBpp32{51, 51, 255, 255}));
  EXPECT_EQ(img.PixelGet(3, 0), kRed);
  // Row 1 reads mask row 6, which is 0; pixels off the mask read 0 too.
  EXPECT_EQ(img.PixelGet(1, 1), kRed);
  CImage32 off = Transparent(4, 1);
  ASSERT_TRUE(FlatGrad(off, &mask, nullptr, 0, 0, 8, 0, kGradLinear, kGradWrapClamp, kBlack, kWhite,
                       kGradFillColors, false, nullptr, 100, 100));
  EXPECT_TRUE(off.IsFlat(TBpp32(0u)));
}

TEST_F(Gradient, FlatProtectAlphaDrawsOnlyOverAlpha) {
  CImage32 img = Transparent(4, 1);
  img.PixelSet(1, 0, TBpp32{10, 20, 30, 40});
  ASSERT_TRUE(FlatGrad(img, nullptr, nullptr, -300, 0, -200, 0, kGradLinear, kGradWrapClamp, kBlack, kWhite,
                       kGradFillColors, true));
  EXPECT_EQ(img.PixelGet(0, 0), TBpp32(0u));
  EXPECT_EQ(img.PixelGet(1, 0), (TBpp32{255, 255, 255, 40}));
  EXPECT_EQ(img.PixelGet(2, 0), TBpp32(0u));
}

TEST_F(Gradient, RectangleLimitsTheRows) {
  CImage32 img = Transparent(10, 10);
  const NRECT rect(2, 3, 4, 2);
  ASSERT_TRUE(FlatGrad(img, nullptr, &rect, -300, 0, -200, 0, kGradLinear, kGradWrapClamp));
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
      EXPECT_EQ(img.PixelGet(x, y), inside ? kWhite : TBpp32(0u)) << x << "," << y;
    }
  }
  // A rectangle reaching far beyond the image draws the image part.
  CImage32 all = Transparent(3, 3);
  const NRECT huge(-1000000000, -1000000000, 2000000000, 2000000000);
  ASSERT_TRUE(FlatGrad(all, nullptr, &huge, -300, 0, -200, 0, kGradLinear, kGradWrapClamp));
  EXPECT_TRUE(all.IsFlat(kWhite));
}

TEST_F(Gradient, ProgressReportsRowsOfTheRectangle) {
  CImage32 img = Transparent(10, 10);
  const NRECT rect(0, 2, 10, 4);
  ASSERT_TRUE(FlatGrad(img, nullptr, &rect, 0, 0, 10, 0, kGradLinear, kGradWrapClamp, kBlack, kWhite,
                       kGradFillColors, false, &Receiver));
  EXPECT_EQ(g_percents, (std::vector<double>{0.0, 25.0, 50.0, 75.0}));
}

TEST_F(Gradient, CancelAfterTheFirstRowKeepsIt) {
  CImage32 img = Transparent(4, 3);
  g_allowReports = 0;
  EXPECT_FALSE(FlatGrad(img, nullptr, nullptr, -300, 0, -200, 0, kGradLinear, kGradWrapClamp, kBlack, kWhite,
                        kGradFillColors, false, &Receiver));
  EXPECT_EQ(g_percents.size(), 1u);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(img.PixelGet(x, 0), kWhite);
    EXPECT_EQ(img.PixelGet(x, 1), TBpp32(0u));
  }
}

// Tiled 8-bit from 0 to 255: the pixels read the gradient value.
TEST_F(Gradient, TiledEightBitValuesAndAllocation) {
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(384, 130));
  // Zero up to x = 200, rising after: the first tile column stays unallocated.
  ASSERT_TRUE(DrawGrad(img, static_cast<CImageTile8*>(nullptr), nullptr, 200, 0, TBpp8(0), 255, 328, 0, TBpp8(255),
                       255, 0, 0, kGradLinear, kGradWrapClamp, kGradFillColors, false, nullptr));
  EXPECT_EQ(img.TileGet(0, 0), nullptr);
  EXPECT_EQ(img.TileGet(0, 1), nullptr);
  EXPECT_NE(img.TileGet(1, 0), nullptr);
  EXPECT_NE(img.TileGet(2, 1), nullptr);
  EXPECT_EQ(img.PixelGet(264, 5).v, 128);
  EXPECT_EQ(img.PixelGet(200, 5).v, 0);
  EXPECT_EQ(img.PixelGet(330, 129).v, 255);

  // Mirror and a mask, into an existing image.
  CImageTile8 mask;
  ASSERT_TRUE(mask.Resize(384, 130));
  mask.PixelSet(329, 0, TBpp8(255));
  ASSERT_TRUE(DrawGrad(img, &mask, nullptr, 200, 0, TBpp8(0), 255, 328, 0, TBpp8(255), 255, 0, 0, kGradLinear,
                       kGradWrapMirror, kGradFillColors, false, nullptr));
  EXPECT_EQ(img.PixelGet(329, 0).v, 253);
  EXPECT_EQ(img.PixelGet(330, 0).v, 255);  // masked out: unchanged
}

TEST_F(Gradient, TiledProtectAlphaOnlyTouchesStoredTiles) {
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(256, 128));
  const NRECT rect(0, 0, 128, 128);
  ASSERT_TRUE(DrawGrad(img, static_cast<CImageTile8*>(nullptr), &rect, 0, 0, TBpp8(255), 255, 10, 0, TBpp8(255),
                       255, 0, 0, kGradLinear, kGradWrapClamp, kGradFillColors, true, nullptr));
  EXPECT_EQ(StoredTiles(img), 0);

  img.PixelSet(200, 0, TBpp8(1));
  ASSERT_TRUE(DrawGrad(img, static_cast<CImageTile8*>(nullptr), nullptr, 0, 0, TBpp8(255), 255, 10, 0, TBpp8(255),
                       255, 0, 0, kGradLinear, kGradWrapClamp, kGradFillColors, true, nullptr));
  EXPECT_EQ(StoredTiles(img), 1);
  EXPECT_EQ(img.PixelGet(130, 100).v, 255);
  EXPECT_EQ(img.PixelGet(5, 5).v, 0);
}

TEST_F(Gradient, TiledThirtyTwoBit) {
  CImageTile32 img;
  ASSERT_TRUE(img.Resize(200, 2));
  ASSERT_TRUE(DrawGrad(img, static_cast<CImageTile8*>(nullptr), nullptr, 0, 0, kBlack, 255, 100, 0, kWhite, 255, 0,
                       0, kGradCircle, kGradWrapClamp, kGradFillColors, false, nullptr));
  EXPECT_EQ(img.PixelGet(50, 0), (TBpp32{63, 63, 63, 255}));
  EXPECT_EQ(img.PixelGet(150, 1), kWhite);

  // With the alpha protected the colour is laid over and the alpha stays.
  CImageTile32 held;
  ASSERT_TRUE(held.Resize(200, 2));
  held.PixelSet(10, 0, TBpp32{0, 0, 0, 9});
  ASSERT_TRUE(DrawGrad(held, static_cast<CImageTile8*>(nullptr), nullptr, -300, 0, kBlack, 255, -200, 0, kRed, 255,
                       0, 0, kGradLinear, kGradWrapClamp, kGradFillColors, true, nullptr));
  EXPECT_EQ(held.PixelGet(10, 0), (TBpp32{0, 0, 255, 9}));
  // The protect flag still draws the zero-alpha pixels of a stored tile.
  EXPECT_EQ(held.PixelGet(11, 0), (TBpp32{0, 0, 255, 0}));
  EXPECT_EQ(StoredTiles(held), 1);
}

// DrawGrad1 through a dither with a single matrix entry m: ink exactly when the grey
// value g > m, which reads g back.
class Gradient1 : public Gradient {
 protected:
  static CDither Probe(int m) {
    CDither d;
    d.SetType(kDitherBayer);
    d.SetSize(1);
    d.Set(0, 0, static_cast<unsigned char>(m));
    return d;
  }
  CImageTile1 bits;
};

TEST_F(Gradient1, GreyValueOfFillColours) {
  // value1 200 down to 0 at e = 128: 200 + trunc(128 * -200 / 255) = 200 - 100.
  ASSERT_TRUE(bits.Resize(200, 1));
  for (int m : {99, 100}) {
    const CDither d = Probe(m);
    bits.Clear();
    ASSERT_TRUE(DrawGrad1(bits, nullptr, nullptr, 0, 0, 200, 128, 0, 0, 0, 0, kGradLinear, kGradWrapClamp,
                          kGradFillColors, &d, nullptr));
    EXPECT_EQ(bits.PixelGet(64, 0).Bit(), m == 99 ? 1 : 0);
  }
  // Fill 1: g = floor(value1 (255 - e) / 255) = floor(200 * 127 / 255) = 99.
  for (int m : {98, 99}) {
    const CDither d = Probe(m);
    bits.Clear();
    ASSERT_TRUE(DrawGrad1(bits, nullptr, nullptr, 0, 0, 200, 128, 0, 0, 0, 0, kGradLinear, kGradWrapClamp,
                          kGradFillTransparent, &d, nullptr));
    EXPECT_EQ(bits.PixelGet(64, 0).Bit(), m == 98 ? 1 : 0);
  }
}

TEST_F(Gradient1, FillColoursClearsAndFadeOnlyAdds) {
  ASSERT_TRUE(bits.Resize(200, 2));
  CDither threshold;
  threshold.SetType(kDitherThreshold);
  // 0 to 255 over (0,0)-(128,0): g = e = 2x, ink from x = 64.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 200; ++x) bits.PixelSet(x, y, TBpp1(1));
  ASSERT_TRUE(DrawGrad1(bits, nullptr, nullptr, 0, 0, 0, 128, 0, 255, 0, 0, kGradLinear, kGradWrapClamp,
                        kGradFillColors, &threshold, nullptr));
  EXPECT_EQ(bits.PixelGet(63, 0).Bit(), 0);
  EXPECT_EQ(bits.PixelGet(64, 0).Bit(), 1);

  // Fill 1 with value1 255: g = 255 - e, ink up to x = 63; the set pixels stay.
  bits.Clear();
  bits.PixelSet(150, 1, TBpp1(1));
  ASSERT_TRUE(DrawGrad1(bits, nullptr, nullptr, 0, 0, 255, 128, 0, 0, 0, 0, kGradLinear, kGradWrapClamp,
                        kGradFillTransparent, &threshold, nullptr));
  EXPECT_EQ(bits.PixelGet(63, 1).Bit(), 1);
  EXPECT_EQ(bits.PixelGet(64, 1).Bit(), 0);
  EXPECT_EQ(bits.PixelGet(150, 1).Bit(), 1);
}

TEST_F(Gradient1, MaskThresholdAndNoZeroTiles) {
  ASSERT_TRUE(bits.Resize(300, 1));
  CDither threshold;
  threshold.SetType(kDitherThreshold);
  CImageTile8 mask;
  ASSERT_TRUE(mask.Resize(300, 1));
  mask.PixelSet(10, 0, TBpp8(127));
  mask.PixelSet(11, 0, TBpp8(128));
  ASSERT_TRUE(DrawGrad1(bits, &mask, nullptr, -300, 0, 255, -200, 0, 255, 0, 0, kGradLinear, kGradWrapClamp,
                        kGradFillColors, &threshold, nullptr));
  EXPECT_EQ(bits.PixelGet(10, 0).Bit(), 0);
  EXPECT_EQ(bits.PixelGet(11, 0).Bit(), 1);
  EXPECT_EQ(StoredTiles(bits), 1);

  // All-zero answers allocate nothing.
  CImageTile1 empty;
  ASSERT_TRUE(empty.Resize(300, 1));
  ASSERT_TRUE(DrawGrad1(empty, nullptr, nullptr, 0, 0, 0, 10, 0, 100, 0, 0, kGradLinear, kGradWrapClamp,
                        kGradFillColors, &threshold, nullptr));
  EXPECT_EQ(StoredTiles(empty), 0);
}

TEST_F(Gradient1, WithoutADitherNothingIsDrawn) {
  ASSERT_TRUE(bits.Resize(8, 8));
  EXPECT_FALSE(DrawGrad1(bits, nullptr, nullptr, 0, 0, 255, 8, 0, 255, 0, 0, kGradLinear, kGradWrapClamp,
                         kGradFillColors, nullptr, nullptr));
  EXPECT_EQ(StoredTiles(bits), 0);
}

TEST_F(Gradient1, CancelAfterTheFirstRow) {
  ASSERT_TRUE(bits.Resize(8, 3));
  CDither threshold;
  threshold.SetType(kDitherThreshold);
  g_allowReports = 0;
  EXPECT_FALSE(DrawGrad1(bits, nullptr, nullptr, -300, 0, 255, -200, 0, 255, 0, 0, kGradLinear, kGradWrapClamp,
                         kGradFillColors, &threshold, &Receiver));
  EXPECT_EQ(bits.PixelGet(3, 0).Bit(), 1);
  EXPECT_EQ(bits.PixelGet(3, 1).Bit(), 0);
}

}  // namespace
}  // namespace sarn
