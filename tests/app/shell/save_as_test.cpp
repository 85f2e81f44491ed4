#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/canvas/form_export.h"
#include "app/canvas/mdi_child.h"
#include "app/shell/form_progress.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_commands.h"
#include "app/shell/main_menu_state.h"
#include "app/shell/progress.h"
#include "engine/document/manga_engine.h"
#include "engine/files/yrv_project.h"
#include "engine/util/config_file.h"
#include "engine/util/manga_string.h"
#include "platform/dialog_services.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

// What the real save dialog proposed when it opened.
struct TProposal {
  bool shown = false;
  QString folder;
  QString name;
  QString filter;
};

// Runs the command; the save dialog it opens is looked at, then answered by
// `answer` (which cancels it when left empty).
TProposal RunWithSaveDialog(const std::function<void()>& command,
                            const std::function<void(QFileDialog&)>& answer = nullptr) {
  TProposal seen;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // Nothing else may ask anything meanwhile (and must not leave the test waiting).
    if (QWidget* other = QApplication::activeModalWidget(); other && !qobject_cast<QFileDialog*>(other)) {
      const auto* label = other->findChild<QLabel*>();
      ADD_FAILURE() << "unexpected " << other->metaObject()->className() << ": "
                    << (label ? label->text().toStdString() : std::string());
      other->close();
      return;
    }
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || seen.shown) return;
    seen.shown = true;
    seen.folder = dialog->directory().absolutePath();
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) seen.name = edit->text();
    seen.filter = dialog->selectedNameFilter();
    // Answered outside this timer, which can then still see what the answer opens.
    QTimer::singleShot(0, dialog, [dialog, answer] {
      if (answer) answer(*dialog);
      // A failed answer must not leave the test waiting on the dialog.
      if (QApplication::activeModalWidget() == dialog) dialog->reject();
    });
  });
  poll.start();
  command();
  return seen;
}

class SaveAsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    SetSLocale(kLocaleEnglish);
    SetDialogServices(&dialogs_);
    ASSERT_TRUE(dir_.isValid());
    QFile::remove(SettingsDir() + QStringLiteral("/config.xml"));
    form_ = std::make_unique<TMainForm>();
  }
  void TearDown() override {
    CloseAll();
    form_.reset();
    SetDialogServices(nullptr);
  }
  // File > Save As as the user picks it: the menu's state is set as it opens.
  void SaveAsFromMenu() {
    UpdateMenuState(*form_, QStringLiteral("FileItem"));
    form_->Item(QStringLiteral("FileSaveAsItem"))->trigger();
  }
  static QString SettingsDir() { return test::ConfigHome() + QStringLiteral("/tavrik++"); }
  QString Folder(const char* name) const {
    const QString path = dir_.filePath(QString::fromLatin1(name));
    QDir().mkpath(path);
    return path;
  }
  void CloseAll() {
    if (!form_) return;
    form_->MDIArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
  // A one-layer 8-bit document saved as docs/page.yrv and opened from there.
  TMDIChild* OpenPage() {
    const std::u16string path = (Folder("docs") + QStringLiteral("/page.yrv")).toStdU16String();
    CMangaEngine engine(nullptr, &form_->MangaSystem);
    EXPECT_TRUE(engine.Initialize(64, 48, kLayer8bpp));
    EXPECT_TRUE(SaveYRVProject(&engine, path, true, nullptr));
    EXPECT_TRUE(form_->OpenProject(path, true));
    return form_->AC();
  }
  TMDIChild* NewDocument(TLayerType kind) {
    return form_->CreateDocument(40, 30, 300, kind, false, TBpp32(), -1);
  }

  test::CRecordingDialogs dialogs_;
  QTemporaryDir dir_;
  std::unique_ptr<TMainForm> form_;
};

TEST_F(SaveAsTest, TheDialogProposesTheDocumentsFolderAndName) {
  form_->MainConfig.LastSaveFile = (Folder("last") + QStringLiteral("/old.vyp")).toStdU16String();
  const QString yrv = QStringLiteral("tavrik+ (*.yrv+.yrvbin) (*.yrv)");
  struct Case {
    const char* what;
    bool fromFile;
    bool toFolder;  // Save As (folder) with the folder "other"
    QString folder;
    const char* name;
    QString filter;
  };
  const Case cases[] = {
      {"opened from a file", true, false, Folder("docs"), "page", yrv},
      {"never saved", false, false, Folder("last"), "Untitled", QStringLiteral("tavrik+ (*.vyp)")},
      {"to a recent folder", true, true, Folder("other"), "page", yrv},
  };
  for (const Case& c : cases) {
    CloseAll();
    TMDIChild* child = c.fromFile ? OpenPage() : NewDocument(kLayer32bpp);
    ASSERT_NE(child, nullptr) << c.what;
    form_->MRUFolders.Add(Folder("other").toStdU16String());
    const TProposal seen = RunWithSaveDialog([&] {
      if (c.toFolder) {
        form_->SaveMRUFolder(0);
      } else {
        SaveAsFromMenu();
      }
    });
    ASSERT_TRUE(seen.shown) << c.what;
    EXPECT_EQ(seen.folder, c.folder) << c.what;
    EXPECT_EQ(seen.name, QString::fromLatin1(c.name)) << c.what;
    EXPECT_EQ(seen.filter, c.filter) << c.what;
  }
  // File > Save of a document never saved asks the same way.
  CloseAll();
  NewDocument(kLayer32bpp);
  const TProposal seen = RunWithSaveDialog([&] { ActionFileSaveExecute(*form_); });
  EXPECT_EQ(seen.folder, Folder("last"));
  EXPECT_EQ(seen.name, QStringLiteral("Untitled"));
  EXPECT_TRUE(dialogs_.texts.empty());
}

