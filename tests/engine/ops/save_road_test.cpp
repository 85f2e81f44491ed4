/*
 * Drives SaveProject through CFakeQuestions, which records every dialog, question and message and
 * answers from scripted fields, while CSave bundles that fake with the save options and a fixed
 * clock. The tests cover how extensions map to formats and filters, how each format is written
 * (grey, RGB or alpha PNG, PSD, flattened BMP, TIFF and JPEG), and how cancels leave the previous
 * file alone. They also cover memory shortage and oversized layers, side files (backups, text
 * lists, thumbnails) and a write hook that fails each write call in turn. Each test that arms a
 * global (packer limit, memory ceiling, write hook) lifts it again before its next assertion or on
 * scope exit, so later tests start unarmed.
 */
#include "engine/ops/save_road.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/packer_encode.h"
#include "engine/files/vyp_project.h"
#include "engine/files/yrv_project.h"
#include "engine/imageio/image_load_auto.h"
#include "engine/imageio/jpeg_decoder.h"
#include "engine/imageio/png_decoder.h"
#include "engine/imageio/psd_reader.h"
#include "engine/imageio/psd_util.h"
#include "engine/util/config_file.h"
#include "engine/util/file_seek.h"
#include "engine/util/memory_shortage.h"
#include "tests/engine/ops/ops_fixture.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing::COpsDoc;
using testing_util::CScratchFolder;

// Answers every question with confirm and keeps what was offered. heap and progress go up on each
// Before call and down on each After call, so a value of zero after a save shows that each Before
// had its After, whether the save worked or not.
class CFakeQuestions final : public ISaveQuestions {
 public:
  // Records what the dialog was offered before answering. The quality is overwritten only when the
  // dialog is confirmed and answerQuality is positive, so a cancel or an answer of 0 leaves the
  // caller's value: with answerQuality 35 and confirm, *quality becomes 35.
  bool ExportDialog(int* w, int* h, bool alphaPossible, bool* alphaOn, int* quality) override {
    ++dialogs;
    dialogAlphaPossible = alphaPossible;
    dialogAlphaOn = *alphaOn;
    dialogQuality = *quality;
    dialogW = *w;
    dialogH = *h;
    if (confirm && answerQuality > 0) *quality = answerQuality;
    return confirm;
  }
  // Counts the merge question; its answer is the same confirm as every other dialog.
  bool MergeQuestion() override {
    ++merges;
    return confirm;
  }
  // Keeps the whole offered choice, including its enable flags, in psdOffered, then overwrites
  // only the six fields the user could change. Fields not copied keep the values SaveProject
  // offered.
  bool PSDOptionDialog(TPSDSaveChoice* choice) override {
    ++psdDialogs;
    psdOffered = *choice;
    choice->compress = psdAnswer.compress;
    choice->forceColor = psdAnswer.forceColor;
    choice->ignoreHalftone = psdAnswer.ignoreHalftone;
    choice->combine = psdAnswer.combine;
    choice->ignoreText = psdAnswer.ignoreText;
    choice->depth = psdAnswer.depth;
    return confirm;
  }
  // Only the id is kept; tests compare the list of ids.
  void ShowMessage(int id, const std::u16string& suffix) override { messages.push_back(id); (void)suffix; }
  // Full strings are kept, so tests can match the shortage and too-large texts exactly.
  void ShowText(const std::u16string& text) override { texts.push_back(text); }
  void ArrangeHeapBeforeSave() override { ++heap; }
  void ArrangeHeapAfterSave() override { --heap; }
  void BeforeProgress() override { ++progress; }
  void AfterProgress() override { --progress; }

  // One answer shared by the export, merge and PSD dialogs.
  bool confirm = true;
  int dialogs = 0, merges = 0, heap = 0, progress = 0;
  bool dialogAlphaPossible = false, dialogAlphaOn = false;
  int dialogQuality = -1, dialogW = 0, dialogH = 0;
  int answerQuality = 0;  // the slider position the user leaves; 0 keeps it
  int psdDialogs = 0;
  // Overwritten by every PSD save, so after a second run it shows only the latest offer.
  TPSDSaveChoice psdOffered;
  TPSDSaveChoice psdAnswer;
  std::vector<int> messages;
  std::vector<std::u16string> texts;
};

// Returns the extension from the last dot, dot included, in lower case: "p.TIF" gives ".tif". Each
// caller passes a name with a dot.
std::string QuietLowerExt(const char* name) {
  std::string ext = std::strrchr(name, '.');
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// options.now points at this object's own when, so each CSave is used where it was built. Reusing
// one CSave across runs keeps its counters and any options a save changed.
struct CSave {
  CFakeQuestions q;
  TSaveOptions options;
  std::tm when{};
  // std::tm counts years from 1900 and months from zero; a fixed moment makes the backup stamps
  // predictable.
  CSave() {
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 12;
    when.tm_hour = 10;
    when.tm_min = 30;
    when.tm_sec = 5;
    options.now = &when;
  }
  // Saves the fixture's document with its undo history, so a successful native save can reset the
  // history's change count.
  TSaveResult Run(COpsDoc& d, const std::u16string& path) { return SaveProject(&d.doc, &d.undo, path, &q, &options); }
};

// Only the top-left w by h pixels are written; tiles beyond stay unallocated, which the save
// treats as transparent.
void FillLayer32(CMangaLayer* layer, int w, int h, TBpp32 p) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) layer->img32.PixelSet(x, y, p);
}

