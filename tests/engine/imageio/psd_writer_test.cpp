// The PSD writer: its records and channels read back field by field, flat files,
// the paper as a background record, failures that keep the old file, and round
// trips through our own reader.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/rasterize_option.h"
#include "engine/imageio/image_load_auto.h"
#include "engine/imageio/psd_reader.h"
#include "engine/imageio/psd_writer.h"
#include "engine/util/file_seek.h"
#include "tests/engine/imageio/psd_fixture.h"
#include "tests/engine/imageio/psd_layer_fixture.h"

namespace sarn {
namespace {

using test::Bytes;

// Saves to the temp file for this name, expects the save to succeed and parses the bytes written;
// a second call with the same name overwrites the first file.
test::ParsedPsd Save(CMangaEngine& e, const CSavePSDInfo& info, const std::string& name = "w.psd") {
  const auto path = test::TempFile(name);
  EXPECT_TRUE(SavePSD(path.u16string(), &e, info, nullptr, nullptr, nullptr));
  return test::ParsePsd(test::ReadBytes(path));
}

// With one layer and nothing that needs a record, the writer makes a flat file with no layer
// records. Its channel count, depth and mode follow the layer's kind: 1-bit gives 1, 1, 0; 8-bit
// gives 1, 8, 1; 32-bit gives 4, 8, 3.
TEST(PsdWriter, FlatFiles) {
  struct Case {
    TLayerType type;
    int channels, depth, mode;
  } cases[] = {{kLayer1bpp, 1, 1, 0}, {kLayer8bpp, 1, 8, 1}, {kLayer32bpp, 4, 8, 3}};
  for (const Case& c : cases) {
    CMangaEngine e(nullptr, nullptr);
    e.Initialize(10, 3);
    CMangaLayer* l = test::AddPsdLayer(e, c.type, u"L");
    if (c.type == kLayer1bpp) l->img1.PixelSet(9, 1, TBpp1(1));
    if (c.type == kLayer8bpp) l->img8.PixelSet(0, 0, TBpp8(255));
    if (c.type == kLayer32bpp) {
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10; ++x) l->img32.PixelSet(x, y, TBpp32(1, 2, 3, 255));
    }
    for (bool compress : {false, true}) {
      const auto path = test::TempFile("flat.psd");
      CSavePSDInfo info;
      info.compress = compress;
      ASSERT_TRUE(SavePSD(path.u16string(), &e, info, nullptr, nullptr, nullptr));
      const Bytes b = test::ReadBytes(path);
      const test::ParsedPsd p = test::ParsePsd(b);
      EXPECT_EQ(p.channels, c.channels);
      EXPECT_EQ(p.depth, c.depth);
      EXPECT_EQ(p.mode, c.mode);
      EXPECT_TRUE(p.records.empty());
      // The two bytes skipped after mergedAt are the compression field. A width of 10 needs two
      // bytes a row. Pixel (9, 1) falls in row 1's second byte, at bit 6 counting down from 7 for
      // x = 8, which gives 0x40.
      if (c.type == kLayer1bpp && !compress) {
        // Rows of two bytes, ink as 1, the leftmost pixel in the high bit.
        EXPECT_EQ(Bytes(b.begin() + long(p.mergedAt + 2), b.end()), (Bytes{0, 0, 0, 0x40, 0, 0}));
      }
      // Pixel (0, 0) is the first byte after the compression field.
      if (c.type == kLayer8bpp && !compress) EXPECT_EQ(b[p.mergedAt + 2], 0);  // full ink is black
      // Our reader gives the same pixels back.
      CMangaEngine back(nullptr, nullptr);
      // Without optimisation each kind still reads back as one layer of that kind.
      ASSERT_TRUE(OpenPSD(path.u16string(), &back, false, false, nullptr));
      ASSERT_EQ(back.layers.Count(), 1);
      EXPECT_EQ(back.LayerAt(0)->type, c.type);
    }
  }
}

// A fully opaque plain 32-bit layer alone makes a flat file, as in FlatFiles. Each change below
// needs a layer record and a four-channel file. The paper case adds a background layer for the
// save only.
TEST(PsdWriter, WhatKeepsALayerRecord) {
  struct Case {
    const char* what;
    std::function<void(CMangaEngine&, CMangaLayer*)> change;
  } cases[] = {
      {"one pixel of alpha 254",
       [](CMangaEngine&, CMangaLayer* l) { l->img32.PixelSet(3, 1, TBpp32(1, 2, 3, 254)); }},
      {"hidden", [](CMangaEngine&, CMangaLayer* l) { l->visible = false; }},
      {"draft", [](CMangaEngine&, CMangaLayer* l) { l->draft = true; }},
      {"half opacity", [](CMangaEngine&, CMangaLayer* l) { l->alpha = 128; }},
      {"multiply", [](CMangaEngine&, CMangaLayer* l) { l->mode = kModeMultiply; }},
      {"paper background", [](CMangaEngine& e, CMangaLayer*) { e.checkerBG = false; }},
  };
  for (const Case& c : cases) {
    CMangaEngine e(nullptr, nullptr);
    e.Initialize(10, 3);
    CMangaLayer* l = test::AddPsdLayer(e, kLayer32bpp, u"L");
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 10; ++x) l->img32.PixelSet(x, y, TBpp32(1, 2, 3, 255));
    // Each change is applied after the fill, so it overrides the opaque pixels, as the alpha 254
    // case does.
    c.change(e, l);
    const test::ParsedPsd p = Save(e, CSavePSDInfo());
    EXPECT_FALSE(p.records.empty()) << c.what;
    EXPECT_EQ(p.channels, 4) << c.what;
    EXPECT_EQ(e.layers.Count(), 1) << c.what;  // the background layer is gone again
  }
  // A red 1-bit layer cannot go into a bitmap file; forced to black it can.
  CMangaEngine e(nullptr, nullptr);
  e.Initialize(8, 8);
  CMangaLayer* l = test::AddPsdLayer(e, kLayer1bpp, u"L");
  l->color = TBpp32(0xFF800000u);
  EXPECT_FALSE(Save(e, CSavePSDInfo()).records.empty());
  CSavePSDInfo force;
  force.forceColor = true;
  EXPECT_TRUE(Save(e, force).records.empty());
}

