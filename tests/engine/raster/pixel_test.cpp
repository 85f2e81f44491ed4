#include "engine/raster/pixel.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/random.h"

namespace sarn {
namespace {

// Pixels are written (b, g, r, a), in memory order.
using P = TBpp32;

void ExpectPixel(const P& got, const P& want, const char* what) {
  EXPECT_EQ(got.b, want.b) << what;
  EXPECT_EQ(got.g, want.g) << what;
  EXPECT_EQ(got.r, want.r) << what;
  EXPECT_EQ(got.a, want.a) << what;
}

TEST(PixelTypes, WordLayoutIsBgraInMemory) {
  const P p = Bpp32(0x80402010ul);
  unsigned char bytes[4];
  std::memcpy(bytes, &p, 4);
  EXPECT_EQ(bytes[0], 0x10);  // blue
  EXPECT_EQ(bytes[1], 0x20);  // green
  EXPECT_EQ(bytes[2], 0x40);  // red
  EXPECT_EQ(bytes[3], 0x80);  // alpha
  EXPECT_EQ(p.Word(), 0x80402010u);
  uint32_t w;
  std::memcpy(&w, &p, 4);
  EXPECT_EQ(w, 0x80402010u);
  // Whole pixels compare by all four bytes.
  EXPECT_FALSE(Bpp32(0x00FFFFFFul) == Bpp32(0xFFFFFFFFul));
  EXPECT_EQ(Bpp1(0xFE).v, 0xFE);  // the constructor keeps the other bits
  EXPECT_EQ(Bpp8(7).v, 7);
}

TEST(PixelTypes, Div255IsTheFloorQuotientOverItsRange) {
  for (int x = 0; x <= 65789; ++x) ASSERT_EQ(Div255(x), x / 255) << x;
}

TEST(PixelConversions, LumaLightnessAndSwaps) {
  struct Case {
    P p;
    int y, y2, l;
  };
  const Case cases[] = {
      {P(255, 255, 255, 0), 255, 255, 255},
      {P(0, 0, 0, 255), 0, 0, 0},
      {P(10, 200, 128, 7), 156, 112, 105},  // (19595*128 + 38469*200 + 7471*10) / 65535
      {P(128, 200, 10, 7), 134, 112, 105},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ARGB2Y(c.p), c.y);
    EXPECT_EQ(ARGB2Y(&c.p), c.y);
    EXPECT_EQ(ARGB2Y2(c.p), c.y2);
    EXPECT_EQ(ARGB2L(c.p), c.l);
  }
  P p = Bpp32(0x11223344ul);
  RGB2BGR(p);
  EXPECT_EQ(p.Word(), 0x11443322u);
  RGB2BGR(&p);
  EXPECT_EQ(p.Word(), 0x11223344u);
  uint32_t w = 0xAABBCCDDu;
  RGB2BGR(&w);
  EXPECT_EQ(w, 0xAADDCCBBu);
}

TEST(PixelConversions, Distances) {
  EXPECT_EQ(Distance(P(0, 0, 0, 0), P(255, 255, 255, 9)), 195075);
  EXPECT_EQ(Distance(P(1, 2, 3, 0), P(4, 0, 3, 200)), 9 + 4);  // alpha ignored
  EXPECT_EQ(Distance(TBpp8(3), TBpp8(250)), 247);
  EXPECT_EQ(Distance(TBpp1(0xFE), TBpp1(0x00)), 0);  // only bit 0 counts
  EXPECT_EQ(Distance(TBpp1(0x01), TBpp1(0xFE)), 255);
  EXPECT_EQ(Distance(P(255, 255, 255, 255), TBpp8(0)), 0);
  struct Case {
    P x, y;
    int m, m3;
  };
  const Case cases[] = {
      {P(5, 5, 5, 5), P(5, 5, 5, 5), 0, 0},
      {P(5, 5, 5, 5), P(5, 6, 5, 5), 1, 1},              // floor(1/3) raised to 1
      {P(0, 0, 0, 0), P(255, 255, 255, 255), 255, 255},  // 340 capped
      {P(5, 5, 5, 0), P(5, 5, 5, 90), 30, 0},            // alpha only in DistanceM
      {P(10, 20, 30, 40), P(20, 10, 60, 40), 16, 16},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DistanceM(c.x, c.y), c.m);
    EXPECT_EQ(DistanceM3(c.x, c.y), c.m3);
  }
  EXPECT_EQ(DistanceM(TBpp8(9), TBpp8(2)), 7);
  EXPECT_EQ(DistanceM(TBpp1(2), TBpp1(0)), 0);
  EXPECT_EQ(DistanceM(TBpp1(3), TBpp1(0)), 255);
}

