// The layered, merged and thumbnail readers on hand-made files: placement, folders,
// blend keys, grey files, and files that must fail cleanly.

#include <gtest/gtest.h>

#include <functional>

#include "engine/document/manga_engine.h"
#include "engine/imageio/psd_reader.h"
#include "tests/engine/imageio/psd_fixture.h"

namespace sarn {
namespace {

using test::Bytes;
using test::PsdChannel;
using test::PsdRecord;

// A record of w x h RGB pixels of one colour, fully opaque unless alpha is given.
PsdRecord Solid(int top, int left, int w, int h, uint8_t r, uint8_t g, uint8_t b, int alpha = -1) {
  PsdRecord rec;
  rec.top = top;
  rec.left = left;
  rec.bottom = top + h;
  rec.right = left + w;
  const size_t n = size_t(w) * h;
  rec.channels = {{0, Bytes(n, r)}, {1, Bytes(n, g)}, {2, Bytes(n, b)}};
  if (alpha >= 0) rec.channels.insert(rec.channels.begin(), PsdChannel{-1, Bytes(n, uint8_t(alpha))});
  return rec;
}

PsdRecord Marker(uint32_t type, const std::string& name) {
  PsdRecord rec;
  rec.name = name;
  rec.tagged = test::Lsct(type);
  return rec;
}

struct Opened {
  CMangaEngine engine{nullptr, nullptr};
  bool ok = false;
};

void Open(Opened& o, const Bytes& file, bool ink = false, bool optimize = false) {
  CByteSource src;
  src.OpenMem(file.data(), file.size());
  o.ok = OpenPSD(src, &o.engine, optimize, ink, nullptr);
}

TBpp32 DocPixel(const CMangaLayer* l, int x, int y) { return l->img32.PixelGet(x - l->ofsx, y - l->ofsy); }

TEST(PsdReader, PlacesRecordsByTheirRectangles) {
  Opened o;
  Open(o,
       test::PsdFile(40, 30, 3, 3, {Solid(-10, -20, 25, 15, 255, 0, 0), Solid(5, 7, 3, 2, 0, 0, 255, 128)}));
  ASSERT_TRUE(o.ok);
  ASSERT_EQ(o.engine.layers.Count(), 2);
  const CMangaLayer* a = o.engine.LayerAt(0);
  EXPECT_EQ(a->ofsy, -10);
  EXPECT_EQ(a->ofsx, -20);
  EXPECT_EQ(a->img32.PixelGet(0, 0), TBpp32(0xFFFF0000u));
  EXPECT_EQ(a->img32.PixelGet(24, 14), TBpp32(0xFFFF0000u));
  EXPECT_EQ(a->img32.PixelGet(25, 14).a, 0);
  EXPECT_GE(a->img32.Width(), 40 + 20);  // the document is still covered
  const CMangaLayer* b = o.engine.LayerAt(1);
  EXPECT_EQ(b->ofsx, 0);
  EXPECT_EQ(b->ofsy, 0);
  EXPECT_EQ(b->img32.PixelGet(7, 5), TBpp32(0x800000FFu));  // alpha from channel -1
  EXPECT_EQ(b->img32.PixelGet(9, 6), TBpp32(0x800000FFu));
  EXPECT_EQ(b->img32.PixelGet(6, 5).a, 0);
  EXPECT_EQ(o.engine.ActiveIndex(), 1);  // no target block: the top layer
}

TEST(PsdReader, BlendKeysFlagsNamesAndCount) {
  PsdRecord mul = Solid(0, 0, 2, 2, 1, 2, 3);
  mul.key = "mul ";
  mul.opacity = 100;
  mul.flags = 2 | 1;                      // hidden, transparency protected
  mul.name = "\x83\x8C\x83\x43\x83\x84";  // "レイヤ" in Shift-JIS
  PsdRecord odd = Solid(0, 0, 2, 2, 1, 2, 3);
  odd.key = "hue ";  // not ours: stays normal
  odd.name = "ignored";
  Bytes luni;
  test::Be32(luni, 2);
  test::Be16(luni, 0x7DDA);
  test::Be16(luni, 0x753B);
  luni.insert(luni.end(), 2, 0);  // bytes after the units are skipped
  odd.tagged = test::Tagged("luni", luni);
  Bytes file = test::PsdFile(4, 4, 3, 3, {mul, odd});
  // A negative count (the merged transparency flag) reads as its magnitude.
  const size_t countAt = 26 + 4 + 4 + 4 + 4;
  file[countAt] = 0xFF;
  file[countAt + 1] = 0xFE;
  Opened o;
  Open(o, file);
  ASSERT_TRUE(o.ok);
  ASSERT_EQ(o.engine.layers.Count(), 2);
  const CMangaLayer* a = o.engine.LayerAt(0);
  EXPECT_EQ(a->mode, kModeMultiply);
  EXPECT_EQ(a->alpha, 100);
  EXPECT_FALSE(a->visible);
  EXPECT_TRUE(a->protectAlpha);
  EXPECT_EQ(a->name, u"レイヤ");
  const CMangaLayer* b = o.engine.LayerAt(1);
  EXPECT_EQ(b->mode, kModeNormal);
  EXPECT_TRUE(b->visible);
  EXPECT_EQ(b->name, u"線画");
}

TEST(PsdReader, FoldersFromTheirBrackets) {
  // Bottom first: [divider, A, B, open folder F], then C on top.
  PsdRecord pass = Marker(1, "F");
  pass.tagged = test::Lsct(1, "pass");
  Opened o;
  Open(o, test::PsdFile(4, 4, 3, 3,
                        {Marker(3, "</F>"), Solid(0, 0, 1, 1, 1, 1, 1), Solid(0, 0, 1, 1, 2, 2, 2), pass,
                         Solid(0, 0, 1, 1, 3, 3, 3)}));
  ASSERT_TRUE(o.ok);
  ASSERT_EQ(o.engine.layers.Count(), 4);
  const CMangaLayer* f = o.engine.LayerAt(2);
  EXPECT_EQ(f->type, kLayerFolder);
  EXPECT_EQ(f->mode, kModeThrough);
  EXPECT_TRUE(f->OpenFolder());
  EXPECT_EQ(o.engine.LayerAt(0)->parentId, f->id);
  EXPECT_EQ(o.engine.LayerAt(1)->parentId, f->id);
  EXPECT_EQ(o.engine.LayerAt(3)->parentId, -1);

  // Nested: [divider, divider, x, closed G, y, F] puts x in G, G and y in F.
  Opened n;
  Open(n, test::PsdFile(4, 4, 3, 3,
                        {Marker(3, ""), Marker(3, ""), Solid(0, 0, 1, 1, 1, 1, 1), Marker(2, "G"),
                         Solid(0, 0, 1, 1, 1, 1, 1), Marker(1, "F")}));
  ASSERT_TRUE(n.ok);
  ASSERT_EQ(n.engine.layers.Count(), 4);
  const CMangaLayer* g = n.engine.LayerAt(1);
  const CMangaLayer* outer = n.engine.LayerAt(3);
  EXPECT_EQ(g->name, u"G");
  EXPECT_FALSE(g->OpenFolder());
  EXPECT_EQ(n.engine.LayerAt(0)->parentId, g->id);
  EXPECT_EQ(g->parentId, outer->id);
  EXPECT_EQ(n.engine.LayerAt(2)->parentId, outer->id);
  EXPECT_EQ(outer->parentId, -1);
}

TEST(PsdReader, TargetLayerCountsDividers) {
  Bytes res;
  test::Str(res, "8BIM");
  test::Be16(res, 1024);
  test::Be16(res, 0);
  test::Be32(res, 2);
  test::Be16(res, 3);  // the record of B, counted with the divider
  Opened o;
  Open(o, test::PsdFile(4, 4, 3, 3,
                        {Solid(0, 0, 1, 1, 1, 1, 1), Marker(3, ""), Solid(0, 0, 1, 1, 1, 1, 1),
                         Solid(0, 0, 1, 1, 1, 1, 1), Marker(1, "F")},
                        res));
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.engine.ActiveIndex(), 2);
}

TEST(PsdReader, GreyFiles) {
  // Without records: one 8-bit layer of 255 - grey, whatever inkFromGrey says.
  Bytes merged;
  test::Be16(merged, 0);
  merged.insert(merged.end(), {0, 255, 128, 10});
  for (bool ink : {false, true}) {
    Opened o;
    Open(o, test::PsdFile(2, 2, 1, 1, {}, {}, merged), ink);
    ASSERT_TRUE(o.ok);
    ASSERT_EQ(o.engine.layers.Count(), 1);
    const CMangaLayer* l = o.engine.LayerAt(0);
    EXPECT_EQ(l->type, kLayer8bpp);
    EXPECT_EQ(l->img8.PixelGet(0, 0).v, 255);
    EXPECT_EQ(l->img8.PixelGet(1, 0).v, 0);
    EXPECT_EQ(l->img8.PixelGet(0, 1).v, 127);
    EXPECT_EQ(l->img8.PixelGet(1, 1).v, 245);
  }
  // A grey record read as ink: white disappears, black stays black.
  PsdRecord rec;
  rec.bottom = 1;
  rec.right = 2;
  rec.channels = {{0, {255, 0}}};
  Opened o;
  Open(o, test::PsdFile(2, 1, 1, 1, {rec}), true);
  ASSERT_TRUE(o.ok);
  const CMangaLayer* l = o.engine.LayerAt(0);
  EXPECT_EQ(l->img32.PixelGet(0, 0).a, 0);
  EXPECT_EQ(l->img32.PixelGet(1, 0), TBpp32(0xFF000000u));
}

TEST(PsdReader, BitmapFileWithoutLayersIsOneBitLayer) {
  // Rows of 9 pixels in two bytes: row 0 pixels 0 and 2, row 1 pixels 7 and 8.
  Opened o;
  Open(o, test::PsdFile(9, 2, 0, 1, {}, {}, [&] {
         Bytes m;
         test::Be16(m, 0);
         m.insert(m.end(), {0xA0, 0x00, 0x01, 0x80});
         return m;
       }()));
  ASSERT_TRUE(o.ok);
  const CMangaLayer* l = o.engine.LayerAt(0);
  EXPECT_EQ(l->type, kLayer1bpp);
  EXPECT_EQ(l->img1.PixelGet(0, 0).v, 1);
  EXPECT_EQ(l->img1.PixelGet(1, 0).v, 0);
  EXPECT_EQ(l->img1.PixelGet(2, 0).v, 1);
  EXPECT_EQ(l->img1.PixelGet(7, 1).v, 1);
  EXPECT_EQ(l->img1.PixelGet(8, 1).v, 1);
  EXPECT_EQ(l->img1.PixelGet(6, 1).v, 0);
}

// Every way a file can lie about its sizes fails the read and leaves no layers.
TEST(PsdReader, DamagedFilesFailWithoutLayers) {
  const Bytes good = test::PsdFile(4, 4, 3, 3, {Solid(0, 0, 2, 2, 1, 2, 3), Solid(1, 1, 2, 2, 4, 5, 6)});
  const size_t firstRecord = 26 + 4 + 4 + 4 + 4 + 2;
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
  } cases[] = {
      {"blend signature", [&](Bytes& b) { b[firstRecord + 18 + 18] = 'X'; }},
      {"inverted rectangle", [&](Bytes& b) { b[firstRecord + 3] = 5; }},  // top 5 below bottom 2
      {"oversized rectangle", [&](Bytes& b) { b[firstRecord + 13] = 0x01; }},
      {"channel longer than the file", [&](Bytes& b) { b[firstRecord + 18 + 2] = 0x7F; }},
      // Records are 64 bytes. ZIP (2, 3) opens from the merged image instead.
      {"compression 4", [&](Bytes& b) { b[firstRecord + 2 * 64 + 1] = 4; }},
      {"truncated in the channels", [&](Bytes& b) { b.resize(firstRecord + 2 * 64 + 20); }},
  };
  for (const Case& c : cases) {
    Bytes bad = good;
    c.damage(bad);
    Opened o;
    Open(o, bad);
    EXPECT_FALSE(o.ok) << c.what;
    EXPECT_EQ(o.engine.layers.Count(), 0) << c.what;
  }
  Opened o;
  Open(o, good);
  EXPECT_TRUE(o.ok);
}

