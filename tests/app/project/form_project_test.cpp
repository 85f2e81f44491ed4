// The project window offscreen with a host that makes canvas windows in its own MDI
// area: its settings, the wheel, making a page's document, the thumbnails after a
// save, a long book read as it is scrolled, a drag that reorders the book, removing
// pages, saving failures and closing.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPrinter>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/canvas/mdi_child.h"
#include "app/palettes/up_down.h"
#include "app/imageio/form_rasterize_option.h"
#include "app/project/form_nombre_adjust.h"
#include "app/project/form_new_project.h"
#include "app/project/form_page_add.h"
#include "app/project/form_print_out.h"
#include "app/project/form_project.h"
#include "app/project/form_project_delete.h"
#include "app/project/form_project_export.h"
#include "app/project/form_project_web.h"
#include "app/project/project_host.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_container.h"
#include "engine/files/vyp_project.h"
#include "engine/project/manga_project_view.h"
#include "engine/util/code_page.h"
#include "engine/util/config_file.h"
#include "engine/util/manga_string.h"
#include "platform/dialog_services.h"
#include "engine/util/font_list.h"
#include "tests/app/palettes/palette_env.h"
#include "tests/engine/run_tool.h"
#include "tests/engine/vector/box_font_source.h"

namespace sarn::test {
namespace {

class CProjectDialogsAnswer final : public IDialogServices {
 public:
  int MessageBox(ViewWindow, const std::u16string&, const std::u16string& text, uint32_t) override {
    texts.push_back(text);
    return answer;
  }
  bool ChooseColor(ViewWindow, uint32_t, uint32_t*, uint32_t*) override { return false; }
  bool BrowseFolder(ViewWindow, const std::u16string&, std::u16string*) override { return false; }
  std::vector<std::u16string> texts;
  int answer = kIdOk;
};

class CFakeProjectHost final : public IProjectHost {
 public:
  CFakeProjectHost() { area.resize(800, 600); }
  ~CFakeProjectHost() override {
    for (QMdiSubWindow* w : area.subWindowList()) delete w;
  }
  TMDIChild* AC() override { return qobject_cast<TMDIChild*>(area.activeSubWindow()); }
  bool AlreadyOpened(const std::u16string& path) override {
    for (TMDIChild* c : Children())
      if (c->core && c->core->title == path) return true;
    return false;
  }
  bool OpenDocument(const std::u16string& path, bool) override {
    opened.push_back(path);
    return false;
  }
  TMDIChild* CreateDocument(int width, int height, int dpi, int layerKind, int comicTemplate) override {
    made.push_back({width, height, dpi, layerKind, comicTemplate});
    auto* child = new TMDIChild(&system);
    auto doc = std::make_unique<CMangaEngine>(&align, &system);
    doc->Initialize(std::min(width, 64), std::min(height, 64), kLayer32bpp);
    doc->SetDpi(dpi);
    child->SetCore(std::move(doc));
    child->onSaved = [this](const std::u16string&, const std::u16string& path, bool) {
      if (project) project->UpdateThumb(path);
    };
    area.addSubWindow(child);
    child->show();
    area.setActiveSubWindow(child);
    return child;
  }
  void Activate(TMDIChild* child) override { area.setActiveSubWindow(child); }
  std::vector<TMDIChild*> Children() override {
    std::vector<TMDIChild*> all;
    for (QMdiSubWindow* w : area.subWindowList())
      if (auto* c = qobject_cast<TMDIChild*>(w)) all.push_back(c);
    return all;
  }
  void FormUpdate(int) override {}
  CConfigFile* Config() override { return &config; }
  int MaxTop(int y) const override { return std::max(y, 40); }
  int MainTop() const override { return 10; }
  std::u16string TemplateFolder() const override { return templates; }
  bool ProgressVisible() const override { return false; }