using BlendFn = void (*)(P*, const P*, uint8_t);

struct BlendCase {
  const char* name;
  BlendFn fn;
  P src, dst;
  uint8_t op;
  P want;
};

void RunBlendCases(const BlendCase* begin, const BlendCase* end) {
  for (const BlendCase* c = begin; c != end; ++c) {
    P d = c->dst;
    c->fn(&d, &c->src, c->op);
    ExpectPixel(d, c->want, c->name);
  }
}

// Values below were worked out from the formulas by hand (k = floor(sA * op / 255)).
TEST(PixelBlends, KeepAlphaFamily) {
  const P s(10, 200, 128, 200), d(250, 100, 30, 77);  // k = 141
  const BlendCase cases[] = {
      {"set", PixelSet, s, d, 180, P(117, 155, 84, 77)},
      {"add", PixelSetAdd, s, d, 180, P(255, 210, 100, 77)},
      {"sub", PixelSetSub, s, d, 180, P(245, 0, 0, 77)},
      {"mul", PixelSetMul, s, d, 180, P(116, 87, 21, 77)},
      {"overlay", PixelSetOverlay, s, d, 180, P(247, 130, 30, 77)},
      {"screen", PixelSetScreen, s, d, 180, P(250, 167, 92, 77)},
      {"light", PixelSetLight, s, d, 180, P(250, 155, 84, 77)},
      {"dark", PixelSetDark, s, d, 180, P(117, 100, 30, 77)},
      {"diff", PixelSetDiff, s, d, 180, P(244, 100, 67, 77)},
      {"dodge", PixelSetDodge, s, d, 180, P(252, 185, 46, 77)},
      {"burn", PixelSetBurn, s, d, 180, P(188, 76, 13, 77)},
      // k = floor(1 * 254 / 255) = 0 leaves the pixel.
      {"k0 set", PixelSet, P(9, 9, 9, 1), P(50, 60, 70, 80), 254, P(50, 60, 70, 80)},
      {"k0 add", PixelSetAdd, P(9, 9, 9, 1), P(50, 60, 70, 80), 254, P(50, 60, 70, 80)},
      {"k0 burn", PixelSetBurn, P(9, 9, 9, 1), P(50, 60, 70, 80), 254, P(50, 60, 70, 80)},
      // Full strength copies the colours and keeps the destination alpha.
      {"copy", PixelSet, P(1, 2, 3, 255), P(50, 60, 70, 80), 255, P(1, 2, 3, 80)},
      // Overlay 511: black over white gives 254, over 127 and 128 gives 0.
      {"overlay edges", PixelSetOverlay, P(0, 0, 0, 255), P(255, 127, 128, 3), 255, P(254, 0, 0, 3)},
      {"mul white", PixelSetMul, P(255, 255, 255, 255), P(1, 77, 200, 3), 255, P(1, 77, 200, 3)},
      // Dodge with s = 255 divides by 1; burn with s = 0 clears all but 255.
      {"dodge edges", PixelSetDodge, P(255, 255, 200, 255), P(0, 1, 100, 9), 255, P(0, 255, 255, 9)},
      {"burn edges", PixelSetBurn, P(0, 0, 5, 255), P(254, 255, 200, 9), 255, P(0, 255, 0, 9)},
  };
  RunBlendCases(std::begin(cases), std::end(cases));
}