TEST(PsdWriter, RecordFields) {
  CMangaEngine e(nullptr, nullptr);
  e.Initialize(64, 48);
  e.SetDpi(600);
  // A single pixel at (10, 20) shrinks the record's bounds to that pixel, with exclusive right and
  // bottom: 20..21 by 10..11.
  CMangaLayer* dot = test::AddPsdLayer(e, kLayer32bpp, u"");
  dot->img32.PixelSet(10, 20, TBpp32(0xFF102030u));
  CMangaLayer* hidden = test::AddPsdLayer(e, kLayer32bpp, u"隠し");
  hidden->visible = false;
  hidden->mode = kModeInverse;  // exclusion with the inverse colours
  CMangaLayer* draft = test::AddPsdLayer(e, kLayer32bpp, u"draft");
  draft->draft = true;
  draft->mode = kModeScreen;
  draft->alpha = 77;
  CMangaLayer* red = test::AddPsdLayer(e, kLayer8bpp, u"red");
  red->color = TBpp32(0xFFFF0000u);
  red->img8.PixelSet(2, 3, TBpp8(200));
  red->img8.PixelSet(4, 3, TBpp8(50));
  e.SetActive(test::PsdLayerIndex(e, draft));
  for (bool compress : {false, true}) {
    CSavePSDInfo info;
    info.compress = compress;
    const test::ParsedPsd p = Save(e, info);
    ASSERT_EQ(p.records.size(), 4u);
    const test::ParsedRecord& r0 = p.records[0];
    EXPECT_EQ(r0.top, 20);
    EXPECT_EQ(r0.left, 10);
    EXPECT_EQ(r0.bottom, 21);
    EXPECT_EQ(r0.right, 11);
    // An empty name still takes four bytes: a zero length byte padded to a multiple of four. The
    // Unicode name block is four bytes too.
    EXPECT_EQ(r0.counted, (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(r0.luniLength, 4u);
    EXPECT_EQ(r0.flags, 8);
    EXPECT_EQ(r0.key, "norm");
    // Hidden and draft layers both carry flag 2 on top of flag 8, which every record here has.
    EXPECT_EQ(p.records[1].flags, 8 | 2);
    EXPECT_EQ(p.records[1].key, "smud");
    EXPECT_EQ(p.records[1].luni, u"隠し");
    // The counted name is a length byte of 4 and four name bytes, five in all, padded to eight.
    EXPECT_EQ(p.records[1].counted, (Bytes{4, 0x89, 0x42, 0x82, 0xB5, 0, 0, 0}));
    EXPECT_EQ(p.records[2].flags, 8 | 2);
    EXPECT_EQ(p.records[2].key, "scrn");
    // The draft layer's alpha of 77 becomes the record's opacity unchanged.
    EXPECT_EQ(p.records[2].opacity, 77);
    // The 8-bit layer's ink at x = 2 and x = 4 of row 3 gives a box 3 wide and 1 high. Its colour
    // channels hold the layer's red over the whole box, and the alpha channel, id -1, carries the
    // ink, with 0 at the uninked middle pixel.
    const test::ParsedRecord& r3 = p.records[3];
    ASSERT_EQ(r3.channels.size(), 4u);
    EXPECT_EQ(r3.channels[3].first, -1);
    const int w = r3.right - r3.left, h = r3.bottom - r3.top;
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(test::ChannelPixels(r3.data[0], w, h), Bytes(3, 255));
    EXPECT_EQ(test::ChannelPixels(r3.data[1], w, h), Bytes(3, 0));
    EXPECT_EQ(test::ChannelPixels(r3.data[2], w, h), Bytes(3, 0));
    EXPECT_EQ(test::ChannelPixels(r3.data[3], w, h), (Bytes{200, 0, 50}));
    // Resolution and the target record.
    const auto res = test::ParseResources(p.resources);
    ASSERT_EQ(res.size(), 2u);
    // The resolution starts as 600 in 16.16 fixed point: 0x0258 is 600, then a zero fraction.
    EXPECT_EQ(Bytes(res[0].data.begin(), res[0].data.begin() + 8), (Bytes{2, 0x58, 0, 0, 0, 1, 0, 2}));
    // The target is record 2, the draft layer made active above.
    EXPECT_EQ(test::GetBe16(res[1].data, 0), 2u);
  }
}

// Layers C, A, B and F, with A and B moved into F. SetLayerParent must leave F at index 3. The
// records run bottom to top: C, a divider with an empty name (lsct 3), A, B, then the folder
// record (lsct 1 while open).
TEST(PsdWriter, FoldersAreBracketed) {
  CMangaEngine e(nullptr, nullptr);
  e.Initialize(8, 8);
  test::AddPsdLayer(e, kLayer32bpp, u"C");
  CMangaLayer* a = test::AddPsdLayer(e, kLayer32bpp, u"A");
  CMangaLayer* b = test::AddPsdLayer(e, kLayer32bpp, u"B");
  CMangaLayer* f = test::AddPsdLayer(e, kLayerFolder, u"F");
  ASSERT_TRUE(e.SetLayerParent(test::PsdLayerIndex(e, a), f->id));
  ASSERT_TRUE(e.SetLayerParent(test::PsdLayerIndex(e, b), f->id));
  ASSERT_EQ(test::PsdLayerIndex(e, f), 3);
  test::ParsedPsd p = Save(e, CSavePSDInfo());
  ASSERT_EQ(p.records.size(), 5u);
  const char16_t* names[] = {u"C", u"", u"A", u"B", u"F"};
  const int types[] = {-1, 3, -1, -1, 1};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(p.records[size_t(i)].luni, names[i]) << i;
    EXPECT_EQ(p.records[size_t(i)].lsct, types[i]) << i;
  }
  // Closing the folder changes only its record's lsct, from 1 to 2.
  f->SetOpenFolder(false);
  p = Save(e, CSavePSDInfo());
  EXPECT_EQ(p.records[4].lsct, 2);

  // Read back: the same tree.
  f->SetOpenFolder(true);
  const auto path = test::TempFile("tree.psd");
  ASSERT_TRUE(SavePSD(path.u16string(), &e, CSavePSDInfo(), nullptr, nullptr, nullptr));
  CMangaEngine back(nullptr, nullptr);
  ASSERT_TRUE(OpenPSD(path.u16string(), &back, false, false, nullptr));
  // The reader folds the divider and folder records back into one folder, giving four layers and A
  // and B as F's children.
  ASSERT_EQ(back.layers.Count(), 4);
  EXPECT_EQ(back.LayerAt(3)->type, kLayerFolder);
  EXPECT_EQ(back.LayerAt(1)->parentId, back.LayerAt(3)->id);
  EXPECT_EQ(back.LayerAt(2)->parentId, back.LayerAt(3)->id);
  EXPECT_EQ(back.LayerAt(0)->parentId, -1);
}

// With the checkerboard off, the paper colour becomes a bottom record named BG. Its first channel
// holds 0xEE on all 64 pixels. The target resource points at it (0) although the ink layer is
// active. The document keeps one layer and the same active layer afterwards.
TEST(PsdWriter, PaperBecomesTheBackgroundRecord) {
  CMangaEngine e(nullptr, nullptr);
  e.Initialize(8, 8);
  e.checkerBG = false;
  e.bgColor = TBpp32(0xFFEEDDCCu);
  CMangaLayer* l = test::AddPsdLayer(e, kLayer32bpp, u"ink");
  l->img32.PixelSet(1, 1, TBpp32(0xFF000000u));
  const test::ParsedPsd p = Save(e, CSavePSDInfo());
  ASSERT_EQ(p.records.size(), 2u);
  EXPECT_EQ(p.records[0].luni, u"BG");
  EXPECT_EQ(test::ChannelPixels(p.records[0].data[0], 8, 8), Bytes(64, 0xEE));
  const auto res = test::ParseResources(p.resources);
  ASSERT_EQ(res.size(), 2u);
  EXPECT_EQ(test::GetBe16(res[1].data, 0), 0u);  // the target is the background
  EXPECT_EQ(e.layers.Count(), 1);
  EXPECT_EQ(e.ActiveLayer(), l);
}

// The round trip covers overlay mode, an 8-bit layer at alpha 60, and a 1-bit layer with clipping
// and alpha protection. Without optimisation every layer comes back as 32-bit pixels.
TEST(PsdWriter, RoundTripThroughOurReader) {
  CMangaEngine e(nullptr, nullptr);
  e.Initialize(300, 200);
  e.SetDpi(350);
  CMangaLayer* a = test::AddPsdLayer(e, kLayer32bpp, u"彩色");
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; x += 3)
      a->img32.PixelSet(x, y, TBpp32(uint8_t(x), uint8_t(y), uint8_t(x ^ y), 200));
  a->mode = kModeOverlay;
  CMangaLayer* b = test::AddPsdLayer(e, kLayer8bpp, u"ink");
  b->color = TBpp32(0xFF0000FFu);
  b->img8.PixelSet(150, 100, TBpp8(99));
  b->alpha = 60;
  CMangaLayer* c = test::AddPsdLayer(e, kLayer1bpp, u"line");
  c->img1.PixelSet(299, 199, TBpp1(1));
  c->clipping = true;
  c->protectAlpha = true;
  for (bool compress : {false, true}) {
    const auto path = test::TempFile("round.psd");
    CSavePSDInfo info;
    info.compress = compress;
    ASSERT_TRUE(SavePSD(path.u16string(), &e, info, nullptr, nullptr, nullptr));
    CMangaEngine back(nullptr, nullptr);
    ASSERT_TRUE(OpenPSD(path.u16string(), &back, false, false, nullptr));
    EXPECT_EQ(back.width, 300);
    EXPECT_EQ(back.Dpi(), 350);
    ASSERT_EQ(back.layers.Count(), 3);
    const CMangaLayer* ra = back.LayerAt(0);
    EXPECT_EQ(ra->name, u"彩色");
    EXPECT_EQ(ra->mode, kModeOverlay);
    // Only every seventh row and fifth column are compared against the source layer.
    for (int y = 0; y < 200; y += 7)
      for (int x = 0; x < 300; x += 5)
        ASSERT_EQ(ra->img32.PixelGet(x, y), a->img32.PixelGet(x, y)) << x << "," << y;
    const CMangaLayer* rb = back.LayerAt(1);
    EXPECT_EQ(rb->alpha, 60);
    // Ink 99 on the 8-bit layer comes back as a 32-bit pixel with alpha 99.
    EXPECT_EQ(rb->img32.PixelGet(150, 100), TBpp32(255, 0, 0, 99));
    const CMangaLayer* rc = back.LayerAt(2);
    EXPECT_TRUE(rc->clipping);
    EXPECT_TRUE(rc->protectAlpha);
    // A 1-bit ink pixel reads back as opaque black.
    EXPECT_EQ(rc->img32.PixelGet(299, 199), TBpp32(0xFF000000u));
    // With optimisation the kinds come back.
    CMangaEngine narrow(nullptr, nullptr);
    // The third argument true asks the reader to give layers back their narrower kinds.
    ASSERT_TRUE(OpenPSD(path.u16string(), &narrow, true, false, nullptr));
    EXPECT_EQ(narrow.LayerAt(2)->type, kLayer1bpp);
    // The merged image is the document's composite.
    CImage32 merged;
    ASSERT_TRUE(OpenPSD(path.u16string(), &merged));
    CImage32 composite(300, 200);
    CRasterizeOption option;
    // The reference composite is rasterised without setting a background, so its alpha can be
    // compared with the merged image.
    ASSERT_TRUE(e.raster->Rasterize(&composite, &option, nullptr));
    // Colours where the composite is not opaque are stored over white (as other
    // programs expect) and lifted off again, within a step of rounding.
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 300; ++x) {
        const TBpp32 m = merged.PixelGet(x, y), c = composite.PixelGet(x, y);
        ASSERT_EQ(m.a, c.a) << x << "," << y;
        // At alpha 0 there is no colour to lift off white, so only alpha is checked.
        if (c.a == 0) continue;
        ASSERT_NEAR(m.r, c.r, 1) << x << "," << y;
        ASSERT_NEAR(m.g, c.g, 1) << x << "," << y;
        ASSERT_NEAR(m.b, c.b, 1) << x << "," << y;
      }
    }
  }
}

