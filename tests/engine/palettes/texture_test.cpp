// The pattern folders, the pattern list and the current pattern.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>

#include "engine/document/manga_engine.h"
#include "engine/imageio/bmp_writer.h"
#include "engine/imageio/psd_writer.h"
#include "engine/imageio/png_decoder.h"
#include "engine/imageio/png_encoder.h"
#include "engine/palettes/current_texture.h"
#include "engine/palettes/manga_texture_view.h"
#include "engine/palettes/texture_folders.h"
#include "engine/palettes/brush_folders.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::CScratchFolder;

// An 8-bit bitmap of w x h whose table is grey or, with `colour`, has a red entry.
std::string Bitmap8(int w, int h, bool colour) {
  // BMP rows are padded to a multiple of 4 bytes, so a width of 5 gives a row of 8 bytes and a
  // width of 8 stays 8.
  const int row = (w + 3) & ~3;
  // Pixel data starts after the 14-byte file header, the 40-byte info header and a 256-entry table
  // of 4 bytes each, at byte 1078.
  const uint32_t offset = 14 + 40 + 256 * 4;
  // The buffer starts zero-filled, so every header field not set below, such as compression and
  // the reserved bytes, reads as 0.
  std::string b(offset + row * h, '\0');
  // memcpy stores the value in the host's byte order.
  auto put32 = [&b](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
  auto put16 = [&b](size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
  b[0] = 'B';
  b[1] = 'M';
  // The whole file size goes at byte 2 and the pixel data offset at byte 10.
  put32(2, static_cast<uint32_t>(b.size()));
  put32(10, offset);
  put32(14, 40);
  // A positive height is stored here, which makes the rows bottom-up.
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  // One plane and 8 bits per pixel make this a paletted bitmap that uses the 256-entry table.
  put16(26, 1);
  put16(28, 8);
  // Each table entry is blue, green, red and a reserved byte; entry i gets i in all three colours,
  // so the table is pure grey.
  for (int i = 0; i < 256; ++i) {
    const size_t at = 54 + i * 4;
    b[at] = b[at + 1] = b[at + 2] = static_cast<char>(i);
  }
  // Byte +2 of an entry is red, so entry 7 becomes red 255 with green and blue 7, the one non-grey
  // entry.
  if (colour) b[54 + 7 * 4 + 2] = static_cast<char>(0xFF);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b[offset + y * row + x] = static_cast<char>((x * 16 + y) & 0xFF);
  return b;
}

// A solid picture of one colour, by default 0xFF336699, which later checks compare through Word().
CImage32 Picture(int w, int h, uint32_t colour = 0xFF336699u) {
  CImage32 img(w, h);
  img.Fill(TBpp32(colour));
  return img;
}

// Returns false and writes nothing when encoding fails; otherwise writes the encoded bytes under
// the given name.
bool WritePng(const CScratchFolder& dir, const std::string& name, const CImage32& img) {
  std::vector<uint8_t> bytes;
  if (!EncodePng32(img, true, 0, &bytes)) return false;
  dir.WriteFile(name, std::string(bytes.begin(), bytes.end()));
  return true;
}

// Only the last dot becomes an underscore before .png is added, as "a.b.jpg" shows, and a name
// without a dot still gets the underscore.
TEST(TextureFolders, CacheNamesKeepTheExtension) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"dots.png", u"dots_png.png"}, {u"dots.bmp", u"dots_bmp.png"}, {u"grain.psd", u"grain_psd.png"},
      {u"a.b.jpg", u"a.b_jpg.png"},   {u"noext", u"noext_.png"},
  };
  for (const auto& [name, cache] : cases) EXPECT_EQ(Texture2Tmp(name), cache);
}

