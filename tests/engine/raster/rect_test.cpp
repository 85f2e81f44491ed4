/*
 * Tests the rectangle and integer helpers: NRECT growth, intersection, clipping, hit tests,
 * alignment and division; FRECT point accumulation; floor division and modulo; byte fill and copy;
 * aspect-preserving fit; rotated bounding sizes; and DifRect, which splits one rectangle minus
 * another into pieces. Rectangles are x, y, width, height with exclusive right and bottom edges.
 * An NRECT is null only when all four fields are zero, and Add treats a null rectangle as empty,
 * so growth starts from whatever is added first.
 */
#include "engine/raster/rect.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

namespace sarn {
namespace {

// NRECT(5, 5, 0, 0) has no area but is not null. Adding it to a null rectangle copies it in rather
// than ignoring it.
TEST(NRECT, NullIsOnlyAllZero) {
  EXPECT_TRUE(NRECT().IsNull());
  EXPECT_FALSE(NRECT(5, 5, 0, 0).IsNull());
  EXPECT_FALSE(NRECT(0, 0, 0, 1).IsNull());

  NRECT r;
  NRECT empty(5, 5, 0, 0);
  r.Add(&empty);
  EXPECT_EQ(r, empty);
}

TEST(NRECT, AddIsBoundingBox) {
  struct Case {
    NRECT a, b, want;
  };
  // In the third case x runs from 0 to max(10, 22) = 22 and y from -5 to max(10, -3) = 10, giving
  // height 15.
  const Case cases[] = {
      {{0, 0, 10, 10}, {}, {0, 0, 10, 10}},
      {{}, {3, 4, 5, 6}, {3, 4, 5, 6}},
      {{0, 0, 10, 10}, {20, -5, 2, 2}, {0, -5, 22, 15}},
      {{-4, -4, 2, 2}, {1, 1, 1, 1}, {-4, -4, 6, 6}},
  };
  for (const auto& c : cases) {
    NRECT r = c.a;
    r.Add(&c.b);
    EXPECT_EQ(r, c.want);
  }
  NRECT p;
  // A point becomes a 1x1 cell. Adding (5, 10) then spans x 5..7 and y 8..10 inclusive, so 3x3.
  p.Add(7, 8);
  EXPECT_EQ(p, NRECT(7, 8, 1, 1));
  p.Add(5, 10);
  EXPECT_EQ(p, NRECT(5, 8, 3, 3));
}

TEST(NRECT, GetAnd) {
  struct Case {
    NRECT a, b, want;
  };
  // Touching or disjoint rectangles give a null result rather than a zero-width strip. The
  // operands may come in either order.
  const Case cases[] = {
      {{0, 0, 10, 10}, {10, 0, 5, 5}, {}},   // touching edge
      {{0, 0, 10, 10}, {0, 10, 5, 5}, {}},   // touching bottom
      {{0, 0, 10, 10}, {20, 20, 5, 5}, {}},  // apart
      {{0, 0, 10, 10}, {5, -3, 10, 6}, {5, 0, 5, 3}},
      {{5, -3, 10, 6}, {0, 0, 10, 10}, {5, 0, 5, 3}},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
      {{-10, -10, 5, 5}, {-8, -20, 100, 14}, {-8, -10, 3, 4}},
  };
  for (const auto& c : cases) {
    // The 99s show any field GetAnd fails to write.
    NRECT r(99, 99, 99, 99);
    r.GetAnd(&c.a, &c.b);
    EXPECT_EQ(r, c.want) << c.a.x << "," << c.a.y << " & " << c.b.x << "," << c.b.y;
  }
  // The result may alias an operand.
  NRECT a(0, 0, 10, 10), b(4, 4, 10, 10);
  // Here the result is also the first operand, so GetAnd must read both operands before it writes.
  a.GetAnd(&a, &b);
  EXPECT_EQ(a, NRECT(4, 4, 6, 6));
}

TEST(NRECT, Clip) {
  struct Case {
    NRECT r;
    int w, h;
    NRECT want;
  };
  // x -10 width 30 becomes x 0 width 20, and y 90 height 30 keeps 10 rows. A rectangle starting
  // past the edge keeps its position with zero size. One lying wholly before the origin collapses
  // to all zeros.
  const Case cases[] = {
      {{-10, 90, 30, 30}, 100, 100, {0, 90, 20, 10}},
      {{10, 10, 20, 20}, 100, 100, {10, 10, 20, 20}},
      {{150, 10, 20, 20}, 100, 100, {150, 10, 0, 20}},
      {{-50, -50, 20, 20}, 100, 100, {0, 0, 0, 0}},
      {{50, 120, 10, 10}, 100, 100, {50, 120, 10, 0}},
      {{-5, -5, 200, 200}, 100, 100, {0, 0, 100, 100}},
  };
  for (const auto& c : cases) {
    NRECT r = c.r;
    r.Clip(c.w, c.h);
    EXPECT_EQ(r, c.want) << c.r.x << "," << c.r.y;
  }
}

TEST(NRECT, InsideAndHitTest) {
  NRECT r(10, 20, 5, 5);
  EXPECT_TRUE(r.Inside(10, 20));
  EXPECT_TRUE(r.Inside(14, 24));
  EXPECT_FALSE(r.Inside(15, 24));
  EXPECT_FALSE(r.Inside(14, 25));
  EXPECT_FALSE(r.Inside(9, 20));

  // part reaches x 16, one past r's right edge, so it is not contained.
  NRECT in(10, 20, 5, 5), part(11, 21, 5, 4), out(0, 0, 1, 1);
  EXPECT_TRUE(r.Inside(&in));
  EXPECT_FALSE(r.Inside(&part));
  EXPECT_FALSE(r.Inside(&out));

  struct Case {
    NRECT r;
    bool hit;
  };
  // Any overlap counts as a hit: width 5 at x -5 ends at 0 and misses, while width 6 reaches
  // column 0.
  const Case cases[] = {
      {{-5, -5, 5, 10}, false}, {{-5, -5, 6, 6}, true}, {{99, 99, 5, 5}, true},
      {{100, 0, 5, 5}, false},  {{0, 100, 5, 5}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.r.HitTest(100, 100), c.hit) << c.r.x << "," << c.r.y;
}

TEST(NRECT, SameSetMarginExtendDiv) {
  EXPECT_TRUE(NRECT(0, 0, 64, 32).Same(64, 32));
  EXPECT_FALSE(NRECT(1, 0, 64, 32).Same(64, 32));
  NRECT a(1, 2, 3, 4), b(1, 2, 3, 5);
  EXPECT_FALSE(a.Same(&b));
  b.Set(&a);
  EXPECT_TRUE(a.Same(&b));

  NRECT m;
  // The margin is taken from every side: x becomes 10 + 3 and width 100 - 2 * 3.
  m.SetMargin(10, 20, 100, 50, 3);
  EXPECT_EQ(m, NRECT(13, 23, 94, 44));

  NRECT e(10, 10, 5, 5);
  e.Extend(2, 3);
  EXPECT_EQ(e, NRECT(8, 7, 9, 11));
  NRECT n;
  // A null rectangle stays null instead of growing around the origin.
  n.Extend(2, 3);
  EXPECT_TRUE(n.IsNull());

  NRECT d(-7, 7, 9, -9);
  // Every field is truncated toward zero, so -7 / 2 is -3, not -4.
  d.Div(2);
  EXPECT_EQ(d, NRECT(-3, 3, 4, -4));
}

TEST(NRECT, Align) {
  struct Case {
    NRECT r;
    int sx, sy;
    NRECT want;
  };
  // Align widens outward to the step grid: x -5 floors to -8 and the right edge -3 rounds up to 0,
  // giving width 8. A null rectangle stays null, but a zero-size one at (5, 5) becomes a whole
  // cell.
  const Case cases[] = {
      {{-5, 3, 2, 2}, 4, 4, {-8, 0, 8, 8}},
      {{}, 4, 4, {}},
      {{0, 0, 128, 128}, 128, 128, {0, 0, 128, 128}},
      {{130, 10, 1, 1}, 128, 128, {128, 0, 128, 128}},
      {{127, 127, 2, 2}, 128, 64, {0, 64, 256, 128}},
      {{-128, -1, 1, 1}, 128, 128, {-128, -128, 128, 128}},
      {{5, 5, 0, 0}, 4, 4, {4, 4, 4, 4}},
  };
  for (const auto& c : cases) {
    NRECT r = c.r;
    r.Align(c.sx, c.sy);
    EXPECT_EQ(r, c.want) << c.r.x << "," << c.r.y << " step " << c.sx;
  }
  NRECT one(-5, 3, 2, 2);
  // With one argument the step is used on both axes.
  one.Align(4);
  EXPECT_EQ(one, NRECT(-8, 0, 8, 8));
}

// With fields near INT_MAX and INT_MIN, Inside, GetAnd and Clip must still give the expected
// answers without overflowing when edges are summed.
TEST(NRECT, ExtremeFieldsDoNotOverflow) {
  NRECT a(INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX);
  EXPECT_TRUE(a.Inside(INT_MAX - 1, INT_MAX - 1));
  NRECT b(INT_MIN, INT_MIN, 10, 10);
  NRECT r;
  r.GetAnd(&a, &b);
  EXPECT_TRUE(r.IsNull());
  NRECT c(INT_MIN, 0, -1, 10);
  c.Clip(100, 100);
  EXPECT_EQ(c, NRECT(0, 0, 0, 10));
}

TEST(FRECT, NullAndAdd) {
  FRECT f;
  // A negative height makes an FRECT null, but a zero-size one is not null. So a single Add gives
  // a point with width 0.
  EXPECT_TRUE(f.IsNull());
  EXPECT_TRUE(FRECT(0, 0, 0, -0.5).IsNull());
  EXPECT_FALSE(FRECT(0, 0, 0, 0).IsNull());
  f.Add(2.5, -1.0);
  EXPECT_FALSE(f.IsNull());
  EXPECT_EQ(f.x, 2.5);
  EXPECT_EQ(f.width, 0.0);
  // After (2.5, -1), (-1.5, 3) and (0, 0) the box spans x -1.5..2.5 and y -1..3, so both sizes are
  // 4.
  f.Add(-1.5, 3.0);
  f.Add(0.0, 0.0);
  EXPECT_DOUBLE_EQ(f.x, -1.5);
  EXPECT_DOUBLE_EQ(f.y, -1.0);
  EXPECT_DOUBLE_EQ(f.width, 4.0);
  EXPECT_DOUBLE_EQ(f.height, 4.0);
  f.SetNull();
  EXPECT_TRUE(f.IsNull());
}

TEST(IntegerHelpers, AlignDivMod) {
  struct Case {
    int v, step, pos, size;
  };
  // RectPosAlign floors to a multiple of step, also for negatives (-5 to -8). RectSizeAlign rounds
  // up (5 to 8) and is checked only for non-negative v.
  const Case cases[] = {
      {-5, 4, -8, -4}, {5, 4, 4, 8}, {8, 4, 8, 8}, {0, 4, 0, 0}, {-8, 4, -8, -4}, {-1, 128, -128, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RectPosAlign(c.v, c.step), c.pos) << c.v;
    if (c.v >= 0) {
      EXPECT_EQ(RectSizeAlign(c.v, c.step), c.size) << c.v;
    }
  }

  struct DivCase {
    int v, d, div, mod;
  };
  // IDiv floors and IMod gives a non-negative remainder, keeping div * d + mod == v. For example,
  // -7 / 3 is -3 with remainder 2.
  const DivCase divs[] = {
      {-1, 128, -1, 127}, {-128, 128, -1, 0}, {-129, 128, -2, 127}, {0, 128, 0, 0},
      {127, 128, 0, 127}, {128, 128, 1, 0},   {-7, 3, -3, 2},       {INT_MIN, 2, INT_MIN / 2, 0},
  };
  for (const auto& c : divs) {
    EXPECT_EQ(IDiv(c.v, c.d), c.div) << c.v << "/" << c.d;
    EXPECT_EQ(IMod(c.v, static_cast<unsigned long>(c.d)), c.mod) << c.v << "%" << c.d;
  }
  // With a divisor beyond the int range, -1 still maps to the divisor minus 1.
  EXPECT_EQ(IMod(-1, 5000000000ul), static_cast<int>(4999999999ul));
}

TEST(IntegerHelpers, IsPower2) {
  struct Case {
    int v;
    bool want;
  };
  const Case cases[] = {
      {0, true},          {1, true},          {2, true},           {96, false},
      {0x40000000, true}, {0x40000001, false}, {INT_MIN, true},    {INT_MIN | 4, true},
      {-1, false},        {3, false},          {1024, true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPower2(c.v), c.want) << c.v;
}

TEST(IntegerHelpers, MemSetAndCopyEveryLength) {
  // The lengths include sizes that are not multiples of 4 or 8. One guard byte before and one
  // after the range must stay unchanged.
  for (size_t n : {size_t{0}, size_t{1}, size_t{3}, size_t{4}, size_t{7}, size_t{8}, size_t{12},
                   size_t{13}, size_t{64}}) {
    std::vector<unsigned char> buf(n + 2, 0x11);
    NMemSet(buf.data() + 1, 0x1A5, n);  // only the low byte is used
    EXPECT_EQ(buf.front(), 0x11);
    EXPECT_EQ(buf.back(), 0x11);
    for (size_t i = 1; i <= n; ++i) ASSERT_EQ(buf[i], 0xA5) << n;

    std::vector<unsigned char> src(n), dst(n + 2, 0x22);
    for (size_t i = 0; i < n; ++i) src[i] = static_cast<unsigned char>(i * 7 + 1);
    NMemCpy(dst.data() + 1, src.data(), n);
    EXPECT_EQ(dst.front(), 0x22);
    EXPECT_EQ(dst.back(), 0x22);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(dst[i + 1], src[i]) << n;
  }
}

TEST(FitRect, KeepsAspect) {
  struct Case {
    int boxW, boxH, w, h;
    NRECT want;
  };
  // The content is scaled to fit the box at its own aspect. 4x3 in 300x100 takes the full height
  // and width 100 * 4 / 3 = 133, truncated.
  const Case cases[] = {
      {200, 100, 50, 100, {0, 0, 50, 100}},
      {100, 200, 100, 50, {0, 0, 100, 50}},
      {100, 100, 100, 100, {0, 0, 100, 100}},
      {300, 100, 4, 3, {0, 0, 133, 100}},
      {100, 300, 3, 4, {0, 0, 100, 133}},
      {100, 0, 3, 4, {0, 0, 0, 0}},      // empty box height: box aspect 1 > 0.75
      {100, 50, 5, 0, {0, 0, 50, 50}},  // zero content height counts as square
  };
  for (const auto& c : cases) {
    NRECT r;
    FitRect(c.boxW, c.boxH, c.w, c.h, &r);
    EXPECT_EQ(r, c.want) << c.boxW << "x" << c.boxH << " " << c.w << "x" << c.h;
  }
}

TEST(FitRect, ZeroWidthContentStaysFinite) {
  NRECT r;
  // Zero-width content in a 0x100 box keeps the full height and stays finite. For a negative box
  // width only x and height are checked.
  FitRect(0, 100, 0, 10, &r);
  EXPECT_EQ(r, NRECT(0, 0, 0, 100));
  FitRect(-4, 100, 0, 10, &r);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.height, 100);
}

TEST(MinRotRect, RotatedBox) {
  struct Case {
    NRECT r;
    double angle, w, h;
  };
  const double pi = std::numbers::pi;
  // The angle is in radians and the position is ignored. A 10x10 square at pi / 4 needs 10 *
  // sqrt(2) on both sides, and at pi the size is unchanged.
  const Case cases[] = {
      {{5, 5, 10, 20}, 0.0, 10.0, 20.0},
      {{0, 0, 10, 20}, pi / 2, 20.0, 10.0},
      {{0, 0, 10, 10}, pi / 4, 10.0 * std::sqrt(2.0), 10.0 * std::sqrt(2.0)},
      {{0, 0, 10, 20}, pi, 10.0, 20.0},
      {{}, 1.0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    double w = -1, h = -1;
    MinRotRect(&c.r, c.angle, &w, &h);
    EXPECT_NEAR(w, c.w, 1e-9);
    EXPECT_NEAR(h, c.h, 1e-9);
  }
}

TEST(DifRect, Cases) {
  struct Case {
    const char* name;
    NRECT a, b;
    std::vector<NRECT> want;
    int kind;
    bool result;
  };
  const NRECT a(0, 0, 10, 10);
  // kind names the layout found, from 0 for a null b to 7 for full cover. The result is false only
  // for equal rectangles. In a notch the full-width or full-height strip comes first, then the two
  // side pieces. The shared-corner case emits two zero-area pieces.
  const Case cases[] = {
      {"b null", a, {}, {a}, 0, true},
      {"equal", a, a, {}, 1, false},
      {"touching right", a, {10, 0, 5, 5}, {a}, 2, true},
      {"touching below", a, {0, 10, 5, 5}, {a}, 2, true},
      {"apart left", a, {-20, 0, 5, 5}, {a}, 2, true},
      {"inside", a, {3, 3, 4, 4}, {a}, 3, true},
      {"notch to bottom", a, {3, 4, 4, 10}, {{0, 0, 10, 4}, {0, 4, 3, 6}, {7, 4, 3, 6}}, 4, true},
      {"notch to top", a, {3, -4, 4, 10}, {{0, 6, 10, 4}, {0, 0, 3, 6}, {7, 0, 3, 6}}, 4, true},
      {"notch to right", a, {4, 3, 10, 4}, {{0, 0, 4, 10}, {4, 0, 6, 3}, {4, 7, 6, 3}}, 4, true},
      {"notch to left", a, {-4, 3, 10, 4}, {{6, 0, 4, 10}, {0, 0, 6, 3}, {0, 7, 6, 3}}, 4, true},
      {"bottom-right corner", a, {5, 5, 10, 10}, {{0, 0, 10, 5}, {0, 5, 5, 5}}, 5, true},
      {"top-right corner", a, {5, -5, 10, 10}, {{0, 5, 10, 5}, {0, 0, 5, 5}}, 5, true},
      {"bottom-left corner", a, {-5, 5, 10, 10}, {{0, 0, 10, 5}, {5, 5, 5, 5}}, 5, true},
      {"top-left corner", a, {-5, -5, 10, 10}, {{0, 5, 10, 5}, {5, 0, 5, 5}}, 5, true},
      {"covers from the left", a, {-5, -5, 10, 20}, {{5, 0, 5, 10}}, 6, true},
      {"covers from the top", a, {-5, -5, 20, 8}, {{0, 3, 10, 7}}, 6, true},
      {"covers from the right", a, {4, -5, 20, 20}, {{0, 0, 4, 10}}, 6, true},
      {"horizontal band", a, {-5, 3, 20, 4}, {{0, 0, 10, 3}, {0, 7, 10, 3}}, 6, true},
      {"vertical band", a, {2, -5, 3, 20}, {{0, 0, 2, 10}, {5, 0, 5, 10}}, 6, true},
      {"covers all", a, {-1, -1, 12, 12}, {}, 7, true},
      {"covers from shared corner", a, {0, 0, 12, 12}, {{0, 0, 10, 0}, {0, 0, 0, 10}}, 5, true},
  };
  for (const auto& c : cases) {
    std::vector<NRECT> out;
    int kind = -1;
    bool r = DifRect(&c.a, &c.b, out, &kind);
    EXPECT_EQ(r, c.result) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(out, c.want) << c.name;
  }
}

// Every pixel of a outside b is covered by some non-empty piece, and no piece
// reaches outside a, for b moved over a whole neighbourhood of a.
TEST(DifRect, PiecesCoverTheDifference) {
  const NRECT a(0, 0, 6, 5);
  for (int bx = -8; bx <= 8; ++bx)
    for (int by = -8; by <= 8; ++by)
      for (int bw : {1, 3, 6, 9, 16})
        for (int bh : {1, 2, 5, 8, 16}) {
          const NRECT b(bx, by, bw, bh);
          std::vector<NRECT> out;
          int kind = -1;
          DifRect(&a, &b, out, &kind);
          for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
              bool covered = false;
              for (const auto& p : out)
                if (p.width > 0 && p.height > 0 && p.Inside(x, y)) covered = true;
              if (!b.Inside(x, y)) {
                ASSERT_TRUE(covered) << "pixel " << x << "," << y << " b " << bx << "," << by << ","
                                     << bw << "," << bh;
              }
            }
          for (const auto& p : out) {
            if (p.width > 0 && p.height > 0) {
              ASSERT_TRUE(a.Inside(&p));
            }
          }
        }
}

TEST(DifRect, AppendsWithoutClearing) {
  // The existing entry must survive: DifRect only appends, here adding a whole because b lies
  // apart.
  std::vector<NRECT> out{NRECT(1, 1, 1, 1)};
  NRECT a(0, 0, 10, 10), b(20, 20, 1, 1);
  int kind = 0;
  DifRect(&a, &b, out, &kind);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], NRECT(1, 1, 1, 1));
  EXPECT_EQ(out[1], a);
}

}  // namespace
}  // namespace sarn
