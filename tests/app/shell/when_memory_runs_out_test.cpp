// What the user is told when memory runs out on the open and new-document roads,
// and that the documents already open stay as they were.

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/canvas/mdi_child.h"
#include "app/shell/main_form.h"
#include "engine/document/manga_engine.h"
#include "engine/imageio/png_encoder.h"
#include "engine/imageio/psd_reader.h"
#include "engine/raster/image_malloc.h"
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

// A command run watched for memory: whatever it throws stays in it; when memory ran
// short, the step it recorded is taken back, the page is as before, and the user is
// told once. A command that failed otherwise keeps what it did.
TEST_F(MemoryMessagesTest, AWatchedCommandThatRunsShortIsTakenBackAndToldOnce) {
  enum TEnd { kCompletes, kThrowsBadAlloc, kNotesShortage, kThrowsOther };
  struct Case {
    TEnd end;
    bool takenBack;
    size_t messages;
  };
  const Case cases[] = {
      {kCompletes, false, 0},
      {kThrowsBadAlloc, true, 1},
      {kNotesShortage, true, 1},
      {kThrowsOther, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.end));
    dialogs_.texts.clear();
    CMangaLayer* layer = open_->core->ActiveLayer();
    const int64_t pushes = open_->undo.pushCount;
    const NRECT all(0, 0, 64, 48);
    bool thrown = false;
    try {
      RunWatched(open_, [&] {
        open_->undo.PushUndoRect(layer->img32, &all, 0, "Test");
        layer->img32.PixelSet(3, 4, TBpp32(0xFFFFFFFFu));
        if (c.end == kThrowsBadAlloc) throw std::bad_alloc();
        if (c.end == kNotesShortage) NoteMemoryShortage(uint64_t{5} << 20);
        if (c.end == kThrowsOther) throw std::runtime_error("a fault");
      });
    } catch (...) {
      thrown = true;
    }
    EXPECT_FALSE(thrown);
    ASSERT_EQ(dialogs_.texts.size(), c.messages);
    if (c.end == kNotesShortage) EXPECT_EQ(dialogs_.texts[0], u"Not enough memory\n\n5 MB");
    if (c.end == kThrowsBadAlloc) EXPECT_EQ(dialogs_.texts[0], u"Not enough memory");
    if (c.takenBack) {
      EXPECT_EQ(layer->img32.PixelGet(3, 4).Word(), 0xFF010203u);
      EXPECT_EQ(open_->undo.pushCount, pushes);
      EXPECT_FALSE(open_->undo.CanUndo());
    } else {
      EXPECT_EQ(layer->img32.PixelGet(3, 4).Word(), 0xFFFFFFFFu);
      EXPECT_EQ(open_->undo.pushCount, pushes + 1);
      // Put back for the next case.
      open_->UndoRedo(0);
      EXPECT_EQ(layer->img32.PixelGet(3, 4).Word(), 0xFF010203u);
    }
  }
}

// Edit > Undo when the step cannot be put back for want of memory: one message, the
// page and the step as they were; the next Undo, with memory there, goes.
TEST_F(MemoryMessagesTest, UndoFromTheMenuThatRunsShortKeepsThePageAndTheStep) {
  CMangaLayer* layer = open_->core->ActiveLayer();
  const NRECT all(0, 0, 64, 48);
  open_->undo.PushUndoRect(layer->img32, &all, 0, "Brush");
  // The step erased the tile: undoing it needs a new one.
  layer->img32.TileDelete(0, 0);
  form_->show();
  form_->MDIArea()->setActiveSubWindow(open_);
  QApplication::processEvents();
  ASSERT_EQ(form_->AC(), open_);
  QAction* undo = form_->Item(QStringLiteral("EditUndoItem"));
  ASSERT_NE(undo, nullptr);
  undo->setEnabled(true);
  NImageMallocFailNext(1000);
  undo->trigger();
  NImageMallocFailNext(0);
  ASSERT_EQ(dialogs_.texts.size(), 1u);
  EXPECT_EQ(dialogs_.texts[0].rfind(u"Not enough memory", 0), 0u);
  EXPECT_EQ(layer->img32.PixelGet(3, 4).Word(), 0u);
  EXPECT_TRUE(open_->undo.CanUndo());
  undo->trigger();
  EXPECT_EQ(layer->img32.PixelGet(3, 4).Word(), 0xFF010203u);
  EXPECT_EQ(dialogs_.texts.size(), 1u);
}

// Save As a PNG whose encoding memory cannot hold: "Not enough memory" with the
// amount, not the message about the disk; nothing written, the page unchanged.
TEST_F(MemoryMessagesTest, APngSaveThatRunsShortSaysNotEnoughMemory) {
  TMDIChild* big = form_->CreateDocument(3000, 2000, 600, kLayer32bpp, false, TBpp32(0xFFFFFFFFu), -1);
  ASSERT_NE(big, nullptr);
  big->core->ActiveLayer()->img32.PixelSet(10, 10, TBpp32(0xFF000000u));
  big->exportDialog = [](int*, int*, bool, bool*, int*) { return true; };
  dialogs_.texts.clear();
  SetMemoryCeiling(8 << 20);
  EXPECT_FALSE(form_->SaveChildAs(big, Path("big.png")));
  SetMemoryCeiling(0);
  ASSERT_EQ(dialogs_.texts.size(), 1u);
  EXPECT_EQ(dialogs_.texts[0].rfind(u"Not enough memory\n\n", 0), 0u)
      << std::string(dialogs_.texts[0].begin(), dialogs_.texts[0].end());
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("big.png"))));
  EXPECT_EQ(big->core->title, u"Untitled");
  EXPECT_EQ(big->core->ActiveLayer()->img32.PixelGet(10, 10).Word(), 0xFF000000u);
}

}  // namespace
}  // namespace sarn
