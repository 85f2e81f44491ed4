// The main window's file handling: opening files by type, making documents and
// their canvas windows, File > New and Open, the recent lists and the least Save As.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMdiArea>
#include <QMenu>

#include <tinyxml2.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "app/canvas/mdi_child.h"
#include "app/l10n/main_str.h"
#include "app/shell/file_types.h"
#include "app/project/form_project.h"
#include "app/shell/form_new.h"
#include "app/shell/main_form.h"
#include "app/shell/save_options_link.h"
#include "app/shell/main_form_document.h"
#include "app/shell/main_form_env.h"
#include "engine/ops/save_road.h"
#include "app/shell/open_preview.h"
#include "app/shell/progress.h"
#include "app/shell/recent_menu.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/files/rvl_file.h"
#include "engine/files/vyp_project.h"
#include "engine/files/yrv_project.h"
#include "engine/imageio/psd_reader.h"
#include "engine/imageio/psd_util.h"
#include "engine/ops/open_image.h"
#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/util/file_probe.h"
#include "engine/util/manga_string.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/path_util.h"
#include "engine/util/show_dialog.h"
#include "engine/util/system.h"
#include "engine/util/xml_file.h"
#include "engine/vector/manga_vector.h"
#include "platform/qt/qt_view_surface.h"
#include "platform/qt/qt_text.h"

namespace sarn {

namespace {


// The folder of a path without its trailing '/', as the recent folders keep it.
std::u16string FolderOf(const std::u16string& path) {
  std::u16string folder = GetFileFolder(path);
  if (folder.size() > 1 && folder.back() == u'/') folder.pop_back();
  return folder;
}

// A document that opened with layers whose pixels were partly lost: the user is told
// which, once, and the window counts as changed, so that closing it asks first and
// saving over the file (with less than it held) is a choice, never a quiet overwrite.
void ReportDamagedLayers(ViewWindow owner, TMDIChild* child, const CYRVOpenInfo& info) {
  if (info.damagedLayers.empty() || !child || !child->core) return;
  child->core->modified = true;
  if (child->undo.changeCount == 0) child->undo.changeCount = 1;
  std::u16string text = MainStr(48) + u"\n";
  for (const std::u16string& name : info.damagedLayers) text += u"\n" + name;
  ShowDialog(owner, text, kDialogWarning, kDialogOk);
}

// A PSD whose layers could not be read opened as its merged image: the user is told
// once, and the window counts as changed, so that saving the one layer over the
// layered file is a choice.
void ReportFlattenedPsd(ViewWindow owner, TMDIChild* child, const std::u16string& path) {
  if (!child || !child->core) return;
  child->core->modified = true;
  if (child->undo.changeCount == 0) child->undo.changeCount = 1;
  ShowDialog(owner, PSDLayersUnreadMessage() + u"\n\n" + path, kDialogWarning, kDialogOk);
}

// Remembers the document name of a canvas window each time it is asked to close, so
// that its lock is given back under the name it had when it went away.
class CChildCloseWatch final : public QObject {
 public:
  CChildCloseWatch(TMDIChild* child, std::shared_ptr<std::u16string> name)
      : QObject(child), child_(child), name_(std::move(name)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == child_ && event->type() == QEvent::Close && child_->core) *name_ = child_->core->title;
    return false;
  }

 private:
  TMDIChild* child_;
  std::shared_ptr<std::u16string> name_;
};

}  // namespace

// ---------------------------------------------------------------- canvas windows