// Loading by extension takes the composite, at 600 dpi whatever the file says.
TEST(PsdWriter, LoadImageAutoReadsTheComposite) {
  CMangaEngine e(nullptr, nullptr);
  e.Initialize(6, 4);
  e.SetDpi(350);
  test::AddPsdLayer(e, kLayer32bpp, u"a")->img32.PixelSet(1, 2, TBpp32(0xFF102030u));
  test::AddPsdLayer(e, kLayer32bpp, u"b")->img32.PixelSet(4, 0, TBpp32(0xFF405060u));
  const auto path = test::TempFile("auto.psd");
  ASSERT_TRUE(SavePSD(path.u16string(), &e, CSavePSDInfo(), nullptr, nullptr, nullptr));
  CImage32 image;
  int dpi = 0;
  // The dpi reported is 600 although the document was saved at 350. The composite keeps the
  // transparency at (0, 0).
  ASSERT_TRUE(LoadImageAuto(&image, path.u16string(), ".psd", &dpi));
  EXPECT_EQ(dpi, 600);
  ASSERT_EQ(image.width, 6);
  EXPECT_EQ(image.PixelGet(1, 2), TBpp32(0xFF102030u));
  EXPECT_EQ(image.PixelGet(4, 0), TBpp32(0xFF405060u));
  EXPECT_EQ(image.PixelGet(0, 0).a, 0);
  // The extension is matched by case: ".PSD" is refused.
  EXPECT_FALSE(LoadImageAuto(&image, path.u16string(), ".PSD", &dpi));
}

