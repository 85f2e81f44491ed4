// PackBits packing and unpacking, the resource blocks and the header checks.

#include <gtest/gtest.h>

#include "engine/imageio/psd_reader.h"
#include "engine/imageio/psd_resource.h"
#include "engine/imageio/psd_util.h"
#include "tests/engine/imageio/psd_fixture.h"

namespace sarn {
namespace {

using test::Bytes;

// Each case must match its packets byte for byte and, when not empty, unpack back to the input.
// For "ABCCC", 0x02 copies the three literals A, B, C and 0xFF (-1) repeats C twice. For 300 ones,
// two 0x84 runs give 250 and 0xCF (-49) gives the last 50.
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
    // Packing succeeds even on empty input, which yields no packets at all.
    EXPECT_TRUE(CPSDUtil::PackRLE(c.in, out));
    EXPECT_EQ(out, c.out) << "input of " << c.in.size();
    // The output buffer is sized to the input, so unpacking must fill it exactly.
    Bytes back(c.in.size());
    // The empty case only checks packing; there is no row to unpack it into.
    if (!c.in.empty()) {
      EXPECT_TRUE(CPSDUtil::UnPackRLERow(out.data(), out.size(), back.data(), back.size()));
      EXPECT_EQ(back, c.in);
    }
  }
}

// PackRLERun splits into runs of at most 120, header 0x89 (-119). So 240 becomes two full runs,
// and 121 becomes one run plus a one-byte literal 0x00.
TEST(PsdPackBits, RunPackerUsesRunsOf120) {
  Bytes out;
  CPSDUtil::PackRLERun(240, 0x55, out);
  EXPECT_EQ(out, (Bytes{0x89, 0x55, 0x89, 0x55}));
  out.clear();
  CPSDUtil::PackRLERun(121, 0x55, out);
  EXPECT_EQ(out, (Bytes{0x89, 0x55, 0x00, 0x55}));
}

// Each packed row has to produce exactly the requested length. Writing too many, too few, or
// running out of input all fail.
TEST(PsdPackBits, RowsMustEndExactlyOnTheirCount) {
  uint8_t row[4] = {};
  const Bytes noop = {0x80, 0xFD, 3};  // -128 consumes one byte and writes nothing
  // After the no-op 0x80, 0xFD (-3) writes four copies of 3, which fills the row.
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
  // The older unpacker does not require the packets to fill the buffer. A three-byte expansion
  // fails against 5 but succeeds against 3, and used reports the 2 packed bytes consumed.
  EXPECT_FALSE(CPSDUtil::UnPackRLE_Old(shortRow.data(), shortRow.size(), out, 5, &used));
  EXPECT_TRUE(CPSDUtil::UnPackRLE_Old(shortRow.data(), shortRow.size(), out, 3, &used));
  EXPECT_EQ(used, 2u);
}

// The block id 0x03ED is 1005. The 16 data bytes repeat the same eight bytes twice, with 600 in
// the high half of a 16.16 fixed-point value.
TEST(PsdResources, ResolutionBlockAndItsReading) {
  Bytes b;
  SetResolutionResource(b, 600);
  // "Resolution": count byte and 10 letters make 11 bytes, padded to 12.
  const Bytes head = {'8', 'B', 'I', 'M', 0x03, 0xED, 10, 'R', 'e', 's', 'o', 'l', 'u', 't', 'i', 'o', 'n', 0, 0, 0, 0, 16};
  ASSERT_EQ(b.size(), head.size() + 16);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + long(head.size())), head);
  const Bytes data(b.begin() + long(head.size()), b.end());
  EXPECT_EQ(data, (Bytes{0x02, 0x58, 0, 0, 0, 1, 0, 2, 0x02, 0x58, 0, 0, 0, 1, 0, 2}));

  // Different horizontal and vertical resolutions read as their mean.
  Bytes res;
  // A hand-built block with an empty name, written as two zero bytes.
  test::Str(res, "8BIM");
  test::Be16(res, 1005);
  test::Be16(res, 0);
  test::Be32(res, 16);
  // Shifting by 16 stores each resolution as 16.16 fixed point; 300 and 600 average to the 450
  // checked below.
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

// Blocks come back in the order of the Set calls. Each name field has a count byte plus text
// padded to even length, e.g. "Thumbnail" takes 1 + 9 bytes for 10.
TEST(PsdResources, BlocksAreNamedAndReadBack) {
  CImage32 thumb(3, 2);
  thumb.Fill(TBpp32(0xFF112233u));
  Bytes res;
  SetResolutionResource(res, 350);
  SetTargetResource(res, 5);
  SetThumbResource(res, thumb, nullptr);
  const auto blocks = test::ParseResources(res);
  struct Case {
    uint32_t id;
    const char* name;
    size_t nameField;  // count byte and text, padded to an even length
    size_t dataSize;
  };
  const Case cases[] = {
      {1005, "Resolution", 12, 16},
      {1024, "TargetLayer", 12, 2},
      {1036, "Thumbnail", 10, 28 + 12 * 2},  // raw rows of 3 pixels, 9 bytes padded to 12
  };
  ASSERT_EQ(blocks.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(blocks[i].id, cases[i].id);
    EXPECT_EQ(blocks[i].name, cases[i].name);
    EXPECT_EQ(blocks[i].nameField, cases[i].nameField);
    EXPECT_EQ(blocks[i].data.size(), cases[i].dataSize);
  }
  // The reader walks past the names to the data.
  const Bytes file = test::PsdFile(4, 4, 3, 3, {}, res);
  CByteSource src;
  src.OpenMem(file.data(), file.size());
  TPSDHeader h;
  ASSERT_TRUE(CPSDUtil::ReadHeader(src, &h));
  TPSDResources out;
  ASSERT_TRUE(ReadPSDResources(src, h, &out));
  EXPECT_EQ(out.dpi, 350);
  EXPECT_EQ(out.target, 5);
  // 28 header bytes plus two rows of 12 give 52.
  EXPECT_EQ(out.thumbSize, 28u + 24u);
  CImage32 read;
  int w = 0, hh = 0;
  // The thumbnail reader reports the document width 4 through w, while the image keeps the block's
  // 3 x 2 size.
  ASSERT_TRUE(OpenPSDThumb(src, &read, &w, &hh, nullptr));
  EXPECT_EQ(w, 4);
  ASSERT_EQ(read.width, 3);
  EXPECT_EQ(read.PixelGet(2, 1), TBpp32(0xFF112233u));
}

// Header limits as these cases pin them: a width of 30000 passes and 30001 fails, zero or 57
// channels fail, and depth 16 or an 8-bit bitmap fail. DepthClass gives 8 for grey, 1 for bitmap
// and 32 for RGB.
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
  // Breaking the first signature byte must fail the read even with no header to fill.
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