TMDIChild* TMainForm::NewChildWindow() {
  auto* child = new TMDIChild(&MangaSystem);
  // Every save of the window, from the menus or from its close question, moves the
  // lock and enters the recent lists; the side files follow the settings.
  child->onSaved = [this, child](const std::u16string& oldPath, const std::u16string& path, bool addToRecent) {
    ChildSaved(child, oldPath, path, addToRecent);
  };
  child->takeSaveOptions = [this](TSaveOptions* options) { TakeSaveOptions(MainConfig, options); };
  // "Yes" to the close question saves as File > Save would; unset, the answer saved
  // nothing and a quit that asked it silently stayed.
  child->saveProject = [child](const std::u16string& path) { return child->SaveProject(path, true); };
  child->saveProjectAs = [child] { child->SaveProject(); };
  child->lastSaveFile = &MainConfig.LastSaveFile;
  child->psdOptionDialog = [child](TPSDSaveChoice* choice) { return PSDOptionDialog(child->core.get(), choice); };
  child->komaDivDialog = [this](int* rows, int* columns, std::u16string* marginX, std::u16string* marginY,
                                int* unit) { return KomaDivDialog(&MangaSystem, rows, columns, marginX, marginY, unit); };
  mdiArea_->addSubWindow(child);
  auto name = std::make_shared<std::u16string>();
  child->installEventFilter(new CChildCloseWatch(child, name));
  childReleases_.push_back(connect(child, &QObject::destroyed, this, [this, name] {
    // After the main window closed every lock is gone already (and lock.xml with
    // them); releasing again would write the list anew.
    if (!closed_ && !name->empty()) LockRelease(*name);
  }));
  child->show();
  mdiArea_->setActiveSubWindow(child);
  return child;
}

TMDIChild* TMainForm::CreateNewChild(const CImage32* image32, const CImage8* image8, const CImage1* image1,
                                     int dpi) {
  CursorHandle cursor = BeginWaitCursor();
  auto engine = std::make_unique<CMangaEngine>(nullptr, &MangaSystem);
  bool ok = false;
  // SetImage never throws; it ends false when the layer's memory cannot be had.
  if (image32) ok = engine->SetImage(*image32);
  if (image8) ok = engine->SetImage(*image8);
  if (image1) ok = engine->SetImage(*image1);
  TMDIChild* child = nullptr;
  // An image that could not become a document (no memory) makes no window.
  if (ok) {
    engine->SetDpi(dpi);
    child = NewChildWindow();
    child->SetCore(std::move(engine));
    SetChildViewSetting(child);
  }
  EndWaitCursor(cursor);
  return child;
}

void AddComicGuide(CMangaEngine* engine, int comicTemplate) {
  int layerIndex = 0;
  CMangaLayer* layer = engine->AddLayerVector(&layerIndex, false);
  if (!layer) return;
  layer->name = MainStr(31);
  int objectIndex = 0;
  if (CMangaVector* guide = layer->vectors.add(&objectIndex)) {
    guide->SetParent(engine);
    guide->prop.type = kVectorComic;
    guide->prop.name = MainStr(14 + comicTemplate);
    if (comicTemplate == 0 || comicTemplate == 2) {
      InitComicTemplatePro(&guide->prop.comic);
    } else {
      InitComicTemplateDoujin(&guide->prop.comic);
    }
    guide->prop.comic.open = comicTemplate >= 2;
    guide->ResizeThumb();
    guide->UpdateThumb();
  }
  if (engine->layers.Count() >= 2) {
    engine->layers.insert(0, engine->ActiveIndex());
    engine->SetActive(1);
  }
}

TMDIChild* TMainForm::CreateDocument(int width, int height, int dpi, TLayerType layerKind,
                                     bool opaqueBackground, TBpp32 backgroundColour, int comicTemplate) {
  // Sizes outside the canvas range are clamped before anything is built.
  width = std::clamp(width, 1, 32760);
  height = std::clamp(height, 1, 32760);
  // A page that memory cannot hold makes no window; the user is told so.
  const CMemoryWatch watch;
  std::unique_ptr<CMangaEngine> engine;
  try {
    engine = std::make_unique<CMangaEngine>(nullptr, &MangaSystem);
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage();
  }
  if (!engine || !engine->Initialize(width, height, layerKind)) {
    engine.reset();
    ShowDialog(ToViewWindow(this), watch.Short() ? watch.Text() : NotEnoughMemoryText(), kDialogWarning,
               kDialogOk);
    return nullptr;
  }
  engine->SetDpi(dpi);
  if (opaqueBackground) {
    engine->checkerBG = false;
    engine->bgColor = backgroundColour;
    engine->bgColor.a = 0xFF;
  }
  // Paper presets 0-3 are comic pages: a vector layer "Background" under the first
  // layer holds the page guide.
  if (comicTemplate >= 0 && comicTemplate <= 3) AddComicGuide(engine.get(), comicTemplate);
  TMDIChild* child = NewChildWindow();
  if (!child) return nullptr;
  child->SetCore(std::move(engine));
  SetChildViewSetting(child);
  child->FormResize();
  return child;
}