// Filter 1 is both the native format and the fallback for unknown names. The extension is matched
// without regard to case, and "/a.b/p" has its only dot in the folder, so it has no format.
TEST(SaveRoad, ExtensionsFiltersAndFormatNames) {
  struct Case {
    const char16_t* path;
    int filter;
    TSaveFormat format;
  };
  const Case cases[] = {
      {u"Untitled", 1, TSaveFormat::None},      {u"/a/p.vyp", 1, TSaveFormat::Vyp},
      {u"/a/p.yrv", 2, TSaveFormat::Yrv},       {u"/a/p.PSD", 3, TSaveFormat::Psd},
      {u"/a/p.png", 4, TSaveFormat::Png},       {u"/a/p.bmp", 5, TSaveFormat::Bmp},
      {u"/a/p.JPG", 6, TSaveFormat::Jpeg},      {u"/a/p.jpeg", 6, TSaveFormat::Jpeg},
      {u"/a/p.tiff", 7, TSaveFormat::Tiff},     {u"/a/p.tif", 7, TSaveFormat::Tiff},
      {u"/a/p.txt", 1, TSaveFormat::None},      {u"/a.b/p", 1, TSaveFormat::None},
  };
  for (const Case& c : cases) {
    // Narrows each UTF-16 unit to a char, which is correct for these ASCII paths only.
    SCOPED_TRACE(std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)));
    EXPECT_EQ(SaveFilterIndex(c.path), c.filter);
    EXPECT_EQ(SaveFormatOf(LowerFileExt(c.path)), c.format);
  }
  // The filters are listed in the order of the indices above, 1 to 7.
  EXPECT_EQ(SaveDialogFilter(),
            u"tavrik+ (*.vyp)|*.vyp|tavrik+ (*.yrv+.yrvbin)|*.yrv|PSD (*.psd)|*.psd|PNG (*.png)|*.png|BMP "
            u"(*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg|TIFF (*.tif)|*.tif");
}

TEST(SaveRoad, EightBitLayerOnTransparentBackgroundIsAGreyPngWithoutDialog) {
  CScratchFolder folder;
  COpsDoc d(200, 150, kLayer8bpp);
  d.Layer()->img8.PixelSet(3, 4, TBpp8(200));
  CSave s;
  const std::u16string path = folder.Wide("p.png");
  EXPECT_EQ(s.Run(d, path).outcome, TSaveOutcome::Saved);
  // An 8-bit layer over transparency needs neither the alpha question nor a merge.
  EXPECT_EQ(s.q.dialogs + s.q.merges, 0);
  EXPECT_EQ(s.q.progress, 0);
  CPngDecoder png;
  ASSERT_TRUE(png.OpenFile(path));
  // Colour type 0 is greyscale in PNG.
  EXPECT_EQ(png.ColorType(), 0);  // grey
  EXPECT_EQ(png.BitDepth(), 8);
  EXPECT_EQ(png.Width(), 200);
  CImage32 image;
  ASSERT_TRUE(DecodePng32(png, &image, nullptr));
  EXPECT_EQ(image.PixelAddress(3, 4)->r, 55);  // ink 200 shows as grey 55
  // A pixel with no ink is written as white paper.
  EXPECT_EQ(image.PixelAddress(0, 0)->r, 255);
  // A successful save adopts the path as the title and clears modified.
  EXPECT_EQ(d.doc.title, path);
  EXPECT_FALSE(d.doc.modified);
}

// The layer is 256 wide at x offset 128, so it reaches past the 300-pixel canvas; the file is
// still the canvas size. Layer pixel (1,2) lands at canvas (129,2) as black, and canvas (1,2),
// left of the layer, stays white.
TEST(SaveRoad, OneBitLayerAtAnOffsetIsWrittenOnTheCanvas) {
  CScratchFolder folder;
  COpsDoc d(300, 100, kLayer1bpp);
  CMangaLayer* l = d.Layer();
  l->Initialize(256, 100);
  l->ofsx = 128;
  l->img1.PixelSet(1, 2, TBpp1(1));
  CSave s;
  const std::u16string path = folder.Wide("p.png");
  ASSERT_TRUE(s.Run(d, path).Saved());
  CImage32 image;
  ASSERT_TRUE(LoadPng32(path, &image, nullptr));
  EXPECT_EQ(image.width, 300);
  EXPECT_EQ(image.PixelAddress(129, 2)->r, 0);
  EXPECT_EQ(image.PixelAddress(1, 2)->r, 255);
}

// A fully opaque layer gives 24 bits per pixel with no dialog. One transparent pixel opens the
// export dialog with alpha offered and on, at quality 0, and gives 32 bits per pixel.
TEST(SaveRoad, ThirtyTwoBitLayerIsRgbWhenOpaqueAndAsksAboutTransparencyOtherwise) {
  for (const bool hole : {false, true}) {
    SCOPED_TRACE(hole ? "one transparent pixel" : "opaque");
    CScratchFolder folder;
    COpsDoc d(130, 130);
    FillLayer32(d.Layer(), 130, 130, TBpp32(0xFF102030u));
    if (hole) d.Layer()->img32.PixelSet(129, 129, TBpp32(0x00000000u));
    CSave s;
    const std::u16string path = folder.Wide("p.png");
    ASSERT_TRUE(s.Run(d, path).Saved());
    CPngDecoder png;
    ASSERT_TRUE(png.OpenFile(path));
    EXPECT_EQ(s.q.merges, 0);
    if (hole) {
      EXPECT_EQ(s.q.dialogs, 1);
      EXPECT_TRUE(s.q.dialogAlphaPossible);
      EXPECT_TRUE(s.q.dialogAlphaOn);
      EXPECT_EQ(s.q.dialogQuality, 0);
      EXPECT_EQ(png.BitDepth(), 32);
    } else {
      EXPECT_EQ(s.q.dialogs, 0);
      EXPECT_EQ(png.BitDepth(), 24);
    }
    EXPECT_EQ(s.q.progress, 0);
  }
}