// Each default folder must come with its thumb/ and loop/ subfolders.
TEST(TextureFolders, AnEmptyRootGetsTheFourDefaultFoldersAnotherKeepsItsOwn) {
  CScratchFolder dir;
  const std::u16string root = dir.Wide();
  const auto names = ListUpTextureFolder(root, true);
  EXPECT_EQ(std::set<std::u16string>(names.begin(), names.end()),
            (std::set<std::u16string>{u"--", u"A", u"B", u"C"}));
  for (const char* n : {"--", "A", "B", "C"}) {
    EXPECT_TRUE(PathExists(dir.Wide(std::string(n) + "/thumb/"))) << n;
    EXPECT_TRUE(PathExists(dir.Wide(std::string(n) + "/loop/"))) << n;
  }
  CScratchFolder other;
  ASSERT_TRUE(CreateDir(other.Wide("mine/")));
  // A root that already holds a folder gets no defaults added, but its folder is still given its
  // cache subfolders.
  EXPECT_EQ(ListUpTextureFolder(other.Wide(), true), std::vector<std::u16string>{u"mine"});
  EXPECT_TRUE(PathExists(other.Wide("mine/thumb/")));
}

// The empty name, "0", names with ':' or '/', and the dot names are all refused.
TEST(TextureFolders, FolderNamesAreChecked) {
  CScratchFolder dir;
  for (const char16_t* bad : {u"", u"0", u"a:b", u"x/y", u"..", u"."})
    EXPECT_FALSE(CreateTextureFolder(dir.Wide(), bad, true)) << std::string(bad, bad + 0);
  EXPECT_TRUE(CreateTextureFolder(dir.Wide(), u"Tones", true));
  EXPECT_TRUE(PathExists(dir.Wide("Tones/loop/")));
}

// One decodable PNG, a text file and a TGA that cannot be read show what the listing keeps and
// what it caches.
TEST(TextureFolders, ListingWritesCachesOnceAndReadsThem) {
  CScratchFolder dir;
  ASSERT_TRUE(CreateTextureFolder(dir.Wide(), u"A", true));
  ASSERT_TRUE(WritePng(dir, "A/dots.png", Picture(100, 40)));
  dir.WriteFile("A/notes.txt", "not a pattern");
  dir.WriteFile("A/broken.tga", "no tga reader");
  const std::u16string folder = dir.Wide("A/");
  auto list = ListUpTexture(folder);
  // The .txt file is left out but the unreadable .tga is listed, which gives 2 entries.
  ASSERT_EQ(list.size(), 2u);
  // The order of the listing is not relied on, so each entry is picked out by name.
  const CTextureInfo* dots = list[0].name == u"dots.png" ? &list[0] : &list[1];
  const CTextureInfo* tga = list[0].name == u"dots.png" ? &list[1] : &list[0];
  EXPECT_EQ(dots->path, folder + u"dots.png");
  EXPECT_EQ(dots->thumb.width, 50);
  EXPECT_EQ(dots->thumb.height, 50);
  // 100 x 40 fits as 50 x 20, centred: transparent above, the picture in the middle.
  EXPECT_EQ(dots->thumb.PixelGet(25, 5).a, 0);
  // At 50 x 20 and centred, the picture fills rows 15 to 34, so row 25 holds the pattern colour
  // and row 5 is still transparent.
  EXPECT_EQ(dots->thumb.PixelGet(25, 25).Word(), 0xFF336699u);
  // For this 100 x 40 source the loop picture is 256 x 128; the fixture further down builds loops
  // of the same size.
  EXPECT_EQ(dots->loop.width, 256);
  EXPECT_EQ(dots->loop.height, 128);
  // The list images are half the thumbnail size, 25 pixels.
  EXPECT_EQ(dots->listThumb.width, 25);
  EXPECT_EQ(dots->listLoop.height, 25);
  // A pattern that cannot be decoded is listed with empty pictures and no caches.
  EXPECT_EQ(tga->thumb.width, 1);
  EXPECT_FALSE(PathExists(folder + u"thumb/broken_tga.png"));
  // The caches are PNG files with alpha of their sizes.
  CImage32 cache;
  int dpi = 0;
  // The dpi output is not checked; only the cache sizes are.
  ASSERT_TRUE(LoadPng32(folder + u"thumb/dots_png.png", &cache, &dpi));
  EXPECT_EQ(cache.width, 50);
  ASSERT_TRUE(LoadPng32(folder + u"loop/dots_png.png", &cache, &dpi));
  EXPECT_EQ(cache.width, 256);
  EXPECT_EQ(cache.height, 128);
  // An existing cache is used as it is, whatever the pattern now holds.
  ASSERT_TRUE(WritePng(dir, "A/dots.png", Picture(100, 40, 0xFF000000u)));
  list = ListUpTexture(folder);
  const CTextureInfo& again = list[0].name == u"dots.png" ? list[0] : list[1];
  EXPECT_EQ(again.thumb.PixelGet(25, 25).Word(), 0xFF336699u);
}