void TMainForm::SetChildViewSetting(TMDIChild* child) {
  if (!child) return;
  // The new window's layout is settled first, so that the view knows the client
  // size the document is fitted into.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  child->FormResize();
  if (MangaSystem.fitZoom && child->core && child->core->width > 0 && child->core->height > 0) {
    const double ratio = std::min(static_cast<double>(child->view.ClientWidth()) / child->core->width,
                                  static_cast<double>(child->view.ClientHeight()) / child->core->height);
    // A document that fits at 100 % keeps the zoom the window was made with.
    if (ratio < 1.0) {
      child->Zoom(ratio);
      child->ZoomOut(true);
    }
  }
  child->view.SetViewCenter();
  child->viewReady = true;
  child->UpdateCaption();
  child->UpdateView();
}

void TMainForm::AfterOpenProject(TMDIChild* child, const std::u16string& path, bool addToRecent) {
  if (!child) return;
  SetChildViewSetting(child);
  if (AC()) RefreshAll();
  if (addToRecent) {
    MRUFiles.Add(path);
    MRUFolders.Add(FolderOf(path));
  }
  if (child->core) child->core->title = path;
  child->UpdateCaption();
}

bool TMainForm::LackFont(const CMangaEngine& engine) {
  std::vector<std::u16string> names;
  engine.UsedFonts(names);
  if (names.empty()) return false;
  if (!fontsListed) {
    FontList.ListUpFonts(SLocale() == kLocaleJapanese);
    fontsListed = true;
  }
  for (const std::u16string& n : names)
    if (!FontList.FontExists(n)) return true;
  return false;
}

void TMainForm::FontCaution(const CMangaEngine& engine) {
  std::vector<std::u16string> names;
  engine.UsedFonts(names);
  if (names.empty()) return;
  if (!fontsListed) {
    FontList.ListUpFonts(SLocale() == kLocaleJapanese);
    fontsListed = true;
  }
  std::u16string missing;
  for (const std::u16string& n : names)
    if (!FontList.FontExists(n)) missing += n + u"\n";
  if (!missing.empty()) ShowDialog(nullptr, MainStr(30) + u"\n\n" + missing, kDialogWarning, kDialogOk);
}

bool TMainForm::AlreadyOpened(const std::u16string& path) const {
  const std::u16string name = LowerExt(path) == u".yrvbin" ? ChangeFileExt(path, u".yrv") : path;
  for (QMdiSubWindow* w : mdiArea_->subWindowList()) {
    auto* child = qobject_cast<TMDIChild*>(w);
    if (child && child->core && child->core->title == name) return true;
  }
  return false;
}

// ---------------------------------------------------------------- opening

