/*
 * Exercises the canvas window's save paths and file drops. Tests swap in chooseSaveFile,
 * psdOptionDialog and onSaved callbacks in place of the dialogs, let SaveProject run, and read the
 * outcome from the files written, the document title, lastSave and the message texts the dialog
 * service recorded. One test reopens a saved project into a separate engine to compare pixels. The
 * drop test sends drag-enter and drop events and checks that the layers appear only once the event
 * loop runs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <QTimer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <filesystem>
#include <memory>

#include "app/canvas/form_export.h"
#include "app/canvas/mdi_child.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_project.h"
#include "engine/view/manga_view_floating.h"
#include "engine/imageio/png_encoder.h"
#include "engine/util/show_dialog.h"
#include "platform/dialog_services.h"
#include "tests/app/canvas/canvas_env.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::CScratchFolder;

// Records every message text and answers Cancel, so any question a save asks is declined and any
// failure shows up as a text.
class CQuietDialogs final : public IDialogServices {
 public:
  std::vector<std::u16string> texts;
  int MessageBox(ViewWindow, const std::u16string&, const std::u16string& text, uint32_t) override {
    texts.push_back(text);
    return kIdCancel;
  }
  bool ChooseColor(ViewWindow, uint32_t, uint32_t*, uint32_t*) override { return false; }
  bool BrowseFolder(ViewWindow, const std::u16string&, std::u16string*) override { return false; }
};

class ChildSave : public ::testing::Test {
 protected:
  CMangaSystem system;
  test::CRecordingHost host;
  CQuietDialogs dialogs;
  std::unique_ptr<QMdiArea> area;
  TMDIChild* child = nullptr;

  void SetUp() override {
    test::CanvasApp();
    SetCanvasHost(&host);
    SetDialogServices(&dialogs);
    area = std::make_unique<QMdiArea>();
    area->resize(800, 600);
    area->show();
    child = test::ShowCanvasWindow(*area, &system, host.Align(), 200, 100);
  }
  void TearDown() override {
    area.reset();
    SetDialogServices(nullptr);
    SetCanvasHost(nullptr);
  }
};

TEST_F(ChildSave, SaveDialogProposesTheNameFilterAndFolder) {
  std::u16string folder, name;
  int filter = 0;
  *child->lastSaveFile = u"/last/place/old.vyp";
  // An empty path is a cancelled dialog: nothing is written and no message is shown.
  child->chooseSaveFile = [&](const std::u16string& f, const std::u16string& n, int i) {
    folder = f;
    name = n;
    filter = i;
    return std::u16string();
  };
  child->SaveProject();
  // An untitled document proposes "Untitled" with filter 1 and the folder of the last saved file;
  // a titled one proposes its base name without extension, filter 2 for .yrv, and its own folder.
  EXPECT_EQ(name, u"Untitled");
  EXPECT_EQ(filter, 1);
  EXPECT_EQ(folder, u"/last/place/");
  child->Engine()->title = u"/docs/page.yrv";
  child->SaveProject();
  EXPECT_EQ(name, u"page");
  EXPECT_EQ(filter, 2);
  EXPECT_EQ(folder, u"/docs/");
  EXPECT_TRUE(dialogs.texts.empty());  // a cancelled dialog says nothing
}

TEST_F(ChildSave, TransparentPixelShowsTheExportDialogTickedAndASavedPathIsAdopted) {
  CScratchFolder scratch;
  const std::u16string path = scratch.Wide("p.png");
  // One half-transparent pixel (alpha 0x80) makes the export dialog open with its alpha box ticked
  // and enabled.
  child->Engine()->ActiveLayer()->img32.PixelSet(0, 0, TBpp32(0x80FF0000u));
  bool ticked = false, enabled = false;
  // SaveProject blocks in the modal export dialog; a zero-delay timer fires inside that dialog's
  // event loop, inspects it and accepts it so that the save goes on.
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TFormExport*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    ticked = form->CheckBoxAlpha->isChecked();
    enabled = form->CheckBoxAlpha->isEnabled();
    EXPECT_EQ(form->StatusBar->currentMessage(), QStringLiteral("200 * 100 (32bpp)"));
    form->accept();
  });
  std::u16string oldPath, newPath;
  child->onSaved = [&](const std::u16string& o, const std::u16string& n, bool) {
    oldPath = o;
    newPath = n;
  };
  // The chooser returns the scratch path, so the save goes through to a real PNG.
  child->chooseSaveFile = [&](const std::u16string&, const std::u16string&, int) { return path; };
  child->SaveProject();
  EXPECT_TRUE(ticked);
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(std::filesystem::exists(scratch.Native("p.png")));
  // After success the path becomes both the title and the last save file, and onSaved gets the old
  // title "Untitled" and the new path.
  EXPECT_EQ(child->Engine()->title, path);
  EXPECT_EQ(oldPath, u"Untitled");
  EXPECT_EQ(newPath, path);
  EXPECT_EQ(*child->lastSaveFile, path);
  EXPECT_TRUE(dialogs.texts.empty());
}

// A save while a selected part is lifted for a transform writes the layer with the
// part where it came from, and the part floats on afterwards.
TEST_F(ChildSave, APartLiftedForATransformIsSavedWhereItCameFrom) {
  CScratchFolder scratch;
  CMangaEngine* e = child->Engine();
  CMangaLayer* layer = e->ActiveLayer();
  CMangaSelect* select = e->ActiveSelect();
  for (int y = 20; y < 60; ++y)
    for (int x = 30; x < 90; ++x) {
      layer->img32.PixelSet(x, y, TBpp32(0xFF204080u));
      select->mask.PixelSet(x, y, TBpp8(255));
    }
  // BeginTransform lifts the masked 60 x 40 block off the layer, leaving (50, 40) transparent.
  ASSERT_TRUE(child->view.floating->BeginTransform());
  ASSERT_EQ(layer->img32.PixelGet(50, 40).a, 0);  // cut while it floats
  // The saved file must hold the block even though the layer in memory stays cut and the part
  // keeps floating.
  ASSERT_TRUE(child->SaveProject(scratch.Wide("p.vyp"), false));
  EXPECT_TRUE(child->view.floating->Transforming());
  EXPECT_EQ(layer->img32.PixelGet(50, 40).a, 0);
  // A fresh system and snap state keep the reopened engine apart from the window's document.
  CMangaSystem system2;
  CMangaAlign align2;
  CMangaEngine saved(&align2, &system2);
  ASSERT_TRUE(OpenVYPProject(&saved, scratch.Wide("p.vyp"), nullptr, nullptr, nullptr));
  EXPECT_EQ(saved.ActiveLayer()->img32.PixelGet(50, 40).Word(), 0xFF204080u);
  // Cancelling the transform puts the block back, so the save left the floating part whole.
  EXPECT_TRUE(child->view.floating->CancelTransform());
  EXPECT_EQ(layer->img32.PixelGet(50, 40).Word(), 0xFF204080u);
}

TEST_F(ChildSave, FailuresAndRefusalsAreToldApart) {
  CScratchFolder scratch;
  // A folder that does not exist: message 4 from the dialog's road.
  child->chooseSaveFile = [&](const std::u16string&, const std::u16string&, int) {
    return scratch.Wide("missing/p.vyp");
  };
  // The folder does not exist, so the write fails: the outcome is Failed and the title stays
  // "Untitled".
  child->SaveProject();
  ASSERT_EQ(dialogs.texts.size(), 1u);
  EXPECT_EQ(dialogs.texts[0].rfind(u"Failed to save.", 0), 0u);
  EXPECT_EQ(child->lastSave.outcome, TSaveOutcome::Failed);
  EXPECT_EQ(child->Engine()->title, u"Untitled");
  // A PSD whose option dialog is refused is a cancel: no message and no file.
  dialogs.texts.clear();
  // Refusing the PSD options counts as Cancelled, not Failed: no message and nothing on disk, even
  // with the upper-case extension.
  child->psdOptionDialog = [](TPSDSaveChoice*) { return false; };
  EXPECT_FALSE(child->SaveProject(scratch.Wide("p.PSD"), true));
  EXPECT_TRUE(dialogs.texts.empty());
  EXPECT_EQ(child->lastSave.outcome, TSaveOutcome::Cancelled);
  EXPECT_FALSE(std::filesystem::exists(scratch.Native("p.PSD")));
  // An extension that cannot be written: message 1.
  dialogs.texts.clear();
  // An extension with no writer gets its own message, distinct from the write failure above.
  EXPECT_FALSE(child->SaveProject(scratch.Wide("p.txt"), true));
  ASSERT_EQ(dialogs.texts.size(), 1u);
  EXPECT_EQ(dialogs.texts[0], u"This file format cannot be overwritten.");
}

TEST_F(ChildSave, DroppedPngFilesBecomeLayersWithAStepEach) {
  CScratchFolder scratch;
  CImageTile8 grey;
  grey.Resize(10, 10);
  grey.PixelSet(1, 1, TBpp8(9));
  // Three readable 10 x 10 8-bit PNGs, each with one grey pixel.
  for (const char* f : {"a.png", "b.png", "c.png"}) ASSERT_TRUE(SavePng8(scratch.Wide(f), grey, nullptr));
  // d.png holds text, not a PNG, so it cannot be read.
  scratch.WriteFile("d.png", "broken");
  QMimeData mime;
  QList<QUrl> urls;
  // The broken file sits second, so the drop must skip it and still load the files after it.
  for (const char* f : {"a.png", "d.png", "b.png", "c.png"}) {
    urls << QUrl::fromLocalFile(QString::fromStdString(scratch.Native(f)));
  }
  mime.setUrls(urls);
  const QPoint at(50, 50);
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(child, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(child, &drop);
  // The drop only queues the work; the layers arrive once the event loop runs.
  EXPECT_EQ(child->Engine()->layers.Count(), 1) << "added inside the drop";
  QCoreApplication::processEvents();
  EXPECT_EQ(child->Engine()->layers.Count(), 4);
  // Three layers added with one undo step each; the broken file adds no layer, no step and no
  // message.
  EXPECT_EQ(child->undo.changeCount, 3);
  // The active layer is one of the dropped images and keeps their 8-bit type.
  EXPECT_EQ(child->Engine()->ActiveLayer()->type, kLayer8bpp);
  EXPECT_TRUE(dialogs.texts.empty());
}

}  // namespace
}  // namespace sarn
