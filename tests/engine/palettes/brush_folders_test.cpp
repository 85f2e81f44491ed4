/*
 * Exercises the brush folder helpers against real files in a scratch folder. The tests cover
 * installing the built-in brush list and its script files, naming imported files so they never
 * overwrite, deleting a tip or script file only when its last brush goes, and checking whether a
 * bitmap or project file can serve as a tip. They also cover a tip loader that decodes each file
 * version once. CBrushScript's root is set to the scratch folder for the install test and reset to
 * empty afterwards, so later tests do not see that folder.
 */
#include "engine/palettes/brush_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/brush/brush_script.h"
#include "engine/brush/stroke_material_multi.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_project.h"
#include "engine/imageio/png_encoder.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::CScratchFolder;

// Ids 0 through 8 get fixed English names. Any other id gets "script " followed by its last
// decimal digit.
std::u16string EnglishName(int id) {
  static const char16_t* names[] = {u"Pen",      u"Pen (FadeIn/Out)", u"Pencil",
                                    u"Airbrush", u"Watercolor",       u"EdgePen",
                                    u"Blur",     u"Smudge",           u"Eraser"};
  if (id >= 0 && id < 9) return names[id];
  return u"script " + std::u16string(1, char16_t(u'0' + id % 10));
}

// Encodes a w×h image filled with one colour as PNG and returns the bytes in a std::string, ready
// for WriteFile. A failed encode is reported through EXPECT_TRUE and still returns whatever bytes
// were produced.
std::string Png(int w, int h) {
  CImage32 image;
  image.Resize(w, h);
  image.Fill(TBpp32(0xFF336699u));
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(EncodePng32(image, true, 0, &bytes));
  return std::string(bytes.begin(), bytes.end());
}

TEST(BrushFolders, BuiltInListInstallsTheTenScriptsByteForByte) {
  CScratchFolder dir;
  dir.MakeFolder("brush_script");
  CBrushScript::SetRoot(dir.Wide("brush_script/"));
  // A stale marker.bs is put in place first. The loop below requires every script file the list
  // names to match its built-in text byte for byte, so a stale copy has to be replaced.
  dir.WriteFile("brush_script/marker.bs", "stale");
  std::vector<CBrushInfo> list;
  InitBrush(list, dir.Wide("brush_script"), EnglishName);
  // The root is reset before any ASSERT, so a failing assertion cannot leave the global root
  // pointing at this folder.
  CBrushScript::SetRoot(u"");
  // 19 entries in all: nine built-in brushes at 0–8, then ten script brushes from bichu.bs at
  // index 9 to thorn.bs at index 18.
  ASSERT_EQ(list.size(), 19u);
  EXPECT_EQ(list[0].name, u"Pen");
  EXPECT_EQ(list[1].iriNuki, true);
  EXPECT_EQ(list[2].name, u"Pencil");
  EXPECT_DOUBLE_EQ(list[2].minR, 0.3);
  EXPECT_TRUE(list[2].pressTrans);
  EXPECT_EQ(list[3].type, kBrushAir);
  EXPECT_TRUE(list[4].softEdge);
  EXPECT_EQ(list[7].type, kBrushFinger);
  EXPECT_EQ(list[8].type, kBrushErase);
  EXPECT_DOUBLE_EQ(list[8].width, 8.5);
  EXPECT_DOUBLE_EQ(list[8].savedWidth, 8.5);
  EXPECT_FALSE(list[8].softEdge);
  int scripts = 0;
  for (const CBrushInfo& b : list) {
    EXPECT_EQ(b.group, -1);
    EXPECT_EQ(b.alpha, 1.0);
    if (b.type != kBrushProgram) continue;
    ++scripts;
    const std::string file(b.scriptFile.begin(), b.scriptFile.end());
    EXPECT_EQ(dir.ReadFile("brush_script/" + file), std::string(CBrushScript::BuiltinText(file))) << file;
  }
  EXPECT_EQ(scripts, 10);
  EXPECT_EQ(list[9].scriptFile, u"bichu.bs");
  EXPECT_EQ(list[18].scriptFile, u"thorn.bs");
  // A built-in script that the list does not name is not written to the folder.
  EXPECT_FALSE(std::filesystem::exists(dir.Native("brush_script/seaweed.bs")));
}

TEST(BrushFolders, ImportsNeverReplaceAFile) {
  CScratchFolder dir;
  dir.MakeFolder("bmp");
  dir.WriteFile("photo.png", "one");
  // The given number is inserted before the extension. When that name is already taken, the next
  // import adds "_2". The first copy keeps its contents, "one".
  EXPECT_EQ(UniqueImportName(dir.Wide("bmp"), dir.Wide("photo.png"), 1700000000), u"photo_1700000000.png");
  EXPECT_EQ(ImportIntoFolder(dir.Wide("bmp"), dir.Wide("photo.png"), 1700000000), u"photo_1700000000.png");
  dir.WriteFile("photo.png", "two");
  EXPECT_EQ(ImportIntoFolder(dir.Wide("bmp"), dir.Wide("photo.png"), 1700000000), u"photo_1700000000_2.png");
  EXPECT_EQ(dir.ReadFile("bmp/photo_1700000000.png"), "one");
  EXPECT_EQ(dir.ReadFile("bmp/photo_1700000000_2.png"), "two");
  // A source that cannot be read leaves nothing behind.
  EXPECT_EQ(ImportIntoFolder(dir.Wide("bmp"), dir.Wide("gone.png"), 1700000000), u"");
  // Exactly the two imported copies remain, which shows the failed import created no file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Native("bmp")),
                          std::filesystem::directory_iterator()),
            2);
}