// Only the first 128 columns are filled, so the missing tiles to the right count as transparent
// and the dialog opens with alpha on. Cancelling it writes nothing and keeps the title.
TEST(SaveRoad, MissingTileCountsAsTransparentAndCancelledDialogWritesNothing) {
  CScratchFolder folder;
  COpsDoc d(300, 100);
  FillLayer32(d.Layer(), 128, 100, TBpp32(0xFF000000u));  // the other tiles stay missing
  CSave s;
  s.q.confirm = false;
  const std::u16string path = folder.Wide("p.png");
  EXPECT_EQ(s.Run(d, path).outcome, TSaveOutcome::Cancelled);
  EXPECT_EQ(s.q.dialogs, 1);
  EXPECT_TRUE(s.q.dialogAlphaOn);
  EXPECT_FALSE(std::filesystem::exists(folder.Native("p.png")));
  EXPECT_EQ(d.doc.title, u"Untitled");
}

// A second layer makes the save ask to merge. A refusal leaves the file as "old"; after
// confirming, the same CSave counts its second question.
TEST(SaveRoad, TwoLayersAskToMergeAndCancelLeavesThePreviousFile) {
  CScratchFolder folder;
  COpsDoc d(100, 100);
  int index = 0;
  d.doc.AddLayer32(&index, false, false);
  folder.WriteFile("p.png", "old");
  CSave s;
  s.q.confirm = false;
  const TSaveResult r = s.Run(d, folder.Wide("p.png"));
  EXPECT_EQ(r.outcome, TSaveOutcome::Cancelled);
  EXPECT_EQ(s.q.merges, 1);
  EXPECT_EQ(folder.ReadFile("p.png"), "old");
  s.q.confirm = true;
  EXPECT_TRUE(s.Run(d, folder.Wide("p.png")).Saved());
  EXPECT_EQ(s.q.merges, 2);
}

// PSD goes through its option dialog: cancelled writes nothing; with the layers
// kept every layer becomes a record; merged, one layer of the chosen depth.
TEST(SaveRoad, PsdAfterItsOptionDialog) {
  CScratchFolder folder;
  COpsDoc d(40, 30);
  FillLayer32(d.Layer(), 10, 10, TBpp32(0xFF0000FFu));
  int index = 0;
  // An 8-bit layer with a colour alongside the 32-bit one; with these two layers both the colour
  // and merge boxes are enabled.
  d.doc.AddLayer8(&index, false)->color = TBpp32(0xFF00FF00u);
  folder.WriteFile("p.psd", "old");
  CSave s;
  s.q.confirm = false;
  EXPECT_EQ(s.Run(d, folder.Wide("p.PSD")).outcome, TSaveOutcome::Cancelled);
  EXPECT_EQ(folder.ReadFile("p.psd"), "old");
  EXPECT_TRUE(s.q.psdOffered.colorEnabled);
  EXPECT_TRUE(s.q.psdOffered.combineEnabled);
  EXPECT_EQ(d.doc.title, u"Untitled");

  s.q.confirm = true;
  s.q.psdAnswer.combine = false;
  // With the layers kept, reading the file back gives one record per layer.
  ASSERT_TRUE(s.Run(d, folder.Wide("p.psd")).Saved());
  EXPECT_EQ(d.doc.title, folder.Wide("p.psd"));
  CMangaEngine back(nullptr, nullptr);
  ASSERT_TRUE(OpenPSD(folder.Wide("p.psd"), &back, false, false, nullptr));
  EXPECT_EQ(back.layers.Count(), 2);
  int w = 0, h = 0;
  CImage32 thumb;
  // The embedded thumbnail is JPEG data decoded through the callback. The 40 by 30 page gives 112
  // by 84, the same 4:3 shape scaled by 2.8.
  ASSERT_TRUE(OpenPSDThumb(folder.Wide("p.psd"), &thumb,  &w, &h, [](CImage32* image, const void* data, size_t n) {
    return LoadJpegStream(image, data, n);
  }));
  EXPECT_EQ(thumb.width, 112);
  EXPECT_EQ(thumb.height, 84);

  s.q.psdAnswer.combine = true;
  // A merged save at depth 1 gives an 8-bit header and one 8-bit layer. The blue 10 by 10 square
  // shows as ink at (5,5), and (20,20), outside it, stays empty.
  s.q.psdAnswer.depth = 1;
  ASSERT_TRUE(s.Run(d, folder.Wide("p.psd")).Saved());
  int bpp = 0;
  ASSERT_TRUE(CPSDUtil::CheckPSDHeader(folder.Wide("p.psd"), &bpp));
  EXPECT_EQ(bpp, 8);
  CMangaEngine grey(nullptr, nullptr);
  ASSERT_TRUE(OpenPSD(folder.Wide("p.psd"), &grey, false, false, nullptr));
  ASSERT_EQ(grey.layers.Count(), 1);
  EXPECT_EQ(grey.LayerAt(0)->type, kLayer8bpp);
  EXPECT_GT(grey.LayerAt(0)->img8.PixelGet(5, 5).v, 0);
  EXPECT_EQ(grey.LayerAt(0)->img8.PixelGet(20, 20).v, 0);

  // One layer: the merge box is not offered.
  COpsDoc one(8, 8);
  // The reused CSave still confirms, so this saves too; only the offer it records matters here.
  s.Run(one, folder.Wide("one.psd"));
  EXPECT_FALSE(s.q.psdOffered.combineEnabled);
  EXPECT_FALSE(s.q.psdOffered.colorEnabled);
}