TEST_F(SaveAsTest, TheChosenNameIsWrittenRememberedAndKeptForTheNextRun) {
  TMDIChild* page = OpenPage();
  ASSERT_NE(page, nullptr);
  const QString png = QStringLiteral("PNG (*.png)");
  // A name typed without an extension, with the PNG entry chosen: a PNG file.
  RunWithSaveDialog([&] { SaveAsFromMenu(); },
                    [&](QFileDialog& dialog) {
                      auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                      ASSERT_NE(types, nullptr);
                      const int index = types->findText(png);
                      ASSERT_GE(index, 0);
                      // As a pick from the list does.
                      types->setCurrentIndex(index);
                      emit types->activated(index);
                      emit types->textActivated(png);
                      dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("copy"));
                      static_cast<QDialog&>(dialog).accept();  // as the Save button does
                    });
  const std::u16string copy = (Folder("docs") + QStringLiteral("/copy.png")).toStdU16String();
  EXPECT_TRUE(QFile::exists(QString::fromStdU16String(copy)));
  EXPECT_EQ(page->core->title, copy);
  EXPECT_EQ(form_->MainConfig.LastSaveFile, copy);
  EXPECT_TRUE(dialogs_.texts.empty());

  // Every window shares it: an unsaved document's dialog opens there.
  NewDocument(kLayer32bpp);
  EXPECT_EQ(RunWithSaveDialog([&] { form_->ActionFileSaveAsExecute(); }).folder, Folder("docs"));

  CloseAll();
  form_->close();
  CConfigFile config;
  ASSERT_TRUE(config.Open((SettingsDir() + QStringLiteral("/config.xml")).toStdU16String()));
  std::u16string stored;
  EXPECT_TRUE(ConfigGetStrW(config, "MainWindow", "LastSaveFile", stored));
  EXPECT_EQ(stored, copy);
  form_ = std::make_unique<TMainForm>();
  NewDocument(kLayer32bpp);
  EXPECT_EQ(RunWithSaveDialog([&] { form_->ActionFileSaveAsExecute(); }).folder, Folder("docs"));
}

// The progress window stands on top of everything: it must not come up before the
// export dialog has been answered.
TEST_F(SaveAsTest, TheProgressWindowWaitsForTheExportDialog) {
  TFormProgress progress(form_.get());
  SetProgressForm(&progress);
  CShellProgressLink link;
  link.Install();
  struct TShows final : QObject {
    int shown = 0;
    int overDialog = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Show) {
        ++shown;
        if (qobject_cast<TFormExport*>(QApplication::activeModalWidget())) ++overDialog;
      }
      return false;
    }
  } shows;
  progress.installEventFilter(&shows);
  int dialogs = 0;
  bool progressWhileAsked = false;
  QTimer answer;
  answer.setInterval(20);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* form = qobject_cast<TFormExport*>(QApplication::activeModalWidget());
    if (!form) return;
    ++dialogs;
    progressWhileAsked = progressWhileAsked || progress.isVisible();
    form->accept();
  });
  answer.start();

  TMDIChild* child = NewDocument(kLayer32bpp);
  ASSERT_NE(child, nullptr);
  // One half-transparent pixel: the PNG save asks about transparency.
  child->core->ActiveLayer()->img32.PixelSet(0, 0, TBpp32(0x80FF0000u));
  const std::u16string path = dir_.filePath(QStringLiteral("p.png")).toStdU16String();
  child->chooseSaveFile = [&](const std::u16string&, const std::u16string&, int) { return path; };
  form_->ActionFileSaveAsExecute();
  ASSERT_EQ(child->core->title, path);
  // File > Save to the known name takes the same road.
  child->core->modified = true;
  EXPECT_TRUE(ActionFileSaveExecute(*form_));

  EXPECT_EQ(dialogs, 2);
  EXPECT_FALSE(progressWhileAsked);
  EXPECT_EQ(shows.overDialog, 0);
  // It does come up for the writing itself, and is gone afterwards.
  EXPECT_EQ(shows.shown, 2);
  EXPECT_FALSE(progress.isVisible());
  EXPECT_FALSE(child->core->modified);
  progress.removeEventFilter(&shows);
  SetProgressForm(nullptr);
}

}  // namespace
}  // namespace sarn