bool TMainForm::OpenProject(const std::u16string& path, bool addToRecent, bool /*unused*/) {
  const ViewWindow owner = ToViewWindow(this);
  if (path.empty() || !IsFileExists(path)) {
    ShowDialog(owner, path + u"\n\n" + MainStr(32), kDialogWarning, kDialogOk);
    return false;
  }
  const std::u16string ext = LowerExt(path);
  // A pair is known, saved and locked by its XML file's name.
  const bool pair = ext == u".yrv" || ext == u".yrvbin";
  const std::u16string docName = ext == u".yrvbin" ? ChangeFileExt(path, u".yrv") : path;

  // A brush script goes to the brush palette as a new brush; no window opens.
  if (ext == u".bs") {
    Palettes().BrushDropScript(path);
    return false;
  }

  if (LockInfo.enabled) {
    const std::u16string lockPath = docName + u".lock";
    if (IsFileExists(lockPath)) {
      const std::u16string user = CLockInfo::ReadLockUser(lockPath);
      if (ShowDialog(owner, MainStr(6) + u"\n\n" + user, kDialogWarning, kDialogOkCancel) != kDialogResultOk)
        return false;
    }
  } else if (AlreadyOpened(path)) {
    if (ShowDialog(owner, path + u"\n\n" + MainStr(33), kDialogInformation, kDialogOkCancel) !=
        kDialogResultOk)
      return false;
  }

  bool success = false;
  bool tooManyLayers = false;
  // Memory that runs out anywhere on the way ends this open alone, with its own
  // message; every document already open stays as it was.
  const CMemoryWatch watch;
  try {
    if (ext == u".vyp") {
      CProgressBracket bracket(false);
      auto engine = std::make_unique<CMangaEngine>(nullptr, &MangaSystem);
      CYRVOpenInfo info;
      const bool ok = OpenVYPProject(engine.get(), path, &FontList, &info, bracket.Callback());
      bracket.Close();
      tooManyLayers = info.tooManyLayers;
      if (ok) {
        TMDIChild* child = NewChildWindow();
        child->SetCore(std::move(engine));
        AfterOpenProject(child, path, addToRecent);
        ReportDamagedLayers(owner, child, info);
        FontCaution(*child->core);
        success = true;
      }
    } else if (ext == u".vyps") {
      bool declined = false;
      success = OpenProjectFile(path, addToRecent, &declined);
      if (declined) return false;
    } else if (pair) {
      if (!IsFileExists(docName)) {
        ShowDialog(nullptr, MainStr(42) + u"\n\n" + docName, kDialogWarning, kDialogOk);
        return false;
      }
      const std::u16string companion = ChangeFileExt(docName, u".yrvbin");
      if (!IsFileExists(companion)) {
        ShowDialog(nullptr, MainStr(43) + u"\n\n" + companion, kDialogWarning, kDialogOk);
        return false;
      }
      CProgressBracket bracket(false);
      auto engine = std::make_unique<CMangaEngine>(nullptr, &MangaSystem);
      CYRVOpenInfo info;
      const uint32_t length = GetFileSize(companion);
      // A record file of 2 GiB or more is no document of ours.
      const bool ok = length <= 0x7FFFFFFFu &&
                      OpenYRVProject(engine.get(), docName, companion, 0, static_cast<int>(length), &FontList,
                                     &info, bracket.Callback());
      bracket.Close();
      tooManyLayers = info.tooManyLayers;
      if (ok) {
        TMDIChild* child = NewChildWindow();
        child->SetCore(std::move(engine));
        AfterOpenProject(child, docName, addToRecent);
        ReportDamagedLayers(owner, child, info);
        FontCaution(*child->core);
        success = true;
      }
    } else if (ext == u".psd") {
      // A greyscale file may open as ink on transparent layers, which takes a quarter
      // of the memory; the user decides. A failed read is not retried as a flat image.
      const bool ink = CPSDUtil::CheckPSDGray(path) &&
                       ShowDialog(owner, MainStr(21), kDialogInformation, kDialogYesNo) == kDialogResultYes;
      CProgressBracket bracket(false);
      auto engine = std::make_unique<CMangaEngine>(nullptr, &MangaSystem);
      TPSDOpenInfo info;
      const bool ok = OpenPSD(path, engine.get(), true, ink, bracket.Callback(), &info);
      bracket.Close();
      if (ok) {
        TMDIChild* child = NewChildWindow();
        child->SetCore(std::move(engine));
        AfterOpenProject(child, path, addToRecent);
        if (info.layersUnread) ReportFlattenedPsd(owner, child, path);
        success = true;
      }
      tooManyLayers = info.tooManyLayers;
    } else if (ext == u".rvl") {
      // A vector layer of its own becomes a document of one vector layer on the canvas
      // size the file names; a file that names none, or does not read, opens nothing.
      CursorHandle cursor = BeginWaitCursor();
      tinyxml2::XMLDocument doc;
      const TVectorLayerCanvas canvas =
          LoadXmlFile(path, &doc) ? VectorLayerCanvas(doc) : TVectorLayerCanvas();
      auto engine = std::make_unique<CMangaEngine>(nullptr, &MangaSystem);
      CMangaLayer* layer = nullptr;
      if (canvas.width > 0 && engine->Initialize(canvas.width, canvas.height)) {
        engine->SetDpi(300);
        int at = 0;
        // Named as the first layer of a new document is: "Layer" (message 28) and 1.
        if ((layer = engine->AddLayerVector(&at, false)))
          layer->name = S(static_cast<TMangaString>(28)) + u"1";
      }
      if (layer) {
        CProgressBracket bracket(false);
        if (!OpenVectorLayer(layer, &doc, &FontList, bracket.Callback())) layer = nullptr;
        bracket.Close();
      }
      if (layer) {
        layer->OnUpdate();
        engine->merged->AddDirty();
        TMDIChild* child = NewChildWindow();
        child->SetCore(std::move(engine));
        child->undo.Clear();
        AfterOpenProject(child, path, addToRecent);
        success = true;
      }
      EndWaitCursor(cursor);
    } else {
      // Image files: each format's own reader by extension, then the loader that
      // chooses by extension for whatever that did not read (JPEG comes only that way).
      CImage32 image32;
      CImage8 image8;
      CImage1 image1;
      int depth = 0;
      int dpi = 600;
      CProgressBracket bracket(false);
      const bool ok = OpenImage(path, image32, image8, image1, &depth, &dpi, bracket.Callback());
      bracket.Close();
      TMDIChild* child = nullptr;
      if (ok && depth == 8) {
        child = CreateNewChild(nullptr, &image8, nullptr, dpi);
      } else if (ok && depth == 1) {
        child = CreateNewChild(nullptr, nullptr, &image1, dpi);
      } else if (ok) {
        child = CreateNewChild(&image32, nullptr, nullptr, dpi);
      }
      if (child) {
        AfterOpenProject(child, path, addToRecent);
        success = true;
      }
    }
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage();
    success = false;
  }

  if (!success) {
    if (tooManyLayers) {
      ShowDialog(owner, PSDTooManyLayersMessage() + u"\n\n" + path, kDialogWarning, kDialogOk);
    } else if (!watch.Short()) {
      ShowDialog(owner, MainStr(34) + u"\n\n" + path, kDialogWarning, kDialogOk);
    } else if (!watch.Shown()) {
      ShowDialog(owner, watch.Text() + u"\n\n" + path, kDialogWarning, kDialogOk);
    }
    return false;
  }
  if (addToRecent) MainConfig.LastOpenFile = docName;
  if (LockInfo.enabled && !SettingsFolder.empty()) LockInfo.LockAdd(SettingsFolder, docName);
  return true;
}