// JPEG is written flattened over white with the slider's quality, which the
// options keep for the next save; a capital extension is still JPEG.
// The page flattened into 24-bit colour comes back from the reader of the same
// format with its size, resolution and colours.
TEST(SaveRoad, BmpAndTiffAreWrittenFlattenedAndReadBack) {
  // Each name is saved flattened onto a 48 by 20 page whose right half is transparent, then read
  // back.
  for (const char* name : {"p.bmp", "p.TIF", "p.tiff"}) {
    SCOPED_TRACE(name);
    CScratchFolder folder;
    COpsDoc d(48, 20);
    d.doc.dpi = 350;
    FillLayer32(d.Layer(), 24, 20, TBpp32(0xFF0000FFu));  // left half blue, right half transparent
    CSave s;
    const std::u16string path = folder.Wide(name);
    ASSERT_TRUE(s.Run(d, path).Saved());
    CImage32 image;
    int dpi = 0;
    // Passed lower case, so "p.TIF" is read as TIFF.
    std::string ext = QuietLowerExt(name);
    ASSERT_TRUE(LoadImageAuto(&image, path, ext, &dpi));
    EXPECT_EQ(image.width, 48);
    EXPECT_EQ(image.height, 20);
    const TBpp32 blue = image.PixelGet(4, 10);
    EXPECT_EQ(blue.b, 255);
    EXPECT_EQ(blue.r, 0);
    // The transparent half comes back opaque because the flattened page has no alpha.
    EXPECT_EQ(image.PixelGet(40, 10).a, 255);  // no alpha in these formats
    if (ext != ".bmp") EXPECT_EQ(dpi, 350);    // LoadImageAuto keeps 600 for bitmaps
  }
}

// The slider starts at the default 80 and the answer 35 is stored back into the options. JPEG
// never offers alpha.
TEST(SaveRoad, JpegIsFlattenedOverWhiteAndRemembersTheQuality) {
  CScratchFolder folder;
  COpsDoc d(64, 32);
  d.doc.dpi = 350;
  FillLayer32(d.Layer(), 32, 32, TBpp32(0xFF0000FFu));  // left half blue, right half transparent
  CSave s;
  s.q.answerQuality = 35;
  const std::u16string path = folder.Wide("p.JPG");
  ASSERT_TRUE(s.Run(d, path).Saved());
  EXPECT_EQ(s.q.dialogs, 1);
  // Checks the quality the dialog was given, before the answer overwrote it.
  EXPECT_EQ(s.q.dialogQuality, 80);  // the slider starts at the remembered 80
  EXPECT_FALSE(s.q.dialogAlphaPossible);
  EXPECT_EQ(s.options.jpegQuality, 35);
  EXPECT_EQ(s.q.progress, 0);
  EXPECT_EQ(d.doc.title, path);
  CImage32 image;
  ASSERT_TRUE(LoadJpeg(&image, path));
  ASSERT_EQ(image.width, 64);
  ASSERT_EQ(image.height, 32);
  const TBpp32 blue = image.PixelGet(8, 16);
  const TBpp32 paper = image.PixelGet(56, 16);
  EXPECT_GT(blue.b, 200);
  EXPECT_LT(blue.r, 60);
  EXPECT_GT(paper.r, 230);  // transparent pixels became white, not black
  EXPECT_GT(paper.g, 230);

  // A cancelled dialog writes nothing and keeps the remembered quality.
  CSave cancel;
  cancel.options.jpegQuality = 60;
  cancel.q.confirm = false;
  cancel.q.answerQuality = 90;
  EXPECT_EQ(cancel.Run(d, folder.Wide("q.jpeg")).outcome, TSaveOutcome::Cancelled);
  EXPECT_EQ(cancel.q.dialogQuality, 60);
  EXPECT_EQ(cancel.options.jpegQuality, 60);
  EXPECT_FALSE(std::filesystem::exists(folder.Native("q.jpeg")));
}

TEST(SaveRoad, UnsavableExtensionShowsMessageOne) {
  COpsDoc d(100, 100);
  CSave s;
  // The extension is refused before the missing folder could matter; exactly one message id is
  // shown.
  const TSaveResult r = s.Run(d, u"/nowhere/p.txt");
  EXPECT_EQ(r.outcome, TSaveOutcome::Failed);
  ASSERT_EQ(s.q.messages.size(), 1u);
  EXPECT_EQ(s.q.messages[0], kSaveMsgCannotOverwrite);
}