TEST(TextureFolders, AddMoveRenameAndDeleteAreCheckedAndLeaveNoHalfEntries) {
  CScratchFolder dir;
  ASSERT_TRUE(CreateTextureFolder(dir.Wide(), u"A", true));
  ASSERT_TRUE(CreateTextureFolder(dir.Wide(), u"B", true));
  // The source lies outside folder A, so AddTexture has to copy it in.
  ASSERT_TRUE(WritePng(dir, "src.png", Picture(20, 20)));
  const CImage32 img = Picture(20, 20);
  std::vector<CTextureInfo> entries;
  const std::u16string a = dir.Wide("A/");
  // Adding copies the file into A, writes its caches and appends one entry.
  EXPECT_EQ(AddTexture(a, img, dir.Wide("src.png"), &entries), TTextureFileResult::kOk);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(PathExists(a + u"thumb/src_png.png"));
  // The same name a second time reports kExists and leaves the entries unchanged.
  EXPECT_EQ(AddTexture(a, img, dir.Wide("src.png"), &entries), TTextureFileResult::kExists);
  // A missing source reports kFailed and leaves no file behind in A.
  EXPECT_EQ(AddTexture(a, img, dir.Wide("gone.png"), &entries), TTextureFileResult::kFailed);
  EXPECT_EQ(entries.size(), 1u);
  EXPECT_FALSE(PathExists(a + u"gone.png"));

  // The new name is given without extension; the .png is kept and the thumbnail cache is renamed
  // with it.
  EXPECT_EQ(RenameTexture(a + u"src.png", u"tone"), TTextureFileResult::kOk);
  EXPECT_TRUE(PathExists(a + u"tone.png"));
  EXPECT_TRUE(PathExists(a + u"thumb/tone_png.png"));
  EXPECT_FALSE(PathExists(a + u"thumb/src_png.png"));
  // Renaming to the name the file already has counts as an existing target.
  EXPECT_EQ(RenameTexture(a + u"tone.png", u"tone"), TTextureFileResult::kExists);
  EXPECT_EQ(RenameTexture(a + u"tone.png", u"a:b"), TTextureFileResult::kFailed);

  const std::u16string b = dir.Wide("B/");
  // Moving takes the caches out of A as well as the pattern.
  EXPECT_EQ(MoveTexture(a + u"tone.png", b), TTextureFileResult::kOk);
  EXPECT_TRUE(PathExists(b + u"tone.png"));
  EXPECT_FALSE(PathExists(a + u"thumb/tone_png.png"));
  // The source is gone by now, yet the result is kExists, so the check for an existing target
  // comes before any check of the source.
  EXPECT_EQ(MoveTexture(a + u"tone.png", b), TTextureFileResult::kExists);
  // A missing source moved into folder C, which was never created, reports kFailed.
  EXPECT_EQ(MoveTexture(a + u"none.png", dir.Wide("C/")), TTextureFileResult::kFailed);

  EXPECT_TRUE(DeleteTexture(b + u"tone.png"));
  EXPECT_FALSE(PathExists(b + u"tone.png"));
  // Deleting a file that is already gone returns false.
  EXPECT_FALSE(DeleteTexture(b + u"tone.png"));
}