void TMainForm::OpenFileByType(const std::u16string& path, bool remember) {
  emit openRequested(Q(path), remember);
  OpenProject(path, remember, false);
}

bool TMainForm::OpenProjectDialog(const std::u16string& initialFolder) {
  int filterIndex = MainConfig.LastOpenIndex;
  QStringList files;
  if (chooseOpenFiles) {
    files = chooseOpenFiles(Q(initialFolder));
  } else {
    files = OpenPictureDialog(this, Q(initialFolder), QtNameFilters(OpenImageFilter()), &filterIndex);
  }
  if (files.isEmpty()) return false;
  bool result = false;
  for (const QString& f : files) result = OpenProject(f.toStdU16String(), true, false);
  if (result) MainConfig.LastOpenIndex = filterIndex;
  return result;
}

void TMainForm::ActionFileOpenExecute() {
  const std::u16string& last = MainConfig.LastOpenFile;
  OpenProjectDialog(last.empty() ? std::u16string() : GetFileFolder(last));
  AfterSelectMenu();
}

// ---------------------------------------------------------------- File > New

TFormNew* TMainForm::FormNew() {
  if (!formNew_)
    formNew_ = std::make_unique<TFormNew>(&MainConfig.ConfigStore, SettingsFolder, TemplateFolder, this);
  return formNew_.get();
}