  struct TMade {
    int width, height, dpi, layerKind, comicTemplate;
  };
  QMdiArea area;
  CMangaSystem system;
  CMangaAlign align;
  CConfigFile config;
  std::u16string templates;
  std::vector<std::u16string> opened;
  std::vector<TMade> made;
  TFormProject* project = nullptr;
};

class FormProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PaletteApp();
    SetSLocale(kLocaleEnglish);
    SetDialogServices(&dialogs);
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override {
    SetDialogServices(nullptr);
    SetSLocale(kLocaleJapanese);
  }
  // A window with an open project of n pages saved in the temporary folder.
  std::unique_ptr<TFormProject> Open(int n) {
    auto form = std::make_unique<TFormProject>(&host);
    host.project = form.get();
    CMangaProjectView* view = form->View();
    view->SetPageNum(n);
    view->current = 0;
    view->path = Path("book.vyps");
    EXPECT_TRUE(view->Save());
    form->resize(230, 400);
    form->show();
    form->FormResize();
    return form;
  }
  std::u16string Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdU16String(); }
  QByteArray Saved() const {
    QFile f(dir.filePath(QStringLiteral("book.vyps")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // The application comes before the host's windows.
  struct TAppFirst {
    TAppFirst() { PaletteApp(); }
  } appFirst_;
  QTemporaryDir dir;
  CFakeProjectHost host;
  CProjectDialogsAnswer dialogs;
};

TEST_F(FormProjectTest, SettingsKeepOnlyWhatTheyMayHold) {
  {
    // No place kept: the default place, whatever else is there.
    ConfigSetNum(host.config, "ProjectWindow", "Width", 500);
    TFormProject form(&host);
    EXPECT_EQ(form.width(), 230);
    EXPECT_EQ(form.height(), 360);
    EXPECT_EQ(form.y(), 40);
    EXPECT_FALSE(form.restoreVisible);
  }
  ConfigSetNum(host.config, "ProjectWindow", "Left", 15);
  ConfigSetNum(host.config, "ProjectWindow", "ProjectThumbSize", 100);
  TFormProject odd(&host);
  EXPECT_EQ(odd.x(), 15);
  EXPECT_EQ(odd.width(), 500);
  EXPECT_TRUE(odd.restoreVisible);
  EXPECT_EQ(odd.View()->thumbSize, 70);
  ConfigSetNum(host.config, "ProjectWindow", "ProjectThumbSize", 150);
  ConfigSetBool(host.config, "ProjectWindow", "ProjectEmpty", true);
  TFormProject kept(&host);
  EXPECT_EQ(kept.View()->thumbSize, 150);
  EXPECT_TRUE(kept.Item("ManageExportEmptyItem")->isChecked());
  kept.SaveConfig();
  int size = 0;
  EXPECT_TRUE(ConfigGetNum(host.config, "ProjectWindow", "ProjectThumbSize", size));
  EXPECT_EQ(size, 150);
}

TEST_F(FormProjectTest, AWheelNotchScrollsAQuarterOfARow) {
  for (int size : {70, 150}) {
    auto form = Open(40);
    form->ResizeProjectThumb(size);
    ASSERT_TRUE(form->ScrollBarY->isEnabled());
    form->FormMouseWheel(true);
    EXPECT_EQ(form->ScrollBarY->value(), size / 4) << size;
    form->FormMouseWheel(false);
    form->FormMouseWheel(false);
    EXPECT_EQ(form->ScrollBarY->value(), 0) << size;
  }
}

// The project window sits at the screen's edge (and, never shown, at its corner):
// its dialogs open centred on the screen, not over it.
TEST_F(FormProjectTest, ItsDialogsOpenCentredOnTheScreen) {
  auto form = Open(2);
  form->move(0, 0);
  for (QDialog* dialog : std::initializer_list<QDialog*>{form->FormNewProject(), form->FormPageAdd()}) {
    for (int shown = 0; shown < 2; ++shown) {
      dialog->show();
      const QRect screen = dialog->screen()->availableGeometry();
      const QPoint off = dialog->frameGeometry().center() - screen.center();
      EXPECT_LE(off.manhattanLength(), 2) << dialog->metaObject()->className() << " " << off.x() << "," << off.y();
      // Moved away by the user and shown again: centred again.
      dialog->hide();
      dialog->move(0, 0);
    }
  }
}

// Opening page 1 of a book that begins at 1 proposes "0001"; OK makes the document,
// saves it as 0001.vyp and only then names the page, and the project file knows it.
TEST_F(FormProjectTest, ANewPageDocumentIsSavedThenNamed) {
  auto form = Open(8);
  QString proposed;
  bool wasNewTab = false;
  form->runDialog = [&](QDialog* dialog) {
    auto* add = qobject_cast<TFormPageAdd*>(dialog);
    if (!add) return false;
    proposed = add->EditFilename->text();
    wasNewTab = add->NewTabActive();
    add->UpdateControl();
    return add->BitBtnOk->isEnabled();
  };
  form->EditPage(0);
  EXPECT_EQ(proposed, QStringLiteral("0001"));
  EXPECT_TRUE(wasNewTab);
  ASSERT_EQ(host.made.size(), 1u);
  EXPECT_EQ(host.made[0].width, 1024);
  EXPECT_EQ(host.made[0].dpi, 600);
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("0001.vyp"))));
  EXPECT_EQ(form->View()->pages[0].filename, u"0001.vyp");
  EXPECT_TRUE(Saved().contains("filename=\"0001.vyp\""));
  EXPECT_TRUE(form->View()->pages[0].HoldsPicture());
  EXPECT_TRUE(dialogs.texts.empty());