// The heap counter must return to zero on both the failed and the successful save. Only a
// successful native save clears modified, resets the change count to 0 and adopts the path.
TEST(SaveRoad, NativeSaveAdoptsThePathAndRestoresTheViewEvenWhenItFails) {
  CScratchFolder folder;
  COpsDoc d(100, 100);
  d.doc.modified = true;
  d.undo.changeCount = 3;
  CSave s;
  // A folder that does not exist: the write fails and nothing of the document changes.
  EXPECT_EQ(s.Run(d, folder.Wide("missing/p.vyp")).outcome, TSaveOutcome::Failed);
  EXPECT_EQ(s.q.heap, 0);
  EXPECT_EQ(s.q.progress, 0);
  EXPECT_TRUE(d.doc.modified);
  EXPECT_EQ(d.undo.changeCount, 3);
  EXPECT_EQ(d.doc.title, u"Untitled");
  const std::u16string path = folder.Wide("p.vyp");
  EXPECT_TRUE(s.Run(d, path).Saved());
  EXPECT_EQ(s.q.heap, 0);
  EXPECT_FALSE(d.doc.modified);
  EXPECT_EQ(d.undo.changeCount, 0);
  EXPECT_EQ(d.doc.title, path);
}

// A save that cannot be made is told for what it is: memory that ran short (the
// encoder's buffer past the memory there is) says "Not enough memory" with the
// amount, a layer that no record of the format can hold says the document is too
// large; neither is blamed on the disk, and nothing is written.
TEST(SaveRoad, ShortageAndTooLargeAreToldForWhatTheyAreNotAsAFailedWrite) {
  struct Case {
    const char* name;
    bool tooLarge;  // else memory runs short
    std::u16string expected;
  };
  const Case cases[] = {
      {"page.png", false, u"Not enough memory\n\n23 MB"},
      {"page.vyp", true, YRVTooLargeMessage()},
      {"page.yrv", true, YRVTooLargeMessage()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CScratchFolder folder;
    const std::u16string path = folder.Wide(c.name);
    // Noise, which no codec packs below its size.
    COpsDoc d(c.tooLarge ? 512 : 3000, c.tooLarge ? 512 : 2000);
    if (c.tooLarge) {
      uint32_t seed = 12345;
      for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
          // A linear congruential step; OR-ing in 0xFF000000 keeps every pixel opaque, so the
          // noise is all in the colour bytes.
          seed = seed * 1664525u + 1013904223u;
          d.Layer()->img32.PixelSet(x, y, TBpp32(seed | 0xFF000000u));
        }
      SetPackerWriteLimitForTest(256 << 10);
    } else {
      SetMemoryCeiling(8 << 20);
    }
    d.doc.modified = true;
    CSave s;
    const TSaveResult r = s.Run(d, path);
    // Both limits are lifted right after the save and before the first ASSERT, so a failing
    // assertion cannot leave them armed for later cases.
    SetPackerWriteLimitForTest(0);
    SetMemoryCeiling(0);
    EXPECT_EQ(r.outcome, TSaveOutcome::Failed);
    // explained means the save already told the user why, through ShowText.
    EXPECT_TRUE(r.explained) << "the caller would add the disk message";
    ASSERT_EQ(s.q.texts.size(), 1u);
    EXPECT_EQ(s.q.texts[0], c.expected);
    EXPECT_TRUE(s.q.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path)));
    EXPECT_EQ(d.doc.title, u"Untitled");
    EXPECT_TRUE(d.doc.modified);
    EXPECT_EQ(s.q.progress, 0);
    EXPECT_EQ(s.q.heap, 0);
    // Nothing of the refusal stays: the same page saves once the bound is lifted.
    CSave again;
    EXPECT_TRUE(again.Run(d, path).Saved());
    EXPECT_TRUE(again.q.texts.empty());
  }
}

// The bound is that of the whole file: a page just under it saves, the one past it
// is refused as too large, whichever layer reaches it.
TEST(SaveRoad, ThePageJustUnderTheFileBoundSaves) {
  CScratchFolder folder;
  COpsDoc d(300, 200);
  FillLayer32(d.Layer(), 300, 200, TBpp32(0xFF808080u));
  CSave probe;
  // A first save measures the real file size. A limit 4096 bytes above it lets the page save; half
  // of it is refused with the too-large text.
  ASSERT_TRUE(probe.Run(d, folder.Wide("probe.vyp")).Saved());
  const auto size = static_cast<int64_t>(std::filesystem::file_size(std::filesystem::path(folder.Wide("probe.vyp"))));
  SetPackerWriteLimitForTest(size + 4096);
  CSave under;
  EXPECT_TRUE(under.Run(d, folder.Wide("under.vyp")).Saved());
  SetPackerWriteLimitForTest(size / 2);
  CSave over;
  EXPECT_EQ(over.Run(d, folder.Wide("over.vyp")).outcome, TSaveOutcome::Failed);
  SetPackerWriteLimitForTest(0);
  ASSERT_EQ(over.q.texts.size(), 1u);
  EXPECT_EQ(over.q.texts[0], YRVTooLargeMessage());
}

