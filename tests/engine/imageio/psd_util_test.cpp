// PackBits packing and unpacking, the resolution block and the header checks.

#include <gtest/gtest.h>

#include "engine/imageio/psd_resource.h"
#include "engine/imageio/psd_util.h"
#include "tests/engine/imageio/psd_fixture.h"

namespace sarn {
namespace {

using test::Bytes;

TEST(PsdPackBits, PacksTheGreedyPackets) {
  struct Case {
    Bytes in;
    Bytes out;
  } cases[] = {
      {{'A', 'B', 'C', 'C', 'C'}, {0x02, 'A', 'B', 'C', 0xFF, 'C'}},
      {Bytes(125, 7), {0x84, 7}},           // one run of 125 (header -124)
      {Bytes(126, 7), {0x84, 7, 0x00, 7}},  // a run of 125, then a one-byte literal
      {Bytes(300, 1), {0x84, 1, 0x84, 1, 0xCF, 1}},
      {{9}, {0x00, 9}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    Bytes out;
    EXPECT_TRUE(CPSDUtil::PackRLE(c.in, out));
    EXPECT_EQ(out, c.out) << "input of " << c.in.size();
    Bytes back(c.in.size());
    if (!c.in.empty()) {
      EXPECT_TRUE(CPSDUtil::UnPackRLERow(out.data(), out.size(), back.data(), back.size()));
      EXPECT_EQ(back, c.in);
    }
  }
}

TEST(PsdPackBits, RunPackerUsesRunsOf120) {
  Bytes out;
  CPSDUtil::PackRLERun(240, 0x55, out);
  EXPECT_EQ(out, (Bytes{0x89, 0x55, 0x89, 0x55}));
  out.clear();
  CPSDUtil::PackRLERun(121, 0x55, out);
  EXPECT_EQ(out, (Bytes{0x89, 0x55, 0x00, 0x55}));
}

TEST(PsdPackBits, RowsMustEndExactlyOnTheirCount) {
  uint8_t row[4] = {};
  const Bytes noop = {0x80, 0xFD, 3};  // -128 consumes one byte and writes nothing
  EXPECT_TRUE(CPSDUtil::UnPackRLERow(noop.data(), noop.size(), row, 4));
  EXPECT_EQ(row[3], 3);
  const Bytes overrun = {0xFC, 3};  // five copies into four bytes
  EXPECT_FALSE(CPSDUtil::UnPackRLERow(overrun.data(), overrun.size(), row, 4));
  const Bytes cut = {0x03, 1, 2};  // a literal that passes its count
  EXPECT_FALSE(CPSDUtil::UnPackRLERow(cut.data(), cut.size(), row, 4));
  const Bytes shortRow = {0xFE, 3};  // three bytes for a row of four
  EXPECT_FALSE(CPSDUtil::UnPackRLERow(shortRow.data(), shortRow.size(), row, 4));
  uint8_t out[5];
  size_t used = 0;
  EXPECT_FALSE(CPSDUtil::UnPackRLE_Old(shortRow.data(), shortRow.size(), out, 5, &used));
  EXPECT_TRUE(CPSDUtil::UnPackRLE_Old(shortRow.data(), shortRow.size(), out, 3, &used));
  EXPECT_EQ(used, 2u);
}

TEST(PsdResources, ResolutionBlockAndItsReading) {
  Bytes b;
  SetResolutionResource(b, 600);
  const Bytes data(b.begin() + 12, b.end());
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 12), (Bytes{'8', 'B', 'I', 'M', 0x03, 0xED, 0, 0, 0, 0, 0, 16}));
  EXPECT_EQ(data, (Bytes{0x02, 0x58, 0, 0, 0, 1, 0, 2, 0x02, 0x58, 0, 0, 0, 1, 0, 2}));

  // Different horizontal and vertical resolutions read as their mean.
  Bytes res;
  test::Str(res, "8BIM");
  test::Be16(res, 1005);
  test::Be16(res, 0);
  test::Be32(res, 16);
  for (uint32_t dpi : {300u, 600u}) {
    test::Be32(res, dpi << 16);
    test::Be32(res, 0x00010002);
  }
  const Bytes file = test::PsdFile(4, 4, 3, 3, {}, res);
  CByteSource src;
  src.OpenMem(file.data(), file.size());
  TPSDHeader h;
  ASSERT_TRUE(CPSDUtil::ReadHeader(src, &h));
  TPSDResources out;
  ASSERT_TRUE(ReadPSDResources(src, h, &out));
  EXPECT_EQ(out.dpi, 450);
}

TEST(PsdHeader, RefusesWhatItCannotHold) {
  struct Case {
    const char* what;
    int channels, w, h, depth, mode;
    bool ok;
    int depthClass;
  } cases[] = {
      {"grey", 1, 5, 5, 8, 1, true, 8},          {"bitmap", 1, 5, 5, 1, 0, true, 1},
      {"rgb", 3, 5, 5, 8, 3, true, 32},          {"zero width", 3, 0, 5, 8, 3, false, 0},
      {"too wide", 3, 30001, 5, 8, 3, false, 0}, {"widest", 3, 30000, 5, 8, 3, true, 32},
      {"no channel", 0, 5, 5, 8, 3, false, 0},   {"57 channels", 57, 5, 5, 8, 3, false, 0},
      {"16 bits", 3, 5, 5, 16, 3, false, 0},     {"8-bit bitmap", 1, 5, 5, 8, 0, false, 0},
  };
  for (const Case& c : cases) {
    const Bytes b = test::PsdHeader(c.channels, c.w, c.h, c.depth, c.mode);
    CByteSource src;
    src.OpenMem(b.data(), b.size());
    TPSDHeader h;
    EXPECT_EQ(CPSDUtil::ReadHeader(src, &h), c.ok) << c.what;
    if (c.ok) EXPECT_EQ(h.DepthClass(), c.depthClass) << c.what;
  }
  Bytes bad = test::PsdHeader(3, 5, 5, 8, 3);
  bad[0] = 'X';
  CByteSource src;
  src.OpenMem(bad.data(), bad.size());
  EXPECT_FALSE(CPSDUtil::ReadHeader(src, nullptr));
  bad = test::PsdHeader(3, 5, 5, 8, 3);
  bad[5] = 2;  // version 2 is the large-document format
  src.OpenMem(bad.data(), bad.size());
  EXPECT_FALSE(CPSDUtil::ReadHeader(src, nullptr));
}

}  // namespace
}  // namespace sarn