  // Opening it again activates its window and opens nothing.
  form->EditPage(0);
  EXPECT_TRUE(host.opened.empty());
  EXPECT_EQ(host.made.size(), 1u);

  // A save of the page's window reloads its thumbnail; another document's does not.
  CMangaPage& page = form->View()->pages[0];
  page.DropPicture();
  form->UpdateThumb(Path("other.vyp"));
  EXPECT_FALSE(page.HoldsPicture());
  form->UpdateThumb(Path("0001.vyp"));
  EXPECT_TRUE(page.HoldsPicture());
}

TEST_F(FormProjectTest, ALongBookIsReadAsItIsScrolledAndThePageMenuReadsItsPage) {
  // 60 pages with documents; number 56's holds one comic guide and no thumbnail.
  constexpr int kPages = 60;
  constexpr int kGuide = 55;
  CMangaSystem system;
  CMangaEngine doc(nullptr, &system);
  ASSERT_TRUE(doc.Initialize(40, 60, kLayer32bpp));
  const std::string folder = dir.path().toStdString() + "/";
  ASSERT_TRUE(SaveVYPProject(&doc, utf8_to_unicode(folder + "page.vyp"), true, nullptr));
  const char* guide =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tavrik width=\"40\" height=\"60\" dpi=\"600\"><Layers>"
      "<Layer type=\"vector\"><S type=\"comic\" innerWidth=\"15\" innerHeight=\"22\" outerWidth=\"18\" "
      "outerHeight=\"25.7\" cutSize=\"0.3\" open=\"false\" openOffset=\"0\"/></Layer>"
      "</Layers></Tavrik>\n";
  std::string xml = "<?xml version=\"1.0\"?>\n<Project>";
  for (int i = 0; i < kPages; ++i) {
    const std::string name = std::to_string(100 + i) + ".vyp";
    if (i == kGuide) {
      ASSERT_TRUE(SaveVYPFile(utf8_to_unicode(folder + name), guide, nullptr, 0));
    } else {
      std::filesystem::copy_file(folder + "page.vyp", folder + name);
    }
    xml += "<Page filename=\"" + name + "\"/>";
  }
  QFile book(dir.filePath(QStringLiteral("book.vyps")));
  ASSERT_TRUE(book.open(QIODevice::WriteOnly));
  book.write((xml + "</Project>\n").c_str());
  book.close();

  TFormProject form(&host);
  host.project = &form;
  CMangaProjectView* view = form.View();
  bool missing = true;
  ASSERT_TRUE(view->Open(Path("book.vyps"), &missing));
  EXPECT_FALSE(missing);
  EXPECT_EQ(view->PictureReads(), 0);
  form.resize(230, 400);
  form.show();
  form.FormResize();
  // Only the rows in view were read.
  const int64_t first = view->PictureReads();
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 20);
  EXPECT_TRUE(view->pages[1].HoldsPicture());
  EXPECT_FALSE(view->pages[50].HoldsPicture());

  // The Page menu of a page the panel has not shown yet knows its comic guide.
  view->current = kGuide;
  form.PageItemClick();
  EXPECT_TRUE(form.Item("PageNombreAdjustItem")->isEnabled());
  EXPECT_TRUE(form.Item("PageNombreDisableItem")->isEnabled());
  EXPECT_EQ(view->PictureReads(), first);

  // Scrolled to the end, the last rows are read.
  ASSERT_TRUE(form.ScrollBarY->isEnabled());
  form.ScrollBarY->setValue(form.ScrollBarY->maximum());
  EXPECT_GT(view->PictureReads(), first);
  EXPECT_TRUE(view->pages[kPages - 1].HoldsPicture());
  EXPECT_FALSE(view->pages[kPages - 1].rect.IsNull());
}