TEST(SaveRoad, ProbeNeverTouchesExistingFilesAndFailsForAMissingFolder) {
  CScratchFolder folder;
  folder.WriteFile("keep.tmp", "keep");
  // Prefixing "/" to an absolute path makes it start with "//", the form treated as a network
  // path.
  const std::u16string net = u"/" + folder.Wide("p.vyp");  // "//..." as a network path
  EXPECT_TRUE(CheckDriveAlive(net));
  EXPECT_EQ(folder.ReadFile("keep.tmp"), "keep");
  EXPECT_FALSE(CheckDriveAlive(u"/" + folder.Wide("missing/p.vyp")));
  // A single leading slash is not a network path, so no probe is made and the result is true even
  // though the folder is missing.
  EXPECT_TRUE(CheckDriveAlive(u"/missing/p.vyp"));  // not a network path: no probe
  int entries = 0;
  // Exactly one entry, keep.tmp, shows the probes left no file behind; (void)e only silences the
  // unused variable.
  for (const auto& e : std::filesystem::directory_iterator(folder.Native())) (void)e, ++entries;
  EXPECT_EQ(entries, 1);

  COpsDoc d(100, 100);
  CSave s;
  // An unreachable network folder cancels the save and shows a text beginning "Access Failed".
  EXPECT_EQ(s.Run(d, u"/" + folder.Wide("missing/p.vyp")).outcome, TSaveOutcome::Cancelled);
  ASSERT_EQ(s.q.texts.size(), 1u);
  EXPECT_EQ(s.q.texts[0].rfind(u"Access Failed\n\n", 0), 0u);
}

// ---- backups and side files

TEST(SideFiles, StampAndBackupNames) {
  CSave s;
  // The stamp is the date in digits, a dash, hour and minute, a dash and seconds.
  EXPECT_EQ(DayTimeFilename(s.when), u"20261212-1030-05");
  CScratchFolder folder;
  COpsDoc d(100, 100);
  s.options.side.autoBackup = true;
  const std::u16string path = folder.Wide("page.vyp");
  ASSERT_TRUE(s.Run(d, path).Saved());
  // The first save has no previous file, so no backup folder is made.
  EXPECT_FALSE(std::filesystem::exists(folder.Native("_backup_")));  // nothing to back up
  const std::string first = folder.ReadFile("page.vyp");
  d.Layer()->img32.PixelSet(1, 1, TBpp32(0xFF00FF00u));
  ASSERT_TRUE(s.Run(d, path).Saved());
  EXPECT_EQ(folder.ReadFile("_backup_/page_20261212-1030-05.vyp"), first);
  const std::string second = folder.ReadFile("page.vyp");
  // A backup within the same second gets "_2" after the stamp rather than replacing the first.
  ASSERT_TRUE(s.Run(d, path).Saved());  // the same second: a new name, the first backup kept
  EXPECT_EQ(folder.ReadFile("_backup_/page_20261212-1030-05.vyp"), first);
  EXPECT_EQ(folder.ReadFile("_backup_/page_20261212-1030-05_2.vyp"), second);
  EXPECT_TRUE(s.q.messages.empty());
}

// The backup name keeps the whole "a.b" stem, and the pair's .yrv and .yrvbin are backed up under
// the same stamp.
TEST(SideFiles, PairBackupAndTwoDotNames) {
  CScratchFolder folder;
  COpsDoc d(100, 100);
  CSave s;
  s.options.side.autoBackup = true;
  const std::u16string path = folder.Wide("a.b.yrv");
  ASSERT_TRUE(s.Run(d, path).Saved());
  const std::string xml = folder.ReadFile("a.b.yrv");
  const std::string bin = folder.ReadFile("a.b.yrvbin");
  ASSERT_TRUE(s.Run(d, path).Saved());
  EXPECT_EQ(folder.ReadFile("_backup_/a.b_20261212-1030-05.yrv"), xml);
  EXPECT_EQ(folder.ReadFile("_backup_/a.b_20261212-1030-05.yrvbin"), bin);
}

TEST(SideFiles, BackupThatCannotBeWrittenWarnsAndTheSaveGoesOn) {
  CScratchFolder folder;
  COpsDoc d(100, 100);
  CSave s;
  s.options.side.autoBackup = true;
  const std::u16string path = folder.Wide("page.vyp");
  ASSERT_TRUE(s.Run(d, path).Saved());
  // A plain file named like the backup folder blocks it; the save still succeeds, and only
  // kSaveMsgBackupFailed is shown.
  folder.WriteFile("_backup_", "a file where the folder should be");
  EXPECT_TRUE(s.Run(d, path).Saved());
  EXPECT_EQ(s.q.messages, std::vector<int>{kSaveMsgBackupFailed});
}

// Appends a text object after the layer's existing vectors. ASSERT_NE in a void helper returns
// from the helper only, not from the calling test.
void AddText(CMangaEngine& doc, CMangaLayer* layer, std::vector<std::u16string> lines) {
  CMangaVector* v = doc.AddVector(layer, layer->vectors.Count());
  ASSERT_NE(v, nullptr);
  v->prop.type = kVectorText;
  v->balloon.lines = std::move(lines);
}