TEST(PixelBlends, OntoAlphaFamily) {
  const P s(10, 200, 128, 200), d(250, 100, 30, 77);  // a = 36000, c = 141, total = 44778
  const P s2(40, 90, 200, 130), d2(10, 128, 250, 60);
  const BlendCase cases[] = {
      {"set", PixelSetDA, s, d, 180, P(57, 180, 108, 175)},
      {"add", PixelSetAddDA, s, d, 180, P(98, 186, 106, 175)},
      {"mul", PixelSetMulDA, s, d, 180, P(69, 160, 89, 175)},
      {"overlay", PixelSetOverlayDA, s, d, 180, P(96, 169, 91, 175)},
      {"screen", PixelSetScreenDA, s, d, 180, P(97, 177, 104, 175)},
      {"light", PixelSetLightDA, s, d, 180, P(97, 174, 103, 175)},
      {"dark", PixelSetDarkDA, s, d, 180, P(69, 163, 91, 175)},
      {"diff", PixelSetDiffDA, s, d, 180, P(95, 163, 99, 175)},
      {"dodge", PixelSetDodgeDA, s, d, 180, P(97, 181, 95, 175)},
      {"burn", PixelSetBurnDA, s, d, 180, P(84, 158, 88, 175)},
      {"inv", PixelSetInvDA, s, d, 180, P(69, 164, 102, 175)},
      {"inv 2", PixelSetInvDA, s2, d2, 201, P(39, 102, 214, 138)},
      {"mul half", PixelSetMulDA, P(40, 90, 200, 255), P(100, 150, 250, 128), 200, P(40, 86, 206, 227)},
      // Over a transparent destination: the source colour with alpha c.
      {"set onto clear", PixelSetDA, P(10, 20, 30, 200), P(1, 2, 3, 0), 128, P(10, 20, 30, 100)},
      {"overlay onto clear", PixelSetOverlayDA, P(40, 90, 200, 100), P(100, 150, 250, 0), 255,
       P(40, 90, 200, 100)},
      {"inv onto clear", PixelSetInvDA, P(40, 90, 200, 100), P(100, 150, 250, 0), 255, P(40, 90, 200, 100)},
      // a = 0 and dA = 0: nothing is written, not even the colour bytes.
      {"set nothing", PixelSetDA, P(9, 9, 9, 0), P(1, 2, 3, 0), 255, P(1, 2, 3, 0)},
      {"inv nothing", PixelSetInvDA, P(0, 0, 0, 0), P(1, 2, 3, 0), 255, P(1, 2, 3, 0)},
      {"mul nothing", PixelSetMulDA, P(9, 9, 9, 200), P(1, 2, 3, 0), 0, P(1, 2, 3, 0)},
      // Invert at full strength with a black source reaches 255 - d.
      {"inv black", PixelSetInvDA, P(0, 0, 0, 255), P(0, 200, 128, 255), 255, P(255, 55, 127, 255)},
      {"add opaque", PixelSetAddDA, P(200, 200, 200, 255), P(100, 60, 20, 255), 255, P(255, 255, 220, 255)},
  };
  RunBlendCases(std::begin(cases), std::end(cases));
}

// Over an opaque destination the mode blends of the family keep alpha 255 and give
// the colours of the keep-alpha blends at strength c (the source alpha at full
// opacity plays the role of k).
TEST(PixelBlends, OntoAlphaOverOpaqueMatchesKeepAlpha) {
  struct Pair {
    const char* name;
    BlendFn da, keep;
  };
  const Pair pairs[] = {
      {"mul", PixelSetMulDA, PixelSetMul},
      {"add", PixelSetAddDA, PixelSetAdd},
      {"overlay", PixelSetOverlayDA, PixelSetOverlay},
      {"screen", PixelSetScreenDA, PixelSetScreen},
      {"light", PixelSetLightDA, PixelSetLight},
      {"dark", PixelSetDarkDA, PixelSetDark},
      {"diff", PixelSetDiffDA, PixelSetDiff},
      {"dodge", PixelSetDodgeDA, PixelSetDodge},
      {"burn", PixelSetBurnDA, PixelSetBurn},
  };
  SRand(7);
  for (const auto& pr : pairs) {
    for (int i = 0; i < 2000; ++i) {
      const P s(static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()),
                static_cast<uint8_t>(Rand()));
      const P d(static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()),
                255);
      const uint8_t op = static_cast<uint8_t>(Rand());
      // c = floor(sA * op / 255); the keep-alpha blend with an opaque source at
      // strength c has k = c.
      const uint8_t c = static_cast<uint8_t>(Div255(s.a * op));
      P viaDa = d, viaKeep = d;
      pr.da(&viaDa, &s, op);
      P opaque = s;
      opaque.a = 255;
      pr.keep(&viaKeep, &opaque, c);
      if (c == 0) continue;  // the keep-alpha blends return early; DA still rewrites alpha 255
      ASSERT_EQ(viaDa.Word(), viaKeep.Word())
          << pr.name << " s=" << s.Word() << " d=" << d.Word() << " op=" << int(op);
    }
  }
}