TEST_F(FormProjectTest, APageWhoseDocumentCouldNotBeSavedStaysWithoutOne) {
  auto form = Open(2);
  // A page document name that already names a folder cannot be written.
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("0001.vyp")));
  form->runDialog = [&](QDialog* dialog) {
    auto* add = qobject_cast<TFormPageAdd*>(dialog);
    if (!add) return false;
    add->EditFilename->setText(QStringLiteral("0001x"));
    QDir(dir.path()).mkpath(QStringLiteral("0001x.vyp"));
    return true;
  };
  const QByteArray before = Saved();
  form->EditPage(0);
  EXPECT_TRUE(form->View()->pages[0].filename.empty());
  EXPECT_EQ(Saved(), before);
  EXPECT_FALSE(dialogs.texts.empty()) << "the failure was not told";
}

TEST_F(FormProjectTest, ATemplatePageWhoseTemplateDoesNotOpenIsNotNamed) {
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("tpl")));
  QFile t(dir.filePath(QStringLiteral("tpl/a.vyp")));
  ASSERT_TRUE(t.open(QIODevice::WriteOnly));
  t.close();
  host.templates = Path("tpl") + u"/";
  auto form = Open(2);
  form->runDialog = [&](QDialog* dialog) {
    auto* add = qobject_cast<TFormPageAdd*>(dialog);
    if (!add) return false;
    add->PageControl->setCurrentWidget(add->TabSheetTemplate);
    add->ListBoxTemplate->setCurrentRow(0);
    return true;
  };
  form->EditPage(0);
  ASSERT_EQ(host.opened.size(), 1u);
  EXPECT_EQ(host.opened[0], Path("tpl") + u"/a.vyp");
  EXPECT_TRUE(form->View()->pages[0].filename.empty());
}

TEST_F(FormProjectTest, ADragThatMovesAPageSavesTheBook) {
  auto form = Open(4);
  CMangaProjectView* view = form->View();
  // Pages told apart by their page-number offsets, which the file keeps.
  for (int i = 0; i < 4; ++i) view->pages[i].nombreAdjustX = 10 + i;
  form->UpdateView();
  const NRECT from = view->pages[3].rect;
  const NRECT to = view->pages[0].rect;
  ASSERT_GT(from.width, 0);
  ASSERT_GT(to.width, 0);
  form->FormMouseMove(from.x + from.width / 2, from.y + from.height / 2);
  form->FormMouseDown(from.x + from.width / 2, from.y + from.height / 2, 1);
  form->FormMouseMove(to.x + to.width / 2, to.y + to.height / 2);
  form->FormMouseUp(to.x + to.width / 2, to.y + to.height / 2, 1);
  EXPECT_EQ(view->pages[0].nombreAdjustX, 13);
  const QByteArray saved = Saved();
  ASSERT_GE(saved.indexOf("nombreAdjustX=\"13\""), 0) << "the new order was not saved";
  EXPECT_LT(saved.indexOf("nombreAdjustX=\"13\""), saved.indexOf("nombreAdjustX=\"10\""));
}