TEST(PsdReader, RleRowsOffTheirCountFail) {
  PsdRecord rec;
  rec.bottom = 1;
  rec.right = 4;
  // PackBits data: counts for one row, then the row.
  Bytes packed;
  test::Be16(packed, 2);
  packed.insert(packed.end(), {0xFD, 9});  // 4 x 9
  rec.channels = {{0, packed}, {1, packed}, {2, packed}};
  Bytes file = test::PsdFile(4, 1, 3, 3, {rec});
  // Mark every channel as PackBits.
  std::vector<size_t> codes;
  for (size_t i = 0; i + 6 <= file.size(); ++i) {
    if (file[i] == 0 && file[i + 1] == 0 && file[i + 2] == 0 && file[i + 3] == 2 && file[i + 4] == 0xFD)
      codes.push_back(i);
  }
  ASSERT_EQ(codes.size(), 3u);
  for (size_t c : codes) file[c + 1] = 1;
  {
    Opened o;
    Open(o, file);
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(o.engine.LayerAt(0)->img32.PixelGet(3, 0), TBpp32(0xFF090909u));
  }
  file[codes[1] + 3] = 1;  // the count says one byte where two were packed
  Opened o;
  Open(o, file);
  EXPECT_FALSE(o.ok);
}

TEST(PsdReader, MergedReaders) {
  Bytes merged;
  test::Be16(merged, 0);
  // R, G, B and A planes of 2 x 1; the half transparent pixel is stored over white.
  merged.insert(merged.end(), {227, 20, 255, 40, 127, 60, 128, 255});
  const Bytes file = test::PsdFile(2, 1, 3, 4, {}, {}, merged);
  CByteSource src;
  src.OpenMem(file.data(), file.size());
  CImage32 image;
  ASSERT_TRUE(OpenPSD(src, &image));
  EXPECT_EQ(image.PixelGet(0, 0), TBpp32(0, 255, 199, 128));
  EXPECT_EQ(image.PixelGet(1, 0), TBpp32(60, 40, 20, 255));

  Bytes grey;
  test::Be16(grey, 0);
  grey.insert(grey.end(), {0, 200});
  const Bytes gfile = test::PsdFile(2, 1, 1, 1, {}, {}, grey);
  src.OpenMem(gfile.data(), gfile.size());
  CImage8 ink;
  ASSERT_TRUE(OpenPSD(src, &ink, nullptr));
  EXPECT_EQ(ink.PixelGet(0, 0).v, 255);
  EXPECT_EQ(ink.PixelGet(1, 0).v, 55);
  EXPECT_FALSE(OpenPSD(src, nullptr, nullptr));
  src.OpenMem(file.data(), file.size());
  EXPECT_FALSE(OpenPSD(src, &ink, nullptr));  // not one channel
}

TEST(PsdReader, ThumbnailWithoutBlockIsACheckerboard) {
  const Bytes file = test::PsdFile(300, 200, 3, 3, {});
  CByteSource src;
  src.OpenMem(file.data(), file.size());
  CImage32 image;
  int w = 0, h = 0;
  EXPECT_FALSE(OpenPSDThumb(src, &image, &w, &h, nullptr));
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);
  ASSERT_EQ(image.width, 128);
  ASSERT_EQ(image.height, 128);
  EXPECT_EQ(image.PixelGet(0, 0), TBpp32(0xFFF0F0F0u));
  EXPECT_EQ(image.PixelGet(15, 15), TBpp32(0xFFF0F0F0u));
  EXPECT_EQ(image.PixelGet(16, 0), TBpp32(0xFFD0D0D0u));
  EXPECT_EQ(image.PixelGet(16, 16), TBpp32(0xFFF0F0F0u));
  EXPECT_EQ(image.PixelGet(127, 0), TBpp32(0xFFD0D0D0u));
}

}  // namespace
}  // namespace sarn