// The checker is 32 pixels with 16-pixel squares: white at (0,0) and (16,16), black at (16,0) and
// (0,31).
TEST(CurrentTexture, StartsAsTheCheckerAtDepth32) {
  CCurrentTexture t;
  EXPECT_EQ(t.bpp, 32);
  EXPECT_TRUE(t.valid);
  EXPECT_EQ(t.texture32.width, 32);
  EXPECT_EQ(t.texture32.PixelGet(0, 0).Word(), 0xFFFFFFFFu);
  EXPECT_EQ(t.texture32.PixelGet(16, 16).Word(), 0xFFFFFFFFu);
  EXPECT_EQ(t.texture32.PixelGet(16, 0).Word(), 0xFF000000u);
  EXPECT_EQ(t.texture32.PixelGet(0, 31).Word(), 0xFF000000u);
  // The 32-pixel checker is repeated 8 times across the tiled image, 256 pixels, and mip level 1
  // is half of that, 128.
  EXPECT_EQ(t.tile32.Width(), 32 * 8);
  ASSERT_NE(t.mip32.Level(1), nullptr);
  EXPECT_EQ(t.mip32.Level(1)->Width(), 128);
}

TEST(CurrentTexture, SmallPatternsAreRepeatedIntoTheTiledImage) {
  struct TCase {
    int w, h, tw, th;
  };
  // In each case both axes repeat the same whole number of times: 20 x 20 sixteen times, 40 x 40
  // eight, 100 x 40 and 200 x 10 four, 128 x 128 once.
  const TCase cases[] = {{20, 20, 320, 320}, {100, 40, 400, 160}, {128, 128, 128, 128}, {40, 40, 320, 320},
                         {200, 10, 800, 40}};
  for (const TCase& c : cases) {
    CCurrentTexture t;
    ASSERT_TRUE(t.Set32(Picture(c.w, c.h)));
    EXPECT_EQ(t.tile32.Width(), c.tw) << c.w << "x" << c.h;
    EXPECT_EQ(t.tile32.Height(), c.th) << c.w << "x" << c.h;
    // The far corner of the tiled image holding the pattern colour shows that the repeats fill it
    // completely.
    EXPECT_EQ(t.tile32.PixelGet(c.tw - 1, c.th - 1).Word(), 0xFF336699u);
  }
}

TEST(CurrentTexture, BitmapsAreUsedAtTheirOwnDepth) {
  CScratchFolder dir;
  dir.WriteFile("grey.bmp", Bitmap8(8, 4, false));
  dir.WriteFile("colour.bmp", Bitmap8(8, 4, true));
  CImageTile1 one;
  one.Resize(16, 16);
  one.PixelSet(3, 3, TBpp1(1));
  // A 1-bit bitmap of 16 x 16 with a single set pixel at (3,3).
  ASSERT_TRUE(SaveBitmap1(one, dir.Wide("one.bmp"), 96, nullptr));
  CImage1 img1;
  CImage8 img8;
  // A grey table gives depth 8, a table with a colour gives 32, and a 1-bit file gives 1 and fills
  // img1.
  EXPECT_EQ(CheckTextureBpp(dir.Wide("grey.bmp"), &img1, &img8), 8);
  EXPECT_EQ(CheckTextureBpp(dir.Wide("colour.bmp"), &img1, &img8), 32);
  EXPECT_EQ(CheckTextureBpp(dir.Wide("one.bmp"), &img1, &img8), 1);
  EXPECT_EQ(img1.PixelGet(3, 3).v & 1, 1);
  // A missing file is reported as depth 32, not as a failure.
  EXPECT_EQ(CheckTextureBpp(dir.Wide("missing.bmp"), &img1, &img8), 32);

  CCurrentTexture t;
  ASSERT_TRUE(t.Load(dir.Wide("grey.bmp")));
  EXPECT_EQ(t.bpp, 8);
  // Loading at depth 8 leaves the 32-bit texture as the 1-pixel empty image, and the 8-pixel-wide
  // pattern is repeated 16 times.
  EXPECT_EQ(t.texture32.width, 1);
  EXPECT_EQ(t.tile8.Width(), 8 * 16);
  ASSERT_TRUE(t.Load(dir.Wide("one.bmp")));
  EXPECT_EQ(t.bpp, 1);
  EXPECT_EQ(t.texture8.width, 1);
  // The 1-bit pattern is likewise repeated 16 times, to 256 pixels, and the 8-bit texture is
  // emptied.
  EXPECT_EQ(t.tile1.Width(), 16 * 16);
  ASSERT_NE(t.mip1.Level(1), nullptr);
  ASSERT_TRUE(t.Load(dir.Wide("colour.bmp")));
  EXPECT_EQ(t.bpp, 32);
  // Loading a colour bitmap after the 1-bit one switches back to depth 32 at its own width.
  EXPECT_EQ(t.texture32.width, 8);
}