TEST(BrushFolders, FilesAreDeletedWithTheirLastBrushOnly) {
  CScratchFolder dir;
  dir.MakeFolder("s");
  dir.MakeFolder("b");
  dir.WriteFile("s/a.bs", "x");
  dir.WriteFile("b/t.png", "x");
  dir.WriteFile("outside.png", "x");
  std::vector<CBrushInfo> list(4);
  list[0].SetBitmap();
  list[0].bitmapFile = u"t.png";
  list[1].SetScatter();
  list[1].bitmapFile = u"t.png";
  list[2].SetProgram();
  list[2].scriptFile = u"a.bs";
  list[3].SetBitmap();
  list[3].bitmapFile = u"../outside.png";
  // Entries 0 and 1 share t.png, so removing entry 0 must keep the file. Once entry 0 is erased,
  // the scatter brush is the only user, and removing it deletes the file.
  RemoveMaterialAndScript(list, 0, dir.Wide("s"), dir.Wide("b"));
  EXPECT_TRUE(std::filesystem::exists(dir.Native("b/t.png")));
  list.erase(list.begin());
  RemoveMaterialAndScript(list, 0, dir.Wide("s"), dir.Wide("b"));
  EXPECT_FALSE(std::filesystem::exists(dir.Native("b/t.png")));
  RemoveMaterialAndScript(list, 1, dir.Wide("s"), dir.Wide("b"));
  EXPECT_FALSE(std::filesystem::exists(dir.Native("s/a.bs")));
  // A name pointing outside the tip folder with "../" is never deleted.
  RemoveMaterialAndScript(list, 2, dir.Wide("s"), dir.Wide("b"));
  EXPECT_TRUE(std::filesystem::exists(dir.Native("outside.png")));
  // Index 7 is past the end of the three remaining entries, so the call must simply do nothing.
  RemoveMaterialAndScript(list, 7, dir.Wide("s"), dir.Wide("b"));
}

// Valid PNG bytes under the .xyz extension are still unsupported, so the extension is part of the
// check. A 3000×1000 project is too large, while a 64×48 one is accepted.
TEST(BrushFolders, BitmapChecks) {
  CScratchFolder dir;
  dir.WriteFile("tip.png", Png(8, 6));
  dir.WriteFile("bad.png", "not a png");
  dir.WriteFile("tip.xyz", Png(8, 6));
  EXPECT_EQ(CheckBrushBitmap(dir.Wide("tip.png")), TBitmapCheck::kOk);
  EXPECT_EQ(CheckBrushBitmap(dir.Wide("bad.png")), TBitmapCheck::kUnsupported);
  EXPECT_EQ(CheckBrushBitmap(dir.Wide("tip.xyz")), TBitmapCheck::kUnsupported);

  CMangaSystem system;
  for (auto [w, h, expect] : {std::tuple{3000, 1000, TBitmapCheck::kTooLarge}, {64, 48, TBitmapCheck::kOk}}) {
    CMangaEngine doc(nullptr, &system);
    doc.Initialize(w, h, kLayer32bpp);
    ASSERT_TRUE(SaveVYPProject(&doc, dir.Wide("doc.vyp"), true, nullptr));
    EXPECT_EQ(CheckBrushBitmap(dir.Wide("doc.vyp")), expect) << w;
  }
}

// The document has three layers, and only layers 0 and 2 have a painted pixel.
TEST(BrushFolders, EveryLayerOfADocumentThatYieldsAnImageBecomesATip) {
  CScratchFolder dir;
  CMangaSystem system;
  CMangaEngine doc(nullptr, &system);
  doc.Initialize(64, 48, kLayer32bpp);
  doc.AddLayer32(nullptr, false, false);
  doc.AddLayer32(nullptr, false, false);
  ASSERT_EQ(doc.layers.Count(), 3);
  doc.layers.At(0)->img32.PixelSet(5, 5, TBpp32(0, 0, 0, 255));
  doc.layers.At(2)->img32.PixelSet(20, 30, TBpp32(0, 0, 0, 255));
  ASSERT_TRUE(SaveVYPProject(&doc, dir.Wide("tips.vyp"), true, nullptr));
  CStrokeMaterialMulti material;
  CBitmapTipLoader loader;
  EXPECT_TRUE(loader.Load(&material, dir.Wide("tips.vyp")));
  EXPECT_EQ(material.Num(), 2);  // the empty middle layer gives none
}

// The loader's decodes counter shows whether Load used its cache or decoded the file again.
TEST(BrushFolders, TipsAreDecodedOncePerFileVersion) {
  CScratchFolder dir;
  dir.WriteFile("tip.png", Png(8, 6));
  CStrokeMaterialMulti material;
  CBitmapTipLoader loader;
  EXPECT_TRUE(loader.Load(&material, dir.Wide("tip.png")));
  EXPECT_TRUE(loader.Load(&material, dir.Wide("tip.png")));
  EXPECT_EQ(loader.decodes, 1);
  // A rewritten file is decoded again.
  dir.WriteFile("tip.png", Png(10, 10));
  // Moving the write time forward by 2 s makes the rewritten file's version differ from the cached
  // one, even if the rewrite kept the old timestamp.
  std::filesystem::last_write_time(
      dir.Native("tip.png"),
      std::filesystem::last_write_time(dir.Native("tip.png")) + std::chrono::seconds(2));
  EXPECT_TRUE(loader.Load(&material, dir.Wide("tip.png")));
  EXPECT_EQ(loader.decodes, 2);
  // A missing file makes Load fail.
  EXPECT_FALSE(loader.Load(&material, dir.Wide("missing.png")));
  // Forget empties the cache, so the next Load of an unchanged file decodes it again.
  loader.Forget();
  EXPECT_TRUE(loader.Load(&material, dir.Wide("tip.png")));
  EXPECT_EQ(loader.decodes, 3);
}

}  // namespace
}  // namespace sarn
