/*
 * Tests the engine clipboard functions against an in-memory clipboard installed as the service for
 * each test. SetClipboardOwn writes a Dif block: a 4-byte tag, then the kind and the size as
 * 4-byte little-endian values, then the payload. GetClipboardOwn reads that block back into a
 * header plus a buffer the caller releases with free. Read and Put drive the fake directly so
 * tests can inspect or plant raw bytes. Other cases cover text, the local-bitmap marker, a busy
 * clipboard and a refused format.
 */
#include "engine/util/clipboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/clipboard.h"

namespace sarn {
namespace {

class ClipboardTest : public ::testing::Test {
 protected:
  // Each test sees a fresh fake. Clearing the service afterwards leaves no pointer to the member
  // once it is destroyed.
  void SetUp() override { SetClipboardService(&clip_); }
  void TearDown() override { SetClipboardService(nullptr); }

  std::vector<uint8_t> Read(TClipFormat f) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(clip_.Open());
    const bool got = clip_.GetData(f, &bytes);
    clip_.Close();
    // A failed GetData comes back as the single byte 0xEE, so it cannot equal any expected block
    // here, not even an empty one.
    return got ? bytes : std::vector<uint8_t>{0xEE};
  }
  void Put(TClipFormat f, const std::vector<uint8_t>& bytes, bool empty = false) {
    ASSERT_TRUE(clip_.Open());
    if (empty) clip_.Empty();
    clip_.SetData(f, bytes);
    clip_.Close();
  }

  CMemoryClipboard clip_;
};

TEST_F(ClipboardTest, OwnBlockHasTheExactLayout) {
  TClipboardHeader h;
  h.kind = kClipKindBitmap;
  h.size = 0;
  ASSERT_TRUE(SetClipboardOwn(&h, nullptr, true));
  // kClipKindBitmap lands as bytes 00 00 FF 00, the little-endian value 0x00FF0000. A zero size
  // follows and there is no payload.
  EXPECT_EQ(Read(TClipFormat::Dif),
            (std::vector<uint8_t>{'S', 'A', 'R', 'N', 0x00, 0x00, 0xFF, 0x00, 0, 0, 0, 0}));
  // SetClipboardOwn closes the clipboard again before returning.
  EXPECT_FALSE(clip_.IsOpen());

  const uint8_t payload[] = {1, 2, 3};
  h.kind = kClipKindVector2;
  h.size = 3;
  ASSERT_TRUE(SetClipboardOwn(&h, payload, true));
  EXPECT_EQ(Read(TClipFormat::Dif),
            (std::vector<uint8_t>{'S', 'A', 'R', 'N', 101, 0, 0, 0, 3, 0, 0, 0, 1, 2, 3}));
}

TEST_F(ClipboardTest, OwnBlockWithoutDataIsZeroFilled) {
  TClipboardHeader h;
  h.kind = kClipKindVector;
  h.size = 2;
  // With no data pointer the payload still takes size bytes, all zero. Size 2 gives 12 + 2 = 14
  // bytes.
  ASSERT_TRUE(SetClipboardOwn(&h, nullptr, true));
  EXPECT_EQ(Read(TClipFormat::Dif),
            (std::vector<uint8_t>{'S', 'A', 'R', 'N', 100, 0, 0, 0, 2, 0, 0, 0, 0, 0}));
}

TEST_F(ClipboardTest, OwnBlockRoundTripsItsPayload) {
  const char text[] = "vector objects";
  TClipboardHeader h;
  h.kind = kClipKindVector;
  h.size = sizeof(text);
  ASSERT_TRUE(SetClipboardOwn(&h, text, true));

  TClipboardHeader got;
  // -1 is a sentinel, so a header left unwritten would fail the kind check below.
  got.kind = -1;
  void* data = nullptr;
  ASSERT_TRUE(GetClipboardOwn(&got, &data));
  EXPECT_EQ(got.kind, kClipKindVector);
  EXPECT_EQ(got.size, sizeof(text));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::memcmp(data, text, sizeof(text)), 0);
  std::free(data);
  // A vector kind does not set the local-bitmap marker.
  EXPECT_FALSE(IsLocalClippedBitmap());
}

TEST_F(ClipboardTest, EmptyFlagDecidesWhetherOtherFormatsStay) {
  Put(TClipFormat::Dib, {1, 2, 3}, true);
  TClipboardHeader h;
  h.kind = kClipKindNone;
  // With empty false, the earlier Dib data stays and the clipboard still counts as an image. With
  // true, the clipboard is emptied first.
  ASSERT_TRUE(SetClipboardOwn(&h, nullptr, false));
  EXPECT_TRUE(ClipboardIsImage());
  ASSERT_TRUE(SetClipboardOwn(&h, nullptr, true));
  EXPECT_FALSE(ClipboardIsImage());
}