TEST(CurrentTexture, AFailedPatternLeavesNoneAndIsTriedAgain) {
  CScratchFolder dir;
  ASSERT_TRUE(WritePng(dir, "good.png", Picture(10, 10)));
  dir.WriteFile("bad.png", "not a png");
  CCurrentTexture t;
  ASSERT_TRUE(t.Load(dir.Wide("good.png")));
  EXPECT_EQ(t.loadedPath, dir.Wide("good.png"));
  // A failed load drops the good pattern: the texture is no longer valid, the path is cleared and
  // the 32-bit image is back to 1 pixel.
  EXPECT_FALSE(t.Load(dir.Wide("bad.png")));
  EXPECT_FALSE(t.valid);
  EXPECT_TRUE(t.loadedPath.empty());
  EXPECT_EQ(t.texture32.width, 1);
  // Mended on disk, the same entry loads at the next attempt.
  ASSERT_TRUE(WritePng(dir, "bad.png", Picture(12, 12)));
  // The cleared path is what lets the same path be loaded again once the file is mended.
  EXPECT_TRUE(t.Load(dir.Wide("bad.png")));
  EXPECT_TRUE(t.valid);
  EXPECT_EQ(t.texture32.width, 12);
}

// The view keeps a pointer to entries, so Fill replaces the contents and calls Initialize again
// before each case.
class TextureViewTest : public ::testing::Test {
 protected:
  std::vector<CTextureInfo> entries;
  TScrollBarState bar;
  CMangaTextureView view;
  void Fill(int n) {
    entries.assign(static_cast<size_t>(n), CTextureInfo());
    for (auto& e : entries) {
      // Each entry gets a 50 x 50 thumbnail and a 256 x 128 loop, and UpdateListImage builds the
      // list pictures from them.
      e.thumb = Picture(50, 50);
      e.loop = Picture(256, 128);
      e.UpdateListImage();
    }
    view.Initialize(&bar, 24, &entries);
  }
};

TEST_F(TextureViewTest, RowsAndPerRowFollowTheWidth) {
  struct TCase {
    int count, width, mode, perRow, rows;
  };
  // The cases fit (width - 1) / 50 per row in mode 0 and (width - 1) / 25 in mode 2: width 100
  // gives 1 and 101 gives 2; rows round up, and no entries gives 0 per row and 1 row.
  const TCase cases[] = {
      {6, 160, 0, 3, 2},  {7, 160, 0, 3, 3}, {0, 160, 0, 0, 1}, {2, 60, 0, 1, 2},
      {3, 100, 0, 1, 3},  {3, 101, 0, 2, 2}, {6, 80, 2, 3, 2},  {4, 50, 2, 1, 4},
  };
  for (const TCase& c : cases) {
    Fill(c.count);
    view.SetMode(c.mode);
    view.OnResize(c.width, 200, 100, 60);
    view.UpdateView();
    EXPECT_EQ(view.perRow, c.perRow) << c.count << " " << c.width;
    EXPECT_EQ(view.rows, c.rows) << c.count << " " << c.width;
  }
}

