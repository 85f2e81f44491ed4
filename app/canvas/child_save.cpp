// The canvas window's part of saving: the save dialog, the export dialog and the
// questions of the writer road, shown on this window.

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QSlider>

#include "app/canvas/form_export.h"
#include "app/canvas/mdi_child.h"
#include "app/l10n/child_str.h"
#include "engine/util/path_util.h"
#include "engine/util/show_dialog.h"

namespace sarn {
namespace {

constexpr int kMaxSide = 32760;

class CChildQuestions final : public ISaveQuestions {
 public:
  explicit CChildQuestions(TMDIChild* child) : child_(child) {}
  bool ExportDialog(int* w, int* h, bool alphaPossible, bool* alphaOn, int* quality) override {
    return child_->ExportDialog(w, h, alphaPossible, alphaOn, quality);
  }
  bool MergeQuestion() override {
    return ShowDialog(child_->Window(), ChildStr(kSaveMsgMergeQuestion), kDialogInformation, kDialogOkCancel) ==
           kDialogResultOk;
  }
  void ShowMessage(int id, const std::u16string& suffix) override {
    ShowDialog(child_->Window(), ChildStr(id) + suffix, kDialogWarning, kDialogOk);
  }
  void ShowText(const std::u16string& text) override {
    ShowDialog(child_->Window(), text, kDialogWarning, kDialogOk);
  }
  void ClearScrollCache() override { child_->view.DisposeScrollCache(); }
  void ArrangeHeapBeforeSave() override { child_->view.ArrangeHeapBeforeSave(&w_, &h_); }
  void ArrangeHeapAfterSave() override { child_->view.ArrangeHeapAfterSave(w_, h_); }

 private:
  TMDIChild* child_;
  int w_ = 1;
  int h_ = 1;
};

std::u16string NameWithoutExt(const std::u16string& path) {
  std::u16string name = GetFileName(path);
  const size_t dot = name.rfind(u'.');
  if (dot != std::u16string::npos) name.resize(dot);
  return name;
}

}  // namespace

void TMDIChild::SaveProject() {
  const std::u16string& path = core->title;
  SaveProjectFolder(path == u"Untitled" ? std::u16string() : GetFileFolder(path));
}

bool TMDIChild::SaveProject(const std::u16string& path, bool addToRecent) {
  CChildQuestions questions(this);
  const std::u16string ext = LowerFileExt(path);
  if (SaveFormatOf(ext) == TSaveFormat::None) {
    questions.ShowMessage(kSaveMsgCannotOverwrite, u"");
    lastSave = TSaveResult{TSaveOutcome::Failed, true};
    return false;
  }
  bool cancelled = false;
  return ExportProject(path, ext, &cancelled, addToRecent);
}

void TMDIChild::SaveProjectFolder(const std::u16string& folder) {
  const std::u16string& path = core->title;
  const std::u16string name = path == u"Untitled" ? path : NameWithoutExt(path);
  const int filterIndex = SaveFilterIndex(path);
  const std::u16string start = folder.empty() ? GetFileFolder(lastSaveFile) : folder;
  std::u16string chosen;
  if (chooseSaveFile) {
    chosen = chooseSaveFile(start, name, filterIndex);
  } else {
    QStringList filters;
    for (const QString& part : QString::fromStdU16String(SaveDialogFilter()).split(u'|')) filters << part;
    QStringList names;
    for (int i = 0; i + 1 < filters.size(); i += 2) names << filters[i];
    QFileDialog dialog(this, QString(), QString::fromStdU16String(start));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(names);
    dialog.selectNameFilter(names.value(filterIndex - 1));
    dialog.setDefaultSuffix(QStringLiteral("vyp"));
    dialog.selectFile(QString::fromStdU16String(name));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
      chosen = dialog.selectedFiles().first().toStdU16String();
    }
  }
  if (chosen.empty()) return;
  bool cancelled = false;
  if (ExportProject(chosen, LowerFileExt(chosen), &cancelled, true)) {
    lastSaveFile = chosen;
  } else if (!cancelled && !lastSave.explained) {
    ShowDialog(Window(), ChildStr(kSaveMsgFailed), kDialogWarning, kDialogOk);
  }
}

bool TMDIChild::ExportProject(const std::u16string& path, const std::u16string& extension, bool* cancelled,
                              bool addToRecent) {
  CChildQuestions questions(this);
  const std::u16string oldPath = core->title;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  lastSave = sarn::ExportProject(core.get(), &undo, path, extension, &questions, &saveOptions);
  QApplication::restoreOverrideCursor();
  if (cancelled) *cancelled = lastSave.outcome == TSaveOutcome::Cancelled;
  if (!lastSave.Saved()) {
    UpdateViewDirty();
    return false;
  }
  if (onSaved) onSaved(oldPath, path, addToRecent);
  FormResize();
  UpdateCaption();
  return true;
}

bool TMDIChild::ExportDialog(int* width, int* height, bool alphaPossible, bool* alphaOn, int* quality) {
  *width = std::clamp(*width, 1, kMaxSide);
  *height = std::clamp(*height, 1, kMaxSide);
  if (exportDialog) return exportDialog(width, height, alphaPossible, alphaOn, quality);
  TFormExport form(this);
  form.width = *width;
  form.height = *height;
  form.CheckBoxAlpha->setChecked(*alphaOn);
  form.CheckBoxAlpha->setEnabled(alphaPossible);
  const bool jpeg = *quality != 0;
  form.LabelJpeg->setEnabled(jpeg);
  form.LabelJpegValue->setEnabled(jpeg);
  form.TrackBarJpeg->setEnabled(jpeg);
  if (jpeg) form.TrackBarJpeg->setValue(*quality);
  form.UpdateCaption();
  if (form.exec() != QDialog::Accepted) return false;
  *alphaOn = form.CheckBoxAlpha->isChecked();
  if (jpeg) *quality = form.TrackBarJpeg->value();
  return true;
}

}  // namespace sarn
