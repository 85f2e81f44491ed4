/*
 * Checks ComposeOntoClear against the general blit it replaces. For kBltNormalDA, with 8-bit
 * coverage rows and 32-bit pixel rows, every output word must equal what Blt writes into a
 * default-constructed row. For other blit codes, a partial opacity on a pixel row, or a null info,
 * the call must return false and write nothing. Each output row starts filled with a marker word,
 * so a pixel the closed form skipped fails the comparison.
 */
#include "engine/brush/compose_onto_clear.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/raster/blt32.h"

namespace sarn {
namespace {

// The closed form must give what clearing the row and blitting onto it gives, for
// every run length around the vector widths, with zero, partial and full coverage
// and alphas, zero and translucent colours and every opacity that matters.
TEST(ComposeOntoClear, CoverageEqualsClearThenBlit) {
  // A fixed seed makes every run draw the same rows, so the colour, opacity, n and pixel printed
  // on failure identify the case.
  std::mt19937 gen(7);
  const TBpp32 colours[] = {TBpp32(48, 128, 191, 255), TBpp32(0u), TBpp32(10, 20, 30, 0), TBpp32(200, 1, 90, 77)};
  for (const TBpp32 colour : colours) {
    for (const int opacity : {0, 1, 127, 200, 254, 255}) {
      for (int n = 0; n <= 40; ++n) {
        std::vector<TBpp8> s(static_cast<size_t>(n));
        for (TBpp8& v : s) {
          // Picks 0 and 1 force coverage 0 and 255, and picks 2 and 3 draw any byte. At least half
          // the pixels therefore take the empty or full branch.
          const unsigned pick = gen() % 4;
          v.v = static_cast<uint8_t>(pick == 0 ? 0 : pick == 1 ? 255 : gen() % 256);
        }
        CBltInfo<TBpp32> blt;
        blt.type = kBltNormalDA;
        blt.color = colour;
        blt.opacity = static_cast<uint8_t>(opacity);
        std::vector<TBpp32> expected(static_cast<size_t>(n));
        Blt(&blt, s.data(), 0, expected.data(), 0, n);
        // The marker fill means a pixel the closed form did not write keeps a value that differs
        // from the blit's result.
        std::vector<TBpp32> got(static_cast<size_t>(n), TBpp32(0xDEADBEEFu));
        // ASSERT stops the test at the first refusal, before the loop below reports every pixel of
        // the row.
        ASSERT_TRUE(ComposeOntoClear(&blt, s.data(), got.data(), n));
        for (int i = 0; i < n; ++i) {
          ASSERT_EQ(got[i].Word(), expected[i].Word())
              << "colour " << std::hex << colour.Word() << std::dec << " opacity " << opacity << " n " << n
              << " pixel " << i << " coverage " << int(s[i].v);
        }
      }
    }
  }
}

TEST(ComposeOntoClear, PixelsEqualClearThenBlitAtFullOpacity) {
  std::mt19937 gen(11);
  for (int n = 0; n <= 40; ++n) {
    std::vector<TBpp32> s(static_cast<size_t>(n));
    for (TBpp32& p : s) {
      const unsigned pick = gen() % 4;
      // Alpha is drawn the same way as coverage above, so fully transparent and fully opaque
      // source pixels are frequent.
      const uint8_t a = static_cast<uint8_t>(pick == 0 ? 0 : pick == 1 ? 255 : gen() % 256);
      p = TBpp32(static_cast<uint8_t>(gen()), static_cast<uint8_t>(gen()), static_cast<uint8_t>(gen()), a);
    }
    CBltInfo<TBpp32> blt;
    blt.type = kBltNormalDA;
    std::vector<TBpp32> expected(static_cast<size_t>(n));
    Blt(&blt, s.data(), 0, expected.data(), 0, n);
    std::vector<TBpp32> got(static_cast<size_t>(n), TBpp32(0xDEADBEEFu));
    ASSERT_TRUE(ComposeOntoClear(&blt, s.data(), got.data(), n));
    for (int i = 0; i < n; ++i) ASSERT_EQ(got[i].Word(), expected[i].Word()) << "n " << n << " pixel " << i;
  }
}

// Other codes and partial opacity of pixel rows are left to the blit, untouched.
TEST(ComposeOntoClear, OtherComposesAreRefused) {
  // The coverage and pixel rows mix the empty, partial and full values, so a refusal cannot depend
  // on the data.
  TBpp8 coverage[4] = {TBpp8(0), TBpp8(9), TBpp8(200), TBpp8(255)};
  TBpp32 pixels[4] = {TBpp32(1, 2, 3, 4), TBpp32(1, 2, 3, 0), TBpp32(1, 2, 3, 255), TBpp32(9, 9, 9, 9)};
  TBpp32 out[4] = {TBpp32(0xDEADBEEFu), TBpp32(0xDEADBEEFu), TBpp32(0xDEADBEEFu), TBpp32(0xDEADBEEFu)};
  for (const TBltType code : {kBltNormal, kBltErase, kBltCopy}) {
    CBltInfo<TBpp32> blt;
    blt.type = code;
    EXPECT_FALSE(ComposeOntoClear(&blt, coverage, out, 4));
    EXPECT_FALSE(ComposeOntoClear(&blt, pixels, out, 4));
  }
  CBltInfo<TBpp32> partial;
  partial.type = kBltNormalDA;
  partial.opacity = 254;
  // Opacity 254 on a pixel row is enough to be refused.
  EXPECT_FALSE(ComposeOntoClear(&partial, pixels, out, 4));
  EXPECT_FALSE(ComposeOntoClear(nullptr, coverage, out, 4));
  // Every call above returned false, and none of them may have touched the output.
  for (const TBpp32& p : out) EXPECT_EQ(p.Word(), 0xDEADBEEFu);
}

}  // namespace
}  // namespace sarn