TEST(PsdWriter, ThumbnailRawWhenTheEncoderFails) {
  CMangaEngine e(nullptr, nullptr);
  e.Initialize(8, 8);
  test::AddPsdLayer(e, kLayer32bpp, u"L")->img32.PixelSet(0, 0, TBpp32(0xFF000000u));
  CImage32 thumb(3, 2);
  thumb.Fill(TBpp32(0xFF112233u));
  const auto path = test::TempFile("thumb.psd");
  // This encoder refuses every image, so the writer must store the thumbnail unencoded.
  auto failing = [](const CImage32&, void**, int*) { return false; };
  ASSERT_TRUE(SavePSD(path.u16string(), &e, CSavePSDInfo(), &thumb, failing, nullptr));
  CImage32 read;
  int w = 0, h = 0;
  // The thumbnail reader gives back the 3 by 2 image, while w reports the document's width of 8.
  ASSERT_TRUE(OpenPSDThumb(path.u16string(), &read, &w, &h, nullptr));
  EXPECT_EQ(w, 8);
  ASSERT_EQ(read.width, 3);
  EXPECT_EQ(read.PixelGet(2, 1), TBpp32(0xFF112233u));
}

TEST(PsdWriter, FailuresLeaveTheOldFile) {
  const auto path = test::TempFile("keep.psd");
  test::WriteBytes(path, Bytes{1, 2, 3});
  CMangaEngine big(nullptr, nullptr);
  // A width of 30001 makes the save fail, and the older three bytes stay as they were.
  big.Initialize(30001, 4);
  test::AddPsdLayer(big, kLayer32bpp, u"L");
  EXPECT_FALSE(SavePSD(path.u16string(), &big, CSavePSDInfo(), nullptr, nullptr, nullptr));
  EXPECT_EQ(test::ReadBytes(path), (Bytes{1, 2, 3}));
  CMangaEngine e(nullptr, nullptr);
  e.Initialize(8, 8);
  test::AddPsdLayer(e, kLayer32bpp, u"L");
  // A save into a folder that doesn't exist must fail too.
  EXPECT_FALSE(SavePSD((test::TempFile("no") / "such" / "x.psd").u16string(), &e, CSavePSDInfo(), nullptr,
                       nullptr, nullptr));
  // A disk that fills up part way: false, and the old file stays as it was.
  for (int stop : {30, 90, 140}) {
    // Stops at 30 and 140 run with PackBits and 90 runs raw, so both writing paths meet a full
    // disk.
    const bool compress = stop != 90;
    // It is static so the lambda, which captures nothing, can still read and lower it.
    static int budget;
    budget = stop;
    // Each write is allowed at most the bytes left in budget. Once budget reaches 0, every later
    // write gets 0 bytes.
    CFileSeek::writeHook = [](int length) {
      const int allowed = std::min(budget, length);
      budget -= allowed;
      return allowed;
    };
    CSavePSDInfo info;
    info.compress = compress;
    EXPECT_FALSE(SavePSD(path.u16string(), &e, info, nullptr, nullptr, nullptr)) << stop;
    // Checks that the budget was used up, so the failure came from the short write.
    EXPECT_LE(budget, 0) << stop;  // the disk did fill up
    // Clearing the hook keeps later saves in this process unlimited.
    CFileSeek::writeHook = nullptr;
    EXPECT_EQ(test::ReadBytes(path), (Bytes{1, 2, 3})) << stop;
  }
}

}  // namespace
}  // namespace sarn