TEST_F(FormProjectTest, RemoveAndInsertChangeTheBookAndSaveIt) {
  auto form = Open(5);
  form->View()->current = 1;
  form->runDialog = [](QDialog* dialog) {
    if (auto* del = qobject_cast<TFormProjectDelete*>(dialog)) del->UpDown->SetPosition(3);
    return true;
  };
  form->PageRemoveItemClick();
  EXPECT_EQ(form->View()->pages.size(), 2u);
  EXPECT_EQ(Saved().count("<Page "), 2);
  form->PageInsertItemClick();
  EXPECT_EQ(form->View()->pages.size(), 3u);
  EXPECT_EQ(Saved().count("<Page "), 3);
  // One page left: it cannot be removed.
  form->View()->SetPageNum(1);
  form->View()->current = 0;
  form->PageItemClick();
  EXPECT_FALSE(form->Item("PageRemoveItem")->isEnabled());
}

TEST_F(FormProjectTest, ASaveThatFailsIsToldAndCloseHidesTheWindow) {
  auto form = Open(2);
  form->View()->path = Path("gone/book.vyps");
  form->PageSpreadItemClick();
  ASSERT_EQ(dialogs.texts.size(), 1u);
  EXPECT_NE(dialogs.texts[0].find(u"Failed to save the file"), std::u16string::npos);
  form->View()->path = Path("book.vyps");
  form->ManageCloseItemClick();
  EXPECT_TRUE(form->View()->IsClosed());
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(Saved().contains("spread=\"true\""));
}

TEST_F(FormProjectTest, DoubleClickWithAModifierDoesNothing) {
  auto form = Open(2);
  int shown = 0;
  form->runDialog = [&](QDialog*) {
    ++shown;
    return false;
  };
  const NRECT r = form->View()->pages[0].rect;
  form->FormMouseMove(r.x + 1, r.y + 1);
  form->FormDblClick(Qt::ControlModifier);
  EXPECT_EQ(shown, 0);
  form->FormDblClick(Qt::NoModifier);
  EXPECT_EQ(shown, 1);
}

// Manage > Export > Web Image: the folder, the options, blank pages when asked for,
// one message naming the page that could not be read, and the overwrite question
// that a later export into the same folder asks first.
TEST_F(FormProjectTest, WebExportWritesPagesAndNamesTheFailedOnes) {
  auto form = Open(2);
  CMangaProjectView* view = form->View();
  view->Page(0)->filename = u"missing.vyp";
  form->Item("ManageExportEmptyItem")->setChecked(true);
  QDir(dir.path()).mkdir(QStringLiteral("out"));
  const std::u16string out = Path("out") + u"/";
  form->chooseFolder = [&] { return out; };
  int shown = 0;
  form->runDialog = [&](QDialog* dialog) {
    auto* web = qobject_cast<TFormProjectWeb*>(dialog);
    if (!web) return false;
    ++shown;
    EXPECT_EQ(web->UpDownBegin->value(), 1);
    EXPECT_EQ(web->UpDownTo->value(), 2);
    web->ComboBoxWidth->setEditText(QStringLiteral("40"));
    web->ComboBoxHeight->setEditText(QStringLiteral("40"));
    return true;
  };
  form->ManageExportWebItemClick();
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(QFile::exists(QString::fromStdU16String(out + u"0001.png")));
  EXPECT_TRUE(QFile::exists(QString::fromStdU16String(out + u"0002.png")));
  ASSERT_EQ(dialogs.texts.size(), 1u);
  EXPECT_NE(dialogs.texts[0].find(u"exported: 1"), std::u16string::npos);

  // Into the same folder: asked first; Cancel ends it before the options.
  dialogs.texts.clear();
  dialogs.answer = kIdCancel;
  form->ManageExportWebItemClick();
  EXPECT_EQ(shown, 1);
  ASSERT_EQ(dialogs.texts.size(), 1u);
  EXPECT_EQ(dialogs.texts[0], u"Proceed to overwrite the file?");

  // A size that is no whole number ends the export without a file.
  QFile::remove(QString::fromStdU16String(out + u"0002.png"));
  form->runDialog = [&](QDialog* dialog) {
    auto* web = qobject_cast<TFormProjectWeb*>(dialog);
    if (web) web->ComboBoxWidth->setEditText(QStringLiteral("abc"));
    return web != nullptr;
  };
  dialogs.texts.clear();
  form->ManageExportWebItemClick();
  EXPECT_FALSE(QFile::exists(QString::fromStdU16String(out + u"0002.png")));
  EXPECT_TRUE(dialogs.texts.empty());
}

