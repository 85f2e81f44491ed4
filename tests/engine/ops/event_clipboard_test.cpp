/*
 * Tests copy, cut, copy-merged and paste against an in-memory clipboard and a scripted dialog
 * service, both installed as globals by the fixture. Copying writes a bitmap and records its
 * position in the document's `system` state. Paste adds a new layer labelled with the bit depth:
 * in the copying document the image returns to its copied position, otherwise it goes to (0, 0). A
 * bitmap lacking the program's own marker also triggers an opacity question, whose answer decides
 * whether source alpha is kept.
 */
#include "engine/ops/event_clipboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ops/event_add_image.h"
#include "engine/raster/clipboard_image.h"
#include "engine/util/clipboard.h"
#include "platform/clipboard.h"
#include "platform/dialog_services.h"
#include "tests/engine/ops/ops_fixture.h"

namespace sarn {
namespace {

using testing::COpsDoc;

// Records each message box text and returns the preset answer; the other dialogs always report
// failure.
class CAnswer final : public IDialogServices {
 public:
  int answer = kIdNo;
  std::vector<std::u16string> texts;
  int MessageBox(ViewWindow, const std::u16string&, const std::u16string& text, uint32_t) override {
    texts.push_back(text);
    return answer;
  }
  bool ChooseColor(ViewWindow, uint32_t, uint32_t*, uint32_t*) override { return false; }
  bool BrowseFolder(ViewWindow, const std::u16string&, std::u16string*) override { return false; }
};

class Clipboard : public ::testing::Test {
 protected:
  CMemoryClipboard clip;
  CAnswer dialogs;
  // Installs the services before each test and removes them afterwards, because the fixture
  // members they point to are destroyed with the test.
  void SetUp() override {
    SetClipboardService(&clip);
    SetDialogServices(&dialogs);
  }
  void TearDown() override {
    SetClipboardService(nullptr);
    SetDialogServices(nullptr);
  }
  // Puts a 32-bit bitmap on the clipboard as another program would: no marker.
  void ForeignBitmap(int w, int h, TBpp32 p) {
    CImageTile32 tiles;
    tiles.Resize(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) tiles.PixelSet(x, y, p);
    // Only the DIB format is set, unlike the program's own copy; this is what makes paste treat
    // the image as foreign.
    const std::vector<uint8_t> dib = GetGlobalHandle32(&tiles);
    ASSERT_TRUE(clip.Open());
    clip.Empty();
    clip.SetData(TClipFormat::Dib, dib);
    clip.Close();
  }
  // Reads the clipboard back and expects a 32-bit image. On failure the checks only record an
  // error, and whatever is in `i32` is still returned.
  static CImage32 ClipImage32() {
    CImage32 i32;
    CImage8 i8;
    CImage1 i1;
    int bpp = 0;
    EXPECT_TRUE(GetClipImage(&i32, &i8, &i1, &bpp));
    EXPECT_EQ(bpp, 32);
    return i32;
  }
};

// Fills a w×h block of the layer's 32-bit image in layer coordinates.
void Paint(CMangaLayer* l, int x0, int y0, int w, int h, TBpp32 p) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) l->img32.PixelSet(x, y, p);
}

