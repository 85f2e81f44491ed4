/*
 * Tests ExportLayers, which writes each top-level layer of a document as a numbered PNG into a
 * folder, and the File menu command that calls it. Each case builds a 40 × 30 document of three
 * 32-bit layers and reads the written files back with LoadPng32. The cases cover file naming,
 * bottom-first order, how paper colour fills empty pixels, refusing before any write when a target
 * file exists, and naming the file a write failed on. The command test replaces the dialog
 * services with a fake that supplies the folder and records warnings.
 */
#include "app/shell/export_layers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "app/canvas/mdi_child.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_commands.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/imageio/png_decoder.h"
#include "engine/raster/image32.h"
#include "platform/dialog_services.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

// Paints pixel (x, y) of a 32-bit layer.
void Paint(CMangaLayer* layer, int x, int y, TBpp32 colour) {
  // Tiles are 128 pixels square: pixel (5, 5) sits at offset (5, 5) of tile (0, 0), and (130, 5)
  // would sit at (2, 5) of tile (1, 0).
  CImage32* tile = layer->img32.TileAlloc(x / 128, y / 128);
  ASSERT_NE(tile, nullptr);
  *tile->PixelAddress(x % 128, y % 128) = colour;
}

// Three top-level 32-bit layers, bottom to top red, green and blue at (0, 0); only
// the bottom one has a pixel at (5, 5).
std::unique_ptr<CMangaEngine> ThreeLayers(CMangaAlign* align, CMangaSystem* system) {
  auto doc = std::make_unique<CMangaEngine>(align, system);
  EXPECT_TRUE(doc->Initialize(40, 30, kLayer32bpp));
  Paint(doc->LayerAt(0), 0, 0, TBpp32(0, 0, 255, 255));
  Paint(doc->LayerAt(0), 5, 5, TBpp32(0, 0, 255, 255));
  int index = 0;
  Paint(doc->AddLayer32(&index, false, false), 0, 0, TBpp32(0, 255, 0, 255));
  Paint(doc->AddLayer32(&index, false, false), 0, 0, TBpp32(255, 0, 0, 255));
  EXPECT_EQ(doc->layers.Count(), 3);
  return doc;
}

// The trailing slash matters because ExportLayers joins the folder and file name directly, as the
// expected paths show.
std::u16string Folder(const QTemporaryDir& dir) { return (dir.path() + QLatin1Char('/')).toStdU16String(); }

TBpp32 PixelOf(const std::u16string& path, int x, int y) {
  CImage32 image;
  // A failed load is reported but not fatal, so the pixel is then read from whatever image holds.
  EXPECT_TRUE(LoadPng32(path, &image, nullptr));
  return *image.PixelAddress(x, y);
}

class ExportLayersTest : public ::testing::Test {
 protected:
  CMangaAlign align_;
  CMangaSystem system_;
};

TEST_F(ExportLayersTest, FileNamesHaveThreeDigitsAtLeast) {
  // Numbers are padded to three digits and are never cut short: 1234 keeps four.
  EXPECT_EQ(ExportLayerFileName(u"/d/", 0), u"/d/000.png");
  EXPECT_EQ(ExportLayerFileName(u"/d/", 9), u"/d/009.png");
  EXPECT_EQ(ExportLayerFileName(u"/d/", 10), u"/d/010.png");
  EXPECT_EQ(ExportLayerFileName(u"/d/", 99), u"/d/099.png");
  EXPECT_EQ(ExportLayerFileName(u"/d/", 100), u"/d/100.png");
  EXPECT_EQ(ExportLayerFileName(u"/d/", 1234), u"/d/1234.png");
}

TEST_F(ExportLayersTest, WritesOneFilePerTopLevelLayerBottomFirst) {
  auto doc = ThreeLayers(&align_, &system_);
  QTemporaryDir dir;
  std::u16string problem;
  ASSERT_EQ(ExportLayers(*doc, Folder(dir), &problem), TExportLayersResult::kDone);
  const std::u16string f0 = Folder(dir) + u"000.png";
  const std::u16string f1 = Folder(dir) + u"001.png";
  const std::u16string f2 = Folder(dir) + u"002.png";
  // Three layers give exactly 000 to 002, bottom layer first.
  EXPECT_FALSE(QFile::exists(QString::fromStdU16String(Folder(dir) + u"003.png")));
  const TBpp32 red = PixelOf(f0, 0, 0);
  EXPECT_EQ(red.r, 255);
  EXPECT_EQ(red.g, 0);
  EXPECT_EQ(PixelOf(f0, 5, 5).r, 255);
  EXPECT_EQ(PixelOf(f1, 0, 0).g, 255);
  // With the default paper a pixel the layer leaves empty stays transparent.
  EXPECT_EQ(PixelOf(f1, 5, 5).a, 0);  // transparent paper: empty stays empty
  EXPECT_EQ(PixelOf(f2, 0, 0).b, 255);
}