// A cancelled folder picker ends the PSD export before its options.
TEST_F(FormProjectTest, PsdExportEndsWithoutAFolder) {
  auto form = Open(1);
  form->chooseFolder = [] { return std::u16string(); };
  bool shown = false;
  form->runDialog = [&](QDialog*) { return shown = true; };
  form->ManageExportPSDItemClick();
  EXPECT_FALSE(shown);
}

// The page-number settings write every change into the project while the dialog is
// open; Cancel puts all seven settings back, OK keeps them (10.5 points stay 10.5).
TEST_F(FormProjectTest, NombreSettingsPreviewLiveAndCancelRestores) {
  auto form = Open(2);
  CMangaProjectView* view = form->View();
  view->nombre = true;
  CMangaNombreInfo& info = view->nombreInfo;
  info.pos = 1;
  info.adjustX = 3;
  info.adjustY = -2;
  info.size = 10.5;
  info.font = u"NoSuchFace";
  info.edgePixel = 4;
  info.edgeEnabled = true;
  const CMangaNombreInfo before = info;
  TFormProjectExport* dialog = form->FormProjectExport();
  form->runDialog = [&](QDialog* d) {
    EXPECT_EQ(d, dialog);
    EXPECT_EQ(dialog->ComboBoxPt->currentText(), QStringLiteral("10.5"));
    dialog->ComboBoxAlign->setCurrentIndex(3);
    emit dialog->ComboBoxAlign->activated(3);
    EXPECT_FALSE(dialog->EditInsideMm->isEnabled());
    dialog->ComboBoxPt->setEditText(QStringLiteral("18"));
    dialog->ComboBoxEdge->setEditText(QStringLiteral("7"));
    dialog->CheckBoxEdge->click();
    EXPECT_FALSE(dialog->ComboBoxEdge->isEnabled());
    dialog->UpDownInside->SetPosition(-1000);
    dialog->UpDownUpper->Click(true);
    // Live: the project holds the dialog's values while it is open.
    EXPECT_EQ(info.pos, 3);
    EXPECT_EQ(info.size, 18.0);
    EXPECT_EQ(info.edgePixel, 7);
    EXPECT_FALSE(info.edgeEnabled);
    EXPECT_EQ(info.adjustX, -1000);
    EXPECT_EQ(info.adjustY, -1);
    EXPECT_EQ(info.font, dialog->ComboBoxFont->currentText().toStdU16String());
    return false;
  };
  form->ManageNombreItemClick();
  EXPECT_EQ(info.pos, before.pos);
  EXPECT_EQ(info.adjustX, before.adjustX);
  EXPECT_EQ(info.adjustY, before.adjustY);
  EXPECT_EQ(info.size, before.size);
  EXPECT_EQ(info.font, before.font);
  EXPECT_EQ(info.edgePixel, before.edgePixel);
  EXPECT_EQ(info.edgeEnabled, before.edgeEnabled);

  // Opened and closed with OK untouched: the size keeps its decimals.
  form->runDialog = [](QDialog*) { return true; };
  form->ManageNombreItemClick();
  EXPECT_EQ(info.size, 10.5);
  EXPECT_EQ(info.edgePixel, 4);
  // A bad size keeps it and the edge width after it.
  form->runDialog = [&](QDialog*) {
    dialog->ComboBoxPt->setEditText(QStringLiteral("abc"));
    dialog->ComboBoxEdge->setEditText(QStringLiteral("6"));
    return true;
  };
  form->ManageNombreItemClick();
  EXPECT_EQ(info.size, 10.5);
  EXPECT_EQ(info.edgePixel, 4);
}


