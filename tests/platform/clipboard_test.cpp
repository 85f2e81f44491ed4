/*
 * Checks the in-memory clipboard's open and close rules and its per-format store, and that the
 * clipboard service falls back to a default when cleared. The first test drives one clipboard
 * through a sequence. Writes need an open clipboard, and a second Open fails while it is held.
 * Setting a format replaces only that format. Data set before Close can be read again after the
 * next Open.
 */
#include "platform/clipboard.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

TEST(MemoryClipboard, FormatsLiveBetweenOpenAndClose) {
  CMemoryClipboard clip;
  std::vector<uint8_t> out;
  EXPECT_FALSE(clip.SetData(TClipFormat::Text, {'a', 0}));  // not open
  ASSERT_TRUE(clip.Open());
  EXPECT_FALSE(clip.Open());  // one holder at a time
  ASSERT_TRUE(clip.SetData(TClipFormat::Dib, {1, 2}));
  ASSERT_TRUE(clip.SetData(TClipFormat::Dif, {3}));
  ASSERT_TRUE(clip.SetData(TClipFormat::Dif, {4}));  // replaces, keeps the bitmap
  EXPECT_TRUE(clip.GetData(TClipFormat::Dib, &out));
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 2}));
  EXPECT_TRUE(clip.GetData(TClipFormat::Dif, &out));
  EXPECT_EQ(out, (std::vector<uint8_t>{4}));
  EXPECT_FALSE(clip.HasFormat(TClipFormat::Text));
  clip.Close();
  EXPECT_FALSE(clip.HasFormat(TClipFormat::Dib));  // closed: nothing is read

  // SetBusy(true) makes Open fail. After SetBusy(false) it succeeds, and the bitmap stored before
  // Close is still offered.
  clip.SetBusy(true);
  EXPECT_FALSE(clip.Open());
  clip.SetBusy(false);
  ASSERT_TRUE(clip.Open());
  EXPECT_TRUE(clip.HasFormat(TClipFormat::Dib));
  // A refused format makes SetData fail. Empty then drops everything stored, so the earlier bitmap
  // can no longer be read.
  clip.SetRefused(TClipFormat::Text);
  EXPECT_FALSE(clip.SetData(TClipFormat::Text, {'a', 0}));
  EXPECT_TRUE(clip.Empty());
  EXPECT_FALSE(clip.GetData(TClipFormat::Dib, &out));
  clip.Close();
}

// Installing a clipboard sends ClipboardService to it; installing null brings back the one it
// returned before.
TEST(MemoryClipboard, ServiceFallsBackToTheDefault) {
  IClipboard* fallback = &ClipboardService();
  CMemoryClipboard mine;
  SetClipboardService(&mine);
  EXPECT_EQ(&ClipboardService(), static_cast<IClipboard*>(&mine));
  SetClipboardService(nullptr);
  EXPECT_EQ(&ClipboardService(), fallback);
}

}  // namespace
}  // namespace sarn