void TMainForm::ActionFileNewExecute() {
  TFormNew* form = FormNew();
  form->Prepare();
  if (form->exec() == QDialog::Accepted) {
    if (form->SizePageActive()) {
      form->model.dpiText = form->ComboBoxDpi->currentText().toStdString();
      TNewDocumentRequest request;
      TMangaStyle style;
      if (form->model.Request(&request, &style)) {
        form->styles.Add(style);
        CreateDocument(request.width, request.height, request.dpi, request.layerKind,
                       request.opaqueBackground, request.backgroundColour, request.comicTemplate);
      }
    } else {
      const std::u16string path = form->TemplateFilename();
      if (!path.empty() && OpenProject(path, false, false)) {
        if (TMDIChild* child = AC(); child && child->core) {
          // A document made from a template is a new one: its first save asks for
          // a name and stamps a fresh creation time.
          if (LockInfo.enabled && !SettingsFolder.empty())
            LockInfo.LockRelease(SettingsFolder, child->core->title);
          child->core->title = u"Untitled";
          child->core->createTime = 0;
          child->core->rev = 0;
          child->UpdateCaption();
        }
      }
    }
  }
  AfterSelectMenu();
}

// ---------------------------------------------------------------- recent lists

void TMainForm::FillRecentMenus() {
  QAction* files = Item(QStringLiteral("FileRecentFileItem"));
  QAction* folders = Item(QStringLiteral("FileRecentFolderItem"));
  QAction* saveFolders = Item(QStringLiteral("FileSaveAsFolderItem"));
  files->setEnabled(MRUFiles.count > 0);
  folders->setEnabled(MRUFolders.count > 0);
  saveFolders->setEnabled(MRUFolders.count > 0 && AC() != nullptr);
  // One project at a time: a new one only while the project window is away.
  if (QAction* project = Item(QStringLiteral("FileNewProjectItem")))
    project->setEnabled(!formProject_ || !formProject_->isVisible());
  for (int i = 0; i < 16; ++i) {
    QAction* a = Item(QStringLiteral("ReOpenItem%1").arg(i));
    a->setVisible(i < MRUFiles.count);
    a->setEnabled(i < MRUFiles.count);
    if (i < MRUFiles.count) a->setText(Q(RecentFilePrefix(i) + MRUFiles.entries[i]));
  }
  for (int i = 0; i < 8; ++i) {
    for (const char* name : {"ReOpenFolder%1", "ReSaveFolder%1"}) {
      QAction* a = Item(QString::fromLatin1(name).arg(i));
      if (!a) continue;
      a->setVisible(i < MRUFolders.count);
      a->setEnabled(i < MRUFolders.count);
      if (i < MRUFolders.count) a->setText(Q(RecentFolderPrefix(i) + MRUFolders.entries[i]));
    }
  }
}

bool TMainForm::OpenMRUFile(int index) {
  if (index < 0 || index >= MRUFiles.count) return false;
  const std::u16string path = MRUFiles.entries[index];
  bool result = false;
  if (IsLoadableExt(LowerExt(path))) {
    result = OpenProject(path, true, false);
  } else {
    ShowDialog(ToViewWindow(this), MainStr(20), kDialogInformation, kDialogOk);
  }
  AfterSelectMenu();
  return result;
}

bool TMainForm::OpenMRUFolder(int index) {
  if (index < 0 || index >= MRUFolders.count) return false;
  AfterSelectMenu();
  return OpenProjectDialog(MRUFolders.entries[index]);
}

bool TMainForm::SaveMRUFolder(int index) {
  if (index < 0 || index >= MRUFolders.count || !AC()) return false;
  AfterSelectMenu();
  return SaveAsDialog(MRUFolders.entries[index]);
}

// ---------------------------------------------------------------- Save As