TEST_F(Clipboard, CopiedSelectionPastesAtItsPlaceInTheSameDocumentAndAtTheCornerInAnother) {
  COpsDoc a(300, 200);
  COpsDoc b(300, 200);
  // Sharing `system` gives both documents the same recorded copy state. Paste into b still goes to
  // the corner because b did not make the copy.
  b.doc.system = a.doc.system;  // one application: one copy state
  Paint(a.Layer(), 40, 40, 40, 40, TBpp32(0xFF112233u));
  a.SelectRect(50, 60, 10, 10);
  EventCopy(&a.hub);
  const CImage32 copied = ClipImage32();
  EXPECT_EQ(copied.width, 10);
  EXPECT_EQ(copied.height, 10);
  // Copying changes no layer, so no undo step is recorded.
  EXPECT_EQ(a.undo.steps, 0);

  EXPECT_EQ(EventPaste(&a.hub, nullptr), 0x9A0);
  EXPECT_TRUE(dialogs.texts.empty());  // our own bitmap: no question
  EXPECT_EQ(a.doc.layers.Count(), 2);
  EXPECT_EQ(a.LastLabel(), "Paste (32bpp)");
  const CImageTile32& pasted = a.doc.ActiveLayer()->img32;
  // The 10×10 paste lands back at (50, 60)..(59, 69), and the pixels just outside it stay empty.
  EXPECT_EQ(pasted.PixelGet(50, 60).Word(), 0xFF112233u);
  EXPECT_EQ(pasted.PixelGet(59, 69).Word(), 0xFF112233u);
  EXPECT_EQ(pasted.PixelGet(49, 60).Word(), 0u);
  EXPECT_EQ(pasted.PixelGet(60, 70).Word(), 0u);

  EXPECT_EQ(EventPaste(&b.hub, nullptr), 0x9A0);
  EXPECT_EQ(b.doc.ActiveLayer()->img32.PixelGet(0, 0).Word(), 0xFF112233u);
  EXPECT_EQ(b.doc.ActiveLayer()->img32.PixelGet(10, 10).Word(), 0u);
  a.Undo();
  EXPECT_EQ(a.doc.layers.Count(), 1);
}

TEST_F(Clipboard, CutUnderAHalfMaskSplitsTheAlpha) {
  COpsDoc d(300, 200);
  Paint(d.Layer(), 0, 0, 20, 20, TBpp32(0xFF405060u));
  d.Mask().PixelSet(5, 5, TBpp8(128));
  // Marking the selection as a shape makes the hand-written mask count as selected without calling
  // SelectRect.
  d.Select()->kind = kSelectShape;
  EXPECT_EQ(EventCut(&d.hub), 0x121);
  EXPECT_EQ(d.LastLabel(), "Cut");
  // A mask value of 128 moves 128 of the 255 alpha to the clipboard, leaving 127. The clipboard
  // image is cropped to the single masked pixel, whose x (5) becomes copyX.
  EXPECT_EQ(d.Layer()->img32.PixelGet(5, 5).a, 127);
  EXPECT_EQ(d.Layer()->img32.PixelGet(6, 5).a, 255);
  const CImage32 cut = ClipImage32();
  ASSERT_EQ(cut.width, 1);
  EXPECT_EQ(cut.PixelGet(0, 0).a, 128);
  EXPECT_EQ(d.doc.system->copyX, 5);
  d.Undo();
  EXPECT_EQ(d.Layer()->img32.PixelGet(5, 5).a, 255);
}

TEST_F(Clipboard, CutNeedsASelectionAndAClipboardThatTookTheBitmap) {
  COpsDoc d(300, 200);
  Paint(d.Layer(), 0, 0, 20, 20, TBpp32(0xFF405060u));
  EXPECT_EQ(EventCut(&d.hub), 0);  // nothing selected
  d.SelectRect(0, 0, 10, 10);
  // A busy clipboard makes the cut fail, and the pixels must stay on the layer since no copy of
  // them exists.
  clip.SetBusy(true);
  EXPECT_EQ(EventCut(&d.hub), 0);
  clip.SetBusy(false);
  EXPECT_EQ(d.undo.steps, 0);
  EXPECT_EQ(d.Layer()->img32.PixelGet(3, 3).a, 255);  // kept: it is nowhere else
}

TEST_F(Clipboard, MovedLayerCopiesWhatIsShownAtTheSelectedPlace) {
  COpsDoc d(300, 200);
  CMangaLayer* l = d.Layer();
  // The widened layer is shifted 128 to the left, so layer x 178 is shown at document x 178 − 128
  // = 50.
  l->Initialize(428, 200);
  l->ofsx = -128;
  l->img32.PixelSet(178, 60, TBpp32(0xFFABCDEFu));  // shown at document x 50
  d.SelectRect(50, 60, 1, 1);
  EventCopy(&d.hub);
  EXPECT_EQ(ClipImage32().PixelGet(0, 0).Word(), 0xFFABCDEFu);
}

