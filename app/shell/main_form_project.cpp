// The main window's projects: the project window and its host link, File > New
// Project and opening a project file.

#include <QDir>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/canvas/mdi_child.h"
#include "app/l10n/main_str.h"
#include "app/project/form_new_project.h"
#include "app/project/form_project.h"
#include "app/shell/main_form.h"
#include "app/shell/progress.h"
#include "app/shell/project_host_link.h"
#include "engine/project/manga_project_view.h"
#include "engine/util/path_util.h"
#include "engine/util/show_dialog.h"
#include "engine/util/system.h"
#include "platform/qt/qt_view_surface.h"

namespace sarn {

// ---------------------------------------------------------------- host link

TMDIChild* CShellProjectHost::AC() { return form_->AC(); }

// CShellProjectHost forwards each request from the project window to the main form and its
// members.
bool CShellProjectHost::AlreadyOpened(const std::u16string& path) { return form_->AlreadyOpened(path); }

bool CShellProjectHost::OpenDocument(const std::u16string& path, bool addToRecent) {
  return form_->OpenProject(path, addToRecent, false);
}

// New pages get an opaque white background; layerKind arrives as an int and is cast to the layer
// type.
TMDIChild* CShellProjectHost::CreateDocument(int width, int height, int dpi, int layerKind, int comicTemplate) {
  return form_->CreateDocument(width, height, dpi, static_cast<TLayerType>(layerKind), false,
                               TBpp32(0xFF, 0xFF, 0xFF, 0xFF), comicTemplate);
}

void CShellProjectHost::Activate(TMDIChild* child) {
  // A null child is ignored. Otherwise its subwindow is made active and given the focus.
  if (!child) return;
  form_->MDIArea()->setActiveSubWindow(child);
  child->setFocus();
}

std::vector<TMDIChild*> CShellProjectHost::Children() {
  std::vector<TMDIChild*> children;
  // Only subwindows that are TMDIChild are listed, in the area's order.
  for (QMdiSubWindow* w : form_->MDIArea()->subWindowList())
    if (auto* child = qobject_cast<TMDIChild*>(w)) children.push_back(child);
  return children;
}

void CShellProjectHost::FormUpdate(int flags) { form_->FormUpdate(flags); }

CConfigFile* CShellProjectHost::Config() { return &form_->MainConfig.ConfigStore; }

int CShellProjectHost::MaxTop(int y) const { return form_->MaxTop(y); }

int CShellProjectHost::MainTop() const { return form_->geometry().top(); }

std::u16string CShellProjectHost::TemplateFolder() const { return form_->TemplateFolder; }

bool CShellProjectHost::ProgressVisible() const { return sarn::ProgressVisible(); }

CFontList* CShellProjectHost::Fonts() { return &form_->FontList; }

CMangaSystem* CShellProjectHost::System() { return &form_->MangaSystem; }

CMangaAlign* CShellProjectHost::Align() { return form_->Palettes().Align(); }

// ---------------------------------------------------------------- the window

TFormProject* TMainForm::FormProject() {
  // Made on first use. The host is created first because the project window is built over its
  // pointer, and both live as long as the form.
  if (!formProject_) {
    projectHost_ = std::make_unique<CShellProjectHost>(this);
    formProject_ = std::make_unique<TFormProject>(projectHost_.get(), this);
  }
  return formProject_.get();
}

namespace {

// The folder of a path without its trailing '/', as the recent folders keep it.
std::u16string ProjectFolderOf(const std::u16string& path) {
  std::u16string folder = GetFileFolder(path);
  // A lone "/" is kept as it is. For "/a/b/", "/a/b" is returned.
  if (folder.size() > 1 && folder.back() == u'/') folder.pop_back();
  return folder;
}

}  // namespace

void TMainForm::ActionFileProjectExecute() {
  TFormProject* project = FormProject();
  TFormNewProject* form = project->FormNewProject();
  form->setWindowTitle(NStr(35));
  form->LabelPageNum->setEnabled(true);
  form->ComboBoxPageNum->setEnabled(true);
  form->InitTemplate();
  // When a dialog runner is set, it decides instead of the modal exec; chooseProjectFile below
  // likewise replaces the file dialog.
  const bool ok = runProjectDialog ? runProjectDialog(form) : form->exec() == QDialog::Accepted;
  if (!ok) {
    AfterSelectMenu();
    return;
  }
  QString chosen;
  if (chooseProjectFile) {
    chosen = chooseProjectFile();
  } else {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("vyps"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilter(QStringLiteral("tavrik project (*.vyps)"));
    // A cancelled dialog leaves chosen empty, which ends the command below.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) chosen = dialog.selectedFiles().first();
  }
  if (chosen.isEmpty()) {
    AfterSelectMenu();
    return;
  }
  const std::u16string path = chosen.toStdU16String();
  // One project to a folder: its pages are the folder's documents.
  bool taken = false;
  // Any file in the target folder ending in ".vyps" counts, whatever its case, including the
  // chosen file itself if it already exists.
  for (const QString& name : QDir(QString::fromStdU16String(GetFileFolder(path))).entryList(QDir::Files))
    if (name.toLower().endsWith(QStringLiteral(".vyps"))) taken = true;
  if (taken) {
    ShowDialog(ToViewWindow(this), MainStr(36), kDialogWarning, kDialogOk);
    AfterSelectMenu();
    return;
  }
  CMangaProjectView* view = project->View();
  // The dialog's settings go into the view before the page numbering is set up and the path
  // assigned, so the first save writes them to the chosen file.
  form->SetSetting(true, view);
  view->InitNombre();
  view->path = path;
  if (view->IsClosed() || !project->SaveProject()) {
    // A project whose file could not be written is not opened.
    view->Close();
    AfterSelectMenu();
    return;
  }
  project->show();
  project->FormResize();
  // The file is added to the recent files and its folder to the recent folders only after a
  // successful save.
  MRUFiles.Add(path);
  MRUFolders.Add(ProjectFolderOf(path));
  AfterSelectMenu();
}

// Returns false when the file does not read, or when the user declines to go on with missing
// pages; only the second case sets *declined.
bool TMainForm::OpenProjectFile(const std::u16string& path, bool addToRecent, bool* declined) {
  TFormProject* project = FormProject();
  CMangaProjectView* view = project->View();
  CursorHandle cursor = BeginWaitCursor();
  bool missing = false;
  // A file that does not read leaves the open project as it was.
  const bool result = view->Open(path, &missing);
  EndWaitCursor(cursor);
  if (!result) return false;
  // `missing` reports pages the project lists but could not find. Cancelling resets the view to an
  // empty project and hides the window.
  if (missing && ShowDialog(ToViewWindow(this), MainStr(12) + u"\n\n" + MainStr(13), kDialogWarning,
                            kDialogOkCancel) != kDialogResultOk) {
    view->InitProject();
    project->hide();
    *declined = true;
    return false;
  }
  project->show();
  project->FormResize();
  // With addToRecent false, the recent lists are left untouched.
  if (addToRecent) {
    MRUFiles.Add(path);
    MRUFolders.Add(ProjectFolderOf(path));
  }
  return true;
}

}  // namespace sarn