bool TMainForm::SaveChildAs(TMDIChild* child, const std::u16string& path) {
  if (!child || !child->core || path.empty()) return false;
  // The window's save to a known path: it refuses an extension it cannot write with
  // its own message, and opens the progress window around the writing. The lock and
  // the recent lists follow only a save that succeeded (ChildSaved), so a failed or
  // cancelled one keeps the document's lock.
  if (child->SaveProject(path, true)) return true;
  if (child->lastSave.outcome != TSaveOutcome::Cancelled && !child->lastSave.explained) {
    ShowDialog(ToViewWindow(this), MainStr(46) + u"\n\n" + path, kDialogWarning, kDialogOk);
  }
  return false;
}

void TMainForm::ChildSaved(TMDIChild* child, const std::u16string& oldPath, const std::u16string& path,
                           bool addToRecent) {
  if (oldPath != path) {
    LockRelease(oldPath);
    if (LockInfo.enabled && !SettingsFolder.empty()) LockInfo.LockAdd(SettingsFolder, path);
  }
  if (addToRecent) {
    MRUFiles.Add(path);
    MRUFolders.Add(FolderOf(path));
  }
  if (child) {
    // The JPEG quality chosen last is where the slider starts next time, in every
    // window and the next session.
    if (SaveFormatOf(LowerFileExt(path)) == TSaveFormat::Jpeg) {
      MainConfig.JpegQuality = child->saveOptions.jpegQuality;
    }
    child->UpdateCaption();
  }
  // A page of the open project shows what was just saved.
  if (formProject_) formProject_->UpdateThumb(path);
}

bool TMainForm::SaveAsDialog(const std::u16string& folder) {
  TMDIChild* child = AC();
  if (!child || !child->core) return false;
  return child->SaveProjectFolder(folder);
}

void TMainForm::ActionFileSaveAsExecute() {
  // The document's own folder with its name proposed; an unsaved one: "Untitled" in
  // the folder of "LastSaveFile".
  if (TMDIChild* child = AC(); child && child->core) child->SaveProject();
  AfterSelectMenu();
}

// ---------------------------------------------------------------- menu wiring

void TMainForm::ConnectFileMenu() {
  auto hook = [this](const char* name, auto fn) {
    QAction* a = Item(QString::fromLatin1(name));
    if (!a) return;
    a->setEnabled(true);
    connect(a, &QAction::triggered, this, [this, fn] { RunWatched(AC(), fn); });
  };
  hook("FileNewItem", [this] { ActionFileNewExecute(); });
  hook("FileNewClipItem", [this] { ActionFileClipboardExecute(); });
  hook("FileNewProjectItem", [this] { ActionFileProjectExecute(); });
  hook("FileOpenItem", [this] { ActionFileOpenExecute(); });
  hook("FileSaveAsItem", [this] { ActionFileSaveAsExecute(); });
  hook("FileShortcutItem", [this] { ActionFileShortcutExecute(); });
  hook("FileEnvItem", [this] { ActionFileEnvExecute(this); });
  hook("FileQuitItem", [this] { close(); });
  // Undo and redo of the active canvas window; the Edit menu's own state handling
  // comes with the edit commands.
  hook("EditUndoItem", [this] {
    if (TMDIChild* child = AC()) child->UndoRedo(0);
    AfterSelectMenu();
  });
  hook("EditRedoItem", [this] {
    if (TMDIChild* child = AC()) child->UndoRedo(1);
    AfterSelectMenu();
  });
  for (int i = 0; i < 16; ++i) {
    QAction* a = Item(QStringLiteral("ReOpenItem%1").arg(i));
    connect(a, &QAction::triggered, this, [this, i] { OpenMRUFile(i); });
  }
  for (int i = 0; i < 8; ++i) {
    if (QAction* a = Item(QStringLiteral("ReOpenFolder%1").arg(i)))
      connect(a, &QAction::triggered, this, [this, i] { OpenMRUFolder(i); });
    if (QAction* a = Item(QStringLiteral("ReSaveFolder%1").arg(i)))
      connect(a, &QAction::triggered, this, [this, i] { SaveMRUFolder(i); });
  }
  if (QAction* file = Item(QStringLiteral("FileItem")); file && file->menu())
    connect(file->menu(), &QMenu::aboutToShow, this, [this] { FillRecentMenus(); });
  FillRecentMenus();
}

}  // namespace sarn