// Manage > Export > Print: the compositing options, the print dialog with one copy
// that cannot be changed, then one job per page; on a printer that prints into a
// file each page gets its own file, so that no page replaces another.
TEST_F(FormProjectTest, PrintExportPrintsEveryPageAsItsOwnJob) {
  auto form = Open(2);
  form->Item("ManageExportEmptyItem")->setChecked(true);
  EXPECT_TRUE(form->Item("ManageExportPrintItem")->isEnabled());
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setResolution(300);
  printer.setPageSize(QPageSize(QPageSize::A5));
  form->FormPrintOut()->SetPrinter(&printer);
  std::vector<QString> shown;

  // No file to print into: no printer, told before any dialog.
  form->runDialog = [&](QDialog* dialog) {
    shown.push_back(dialog->objectName());
    return true;
  };
  form->ManageExportPrintItemClick();
  EXPECT_TRUE(shown.empty());
  ASSERT_EQ(dialogs.texts.size(), 1u);
  EXPECT_EQ(dialogs.texts[0], u"The printer could not be obtained.");
  dialogs.texts.clear();

  const QString pdf = dir.filePath(QStringLiteral("book.pdf"));
  printer.setOutputFileName(pdf);
  printer.setCopyCount(3);
  form->runDialog = [&](QDialog* dialog) {
    shown.push_back(dialog->objectName());
    if (auto* options = qobject_cast<TFormRasterizeOption*>(dialog)) {
      EXPECT_EQ(options->ComboBoxBpp->currentIndex(), 1);
      EXPECT_FALSE(options->ComboBoxBpp->isEnabled());
    }
    if (auto* print = qobject_cast<TFormPrintOut*>(dialog)) {
      EXPECT_FALSE(print->EditNum->isEnabled());
      EXPECT_EQ(print->UpDownNum->Position(), 1);
      EXPECT_EQ(print->printInfo.dpiX, 300);
    }
    return true;
  };
  form->ManageExportPrintItemClick();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], QStringLiteral("FormPrintOut"));
  EXPECT_TRUE(dialogs.texts.empty());
  EXPECT_EQ(printer.copyCount(), 1);
  EXPECT_EQ(printer.outputFileName(), pdf) << "the chosen file is put back";
  for (const char* name : {"book-0001.pdf", "book-0002.pdf"}) {
    const QString page = dir.filePath(QString::fromLatin1(name));
    ASSERT_TRUE(QFile::exists(page)) << name;
    if (HaveTool("pdfinfo")) {
      const RunResult r = RunTool("pdfinfo '" + page.toStdString() + "'");
      EXPECT_NE(r.out.find("Pages:           1"), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("(A5)"), std::string::npos) << r.out;
    }
  }
  EXPECT_FALSE(QFile::exists(pdf));

  // Cancel in the print dialog prints nothing.
  QFile::remove(dir.filePath(QStringLiteral("book-0001.pdf")));
  form->runDialog = [&](QDialog* dialog) { return qobject_cast<TFormPrintOut*>(dialog) == nullptr; };
  form->ManageExportPrintItemClick();
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("book-0001.pdf"))));
  form->FormPrintOut()->SetPrinter(nullptr);
}