TEST(SideFiles, TextFileListsEveryTextObjectAndAStaleOneIsRemoved) {
  CScratchFolder folder;
  COpsDoc d(100, 100);
  int index = 0;
  CMangaLayer* first = d.doc.AddLayerVector(&index, false);
  AddText(d.doc, first, {u"A", u"", u"B"});
  CMangaLayer* second = d.doc.AddLayerVector(&index, false);
  AddText(d.doc, second, {u"C"});
  CSave s;
  s.options.side.textSave = true;
  const std::u16string path = folder.Wide("page.vyp");
  ASSERT_TRUE(s.Run(d, path).Saved());
  // A UTF-16LE file with a byte-order mark: the empty middle line is left out and each object ends
  // with a blank line, giving A, B, blank, C, blank as 8 units after the 2-byte mark. The literal
  // is split after the mark so "A" is not read as part of the hex escape.
  const std::string expected("\xFF\xFE" "A\0\n\0B\0\n\0\n\0C\0\n\0\n\0", 18);
  EXPECT_EQ(folder.ReadFile("page_t.txt"), expected);

  // With no text left, the old text file would describe words the page lost.
  first->vectors.At(0)->balloon.lines = {u""};
  second->vectors.At(0)->prop.type = kVectorNone;
  ASSERT_TRUE(s.Run(d, path).Saved());
  EXPECT_FALSE(std::filesystem::exists(folder.Native("page_t.txt")));
}

TEST(SideFiles, ThumbnailFitsTheDocumentAndNeverExceedsIt) {
  struct Case {
    int w, h;
    bool inFolder;
    const char* file;
    int tw, th;
  };
  // 400 by 300 scaled to width 256 gives 256 by 192 inside the thumbnail folder. 100 by 50,
  // already narrower, keeps its size and is written beside the page as page_t.png.
  const Case cases[] = {{400, 300, true, "_thumb_/page.png", 256, 192},
                        {100, 50, false, "page_t.png", 100, 50}};
  for (const Case& c : cases) {
    CScratchFolder folder;
    COpsDoc d(c.w, c.h);
    CSave s;
    s.options.side.thumbSave = true;
    s.options.side.thumbFolder = c.inFolder;
    ASSERT_TRUE(s.Run(d, folder.Wide("page.vyp")).Saved());
    CPngDecoder png;
    ASSERT_TRUE(png.OpenFile(folder.Wide(c.file))) << c.file;
    EXPECT_EQ(png.Width(), c.tw);
    EXPECT_EQ(png.Height(), c.th);
    EXPECT_EQ(png.BitDepth(), 24);
  }
}

TEST(SideFiles, OtherFormatsLeaveNoSideFiles) {
  CScratchFolder folder;
  COpsDoc d(100, 100, kLayer8bpp);
  CSave s;
  // Every side option on, yet a PNG save over an existing file writes no backup and no thumbnail.
  s.options.side = {true, u"_backup_", true, false, u"_thumb_", 256, true};
  folder.WriteFile("page.png", "old");
  ASSERT_TRUE(s.Run(d, folder.Wide("page.png")).Saved());
  EXPECT_FALSE(std::filesystem::exists(folder.Native("_backup_")));
  EXPECT_FALSE(std::filesystem::exists(folder.Native("page_t.png")));
}

// ---- a write failing at every call in turn

int g_calls = 0;
int g_failAt = -1;
// Reports 0 bytes written on call number g_failAt, counting from zero, and the full length
// otherwise; with -1 it only counts.
int CountingWrite(int length) { return g_calls++ == g_failAt ? 0 : length; }

void AddTextForFaults(COpsDoc& d) {
  // Adds the text layer only once, so later calls change nothing, then makes layer 0 active again
  // so pixel edits still reach the raster layer.
  if (d.doc.layers.Count() > 1) return;
  int index = 0;
  CMangaLayer* layer = d.doc.AddLayerVector(&index, false);
  CMangaVector* v = d.doc.AddVector(layer, 0);
  v->prop.type = kVectorText;
  v->balloon.lines = {u"words"};
  d.doc.SetActive(0);
}

// Installs the hook for one scope; the destructor removes it even when an ASSERT leaves the scope
// early.
class CHook {
 public:
  explicit CHook(int failAt) {
    g_calls = 0;
    g_failAt = failAt;
    CFileSeek::writeHook = CountingWrite;
  }
  ~CHook() { CFileSeek::writeHook = nullptr; }
};

