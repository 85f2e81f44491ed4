/*
 * Checks CPalette. Add stores a colour only when no equal colour, alpha included, is already
 * present. Index gives the first matching position or -1. AddForce appends even a duplicate, and
 * Clear empties the palette. Tests also cover a full palette of 256 entries and hand-set counts
 * outside the array.
 */
#include "engine/raster/palette.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

TEST(CPalette, AddIndexAndDuplicates) {
  CPalette p;
  EXPECT_EQ(p.count, 0);
  EXPECT_TRUE(p.Add(Bpp32(0xFF102030)));
  // Colours that differ only in alpha count as distinct.
  EXPECT_TRUE(p.Add(Bpp32(0x00102030)));  // differs only in alpha
  EXPECT_FALSE(p.Add(Bpp32(0xFF102030)));
  EXPECT_EQ(p.count, 2);
  EXPECT_EQ(p.Index(Bpp32(0xFF102030)), 0);
  EXPECT_EQ(p.Index(Bpp32(0x00102030)), 1);
  EXPECT_EQ(p.Index(Bpp32(0x7F102030)), -1);

  // A forced duplicate raises the count, but Index still returns the first match.
  p.AddForce(Bpp32(0xFF102030));
  EXPECT_EQ(p.count, 3);
  EXPECT_EQ(p.Index(Bpp32(0xFF102030)), 0);

  p.Clear();
  EXPECT_EQ(p.count, 0);
  EXPECT_EQ(p.Index(Bpp32(0xFF102030)), -1);
}

TEST(CPalette, FullPalette) {
  CPalette p;
  for (uint32_t i = 0; i < 256; ++i) ASSERT_TRUE(p.Add(Bpp32(0xFF000000u | i)));
  EXPECT_EQ(p.count, 256);
  EXPECT_TRUE(p.Add(Bpp32(0xFFFFFFFF)));  // accepted but not stored
  EXPECT_EQ(p.count, 256);
  EXPECT_EQ(p.Index(Bpp32(0xFFFFFFFF)), -1);
  // A full palette still reports a duplicate through Add.
  EXPECT_FALSE(p.Add(Bpp32(0xFF0000FF)));
  // AddForce on a full palette leaves the count at 256.
  p.AddForce(Bpp32(0xFFFFFFFF));
  EXPECT_EQ(p.count, 256);
  EXPECT_EQ(p.Index(Bpp32(0xFF0000FF)), 255);
}

TEST(CPalette, DamagedCountIsNeverFollowedOutOfTheArray) {
  CPalette p;
  // The count is set past the storage by hand, and Index and AddForce must stay within the array.
  p.count = 1000;
  EXPECT_EQ(p.Index(Bpp32(0x12345678)), -1);
  p.AddForce(Bpp32(0x12345678));
  EXPECT_EQ(p.count, 1000);
  p.count = -3;
  EXPECT_EQ(p.Index(Bpp32(0x12345678)), -1);
  // With a negative count, Add starts from an empty palette: the colour lands at index 0 and the
  // count becomes 1.
  EXPECT_TRUE(p.Add(Bpp32(0x12345678)));
  EXPECT_EQ(p.count, 1);
  EXPECT_EQ(p.Index(Bpp32(0x12345678)), 0);
}

}  // namespace
}  // namespace sarn