TEST(PixelBlends, MergeOpDALeavesItsResultsInTheArguments) {
  // d = (100, 150, 250, 128), s = (40, 90, 200, 255) at op 200: the multiply case above.
  P d(100, 150, 250, 128);
  const P s(40, 90, 200, 255);
  int a = 255 * 200, c = Div255(a), dA = 128;
  int total = a + 255 * dA - c * dA;
  int b = MixChannel(BlendMul(40, 100), 100, c);
  int g = MixChannel(BlendMul(90, 150), 150, c);
  int r = MixChannel(BlendMul(200, 250), 250, c);
  MergeOpDA(dA, c, a, total, r, g, b, &d, &s);
  ExpectPixel(d, P(40, 86, 206, 227), "merge");
  EXPECT_EQ(b, 40);
  EXPECT_EQ(g, 86);
  EXPECT_EQ(r, 206);
  EXPECT_EQ(total, 227);
}

TEST(PixelBlends, EightBit) {
  struct Case {
    const char* name;
    void (*fn)(TBpp8*, const TBpp8*, uint8_t);
    int s, d, op, want;
  };
  const Case cases[] = {
      {"set op0", PixelSet, 200, 10, 0, 10},   {"set op255", PixelSet, 200, 10, 255, 200},
      {"set mix", PixelSet, 200, 10, 100, 84},  // (200*100 + 10*155) / 255
      {"add", PixelSetAdd, 200, 10, 100, 88},  {"add clamps", PixelSetAdd, 200, 100, 255, 255},
      {"sub", PixelSetSub, 200, 100, 100, 22}, {"sub clamps", PixelSetSub, 200, 100, 255, 0},
  };
  for (const auto& c : cases) {
    TBpp8 d(static_cast<uint8_t>(c.d));
    const TBpp8 s(static_cast<uint8_t>(c.s));
    c.fn(&d, &s, static_cast<uint8_t>(c.op));
    EXPECT_EQ(d.v, c.want) << c.name;
  }
}

TEST(PixelReducers, Average2x2) {
  // Rows of 3 pixels; the block is p[0], p[1], p[3], p[4].
  const P rows[6] = {P(200, 0, 0, 0),   P(100, 40, 0, 255), P(9, 9, 9, 9),
                     P(0, 100, 0, 128), P(50, 50, 50, 1),   P(9, 9, 9, 9)};
  const P avg = PixelGetAverage2x2(rows, 3);
  // sum A = 384; b = (100*255 + 0*128 + 50) / 384
  ExpectPixel(avg, P(66, 60, 0, 96), "weighted");
  const P fast = PixelGetAverage2x2Fast(rows, 3);
  ExpectPixel(fast, P(87, 47, 12, 255), "fast");
  const P clear[4] = {P(200, 10, 3, 0), P(1, 2, 3, 0), P(5, 5, 5, 0), P(7, 7, 7, 0)};
  EXPECT_EQ(PixelGetAverage2x2(clear, 2).Word(), 0u);
  const TBpp8 bytes[4] = {TBpp8(1), TBpp8(2), TBpp8(3), TBpp8(5)};
  EXPECT_EQ(PixelGetAverage2x2(bytes, 2).v, 2);
}

TEST(PixelBlends, SkipableOp) {
  for (TBltType t = -2; t <= 45; ++t) {
    const bool want = !(t == 0 || t == 5 || t == 19 || t == 23);
    EXPECT_EQ(SkipableOp(t), want) << t;
  }
}

TEST(BltTable, GammaAndNoise) {
  CBltTable& table = BltTable();
  struct Case {
    int i, want;
  };
  const Case gamma[] = {{0, 0}, {1, 0}, {64, 12}, {128, 55}, {200, 149}, {254, 252}, {255, 255}};
  for (const auto& c : gamma) EXPECT_EQ(table.Gamma()[c.i], c.want) << c.i;
  table.Randomize(0);
  // After SRand(0) the generator yields 346, ...: the noise is Rand() % 255.
  const int noise[] = {91, 130, 17, 70};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(table.Noise()[i], noise[i]) << i;
  for (int i = 0; i < CBltTable::kNoiseSize; ++i) ASSERT_LT(table.Noise()[i], 255);
}

}  // namespace
}  // namespace sarn
