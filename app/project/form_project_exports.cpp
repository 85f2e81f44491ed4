// The project window's exports: every page as a PSD file or as a web image into a
// chosen folder. The engine does the work on private copies of the pages; this side
// picks the folder, asks before overwriting, shows the options and the progress,
// and tells the user at the end which pages could not be written.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QSpinBox>

#include "app/imageio/form_psd_option.h"
#include "app/l10n/project_str.h"
#include "app/project/form_project.h"
#include "app/project/form_project_web.h"
#include "app/project/project_host.h"
#include "app/project/project_messages.h"
#include "engine/document/progress_link.h"
#include "engine/project/manga_project_view.h"
#include "engine/project/project_export.h"
#include "engine/util/show_dialog.h"
#include "platform/qt/qt_view_surface.h"

namespace sarn {

namespace {

// The page range of a project: the first and last page numbers.
void SetExportRange(QSpinBox* from, QSpinBox* to, int begin, int count) {
  // The count is taken as at least 1, so begin 1 with 12 pages gives 1 to 12 and an empty project
  // still gets 1 to 1; both boxes share the whole range and start at its two ends.
  const int last = begin + std::max(1, count) - 1;
  from->setRange(begin, last);
  to->setRange(begin, last);
  from->setValue(begin);
  to->setValue(last);
}

}  // namespace

std::u16string TFormProject::ChooseExportFolder() {
  // A set chooseFolder replaces the system dialog and its answer is used as given.
  if (chooseFolder) return chooseFolder();
  const QString dir = QFileDialog::getExistingDirectory(this, QString(), QString::fromStdU16String(Folder()));
  // An empty answer means cancelled; both export commands stop on it.
  if (dir.isEmpty()) return {};
  std::u16string folder = dir.toStdU16String();
  // dir is not empty here, so back() has a character to read; the '/' lets a file name be appended
  // straight on.
  if (folder.back() != u'/') folder += u'/';
  return folder;
}

TProjectExportContext TFormProject::ExportContext() const {
  TProjectExportContext context;
  // Without a host, alignment, system and fonts keep the context's defaults.
  if (host_) {
    context.align = host_->Align();
    context.system = host_->System();
    context.fonts = host_->Fonts();
  }
  context.progress = ProgressLink().MangaCallback();
  return context;
}

void TFormProject::TellExportResult(const TProjectExportResult& result) {
  // Nothing is shown when every page was written.
  if (result.Ok()) return;
  ShowDialog(ToViewWindow(this), ExportFailedPagesMessage(result.FailedPages()), kDialogWarning, kDialogOk);
}

void TFormProject::ManageExportPSDItemClick() {
  // With no pages the command stops before any folder is asked for.
  if (view_->pages.empty()) return;
  const std::u16string folder = ChooseExportFolder();
  if (folder.empty()) return;
  auto ask = [this] {
    return ShowDialog(ToViewWindow(this), Str(0), kDialogWarning, kDialogOkCancel) == kDialogResultOk;
  };
  // ConfirmProjectExportOverwrite calls ask to warn with string 0; a false result stops before the
  // options dialog opens.
  if (!ConfirmProjectExportOverwrite(*view_, folder, TProjectExportKind::kPSD, ask)) return;

  // Made for this use: the save road's own PSD dialog keeps its choices and its name.
  TFormPSDOption form(nullptr, this);
  // The flag makes the dialog its own top-level window.
  form.setWindowFlag(Qt::Window, true);
  form.EnableRange(true);
  form.LabelDepth->setEnabled(true);
  form.ComboBoxBpp->setEnabled(true);
  // Index 1 is the default depth; it becomes depth 1 below, and any other index depth 0.
  form.ComboBoxBpp->setCurrentIndex(1);
  // Pages are always written merged.
  form.CheckBoxCombine->setChecked(true);
  form.CheckBoxCombine->setEnabled(false);
  form.CheckBoxColor->setEnabled(true);
  form.CheckBoxColor->setChecked(true);
  form.CheckBoxHalftone->setEnabled(true);
  SetExportRange(form.UpDownBegin, form.UpDownTo, view_->begin, static_cast<int>(view_->pages.size()));
  // Cancel ends the command with nothing written.
  if (!RunDialog(&form)) return;

  TProjectPSDExport options;
  options.folder = folder;
  options.from = form.UpDownBegin->value();
  options.to = form.UpDownTo->value();
  options.depth = form.ComboBoxBpp->currentIndex() == 1 ? 1 : 0;
  options.compress = form.CheckBoxCompress->isChecked();
  options.forceColor = form.CheckBoxColor->isChecked();
  options.ignoreHalftone = form.CheckBoxHalftone->isChecked();
  options.ignoreText = form.CheckBoxIgnoreText->isChecked();
  // Whether empty pages are written follows the check mark of the Manage menu item.
  options.emptyPages = Item("ManageExportEmptyItem")->isChecked();
  CProgressBracket bracket(false);
  const TProjectExportResult result = ExportProjectPSD(*view_, options, ExportContext());
  // The progress bracket is closed before the result message is shown.
  bracket.Close();
  TellExportResult(result);
}

void TFormProject::ManageExportWebItemClick() {
  if (view_->pages.empty()) return;
  const std::u16string folder = ChooseExportFolder();
  if (folder.empty()) return;
  auto ask = [this] {
    return ShowDialog(ToViewWindow(this), Str(1), kDialogWarning, kDialogOkCancel) == kDialogResultOk;
  };
  if (!ConfirmProjectExportOverwrite(*view_, folder, TProjectExportKind::kWeb, ask)) return;

  // The web dialog is the window's own instance, so choices not reset here carry over from the
  // last export; the page-number box can be used only when the project's nombre flag is set.
  TFormProjectWeb* form = formProjectWeb_.get();
  form->CheckBoxNombre->setEnabled(view_->nombre);
  form->ComboBoxBpp->setCurrentIndex(1);
  form->ComboBoxFormat->setCurrentIndex(0);
  SetExportRange(form->UpDownBegin, form->UpDownTo, view_->begin, static_cast<int>(view_->pages.size()));
  if (!RunDialog(form)) return;

  TProjectWebExport options;
  // A width or height that does not read ends the export with nothing written.
  if (!ReadWebExportSide(form->ComboBoxWidth->currentText().toStdU16String(), &options.maxWidth) ||
      !ReadWebExportSide(form->ComboBoxHeight->currentText().toStdU16String(), &options.maxHeight))
    return;
  options.folder = folder;
  options.from = form->UpDownBegin->value();
  options.to = form->UpDownTo->value();
  options.depth = form->ComboBoxBpp->currentIndex() == 1 ? 1 : 0;
  // Format index 0 maps to 0 and any other index to 1.
  options.format = form->ComboBoxFormat->currentIndex() == 0 ? 0 : 1;
  options.cut = form->CheckBoxCut->isChecked();
  options.nombre = form->CheckBoxNombre->isChecked();
  options.forceColor = form->CheckBoxIgnoreLayercolor->isChecked();
  options.ignoreHalftone = form->CheckBoxIgnoreHalftone->isChecked();
  options.emptyPages = Item("ManageExportEmptyItem")->isChecked();
  CProgressBracket bracket(false);
  const TProjectExportResult result = ExportProjectWeb(*view_, options, ExportContext());
  bracket.Close();
  TellExportResult(result);
}

}  // namespace sarn