TEST_F(Clipboard, CopyMergedLeavesTheClipboardAloneWhileLocked) {
  COpsDoc d(300, 200);
  Paint(d.Layer(), 0, 0, 300, 200, TBpp32(0xFF0000FFu));
  // Text is placed first so the test can tell that the locked copy-merged wrote nothing.
  ASSERT_TRUE(SetClipboard(std::string("keep")));
  SetEventLocked(true);
  EventCopyCombined(&d.hub);
  SetEventLocked(false);
  EXPECT_FALSE(ClipboardIsImage());
  EventCopyCombined(&d.hub);
  const CImage32 all = ClipImage32();
  EXPECT_EQ(all.width, 300);
  EXPECT_EQ(all.height, 200);
  EXPECT_EQ(all.PixelGet(299, 199).Word(), 0xFF0000FFu);
}

TEST_F(Clipboard, ForeignBitmapsAskAboutOpacityAndGoToTheCorner) {
  struct Case {
    int answer;
    uint8_t alpha;
  };
  // Answering No makes the transparent source opaque (alpha 255), while Yes keeps its alpha of 0.
  // The colour is only checked in the opaque case.
  for (const Case c : {Case{kIdNo, 255}, Case{kIdYes, 0}}) {
    COpsDoc d(300, 200);
    d.SelectRect(50, 60, 10, 10);
    // The document has its own copy position, yet the foreign image must still paste at (0, 0).
    EventCopy(&d.hub);  // our own copy position (50, 60) ...
    ForeignBitmap(4, 4, TBpp32(0x00102030u));  // ... then another program's image
    dialogs.texts.clear();
    dialogs.answer = c.answer;
    EXPECT_EQ(EventPaste(&d.hub, nullptr), 0x9A0);
    ASSERT_EQ(dialogs.texts.size(), 1u);
    EXPECT_EQ(dialogs.texts[0], u"Keep the opacity?");
    const TBpp32 p = d.doc.ActiveLayer()->img32.PixelGet(0, 0);
    EXPECT_EQ(p.a, c.alpha);
    if (c.alpha) EXPECT_EQ(p.r, 0x10);
  }
}

TEST_F(Clipboard, EightAndOneBitLayersRoundTripAtTheirDepth) {
  // 8-bit and 1-bit layers must paste back as layers of the same type, with a label naming that
  // depth.
  for (const TLayerType type : {kLayer8bpp, kLayer1bpp}) {
    COpsDoc d(300, 200, type);
    if (type == kLayer8bpp) d.Layer()->img8.PixelSet(7, 8, TBpp8(200));
    else d.Layer()->img1.PixelSet(7, 8, TBpp1(1));
    EventCopy(&d.hub);
    EXPECT_EQ(EventPaste(&d.hub, nullptr), 0x9A0);
    CMangaLayer* l = d.doc.ActiveLayer();
    EXPECT_EQ(l->type, type);
    if (type == kLayer8bpp) {
      EXPECT_EQ(d.LastLabel(), "Paste (8bpp)");
      EXPECT_EQ(l->img8.PixelGet(7, 8).v, 200);
    } else {
      EXPECT_EQ(d.LastLabel(), "Paste (1bpp)");
      EXPECT_EQ(l->img1.PixelGet(7, 8).Bit(), 1);
    }
  }
  COpsDoc empty(10, 10);
  // With an empty clipboard, paste returns 0 and adds no layer.
  SetClipboardEmpty();
  EXPECT_EQ(EventPaste(&empty.hub, nullptr), 0);
  EXPECT_EQ(empty.doc.layers.Count(), 1);
}

}  // namespace
}  // namespace sarn
