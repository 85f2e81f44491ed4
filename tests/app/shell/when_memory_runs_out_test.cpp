// What the user is told when memory runs out on the open and new-document roads,
// and that the documents already open stay as they were.

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "app/canvas/mdi_child.h"
#include "app/shell/main_form.h"
#include "engine/document/manga_engine.h"
#include "engine/imageio/png_encoder.h"
#include "engine/imageio/psd_reader.h"
#include "engine/raster/image_tile.h"
#include "engine/util/manga_string.h"
#include "engine/util/memory_shortage.h"
#include "platform/dialog_services.h"
#include "tests/app/shell/app_env.h"
#include "tests/engine/imageio/psd_fixture.h"

namespace sarn {
namespace {

class MemoryMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    SetSLocale(kLocaleEnglish);
    SetDialogServices(&dialogs_);
    ASSERT_TRUE(dir_.isValid());
    form_ = std::make_unique<TMainForm>();
    // The document that must come through every failure untouched.
    open_ = form_->CreateDocument(64, 48, 600, kLayer32bpp, false, TBpp32(0xFFFFFFFFu), -1);
    ASSERT_NE(open_, nullptr);
    open_->core->ActiveLayer()->img32.TileAllocPosRect(0, 0, 64, 48);
    open_->core->ActiveLayer()->img32.PixelSet(3, 4, TBpp32(0xFF010203u));
    dialogs_.texts.clear();
  }
  void TearDown() override {
    SetMemoryCeiling(0);
    form_->MDIArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    form_.reset();
    SetDialogServices(nullptr);
  }
  std::u16string Path(const char* name) const {
    return dir_.filePath(QString::fromLatin1(name)).toStdU16String();
  }
  int Windows() const { return static_cast<int>(form_->MDIArea()->subWindowList().size()); }
  void ExpectOpenDocumentIntact() const {
    EXPECT_EQ(Windows(), 1);
    ASSERT_EQ(open_->core->layers.Count(), 1);
    EXPECT_EQ(open_->core->width, 64);
    EXPECT_EQ(open_->core->LayerAt(0)->img32.PixelGet(3, 4).Word(), 0xFF010203u);
    EXPECT_EQ(open_->undo.steps, 0);
  }

  test::CRecordingDialogs dialogs_;
  QTemporaryDir dir_;
  std::unique_ptr<TMainForm> form_;
  TMDIChild* open_ = nullptr;
};

TEST_F(MemoryMessagesTest, NewDocumentOfAnImpossibleSizeSaysSo) {
  SetMemoryCeiling(1 << 20);
  EXPECT_EQ(form_->CreateDocument(32760, 32760, 600, kLayer32bpp, false, TBpp32(0xFFFFFFFFu), -1), nullptr);
  ASSERT_EQ(dialogs_.texts.size(), 1u);
  EXPECT_EQ(dialogs_.texts[0].rfind(u"Not enough memory\n\n", 0), 0u) << std::string(
      dialogs_.texts[0].begin(), dialogs_.texts[0].end());
  ExpectOpenDocumentIntact();
}

TEST_F(MemoryMessagesTest, ImageWhosePixelsDoNotFitSaysNotEnoughMemory) {
  CImageTile32 empty;
  ASSERT_TRUE(empty.Resize(4096, 4096));
  ASSERT_TRUE(SavePng32(Path("big.png"), empty, nullptr));
  SetMemoryCeiling(8 << 20);
  EXPECT_FALSE(form_->OpenProject(Path("big.png"), true, false));
  ASSERT_EQ(dialogs_.texts.size(), 1u);
  EXPECT_EQ(dialogs_.texts[0], u"Not enough memory\n\n64 MB\n\n" + Path("big.png"));
  ExpectOpenDocumentIntact();
  EXPECT_EQ(form_->MRUFiles.count > 0 && form_->MRUFiles.entries[0] == Path("big.png"), false);
}

TEST_F(MemoryMessagesTest, LayeredFileWithTooManyLayersNamesTheLimit) {
  std::vector<test::PsdRecord> records(CMangaEngine::kMaxLayers + 1);
  for (test::PsdRecord& r : records) {
    r.bottom = 1;
    r.right = 1;
  }
  const test::Bytes file = test::PsdFile(30000, 30000, 3, 3, records, {}, test::Bytes{0, 0});
  test::WriteBytes(dir_.filePath(QStringLiteral("many.psd")).toStdString(), file);
  EXPECT_FALSE(form_->OpenProject(Path("many.psd"), true, false));
  ASSERT_EQ(dialogs_.texts.size(), 1u);
  EXPECT_EQ(dialogs_.texts[0], PSDTooManyLayersMessage() + u"\n\n" + Path("many.psd"));
  ExpectOpenDocumentIntact();
}

}  // namespace
}  // namespace sarn