TEST(SaveRoad, AWriteFailingAtEachCallLeavesThePreviousFileWholeAndReadable) {
  for (const char* name : {"page.vyp", "page.yrv", "page.png"}) {
    SCOPED_TRACE(name);
    CScratchFolder folder;
    const std::u16string path = folder.Wide(name);
    const bool yrv = std::string(name) == "page.yrv";
    // The PNG case uses an 8-bit layer, which saves without a dialog, so every round writes the
    // same calls.
    COpsDoc d(300, 200, std::string(name) == "page.png" ? kLayer8bpp : kLayer32bpp);
    CSave s;
    s.options.side.autoBackup = true;
    s.options.side.thumbSave = true;
    ASSERT_TRUE(s.Run(d, path).Saved());
    const std::string before = folder.ReadFile(name);
    const std::string beforeBin = yrv ? folder.ReadFile("page.yrvbin") : "";
    // The new content differs in every file.
    for (int i = 0; i < 300; ++i) {
      // Pixels along (i, i mod 200) change, so the new content of every file differs from the
      // saved one.
      if (d.Layer()->type == kLayer8bpp) d.Layer()->img8.PixelSet(i, i % 200, TBpp8(uint8_t(i | 1)));
      else d.Layer()->img32.PixelSet(i, i % 200, TBpp32(0xFF000000u | uint32_t(i)));
    }
    int total = 0;
    {
      CHook count(-1);
      CScratchFolder other;
      COpsDoc copy(300, 200);
      CSave probe;
      // A counting run into another folder measures how many write calls a full save makes.
      ASSERT_TRUE(probe.Run(d, other.Wide(name)).Saved());
      total = g_calls;
    }
    ASSERT_GT(total, 0);
    for (int fail = 0; fail < total; ++fail) {
      SCOPED_TRACE(fail);
      // Reset each round, so every round saves as a reopened, modified page would.
      d.doc.title = path;
      d.doc.modified = true;
      TSaveResult r;
      {
        CHook hook(fail);
        CSave s2;
        r = s2.Run(d, path);
        EXPECT_EQ(s2.q.heap, 0);
        EXPECT_EQ(s2.q.progress, 0);
      }
      EXPECT_EQ(r.outcome, TSaveOutcome::Failed);
      EXPECT_TRUE(d.doc.modified);
      // Whichever call fails, the file on disk must still hold the previous bytes.
      EXPECT_EQ(folder.ReadFile(name), before);
      if (yrv) EXPECT_EQ(folder.ReadFile("page.yrvbin"), beforeBin);
    }
    // With every side file on, a write failing in a backup, thumbnail or text file
    // lets the save go on; a failure in the document itself leaves the old file.
    AddTextForFaults(d);
    int sideTotal = 0;
    {
      CHook count(-1);
      CScratchFolder other;
      // The other folder holds the previous files too, so the counting save also writes a backup
      // and its call count matches the real rounds.
      other.WriteFile(name, before);
      if (yrv) other.WriteFile("page.yrvbin", beforeBin);
      CSave probe;
      probe.options.side = {true, u"_backup_", true, true, u"_thumb_", 64, true};
      ASSERT_TRUE(probe.Run(d, other.Wide(name)).Saved());
      sideTotal = g_calls;
    }
    for (int fail = 0; fail < sideTotal; ++fail) {
      SCOPED_TRACE(fail);
      // Removed each round so every round makes its backup again at the same write calls.
      std::filesystem::remove_all(folder.Native("_backup_"));
      TSaveResult r;
      {
        CHook hook(fail);
        CSave s2;
        s2.options.side = {true, u"_backup_", true, true, u"_thumb_", 64, true};
        r = s2.Run(d, path);
        EXPECT_EQ(s2.q.heap, 0);
      }
      // A failed save must leave the previous files. If the failure fell in a side file and the
      // save went on, the previous content is put back for the next round.
      if (!r.Saved()) {
        EXPECT_EQ(folder.ReadFile(name), before);
        if (yrv) EXPECT_EQ(folder.ReadFile("page.yrvbin"), beforeBin);
      } else {
        folder.WriteFile(name, before);
        if (yrv) folder.WriteFile("page.yrvbin", beforeBin);
      }
    }
    // The text file is removed so the listing below sees only the page, its pair, and the backup
    // and thumbnail folders.
    std::filesystem::remove(folder.Native("page_t.txt"));
    // The previous file still opens.
    COpsDoc reopened(10, 10);
    if (std::string(name) == "page.vyp") {
      EXPECT_TRUE(OpenVYPProject(&reopened.doc, path, nullptr, nullptr, nullptr));
    } else if (yrv) {
      const std::u16string bin = folder.Wide("page.yrvbin");
      // The pair is opened from offset 0 over the whole size of the previous binary file.
      EXPECT_TRUE(OpenYRVProject(&reopened.doc, path, bin, 0, static_cast<int>(beforeBin.size()), nullptr,
                                 nullptr, nullptr));
    } else {
      CImage32 image;
      EXPECT_TRUE(LoadPng32(path, &image, nullptr));
    }
    // No temporary file is left behind.
    for (const auto& e : std::filesystem::directory_iterator(folder.Native())) {
      const std::string f = e.path().filename().string();
      EXPECT_TRUE(f == name || f == "page.yrvbin" || f == "_backup_" || f == "_thumb_") << f;
    }
  }
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

// An empty config yields the defaults. A folder name holding a path, "../elsewhere", is refused
// and keeps "_backup_", while a plain name such as "thumbs" is taken.
TEST(SaveOptions, ReadFromTheSettingsKeepingDefaultsAndRefusingPathsAsFolderNames) {
  CConfigFile config;
  TSaveOptions o;
  LoadSaveOptions(config, "MainWindow", &o);
  EXPECT_EQ(o.jpegQuality, 80);
  EXPECT_FALSE(o.side.autoBackup);
  EXPECT_EQ(o.side.backupFolderName, u"_backup_");
  EXPECT_EQ(o.side.thumbWidth, 256);
  ConfigSetBool(config, "MainWindow", "AutoBackup", true);
  ConfigSetNum(config, "MainWindow", "ThumbWidth", 128);
  ConfigSetNum(config, "MainWindow", "JpegQuality", 60);
  ConfigSetStrW(config, "MainWindow", "AutoBackupFolderName", u"../elsewhere");
  ConfigSetStrW(config, "MainWindow", "ThumbFolderName", u"thumbs");
  LoadSaveOptions(config, "MainWindow", &o);
  EXPECT_TRUE(o.side.autoBackup);
  EXPECT_EQ(o.side.thumbWidth, 128);
  EXPECT_EQ(o.jpegQuality, 60);
  EXPECT_EQ(o.side.backupFolderName, u"_backup_");
  EXPECT_EQ(o.side.thumbFolderName, u"thumbs");
}

}  // namespace
}  // namespace sarn