TEST_F(ClipboardTest, ForeignAndBrokenBlocksAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
    bool headerWritten;
  };
  // headerWritten marks blocks at least a header long. Their header is copied into h even though
  // the call fails, while shorter blocks leave h untouched. The oversized cases claim 9 bytes with
  // only 2 present, and 0xFFFFFFFF bytes.
  const std::vector<Case> cases = {
      {"another tag", {'X', 'Y', 'Z', 'W', 7, 0, 0, 0, 0, 0, 0, 0}, true},
      {"shorter than a header", {'S', 'A', 'R', 'N', 0, 0, 0xFF, 0}, false},
      {"empty", {}, false},
      {"claims more than it holds", {'S', 'A', 'R', 'N', 100, 0, 0, 0, 9, 0, 0, 0, 1, 2}, true},
      {"claims 4 GB", {'S', 'A', 'R', 'N', 100, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(TClipFormat::Dif, c.block, true);
    TClipboardHeader h;
    // Sentinel values show whether the header was overwritten.
    h.tag[0] = '?';
    h.kind = -5;
    void* data = nullptr;
    EXPECT_FALSE(GetClipboardOwn(&h, &data));
    EXPECT_EQ(data, nullptr);
    if (c.headerWritten) {
      EXPECT_EQ(std::memcmp(h.tag, c.block.data(), 4), 0);
      EXPECT_EQ(h.kind, c.block[4]);
    } else {
      EXPECT_EQ(h.tag[0], '?');
      EXPECT_EQ(h.kind, -5);
    }
    EXPECT_FALSE(IsLocalClippedBitmap());
  }
}

TEST_F(ClipboardTest, TextIsItsBytesAndOneZero) {
  ASSERT_TRUE(SetClipboard(std::string("abc")));
  // Text is stored as the string's bytes plus one terminating zero, so an empty string gives a
  // single zero byte.
  EXPECT_EQ(Read(TClipFormat::Text), (std::vector<uint8_t>{'a', 'b', 'c', 0}));
  EXPECT_TRUE(ClipboardIsText());
  EXPECT_FALSE(ClipboardIsImage());

  ASSERT_TRUE(SetClipboard(std::string()));
  EXPECT_EQ(Read(TClipFormat::Text), (std::vector<uint8_t>{0}));
}

TEST_F(ClipboardTest, LocalBitmapMarkerFollowsTheKind) {
  TClipboardHeader h;
  h.kind = kClipKindBitmap;
  ASSERT_TRUE(SetClipboardOwn(&h, nullptr, true));
  EXPECT_TRUE(IsLocalClippedBitmap());
  // Another program's copy empties the clipboard first.
  Put(TClipFormat::Dib, {1}, true);
  // Once another write has emptied the clipboard, the marker reads false.
  EXPECT_FALSE(IsLocalClippedBitmap());
}

TEST_F(ClipboardTest, HeldClipboardGivesFalseAndChangesNothing) {
  ASSERT_TRUE(SetClipboard(std::string("keep")));
  // While the clipboard is busy, every call fails or reports false.
  clip_.SetBusy(true);
  TClipboardHeader h;
  h.kind = kClipKindBitmap;
  EXPECT_FALSE(SetClipboardOwn(&h, nullptr, true));
  EXPECT_FALSE(GetClipboardOwn(&h, nullptr));
  EXPECT_FALSE(SetClipboard(std::string("lost")));
  // SetClipboardEmpty returns nothing; the read after releasing shows it changed nothing while
  // busy.
  SetClipboardEmpty();
  EXPECT_FALSE(ClipboardIsText());
  EXPECT_FALSE(ClipboardIsImage());
  EXPECT_FALSE(IsLocalClippedBitmap());
  clip_.SetBusy(false);
  EXPECT_EQ(Read(TClipFormat::Text), (std::vector<uint8_t>{'k', 'e', 'e', 'p', 0}));
  SetClipboardEmpty();
  EXPECT_FALSE(ClipboardIsText());
}

TEST_F(ClipboardTest, RefusedBlockIsReported) {
  // When the fake refuses the Dif format, SetClipboardOwn returns false and still leaves the
  // clipboard closed.
  clip_.SetRefused(TClipFormat::Dif);
  TClipboardHeader h;
  EXPECT_FALSE(SetClipboardOwn(&h, nullptr, true));
  EXPECT_FALSE(clip_.IsOpen());
}

}  // namespace
}  // namespace sarn
