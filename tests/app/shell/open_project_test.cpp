/*
 * Drives TMainForm's opening paths end to end: OpenProject for each kind of file it reads, the
 * recent file and folder lists, file locks, the File > New and New Project dialogs, Save As and
 * Save As (folder). The fixture fixes the locale to English so messages compare as text, installs
 * recording dialogs that answer each box and keep its text, deletes the saved config and lock list
 * before building the form, and empties both recent lists. TearDown closes every window before
 * dropping the form, then removes the dialogs and restores the locale. Hooks such as
 * chooseOpenFiles, chooseProjectFile, runProjectDialog and chooseSaveFile replace the modal
 * choosers, so each test decides what the user picks.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/canvas/mdi_child.h"
#include "app/palettes/palette_links.h"
#include "app/project/form_new_project.h"
#include "app/project/form_project.h"
#include "app/shell/form_new.h"
#include "app/shell/main_form.h"
#include "app/shell/recent_menu.h"
#include "engine/document/manga_engine.h"
#include "engine/files/vyp_project.h"
#include "engine/files/yrv_project.h"
#include "engine/project/manga_project_view.h"
#include "engine/imageio/psd_writer.h"
#include "app/l10n/main_str.h"
#include "engine/util/manga_string.h"
#include "engine/vector/manga_vector.h"
#include "engine/view/manga_view_info.h"
#include "platform/dialog_services.h"
#include "tests/app/shell/app_env.h"
#include "tests/engine/files/damaged_fixture.h"
#include "tests/engine/util/crowded_tag.h"

namespace sarn {
namespace {

// Builds one crowded element of the given name, with very many attributes, for the readers to
// refuse outright.
std::string Crowd(const char* name) { return testing_util::CrowdedTag(name, 200000); }

// Copies the string byte for byte, NULs included, into a QByteArray.
QByteArray Bytes(const std::string& text) { return QByteArray(text.data(), static_cast<int>(text.size())); }

// Gives "<missing>" for a file that cannot be opened, so a comparison with real contents fails
// visibly instead of matching an empty file.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Truncates so an existing file is fully replaced; a failed open ends only this helper, not the
// test.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

class OpenProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    // The locale is saved for TearDown, since the SetSLocale setting outlives the test.
    locale_ = SLocale();
    SetSLocale(kLocaleEnglish);
    SetDialogServices(&dialogs_);
    ASSERT_TRUE(dir_.isValid());
    // The config and the lock list are deleted before the form is built, so it starts from
    // defaults with no locks from an earlier run.
    QFile::remove(SettingsDir() + QStringLiteral("/config.xml"));
    QFile::remove(SettingsDir() + QStringLiteral("/lock.xml"));
    form_ = std::make_unique<TMainForm>();
    while (form_->MRUFiles.count > 0) form_->MRUFiles.Remove(0);
    while (form_->MRUFolders.count > 0) form_->MRUFolders.Remove(0);
  }
  void TearDown() override {
    // Windows are closed first, giving back their locks while the form and the recording dialogs
    // still exist.
    CloseAll();
    form_.reset();
    SetDialogServices(nullptr);
    SetSLocale(locale_);
  }
  int locale_ = 0;
  static QString SettingsDir() { return test::ConfigHome() + QStringLiteral("/tavrik++"); }
  std::u16string Path(const char* name) const {
    return dir_.filePath(QString::fromLatin1(name)).toStdU16String();
  }
  QString QPath(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  int Windows() const { return static_cast<int>(form_->MDIArea()->subWindowList().size()); }
  // closeAllSubWindows only schedules the deletions; sending the posted DeferredDelete events and
  // processing events makes the windows actually go before the next check.
  void CloseAll() {
    if (!form_) return;
    form_->MDIArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
  // A 64 x 48 document of one 32-bit layer saved in both native forms.
  void MakeDocuments() {
    // One engine saved three ways: two identical .vyp documents and a .yrv written with its
    // .yrvbin companion.
    CMangaEngine engine(nullptr, &form_->MangaSystem);
    ASSERT_TRUE(engine.Initialize(64, 48, kLayer32bpp));
    // 350 dpi differs from the 600 that image files get, so the dpi check after opening shows it
    // came from the file.
    engine.SetDpi(350);
    ASSERT_TRUE(SaveVYPProject(&engine, Path("p1.vyp"), true, nullptr));
    ASSERT_TRUE(SaveVYPProject(&engine, Path("p2.vyp"), true, nullptr));
    ASSERT_TRUE(SaveYRVProject(&engine, Path("doc.yrv"), true, nullptr));
  }
  // Expected text of the read-failure box: the English text of MainStr(34), a blank line, then the
  // path.
  std::u16string Failed(const std::u16string& path) const { return u"Failed to read the file\n\n" + path; }

  test::CRecordingDialogs dialogs_;
  QTemporaryDir dir_;
  std::unique_ptr<TMainForm> form_;
};

TEST_F(OpenProjectTest, NativeDocumentsOpenIntoWindowsAndTheRecentLists) {
  MakeDocuments();
  ASSERT_TRUE(form_->OpenProject(Path("p1.vyp"), true));
  ASSERT_EQ(Windows(), 1);
  TMDIChild* child = form_->AC();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->core->width, 64);
  EXPECT_EQ(child->core->height, 48);
  EXPECT_EQ(child->core->dpi, 350);
  EXPECT_EQ(child->core->title, Path("p1.vyp"));
  EXPECT_TRUE(child->viewReady);

  // The companion file opens the pair under the XML file's name.
  ASSERT_TRUE(form_->OpenProject(Path("doc.yrvbin"), true));
  EXPECT_EQ(Windows(), 2);
  EXPECT_EQ(form_->AC()->core->title, Path("doc.yrv"));
  ASSERT_TRUE(form_->OpenProject(Path("p2.vyp"), true));
  EXPECT_TRUE(dialogs_.texts.empty());

  // Most recent first: p2, then the pair under its .yrv name, then p1; all three lie in one
  // folder, so the folder list holds one entry.
  ASSERT_EQ(form_->MRUFiles.count, 3);
  EXPECT_EQ(form_->MRUFiles.entries[0], Path("p2.vyp"));
  EXPECT_EQ(form_->MRUFiles.entries[1], Path("doc.yrv"));
  EXPECT_EQ(form_->MRUFiles.entries[2], Path("p1.vyp"));
  ASSERT_EQ(form_->MRUFolders.count, 1);
  EXPECT_EQ(form_->MRUFolders.entries[0], dir_.path().toStdU16String());
  EXPECT_EQ(form_->MainConfig.LastOpenFile, Path("p2.vyp"));

  // Opened again (the duplicate question answered OK): moved up, not repeated.
  ASSERT_TRUE(form_->OpenProject(Path("p1.vyp"), true));
  // The already-opened question is the only box so far, and it shows the path first.
  ASSERT_EQ(dialogs_.texts.size(), 1u);
  EXPECT_EQ(dialogs_.texts[0], Path("p1.vyp") + u"\n\nIt is alreay opened. Proceed?");
  EXPECT_EQ(form_->MRUFiles.count, 3);
  EXPECT_EQ(form_->MRUFiles.entries[0], Path("p1.vyp"));

  // FillRecentMenus labels each entry with its numbered prefix and hides the slots no entry uses.
  form_->FillRecentMenus();
  EXPECT_EQ(form_->Item(QStringLiteral("ReOpenItem0"))->text(), QStringLiteral("&1  ") + QPath("p1.vyp"));
  EXPECT_EQ(form_->Item(QStringLiteral("ReOpenItem2"))->text(), QStringLiteral("&3  ") + QPath("doc.yrv"));
  EXPECT_FALSE(form_->Item(QStringLiteral("ReOpenItem3"))->isVisible());
  EXPECT_EQ(form_->Item(QStringLiteral("ReOpenFolder0"))->text(), QStringLiteral("&1  ") + dir_.path());
}

TEST_F(OpenProjectTest, DuplicateQuestionCancelledChangesNothing) {
  MakeDocuments();
  ASSERT_TRUE(form_->OpenProject(Path("p1.vyp"), true));
  // Cancel on the already-opened question makes OpenProject return false with no second window.
  dialogs_.answer = kIdCancel;
  EXPECT_FALSE(form_->OpenProject(Path("p1.vyp"), true));
  EXPECT_EQ(Windows(), 1);
  EXPECT_EQ(dialogs_.texts.size(), 1u);
}

TEST_F(OpenProjectTest, PngOpensAsOneLayerDocument) {
  QImage png(30, 20, QImage::Format_ARGB32);
  png.fill(QColor(10, 200, 30, 255));
  // The upper-case extension is still recognised as PNG.
  ASSERT_TRUE(png.save(QPath("Picture.PNG"), "PNG"));
  ASSERT_TRUE(form_->OpenProject(Path("Picture.PNG"), true));
  ASSERT_EQ(Windows(), 1);
  EXPECT_EQ(form_->AC()->core->width, 30);
  EXPECT_EQ(form_->AC()->core->height, 20);
  EXPECT_EQ(form_->AC()->core->title, Path("Picture.PNG"));
  EXPECT_EQ(form_->MRUFiles.entries[0], Path("Picture.PNG"));
  // Opened at 600 dpi whatever the file states.
  EXPECT_EQ(form_->AC()->core->dpi, 600);
  EXPECT_EQ(form_->AC()->core->LayerAt(0)->type, kLayer32bpp);

  // A greyscale file opens as a greyscale layer of ink density (255 - grey).
  QImage grey(4, 2, QImage::Format_Grayscale8);
  grey.fill(0);
  // Ink is 255 minus grey: 0 becomes 255, 200 becomes 55 and 255 becomes 0.
  grey.setPixel(1, 0, qRgb(200, 200, 200));
  grey.setPixel(2, 1, qRgb(255, 255, 255));
  grey.setDotsPerMeterX(11811);  // 300 dpi
  grey.setDotsPerMeterY(11811);
  ASSERT_TRUE(grey.save(QPath("grey.png"), "PNG"));
  ASSERT_TRUE(form_->OpenProject(Path("grey.png"), true));
  const CMangaEngine& doc = *form_->AC()->core;
  const CMangaLayer* layer = doc.LayerAt(0);
  ASSERT_EQ(layer->type, kLayer8bpp);
  // The 300 dpi stored in the file is ignored; the document still opens at 600.
  EXPECT_EQ(doc.dpi, 600);
  EXPECT_EQ(layer->img8.PixelGet(0, 0).v, 255);
  EXPECT_EQ(layer->img8.PixelGet(1, 0).v, 55);
  EXPECT_EQ(layer->img8.PixelGet(2, 1).v, 0);
}

// JPEG files open through the loader that chooses by extension: one 32-bit layer
// at 600 dpi, whatever the file states.
TEST_F(OpenProjectTest, JpegOpensAsOneLayerDocument) {
  QImage photo(40, 24, QImage::Format_RGB32);
  photo.fill(QColor(200, 40, 20));
  photo.setDotsPerMeterX(11811);
  photo.setDotsPerMeterY(11811);
  // The same picture under two extensions, one of them in upper case.
  ASSERT_TRUE(photo.save(QPath("photo.JPG"), "JPEG", 95));
  ASSERT_TRUE(photo.save(QPath("photo.jpeg"), "JPEG", 95));
  for (const char* name : {"photo.JPG", "photo.jpeg"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(form_->OpenProject(Path(name), true));
    const CMangaEngine& doc = *form_->AC()->core;
    EXPECT_EQ(doc.width, 40);
    EXPECT_EQ(doc.height, 24);
    EXPECT_EQ(doc.dpi, 600);
    EXPECT_EQ(doc.title, Path(name));
    ASSERT_EQ(doc.layers.Count(), 1);
    ASSERT_EQ(doc.LayerAt(0)->type, kLayer32bpp);
    const TBpp32 p = doc.LayerAt(0)->img32.PixelGet(20, 12);
    // JPEG is lossy, so each channel is compared within 6 levels.
    EXPECT_NEAR(p.r, 200, 6);
    EXPECT_NEAR(p.g, 40, 6);
    EXPECT_NEAR(p.b, 20, 6);
    EXPECT_EQ(p.a, 255);
    EXPECT_EQ(form_->MRUFiles.entries[0], Path(name));
  }
  EXPECT_EQ(Windows(), 2);
  EXPECT_TRUE(dialogs_.texts.empty());

  // A cut file is a failed read, not a grey-padded picture.
  const QByteArray whole = ReadAll(QPath("photo.jpeg"));
  // Keeps only the first half of a valid JPEG.
  WriteBytes(QPath("cut.jpg"), whole.left(whole.size() / 2));
  // The cut file shows the read-failure box and adds no window to the two already open.
  EXPECT_FALSE(form_->OpenProject(Path("cut.jpg"), true));
  ASSERT_EQ(dialogs_.texts.size(), 1u);
  EXPECT_EQ(dialogs_.texts[0], Failed(Path("cut.jpg")));
  EXPECT_EQ(Windows(), 2);
}

// A vector-layer file becomes a document of one vector layer on the canvas the file
// names; a damaged one, or one that names no canvas, opens nothing.
TEST_F(OpenProjectTest, VectorLayerFileOpensOnItsCanvas) {
  // A layer file naming a 420 x 320 canvas, with a named rectangle and a line.
  WriteBytes(QPath("layer.rvl"), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                            "<VL w=\"420\" h=\"320\"><S type=\"rect\" x=\"5\" y=\"6\" w=\"70\" "
                                            "h=\"80\" name=\"Box\"/><S type=\"line\" r=\"2\" p=\"0,0,9,9\"/></VL>\n"));
  ASSERT_TRUE(form_->OpenProject(Path("layer.rvl"), true));
  ASSERT_EQ(Windows(), 1);
  const CMangaEngine& doc = *form_->AC()->core;
  EXPECT_EQ(doc.width, 420);
  EXPECT_EQ(doc.height, 320);
  // A layer file's canvas opens at 300 dpi, not the 600 that image files get.
  EXPECT_EQ(doc.dpi, 300);
  EXPECT_EQ(doc.title, Path("layer.rvl"));
  EXPECT_EQ(form_->MRUFiles.entries[0], Path("layer.rvl"));
  ASSERT_EQ(doc.layers.Count(), 1);
  const CMangaLayer* layer = doc.LayerAt(0);
  ASSERT_EQ(layer->type, kLayerVector);
  // The layer takes the name Layer1 rather than one from the file.
  EXPECT_EQ(layer->name, u"Layer1");
  ASSERT_EQ(layer->vectors.Count(), 2);
  EXPECT_EQ(layer->vectors.At(0)->prop.name, u"Box");
  EXPECT_EQ(layer->vectors.At(0)->rect.width, 70);
  EXPECT_EQ(layer->vectors.At(1)->prop.type, kVectorLine);
  // Opening leaves the undo history with no changes counted.
  EXPECT_EQ(form_->AC()->undo.changeCount, 0);
  CloseAll();

  // Four files that must fail: a document root in place of VL, a coordinate far out of range, a VL
  // with no size, and a width one above 32760.
  WriteBytes(QPath("doc.rvl"), QByteArray("<Tavrik width=\"8\" height=\"8\"/>"));
  WriteBytes(QPath("bad.rvl"), QByteArray("<VL w=\"40\" h=\"40\"><S type=\"rect\" x=\"1e99\"/></VL>"));
  WriteBytes(QPath("nosize.rvl"), QByteArray("<VL><S type=\"rect\"/></VL>"));
  WriteBytes(QPath("huge.rvl"), QByteArray("<VL w=\"32761\" h=\"10\"/>"));
  for (const char* name : {"doc.rvl", "bad.rvl", "nosize.rvl", "huge.rvl"}) {
    dialogs_.texts.clear();
    EXPECT_FALSE(form_->OpenProject(Path(name), true)) << name;
    ASSERT_EQ(dialogs_.texts.size(), 1u) << name;
    EXPECT_EQ(dialogs_.texts[0], Failed(Path(name))) << name;
  }
  EXPECT_EQ(Windows(), 0);
  // Only layer.rvl reached the recent list.
  EXPECT_EQ(form_->MRUFiles.count, 1);
}

TEST_F(OpenProjectTest, FailuresLeaveNoWindowNoRecentEntryAndNoLock) {
  MakeDocuments();
  // Locks are on so the checks at the end can show a failed open leaves no .lock file and no lock
  // list.
  form_->LockInfo.enabled = true;
  form_->LockInfo.userName = u"abcd";
  QByteArray vyp = ReadAll(QPath("p1.vyp"));
  // A valid document with its last 7 bytes dropped.
  WriteBytes(QPath("damaged.vyp"), vyp.left(vyp.size() - 7));
  // The PNG signature followed by text that is no image.
  WriteBytes(QPath("damaged.png"), QByteArray("\x89PNG\r\n\x1a\n garbage", 17));
  WriteBytes(QPath("notes.txt"), QByteArray("hello"));
  // The width attribute is not a number.
  WriteBytes(QPath("bad.yrv"), QByteArray("<Tavrik width=\"x\"/>"));
  // An empty companion file.
  WriteBytes(QPath("bad.yrvbin"), QByteArray());
  QDir(dir_.path()).mkdir(QStringLiteral("folder"));
  // A directory named like a document must fail the same way as an unreadable file.
  QDir(dir_.path()).mkdir(QStringLiteral("folder.vyp"));
  // Documents that carry one element of very many attributes are refused at once.
  {
    CMangaEngine engine(nullptr, &form_->MangaSystem);
    testing_util::PaintThreeLayers(&engine);
    std::string xml;
    std::vector<uint8_t> records;
    // Builds the XML and binary records in memory, then inserts the crowded element just before
    // the closing root tag.
    ASSERT_TRUE(BuildYRVProject(&engine, true, nullptr, &xml, &records, nullptr));
    xml.insert(xml.rfind("</Tavrik>"), Crowd("Material"));
    // The same crowded content in three forms: a .vyp container, a .yrv and .yrvbin pair, and a
    // layer file.
    WriteBytes(QPath("crowded.vyp"), Bytes(testing_util::ContainerBytes(xml, records)));
    WriteBytes(QPath("crowded.yrv"), Bytes(xml));
    WriteBytes(QPath("crowded.yrvbin"), Bytes(std::string(records.begin(), records.end())));
    WriteBytes(QPath("crowded.rvl"), Bytes("<VL w=\"40\" h=\"40\">" + Crowd("S") + "</VL>"));
  }

  struct Case {
    const char* name;
    std::u16string message;
  };
  // Only the missing file gets the does-not-exist message; every other failure, folders included,
  // gets the read-failure message.
  const std::vector<Case> cases = {
      {"missing.vyp", Path("missing.vyp") + u"\n\nFile does not exist"},
      {"damaged.vyp", Failed(Path("damaged.vyp"))},
      {"damaged.png", Failed(Path("damaged.png"))},
      {"notes.txt", Failed(Path("notes.txt"))},
      {"bad.yrv", Failed(Path("bad.yrv"))},
      {"folder", Failed(Path("folder"))},
      {"folder.vyp", Failed(Path("folder.vyp"))},
      {"crowded.vyp", Failed(Path("crowded.vyp"))},
      {"crowded.yrv", Failed(Path("crowded.yrv"))},
      {"crowded.rvl", Failed(Path("crowded.rvl"))},
  };
  for (const Case& c : cases) {
    dialogs_.texts.clear();
    EXPECT_FALSE(form_->OpenProject(Path(c.name), true)) << c.name;
    ASSERT_EQ(dialogs_.texts.size(), 1u) << c.name;
    EXPECT_EQ(dialogs_.texts[0], c.message) << c.name;
  }
  // No failure left a window, a recent file or folder, a last-open file, a lock beside a document,
  // or the lock list in the settings folder.
  EXPECT_EQ(Windows(), 0);
  EXPECT_EQ(form_->MRUFiles.count, 0);
  EXPECT_EQ(form_->MRUFolders.count, 0);
  EXPECT_TRUE(form_->MainConfig.LastOpenFile.empty());
  EXPECT_FALSE(QFile::exists(QPath("damaged.vyp.lock")));
  EXPECT_FALSE(QFile::exists(QPath("bad.yrv.lock")));
  EXPECT_FALSE(QFile::exists(SettingsDir() + QStringLiteral("/lock.xml")));
}

// A document with one damaged layer opens in both forms: the message names the layer
// once, the document counts as changed (closing asks first) and the file is as it was.
TEST_F(OpenProjectTest, DamagedLayersAreNamedAndTheDocumentCountsAsChanged) {
  CMangaEngine engine(nullptr, &form_->MangaSystem);
  testing_util::PaintThreeLayers(&engine);
  // A name with non-ASCII characters shows the message carries the layer name intact.
  engine.LayerAt(0)->name = u"paper 紙";
  std::string xml;
  std::vector<uint8_t> records;
  CYRVSaveInfo save;
  ASSERT_TRUE(BuildYRVProject(&engine, true, nullptr, &xml, &records, &save));
  // The bottom layer loses its record header, the middle one its blob's end.
  records = testing_util::Spoil(records, "layer1img", testing_util::TDamage::kCutAfterTwoTiles);
  records = testing_util::Spoil(records, "layer0img", testing_util::TDamage::kRecordHeaderMagic);
  const std::string vyp = testing_util::ContainerBytes(xml, records);
  WriteBytes(QPath("torn.vyp"), QByteArray(vyp.data(), static_cast<int>(vyp.size())));
  WriteBytes(QPath("torn.yrv"), QByteArray(xml.data(), static_cast<int>(xml.size())));
  WriteBytes(QPath("torn.yrvbin"),
             QByteArray(reinterpret_cast<const char*>(records.data()), static_cast<int>(records.size())));

  // Each file's bytes are read before it is opened, so the check afterwards shows that loading
  // wrote nothing back.
  for (const char* name : {"torn.vyp", "torn.yrv"}) {
    SCOPED_TRACE(name);
    const QByteArray before = ReadAll(QPath(name));
    dialogs_.texts.clear();
    dialogs_.answer = kIdOk;
    ASSERT_TRUE(form_->OpenProject(Path(name), true));
    ASSERT_EQ(dialogs_.texts.size(), 1u);
    // The box lists both damaged layers, one per line, after the message and a blank line.
    EXPECT_EQ(dialogs_.texts[0],
              u"Part of the file is damaged. The layers below were opened incomplete:\n\npaper 紙\ninks");
    TMDIChild* child = form_->AC();
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->core->layers.Count(), 3);
    // The layer cut after two tiles still has tile (1, 0), so what was read before the cut is
    // kept.
    EXPECT_NE(child->core->LayerAt(1)->img32.TileBits(1, 0), nullptr);
    // Marked modified so that closing asks whether to save.
    EXPECT_TRUE(child->core->modified);
    EXPECT_EQ(ReadAll(QPath(name)), before);
    // Closing asks whether to save; answered No, the window may go.
    dialogs_.answer = kIdNo;
    EXPECT_TRUE(child->close());
    // The save question is the second box.
    EXPECT_EQ(dialogs_.texts.size(), 2u);
    CloseAll();
  }

  // A sound document opens without the message and unchanged.
  ASSERT_TRUE(SaveVYPProject(&engine, Path("whole.vyp"), true, nullptr));
  dialogs_.texts.clear();
  ASSERT_TRUE(form_->OpenProject(Path("whole.vyp"), true));
  EXPECT_TRUE(dialogs_.texts.empty());
  EXPECT_TRUE(form_->AC()->close());
  EXPECT_TRUE(dialogs_.texts.empty());
}

TEST_F(OpenProjectTest, PairHalvesMissingAreNamed) {
  // Each half of a pair is written without its other half.
  WriteBytes(QPath("lone.yrvbin"), QByteArray("x"));
  WriteBytes(QPath("half.yrv"), QByteArray("<Tavrik/>"));
  EXPECT_FALSE(form_->OpenProject(Path("lone.yrvbin"), true));
  EXPECT_FALSE(form_->OpenProject(Path("half.yrv"), true));
  ASSERT_EQ(dialogs_.texts.size(), 2u);
  // Each message names the path of the half that is missing, with the other extension.
  EXPECT_EQ(dialogs_.texts[0], u"XML part not found\n\n" + Path("lone.yrv"));
  EXPECT_EQ(dialogs_.texts[1], u"BINARY part not found\n\n" + Path("half.yrvbin"));
  EXPECT_EQ(Windows(), 0);
}

// A brush script is handed to the brush palette as a new brush: no window, no
// message, no recent entry.
TEST_F(OpenProjectTest, BrushScriptGoesToTheBrushPalette) {
  // Palette links that only record the paths handed to BrushDropScript.
  struct CScriptLinks : CPaletteLinks {
    std::vector<std::u16string> scripts;
    void BrushDropScript(const std::u16string& path) override { scripts.push_back(path); }
  } links;
  form_->SetPalettes(&links);
  WriteBytes(QPath("soft.bs"), QByteArray("-- a script\n"));
  // OpenProject returns false for a script even though the script was handed on.
  EXPECT_FALSE(form_->OpenProject(Path("soft.bs"), true));
  // The palettes are detached before links goes out of scope.
  form_->SetPalettes(nullptr);
  EXPECT_EQ(links.scripts, std::vector<std::u16string>{Path("soft.bs")});
  EXPECT_TRUE(dialogs_.texts.empty());
  EXPECT_EQ(Windows(), 0);
  EXPECT_EQ(form_->MRUFiles.count, 0);
}

// A project file opens into the project window; a damaged one is reported and
// leaves the open project as it was; one whose page documents are gone asks first.
TEST_F(OpenProjectTest, ProjectFilesOpenIntoTheProjectWindow) {
  // Writes a project file with the given number of pages whose first page names firstPage.
  auto write = [&](const char* name, int pages, const char16_t* firstPage) {
    CMangaProjectView model;
    model.SetPageNum(pages);
    model.pages[0].filename = firstPage;
    model.path = Path(name);
    ASSERT_TRUE(model.Save());
  };
  write("book.vyps", 3, u"");
  TFormProject* project = form_->FormProject();
  // The project opens in the project window: no document window, but one recent entry.
  EXPECT_TRUE(form_->OpenProject(Path("book.vyps"), true));
  EXPECT_TRUE(dialogs_.texts.empty());
  EXPECT_TRUE(project->isVisible());
  EXPECT_EQ(project->View()->pages.size(), 3u);
  EXPECT_EQ(form_->MRUFiles.count, 1);
  EXPECT_EQ(Windows(), 0);

  // Cut off inside a Page element.
  WriteBytes(QPath("damaged.vyps"), QByteArray("<Project begin=\"1\"><Page"));
  EXPECT_FALSE(form_->OpenProject(Path("damaged.vyps"), true));
  ASSERT_EQ(dialogs_.texts.size(), 1u);
  EXPECT_EQ(dialogs_.texts[0], MainStr(34) + u"\n\n" + Path("damaged.vyps"));
  // The failed read leaves the open project with its three pages and its path.
  EXPECT_EQ(project->View()->pages.size(), 3u);
  EXPECT_EQ(project->View()->path, Path("book.vyps"));
  EXPECT_EQ(form_->MRUFiles.count, 1);
  // One element of very many attributes is refused at once, as any damage.
  WriteBytes(QPath("crowded.vyps"), Bytes("<Project begin=\"1\">" + Crowd("Page") + "</Project>"));
  dialogs_.texts.clear();
  EXPECT_FALSE(form_->OpenProject(Path("crowded.vyps"), true));
  ASSERT_EQ(dialogs_.texts.size(), 1u);
  EXPECT_EQ(dialogs_.texts[0], MainStr(34) + u"\n\n" + Path("crowded.vyps"));
  EXPECT_EQ(project->View()->path, Path("book.vyps"));

  // Pages whose documents are gone: declining leaves no project open.
  write("lost.vyps", 2, u"gone.vyp");
  dialogs_.texts.clear();
  dialogs_.answer = kIdCancel;
  EXPECT_FALSE(form_->OpenProject(Path("lost.vyps"), true));
  ASSERT_EQ(dialogs_.texts.size(), 1u);
  // The question is MainStr(12) and MainStr(13) joined by a blank line.
  EXPECT_EQ(dialogs_.texts[0], MainStr(12) + u"\n\n" + MainStr(13));
  EXPECT_TRUE(project->View()->IsClosed());
  EXPECT_FALSE(project->isVisible());
  dialogs_.answer = kIdOk;
  // Answered OK, the project opens and the missing page's file name is cleared.
  EXPECT_TRUE(form_->OpenProject(Path("lost.vyps"), true));
  EXPECT_EQ(project->View()->pages.size(), 2u);
  EXPECT_TRUE(project->View()->pages[0].filename.empty());
  project->hide();
}

// File > New Project: the dialog, then a file in a folder without a project; the
// new book is written at once and shown, and New Project waits for it to close.
TEST_F(OpenProjectTest, NewProjectWritesTheBookInAFolderOfItsOwn) {
  TFormProject* project = form_->FormProject();
  // Stands in for the modal New Project dialog: it checks the dialog is that form, types 8 pages
  // and accepts.
  form_->runProjectDialog = [](QDialog* dialog) {
    auto* form = qobject_cast<TFormNewProject*>(dialog);
    if (!form) return false;
    EXPECT_TRUE(form->ComboBoxPageNum->isEnabled());
    EXPECT_EQ(form->windowTitle(), QString::fromStdU16String(MainStr(35)));
    form->ComboBoxPageNum->setEditText(QStringLiteral("8"));
    return true;
  };
  QString chosen = QPath("first/book.vyps");
  ASSERT_TRUE(QDir().mkpath(QPath("first")));
  // The chooser captures chosen by reference, so changing chosen later changes the file picked.
  form_->chooseProjectFile = [&] { return chosen; };
  form_->ActionFileProjectExecute();
  EXPECT_TRUE(dialogs_.texts.empty());
  ASSERT_TRUE(QFile::exists(chosen));
  // The book is written at once, one Page element per page, 8 in all.
  EXPECT_EQ(ReadAll(chosen).count("<Page "), 8);
  EXPECT_TRUE(project->isVisible());
  form_->FillRecentMenus();
  // While a project is open, New Project is disabled.
  EXPECT_FALSE(form_->Item(QStringLiteral("FileNewProjectItem"))->isEnabled());

  // A folder that holds a project already takes no other, whatever its name.
  project->ManageCloseItemClick();
  // Closing the project enables New Project again.
  form_->FillRecentMenus();
  EXPECT_TRUE(form_->Item(QStringLiteral("FileNewProjectItem"))->isEnabled());
  // Same folder under another name: refused with MainStr(36), nothing written, and the project
  // stays closed.
  chosen = QPath("first/other.vyps");
  form_->ActionFileProjectExecute();
  ASSERT_EQ(dialogs_.texts.size(), 1u);
  EXPECT_EQ(dialogs_.texts[0], MainStr(36));
  EXPECT_FALSE(QFile::exists(chosen));
  EXPECT_TRUE(project->View()->IsClosed());
}

// A PSD opens with its layers; a greyscale one first asks whether to read it as ink
// on transparent layers; a damaged one is not retried as a flat image.
TEST_F(OpenProjectTest, PsdOpensWithItsLayers) {
  CMangaEngine doc(nullptr, &form_->MangaSystem);
  ASSERT_TRUE(doc.Initialize(40, 30));
  doc.SetDpi(300);
  int at = 0;
  doc.AddLayer32(&at, false, false)->name = u"bottom";
  CMangaLayer* top = doc.AddLayer32(&at, false, false);
  top->name = u"top";
  top->img32.PixelSet(3, 4, TBpp32(0xFF0000FFu));
  top->mode = kModeMultiply;
  ASSERT_TRUE(SavePSD(Path("layers.psd"), &doc, CSavePSDInfo(), nullptr, nullptr, nullptr));
  ASSERT_TRUE(form_->OpenProject(Path("layers.psd"), true));
  ASSERT_EQ(Windows(), 1);
  const CMangaEngine& opened = *form_->AC()->core;
  // Both layers come back with name, blend mode and the 300 dpi kept, top at index 1.
  ASSERT_EQ(opened.layers.Count(), 2);
  EXPECT_EQ(opened.dpi, 300);
  EXPECT_EQ(opened.LayerAt(1)->name, u"top");
  EXPECT_EQ(opened.LayerAt(1)->mode, kModeMultiply);
  EXPECT_TRUE(dialogs_.texts.empty());
  EXPECT_EQ(form_->MRUFiles.entries[0], Path("layers.psd"));

  // Greyscale: one 8-bit layer, saved flat, as a greyscale file.
  CMangaEngine grey(nullptr, &form_->MangaSystem);
  ASSERT_TRUE(grey.Initialize(8, 8, kLayer8bpp));
  grey.LayerAt(0)->img8.PixelSet(1, 1, TBpp8(255));
  ASSERT_TRUE(SavePSD(Path("grey.psd"), &grey, CSavePSDInfo(), nullptr, nullptr, nullptr));
  // No to the MainStr(21) question keeps the plain 8-bit layer and its value.
  dialogs_.answer = kIdNo;
  ASSERT_TRUE(form_->OpenProject(Path("grey.psd"), true));
  ASSERT_EQ(dialogs_.texts.size(), 1u);
  EXPECT_EQ(dialogs_.texts[0], MainStr(21));
  EXPECT_EQ(form_->AC()->core->LayerAt(0)->type, kLayer8bpp);
  EXPECT_EQ(form_->AC()->core->LayerAt(0)->img8.PixelGet(1, 1).v, 255);

  dialogs_.texts.clear();
  dialogs_.answer = kIdOk;
  // Begins with the PSD signature but holds nothing more; the read fails instead of falling back
  // to a flat image, and the window count stays 2.
  WriteBytes(QPath("bad.psd"), QByteArray("8BPS not really"));
  EXPECT_FALSE(form_->OpenProject(Path("bad.psd"), true));
  ASSERT_EQ(dialogs_.texts.size(), 1u);
  EXPECT_EQ(dialogs_.texts[0], Failed(Path("bad.psd")));
  EXPECT_EQ(Windows(), 2);
}

TEST_F(OpenProjectTest, LockTakenOnOpenAndGivenBackOnClose) {
  MakeDocuments();
  form_->LockInfo.enabled = true;
  form_->LockInfo.userName = u"abcd";
  ASSERT_TRUE(form_->OpenProject(Path("p1.vyp"), true));
  const QString lock = QPath("p1.vyp.lock");
  // The lock file holds the user name as UTF-16 little-endian with no terminator.
  EXPECT_EQ(ReadAll(lock), QByteArray("a\0b\0c\0d\0", 8));
  // The lock list in the settings folder records the lock file's path.
  EXPECT_EQ(ReadAll(SettingsDir() + QStringLiteral("/lock.xml")),
            QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Files>\n    <File name=\"") +
                lock.toUtf8() + QByteArray("\"/>\n</Files>\n"));

  // The companion file locks the pair under the XML file's name.
  ASSERT_TRUE(form_->OpenProject(Path("doc.yrvbin"), true));
  EXPECT_TRUE(QFile::exists(QPath("doc.yrv.lock")));
  EXPECT_FALSE(QFile::exists(QPath("doc.yrvbin.lock")));

  // A second open asks with the holder's name, and keeps one entry.
  ASSERT_TRUE(form_->OpenProject(Path("p1.vyp"), true));
  ASSERT_EQ(dialogs_.texts.size(), 1u);
  EXPECT_EQ(dialogs_.texts[0], u"The file is locked by other user. \n Continue?\n\nabcd");

  // Closing every window deletes both lock files and leaves the lock list empty.
  CloseAll();
  EXPECT_EQ(Windows(), 0);
  EXPECT_FALSE(QFile::exists(lock));
  EXPECT_FALSE(QFile::exists(QPath("doc.yrv.lock")));
  EXPECT_EQ(ReadAll(SettingsDir() + QStringLiteral("/lock.xml")),
            QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Files/>\n"));
}

TEST_F(OpenProjectTest, AnotherUsersLockAnsweredCancelOpensNothing) {
  MakeDocuments();
  form_->LockInfo.enabled = true;
  // A lock by zoe in the same UTF-16 form.
  WriteBytes(QPath("p1.vyp.lock"), QByteArray("z\0o\0e\0", 6));
  dialogs_.answer = kIdCancel;
  EXPECT_FALSE(form_->OpenProject(Path("p1.vyp"), true));
  ASSERT_EQ(dialogs_.texts.size(), 1u);
  EXPECT_EQ(dialogs_.texts[0], u"The file is locked by other user. \n Continue?\n\nzoe");
  EXPECT_EQ(Windows(), 0);
  // Going on opens the document but leaves the other user's lock as it is.
  dialogs_.answer = kIdOk;
  EXPECT_TRUE(form_->OpenProject(Path("p1.vyp"), true));
  CloseAll();
  // The other user's lock is left as written even after the document closes.
  EXPECT_EQ(ReadAll(QPath("p1.vyp.lock")), QByteArray("z\0o\0e\0", 6));
}

TEST_F(OpenProjectTest, RecentFilesMenuOpensAndRefusesByExtension) {
  MakeDocuments();
  // Add puts each entry in front, so the list ends as p1, doc.yrvbin, gone.vyp.
  form_->MRUFiles.Add(Path("gone.vyp"));
  form_->MRUFiles.Add(Path("doc.yrvbin"));
  form_->MRUFiles.Add(Path("p1.vyp"));
  // Index 0 is p1 and opens; 3 and -1 are out of range and fail without a box.
  EXPECT_TRUE(form_->OpenMRUFile(0));
  EXPECT_FALSE(form_->OpenMRUFile(3));
  EXPECT_FALSE(form_->OpenMRUFile(-1));
  EXPECT_FALSE(form_->OpenMRUFile(1));  // .yrvbin is never offered
  EXPECT_FALSE(form_->OpenMRUFile(2));  // deleted: the entry stays
  ASSERT_EQ(dialogs_.texts.size(), 2u);
  EXPECT_EQ(dialogs_.texts[0], u"Unsupported filename extension");
  EXPECT_EQ(dialogs_.texts[1], Path("gone.vyp") + u"\n\nFile does not exist");
  EXPECT_EQ(form_->MRUFiles.count, 3);
  EXPECT_EQ(form_->MRUFiles.entries[2], Path("gone.vyp"));
}

TEST_F(OpenProjectTest, FitZoomShrinksLargeDocumentsOnly) {
  // With fitZoom on and a 1000 x 800 form that is not maximized, the child's client area has a
  // known size.
  form_->MangaSystem.fitZoom = true;
  form_->setWindowState(Qt::WindowNoState);
  form_->resize(1000, 800);
  form_->show();
  QApplication::processEvents();
  TMDIChild* big = form_->CreateDocument(8000, 6000, 600, kLayer8bpp, false, TBpp32(), -1);
  ASSERT_NE(big, nullptr);
  // ratio is the zoom at which the whole page fits; the chosen zoom must lie below it but above
  // half of it.
  const double ratio = std::min(static_cast<double>(big->view.ClientWidth()) / 8000,
                                static_cast<double>(big->view.ClientHeight()) / 6000);
  EXPECT_GT(big->view.ClientWidth(), 300);
  EXPECT_LT(big->view.info->zoom, ratio);
  EXPECT_GT(big->view.info->zoom, ratio / 2);
  EXPECT_TRUE(big->viewReady);
  TMDIChild* small = form_->CreateDocument(20, 10, 600, kLayer8bpp, false, TBpp32(), -1);
  ASSERT_NE(small, nullptr);
  // A page that already fits stays at zoom 1.
  EXPECT_DOUBLE_EQ(small->view.info->zoom, 1.0);
}

TEST_F(OpenProjectTest, SaveAsMovesTheNameLockAndRecentEntry) {
  form_->LockInfo.enabled = true;
  form_->LockInfo.userName = u"abcd";
  // The background colour is given with alpha 0; the document shows no checkerboard and its alpha
  // becomes 0xFF.
  TMDIChild* child = form_->CreateDocument(40, 30, 300, kLayer32bpp, true, TBpp32(1, 2, 3, 0), -1);
  ASSERT_NE(child, nullptr);
  EXPECT_FALSE(child->core->checkerBG);
  EXPECT_EQ(child->core->bgColor.a, 0xFF);
  // r comes back as 3, the third value passed to TBpp32.
  EXPECT_EQ(child->core->bgColor.r, 3);
  // Save As renames the document, takes a lock on the new name and puts it first in the recent
  // list.
  ASSERT_TRUE(form_->SaveChildAs(child, Path("saved.vyp")));
  EXPECT_EQ(child->core->title, Path("saved.vyp"));
  EXPECT_TRUE(QFile::exists(QPath("saved.vyp.lock")));
  EXPECT_EQ(form_->MRUFiles.entries[0], Path("saved.vyp"));
  // A second Save As gives back the first lock and takes one on the new name.
  ASSERT_TRUE(form_->SaveChildAs(child, Path("again.vyp")));
  EXPECT_FALSE(QFile::exists(QPath("saved.vyp.lock")));
  EXPECT_TRUE(QFile::exists(QPath("again.vyp.lock")));
  CloseAll();
  EXPECT_FALSE(QFile::exists(QPath("again.vyp.lock")));
  // The saved document opens again with its size and resolution.
  ASSERT_TRUE(form_->OpenProject(Path("saved.vyp"), true));
  EXPECT_EQ(form_->AC()->core->width, 40);
  EXPECT_EQ(form_->AC()->core->dpi, 300);
}

TEST_F(OpenProjectTest, ComicPresetsAddTheGuideLayerBelow) {
  // Comic preset 2 adds a vector guide layer at index 0, below the drawing layer, which stays
  // active.
  TMDIChild* spread = form_->CreateDocument(600, 400, 150, kLayer1bpp, false, TBpp32(), 2);
  ASSERT_NE(spread, nullptr);
  const CMangaEngine& doc = *spread->core;
  ASSERT_EQ(doc.layers.Count(), 2);
  EXPECT_EQ(doc.ActiveIndex(), 1);
  EXPECT_EQ(doc.LayerAt(1)->type, kLayer1bpp);
  const CMangaLayer* guideLayer = doc.LayerAt(0);
  EXPECT_EQ(guideLayer->type, kLayerVector);
  EXPECT_EQ(guideLayer->name, u"Background");
  ASSERT_EQ(guideLayer->vectors.Count(), 1);
  const CMangaVector* guide = guideLayer->vectors.At(0);
  EXPECT_EQ(guide->prop.type, kVectorComic);
  EXPECT_EQ(guide->prop.name, u"Pro Manga (2-Page Spread)");
  EXPECT_TRUE(guide->prop.comic.open);
  EXPECT_DOUBLE_EQ(guide->prop.comic.innerWidth, 18.0);

  TMDIChild* doujin = form_->CreateDocument(600, 400, 150, kLayer8bpp, false, TBpp32(), 1);
  const CMangaVector* single = doujin->core->LayerAt(0)->vectors.At(0);
  EXPECT_EQ(single->prop.name, u"Doujin Manga");
  EXPECT_FALSE(single->prop.comic.open);
  EXPECT_DOUBLE_EQ(single->prop.comic.outerHeight, 25.7);

  // Presets -1, 4 and 9 add no guide layer.
  for (int other : {-1, 4, 9}) {
    TMDIChild* plain = form_->CreateDocument(60, 40, 150, kLayer8bpp, false, TBpp32(), other);
    EXPECT_EQ(plain->core->layers.Count(), 1) << other;
  }
}

TEST_F(OpenProjectTest, OpenDialogOpensEveryChosenFileAndRecentFoldersStartIt) {
  MakeDocuments();
  QStringList folders;
  // The missing file in the middle fails with a box, while the two others still open.
  QStringList chosen = {QPath("p1.vyp"), QPath("missing.vyp"), QPath("p2.vyp")};
  form_->chooseOpenFiles = [&](const QString& folder) {
    folders << folder;
    return chosen;
  };
  EXPECT_TRUE(form_->OpenProjectDialog(u""));
  EXPECT_EQ(Windows(), 2);
  EXPECT_EQ(dialogs_.texts.size(), 1u);
  // The result is that of the last file.
  chosen = {QPath("p1.vyp"), QPath("missing.vyp")};
  dialogs_.answer = kIdCancel;
  // p1's already-opened question is answered Cancel, and the missing file comes last, so the call
  // returns false.
  EXPECT_FALSE(form_->OpenProjectDialog(u""));
  chosen.clear();
  // Choosing nothing also returns false.
  EXPECT_FALSE(form_->OpenProjectDialog(u""));

  form_->FillRecentMenus();
  EXPECT_TRUE(form_->Item(QStringLiteral("FileRecentFolderItem"))->isEnabled());
  EXPECT_TRUE(form_->Item(QStringLiteral("FileSaveAsFolderItem"))->isEnabled());
  // Only one folder is listed, so index 1 fails.
  EXPECT_FALSE(form_->OpenMRUFolder(1));
  // Opening folder 0 starts the chooser in the folder of the opened files.
  form_->OpenMRUFolder(0);
  EXPECT_EQ(folders.last(), dir_.path());

  // Save As (folder) starts the save dialog in the folder and saves there.
  QStringList saveFolders;
  // The chooser returns copy.vyp inside the folder it is handed.
  form_->AC()->chooseSaveFile = [&](const std::u16string& folder, const std::u16string&, int) {
    saveFolders << QString::fromStdU16String(folder);
    return folder + u"/copy.vyp";
  };
  EXPECT_TRUE(form_->SaveMRUFolder(0));
  EXPECT_EQ(saveFolders, QStringList{dir_.path()});
  EXPECT_TRUE(QFile::exists(QPath("copy.vyp")));
  EXPECT_EQ(form_->AC()->core->title, Path("copy.vyp"));

  CloseAll();
  // With no window open, Save As (folder) is disabled and fails.
  form_->FillRecentMenus();
  EXPECT_FALSE(form_->Item(QStringLiteral("FileSaveAsFolderItem"))->isEnabled());
  EXPECT_FALSE(form_->SaveMRUFolder(0));
}

TEST_F(OpenProjectTest, StartAndCloseRemoveTheLocksOfThisUser) {
  MakeDocuments();
  // The form is dropped so the next one runs its start-up lock removal.
  form_.reset();
  // Left by a run that ended without closing.
  WriteBytes(QPath("p1.vyp.lock"), QByteArray("a\0", 2));
  WriteBytes(QPath("other.vyp.lock"), QByteArray("b\0", 2));
  // The saved list names only p1's lock, so only that lock goes at start; other.vyp.lock is not on
  // the list and stays.
  CLockInfo::SaveLockList(SettingsDir().toStdU16String() + u"/", {Path("p1.vyp.lock")});
  form_ = std::make_unique<TMainForm>();
  EXPECT_FALSE(QFile::exists(QPath("p1.vyp.lock")));
  EXPECT_TRUE(QFile::exists(QPath("other.vyp.lock")));
  EXPECT_FALSE(QFile::exists(SettingsDir() + QStringLiteral("/lock.xml")));

  form_->LockInfo.enabled = true;
  ASSERT_TRUE(form_->OpenProject(Path("p2.vyp"), true));
  ASSERT_TRUE(QFile::exists(QPath("p2.vyp.lock")));
  // Closing the main form removes the locks it took and the lock list.
  form_->close();
  QApplication::processEvents();
  EXPECT_FALSE(QFile::exists(QPath("p2.vyp.lock")));
  EXPECT_FALSE(QFile::exists(SettingsDir() + QStringLiteral("/lock.xml")));
}

TEST(RecentMenuTest, Prefixes) {
  // Files get 16 prefixes: 1 to 9, then 0, then q, w, e, r, t, y; any other index gets none.
  const char16_t* files[] = {u"&1  ", u"&2  ", u"&3  ", u"&4  ", u"&5  ", u"&6  ", u"&7  ", u"&8  ",
                             u"&9  ", u"&0  ", u"&q  ", u"&w  ", u"&e  ", u"&r  ", u"&t  ", u"&y  "};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(RecentFilePrefix(i), files[i]) << i;
  EXPECT_EQ(RecentFilePrefix(16), u"");
  EXPECT_EQ(RecentFilePrefix(-1), u"");
  // Folders get only the first 8 prefixes.
  EXPECT_EQ(RecentFolderPrefix(7), u"&8  ");
  EXPECT_EQ(RecentFolderPrefix(8), u"");
}

TEST_F(OpenProjectTest, FileNewA4At600DpiMakesTheDocument) {
  TFormNew* dialog = form_->FormNew();
  // The dialog runs modally inside ActionFileNewExecute, so its steps are queued on a zero timer
  // to run once its event loop is going.
  QTimer::singleShot(0, dialog, [dialog] {
    dialog->ComboBoxDpi->setEditText(QStringLiteral("600"));
    // Paper 9 is A4, so at 600 dpi the status bar reads 4961 * 7016.
    dialog->ComboBoxTypeSelect(9);
    EXPECT_EQ(dialog->StatusBar->currentMessage(), QStringLiteral("4961 * 7016 pixel"));
    dialog->BitBtnOk->click();
  });
  form_->ActionFileNewExecute();
  ASSERT_EQ(Windows(), 1);
  const CMangaEngine& doc = *form_->AC()->core;
  EXPECT_EQ(doc.width, 4961);
  EXPECT_EQ(doc.height, 7016);
  EXPECT_EQ(doc.dpi, 600);
  EXPECT_EQ(doc.title, u"Untitled");
  EXPECT_EQ(form_->AC()->StatusText(1), QStringLiteral("4961 * 7016 pixel"));
  EXPECT_TRUE(form_->AC()->windowTitle().startsWith(QStringLiteral("Untitled (")));
  EXPECT_EQ(form_->MRUFiles.count, 0);
  // The dialog keeps the size just used as a single style.
  ASSERT_EQ(dialog->styles.Count(), 1);
  EXPECT_EQ(CMangaStyles::Caption(dialog->styles.styles[0]), u"21.00 cm * 29.70 cm (600 dpi)");
  EXPECT_EQ(dialog->ListBoxStyle->count(), 0);  // refilled when the dialog shows next
}

TEST_F(OpenProjectTest, FileNewClampsTypedSizesAndCancelMakesNothing) {
  TFormNew* dialog = form_->FormNew();
  // Cancel makes no window.
  QTimer::singleShot(0, dialog, [dialog] { dialog->BitBtnCancel->click(); });
  form_->ActionFileNewExecute();
  EXPECT_EQ(Windows(), 0);

  QTimer::singleShot(0, dialog, [dialog] {
    // Index 0 shows sizes in pixels, so 99999 is clamped to 32760 and -3 to 1.
    dialog->ComboBoxX->setCurrentIndex(0);
    dialog->model.SelectUnitX();
    dialog->EditWidth->setText(QStringLiteral("99999"));
    dialog->EditWidthKeyUp();
    dialog->EditHeight->setText(QStringLiteral("-3"));
    dialog->EditHeightKeyUp();
    dialog->BitBtnOk->click();
  });
  form_->ActionFileNewExecute();
  ASSERT_EQ(Windows(), 1);
  EXPECT_EQ(form_->AC()->core->width, 32760);
  EXPECT_EQ(form_->AC()->core->height, 1);
}

}  // namespace
}  // namespace sarn