TEST_F(TextureViewTest, HitsAndClicks) {
  // With no entries every point misses in every mode.
  Fill(0);
  view.OnResize(160, 200, 100, 60);
  view.UpdateView();
  for (int mode : {0, 1, 2}) {
    view.SetMode(mode);
    view.UpdateView();
    for (auto [x, y] : {std::pair{0, 24}, {10, 40}, {100, 100}}) EXPECT_EQ(view.OnIndex(x, y), -1) << mode;
  }
  Fill(6);
  view.SetMode(0);
  view.UpdateView();
  // Cells start at y = 24; (110, 84) is column 2 of row 1, which is index 5 with 3 per row.
  EXPECT_EQ(view.OnIndex(10, 24 + 10), 0);
  EXPECT_EQ(view.OnIndex(110, 24 + 60), 5);
  EXPECT_EQ(view.OnIndex(155, 24 + 10), -1);  // right of the last column
  // Row 2 would start at index 6, past the 6 entries.
  EXPECT_EQ(view.OnIndex(10, 24 + 110), -1);
  // The first left click on a cell makes it active; a second click on the same cell reports a
  // click on the active entry.
  EXPECT_EQ(view.OnMouseDown(60, 30, kButtonLeft), kTextureActiveChanged);
  EXPECT_EQ(view.activeIndex, 1);
  EXPECT_EQ(view.OnMouseDown(60, 30, kButtonLeft), kTextureActiveClicked);
  EXPECT_EQ(view.activeIndex, 1);
  // The right and middle buttons change nothing.
  EXPECT_EQ(view.OnMouseDown(10, 30, kButtonRight), kTextureNothing);
  EXPECT_EQ(view.activeIndex, 1);
  EXPECT_EQ(view.OnMouseDown(10, 30, kButtonMiddle), kTextureNothing);
  // The list layout: up to 24 pixels above the first row still hits it.
  view.SetMode(1);
  // In the list layout x is ignored and rows are 25 high; y = 24 + 128 falls in row 5.
  EXPECT_EQ(view.OnIndex(500, 24 - 24), 0);
  EXPECT_EQ(view.OnIndex(0, 24 - 25), -1);
  EXPECT_EQ(view.OnIndex(0, 24 + 25 * 5 + 3), 5);
  // Mode 3 is not kept: Mode() reports 1 afterwards.
  view.SetMode(3);
  EXPECT_EQ(view.Mode(), 1);
}

TEST_F(TextureViewTest, ThePreviewForgetsAnEntryThatIsGone) {
  Fill(3);
  view.OnResize(160, 200, 40, 30);
  view.SetActiveIndex(2);
  view.UpdateTexturePreview();
  EXPECT_EQ(view.preview.PixelGet(10, 10).Word(), 0xFF336699u);
  entries.resize(2);
  // After the list shrinks below the active index, the preview update resets the active index to
  // -1 and stops showing the pattern.
  view.UpdateTexturePreview();
  EXPECT_EQ(view.activeIndex, -1);
  EXPECT_NE(view.preview.PixelGet(10, 10).Word(), 0xFF336699u);
  // An index past the end is not taken either.
  view.SetActiveIndex(7);
  EXPECT_EQ(view.activeIndex, -1);
}