TEST_F(ExportLayersTest, OpaquePaperLeavesNoTransparentPixel) {
  auto doc = ThreeLayers(&align_, &system_);
  // Opaque white paper fills every empty pixel, so no pixel of the green layer is transparent.
  doc->checkerBG = false;
  doc->bgColor = TBpp32(0xFFFFFFFFu);
  QTemporaryDir dir;
  ASSERT_EQ(ExportLayers(*doc, Folder(dir), nullptr), TExportLayersResult::kDone);
  CImage32 image;
  ASSERT_TRUE(LoadPng32(Folder(dir) + u"001.png", &image, nullptr));
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) ASSERT_EQ(image.PixelAddress(x, y)->a, 255) << x << "," << y;
  EXPECT_EQ(image.PixelAddress(5, 5)->r, 255);  // white paper
  EXPECT_EQ(image.PixelAddress(0, 0)->r, 0);    // the green pixel
}

TEST_F(ExportLayersTest, AnExistingFileStopsTheExportBeforeAnythingIsWritten) {
  auto doc = ThreeLayers(&align_, &system_);
  QTemporaryDir dir;
  QFile existing(dir.filePath(QStringLiteral("001.png")));
  // A one-byte 001.png already exists; the export must find it before writing 000.png.
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("x");
  existing.close();
  std::u16string problem;
  EXPECT_EQ(ExportLayers(*doc, Folder(dir), &problem), TExportLayersResult::kExists);
  EXPECT_EQ(problem, Folder(dir) + u"001.png");
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("000.png"))));
  // The existing file keeps its single byte, so it was not overwritten.
  EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("001.png"))).size(), 1);
}

TEST_F(ExportLayersTest, AFailedWriteIsNamedAndStopsTheExport) {
  auto doc = ThreeLayers(&align_, &system_);
  QTemporaryDir dir;
  std::u16string problem;
  // The subfolder does not exist, so the first file, 000.png, fails and is the one named.
  const std::u16string missing = Folder(dir) + u"no-such-folder/";
  EXPECT_EQ(ExportLayers(*doc, missing, &problem), TExportLayersResult::kWriteFailed);
  EXPECT_EQ(problem, missing + u"000.png");
}

// The File menu command: the folder comes from the folder browser, a refusal is
// shown as a warning naming the file.
class FakeDialogs : public IDialogServices {
 public:
  // Records the text of each message and answers OK.
  int MessageBox(ViewWindow, const std::u16string&, const std::u16string& text, uint32_t) override {
    messages.push_back(text);
    return kIdOk;
  }
  bool ChooseColor(ViewWindow, uint32_t, uint32_t*, uint32_t*) override { return false; }
  bool BrowseFolder(ViewWindow, const std::u16string&, std::u16string* path) override {
    // An empty folder stands for the user cancelling the browser.
    if (folder.empty()) return false;
    *path = folder;
    return true;
  }
  std::u16string folder;
  std::vector<std::u16string> messages;
};

TEST(ExportLayersCommand, WritesIntoTheChosenFolderThenRefusesToOverwrite) {
  test::App();
  FakeDialogs dialogs;
  // The fake is installed before the form exists and removed after the form's scope ends.
  SetDialogServices(&dialogs);
  {
    TMainForm form;
    TMDIChild* child = form.CreateDocument(32, 32, 600, kLayer32bpp, false, TBpp32(0xFFFFFFFFu), -1);
    ASSERT_NE(child, nullptr);
    form.MDIArea()->setActiveSubWindow(child);
    ASSERT_EQ(form.AC(), child);
    int index = 0;
    child->core->AddLayer32(&index, false, false);
    QTemporaryDir dir;
    // With no folder chosen the command returns false and warns nothing.
    EXPECT_FALSE(ActionFileSerialExecute(form));  // browser cancelled
    EXPECT_TRUE(dialogs.messages.empty());
    // The folder has no trailing separator, so the command itself must add one, as the expected
    // paths show.
    dialogs.folder = dir.path().toStdU16String();  // no trailing separator
    EXPECT_TRUE(ActionFileSerialExecute(form));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("000.png"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("001.png"))));
    // A second run finds 000.png and refuses with one warning that names that file after a blank
    // line.
    EXPECT_FALSE(ActionFileSerialExecute(form));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find(u"\n\n" + (dir.path() + QStringLiteral("/000.png")).toStdU16String()),
              std::u16string::npos);
  }
  SetDialogServices(nullptr);
}

}  // namespace
}  // namespace sarn