// Page > Nombre > Adjust per page: the offsets go into the page while the dialog is
// open; Cancel puts the page back, OK keeps them and saves the book.
TEST_F(FormProjectTest, PageAdjustPreviewsLiveAndCancelRestores) {
  auto form = Open(2);
  CMangaProjectView* view = form->View();
  view->current = 1;
  CMangaPage* page = view->Page(1);
  page->nombreAdjustX = 4;
  page->nombreAdjustY = -3;
  page->nombrePos = 2;
  TFormNombreAdjust* dialog = form->FormNombreAdjust();
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ノンブル位置の調整 (ページ補正)"));
  form->runDialog = [&](QDialog* d) {
    EXPECT_EQ(d, dialog);
    EXPECT_EQ(dialog->EditInsideMm->text(), QStringLiteral("4"));
    EXPECT_EQ(dialog->EditUpperMm->text(), QStringLiteral("-3"));
    dialog->UpDownInside->Click(true);
    dialog->EditUpperMm->setText(QStringLiteral("-1000"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
    QApplication::sendEvent(dialog->EditUpperMm, &release);
    EXPECT_EQ(page->nombreAdjustX, 5);
    EXPECT_EQ(page->nombreAdjustY, -1000);
    return false;
  };
  form->PageNombrePageAdjustItemClick();
  EXPECT_EQ(page->nombreAdjustX, 4);
  EXPECT_EQ(page->nombreAdjustY, -3);
  EXPECT_EQ(page->nombrePos, 2);
  EXPECT_FALSE(Saved().contains("nombreAdjustX=\"5\""));

  form->runDialog = [&](QDialog*) {
    dialog->UpDownInside->SetPosition(1000);
    dialog->UpDownUpper->SetPosition(7);
    return true;
  };
  form->PageNombrePageAdjustItemClick();
  EXPECT_EQ(page->nombreAdjustX, 1000);
  EXPECT_EQ(page->nombreAdjustY, 7);
  EXPECT_TRUE(Saved().contains("nombreAdjustX=\"1000\""));
  // After the dialog has closed its events reach no page.
  dialog->UpDownInside->Click(false);
  EXPECT_EQ(page->nombreAdjustX, 1000);

  // Without a current page nothing opens.
  view->current = -1;
  bool opened = false;
  form->runDialog = [&](QDialog*) { return opened = true; };
  form->PageNombrePageAdjustItemClick();
  EXPECT_FALSE(opened);
}

// The page-number settings' sample: the ten digits in the chosen font, black on
// grey, with a white edge when the edge is on.
TEST(ProjectExportSample, DrawsTheDigitsInTheChosenFont) {
  PaletteApp();
  test::CBoxFontSource font;
  CFontList fonts;
  fonts.AddFont(u"Box", nullptr);
  TFormProjectExport form(&fonts);
  auto count = [&](uint32_t word) {
    int n = 0;
    const CImage32& image = form.PreviewImage();
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) n += image.PixelAddress(x, y)->Word() == word;
    return n;
  };
  EXPECT_EQ(count(0xFF000000u), 0) << "nothing drawn before the font list is filled";
  form.FirstInit();
  EXPECT_EQ(form.ComboBoxFont->currentText(), QStringLiteral("Box"));
  EXPECT_GT(count(0xFF000000u), 100);
  EXPECT_GT(count(0xFF808080u), 100);
  EXPECT_EQ(count(0xFFFFFFFFu), 0);
  // 6 points at 600 dpi: the digits are 50 pixels high.
  int top = -1, bottom = -1;
  for (int y = 0; y < form.PreviewImage().height; ++y)
    for (int x = 0; x < form.PreviewImage().width; ++x)
      if (form.PreviewImage().PixelAddress(x, y)->Word() == 0xFF000000u) {
        if (top < 0) top = y;
        bottom = y;
      }
  EXPECT_NEAR(bottom - top + 1, 50, 2);
  form.ComboBoxEdge->setEditText(QStringLiteral("3"));
  form.CheckBoxEdge->click();
  EXPECT_GT(count(0xFFFFFFFFu), 100);
}

}  // namespace
}  // namespace sarn::test