TEST(TextureView, LoopImagesTileEveryDepth) {
  CImage32 dst(5, 3);
  dst.Fill(TBpp32(0xFFFFFFFFu));
  CImage8 ink(2, 2);
  ink.Fill(TBpp8(0));
  ink.PixelSetNC(1, 0, TBpp8(255));
  // The 2 x 2 ink is tiled over the 5 x 3 picture: (3,2) maps to (1,0), where ink 255 draws black,
  // and (2,0) maps to (0,0), which stays white.
  CMangaTextureView::GetLoopImg(&dst, &ink);
  EXPECT_EQ(dst.PixelGet(3, 2).Word(), 0xFF000000u);
  EXPECT_EQ(dst.PixelGet(2, 0).Word(), 0xFFFFFFFFu);
  CImage32 dst1(4, 4);
  dst1.Fill(TBpp32(0xFFFFFFFFu));
  CImage1 bits(2, 2);
  bits.Fill(false);
  bits.PixelSetNC(0, 0, TBpp1(1));
  // The 1-bit tile works the same way: (2,2) maps to the set bit at (0,0), and (3,2) maps to an
  // unset bit.
  CMangaTextureView::GetLoopImg(&dst1, &bits);
  EXPECT_EQ(dst1.PixelGet(2, 2).Word(), 0xFF000000u);
  EXPECT_EQ(dst1.PixelGet(3, 2).Word(), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace sarn

#include "engine/palettes/texture_fill_model.h"

namespace sarn {
namespace {

TEST(TextureFillModel, DensityZoomAndLevels) {
  // The alpha is percent * 255 / 100 rounded: 50 gives 127.5, so 128, and 1 gives 2.55, so 3.
  EXPECT_EQ(TextureAlpha(100), 255);
  EXPECT_EQ(TextureAlpha(50), 128);
  EXPECT_EQ(TextureAlpha(1), 3);
  EXPECT_DOUBLE_EQ(TextureZoom(1000), 10.0);
  // 1 would be 0.01 but gives 0.05, so small values are raised to 0.05.
  EXPECT_DOUBLE_EQ(TextureZoom(1), 0.05);
  struct TCase {
    double zoom;
    int level;
    double scale;
  };
  // The level picked is the deepest whose scale 2^-level is still at least the zoom: 0.3 gives
  // level 1 (0.5), and 0.05 gives level 4 (0.0625), since level 5 (0.03125) would be below it;
  // zooms of 1 and more stay at level 0.
  const TCase paste[] = {{0.25, 2, 0.25}, {0.3, 1, 0.5}, {1.0, 0, 1.0}, {4.0, 0, 1.0}, {0.05, 4, 0.0625}};
  for (const TCase& c : paste) {
    const TTextureLevel l = PasteLevel(c.zoom);
    EXPECT_EQ(l.level, c.level) << c.zoom;
    EXPECT_DOUBLE_EQ(l.scale, c.scale) << c.zoom;
  }
  // 25 % pastes level 2 at zoom 1, 30 % level 1 at 0.6.
  EXPECT_DOUBLE_EQ(0.25 / PasteLevel(0.25).scale, 1.0);
  EXPECT_DOUBLE_EQ(0.3 / PasteLevel(0.3).scale, 0.6);
  // The preview goes down to level 6 (1/64); below that it reports level -1 with scale 1.
  const TCase preview[] = {{0.3, 1, 0.5}, {1.0 / 64, 6, 1.0 / 64}, {0.5, 1, 0.5}, {1.0 / 128, -1, 1.0}};
  for (const TCase& c : preview) {
    const TTextureLevel l = PreviewLevel(c.zoom);
    EXPECT_EQ(l.level, c.level) << c.zoom;
    EXPECT_DOUBLE_EQ(l.scale, c.scale) << c.zoom;
  }
}

TEST(TextureFillModel, LargeAreasAndSliders) {
  // The area rule is width * height of at least 2048 * 2048; one row less is not large, and 100000
  // x 100000, whose product is above the int range, still counts as large.
  EXPECT_TRUE(IsLargePasteArea(2048, 2048));
  EXPECT_FALSE(IsLargePasteArea(2048, 2047));
  EXPECT_TRUE(IsLargePasteArea(100000, 100000));
  // On a slider of 180, the middle (90) is 100 %, the end is 400 %, a quarter (45) is 50 %, and
  // positions below 0 give 5 %; a position past the end gives 400.
  EXPECT_EQ(ZoomFromPos(180, -20), 5);
  EXPECT_EQ(ZoomFromPos(180, 400), 400);
  EXPECT_EQ(ZoomFromPos(180, 90), 100);
  EXPECT_EQ(ZoomSliderPos(180, 100), 90);
  EXPECT_EQ(ZoomSliderPos(180, 400), 180);
  EXPECT_EQ(ZoomSliderPos(180, 50), 45);
  // Degrees run linearly from -180 at 0 to 180 at the end, and past the end they are held at 180;
  // 90 degrees is (90 + 180) / 2 = 135.
  EXPECT_EQ(DegFromPos(180, 0), -180);
  EXPECT_EQ(DegFromPos(180, 90), 0);
  EXPECT_EQ(DegFromPos(180, 500), 180);
  EXPECT_EQ(DegSliderPos(180, 90), 135);
}

TEST(TextureFillModel, NamesAreCheckedAgainstTheFolder) {
  CScratchFolder dir;
  dir.WriteFile("dots.png", "x");
  const std::u16string folder = dir.Wide();
  // 0 is an invalid name, 1 a name already taken with that extension, and -1 a free name; "dots"
  // is free as .bmp because only dots.png exists.
  EXPECT_EQ(TextureNameProblem(u"", folder, u".png"), 0);
  EXPECT_EQ(TextureNameProblem(u"a:b", folder, u".png"), 0);
  EXPECT_EQ(TextureNameProblem(u"dots", folder, u".png"), 1);
  EXPECT_EQ(TextureNameProblem(u"dots", folder, u".bmp"), -1);
  EXPECT_EQ(TextureNameProblem(u"tone", folder, u".png"), -1);
}

}  // namespace
}  // namespace sarn

// PSD patterns written by our own writer: one-channel documents keep their depth,
// colour ones are used as 32-bit images.

namespace sarn {
namespace {

// Builds a 16 x 8 document with one layer of the given depth, marks pixel (5,3) at 1 and 8 bits or
// fills the whole layer at 32 bits, and saves it with default PSD options.
bool SaveFlatPsd(const std::u16string& path, TLayerType type) {
  CMangaEngine e(nullptr, nullptr);
  e.Initialize(16, 8);
  int index = 0;
  CMangaLayer* l = type == kLayer1bpp   ? e.AddLayer1(&index, false)
                   : type == kLayer8bpp ? e.AddLayer8(&index, false)
                                        : e.AddLayer32(&index, false, false);
  if (type == kLayer1bpp) l->img1.PixelSet(5, 3, TBpp1(1));
  if (type == kLayer8bpp) l->img8.PixelSet(5, 3, TBpp8(200));
  if (type == kLayer32bpp) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) l->img32.PixelSet(x, y, TBpp32(0xFF336699u));
  }
  return SavePSD(path, &e, CSavePSDInfo(), nullptr, nullptr, nullptr);
}

TEST(CurrentTexture, PsdPatternsAreUsedAtTheirOwnDepth) {
  CScratchFolder dir;
  const struct {
    const char* name;
    TLayerType type;
    int depth;
  } cases[] = {{"mono.psd", kLayer1bpp, 1}, {"grey.psd", kLayer8bpp, 8}, {"colour.psd", kLayer32bpp, 32}};
  for (const auto& c : cases) {
    ASSERT_TRUE(SaveFlatPsd(dir.Wide(c.name), c.type)) << c.name;
    CImage1 img1;
    CImage8 img8;
    // Only the one-channel documents fill img1 or img8, with the marked pixel set and its left
    // neighbour clear.
    EXPECT_EQ(CheckTextureBpp(dir.Wide(c.name), &img1, &img8), c.depth) << c.name;
    if (c.depth == 1) {
      EXPECT_EQ(img1.width, 16);
      EXPECT_EQ(img1.PixelGet(5, 3).v & 1, 1);
      EXPECT_EQ(img1.PixelGet(4, 3).v & 1, 0);
    }
    if (c.depth == 8) {
      EXPECT_EQ(img8.width, 16);
      EXPECT_EQ(img8.PixelGet(5, 3).v, 200);
      EXPECT_EQ(img8.PixelGet(4, 3).v, 0);
    }
    CCurrentTexture t;
    ASSERT_TRUE(t.Load(dir.Wide(c.name))) << c.name;
    EXPECT_EQ(t.bpp, c.depth) << c.name;
    if (c.depth == 32) {
      EXPECT_EQ(t.texture32.width, 16);
      EXPECT_EQ(t.texture32.PixelGet(0, 0).Word(), 0xFF336699u);
    }
  }
  // A truncated one-channel file falls back to the 32-bit road, which refuses it.
  dir.WriteFile("cut.psd", std::string("8BPS\0\1", 6));
  CImage1 img1;
  CImage8 img8;
  // Reported as depth 32, and the 32-bit load then fails.
  EXPECT_EQ(CheckTextureBpp(dir.Wide("cut.psd"), &img1, &img8), 32);
  CCurrentTexture t;
  EXPECT_FALSE(t.Load(dir.Wide("cut.psd")));
}

}  // namespace
}  // namespace sarn
