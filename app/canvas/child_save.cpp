// The canvas window's part of saving: the save dialog, the export dialog and the
// questions of the writer road, shown on this window.

#include <algorithm>

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QSlider>

#include "app/canvas/form_export.h"
#include "app/canvas/mdi_child.h"
#include "app/l10n/child_str.h"
#include "app/l10n/translate/translators.h"
#include "engine/document/progress_link.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/path_util.h"
#include "engine/util/show_dialog.h"
#include "engine/view/manga_view_floating.h"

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
  bool PSDOptionDialog(TPSDSaveChoice* choice) override {
    return child_->psdOptionDialog && child_->psdOptionDialog(choice);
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
  // Only around the writing itself: a progress window shown earlier would stand over
  // the export dialog and the merge question while they wait for the user.
  void BeforeProgress() override { ProgressLink().BeforeProgress(false); }
  void AfterProgress() override { ProgressLink().AfterProgress(); }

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

// The save dialog: entries 1 to 7 of the filter, the proposed name in the start
// folder; the chosen path, empty when cancelled.
std::u16string RunSaveDialog(QWidget* parent, const std::u16string& start, const std::u16string& name,
                             int filterIndex) {
  // The filter comes in pairs: the text shown, then the pattern. Qt filters by the
  // last parenthesised part of the text, so a text that does not end in its pattern
  // (the .yrv entry names its companion file) gets the pattern added.
  const QStringList parts = QString::fromStdU16String(SaveDialogFilter()).split(u'|');
  QStringList names;
  QStringList suffixes;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString pattern = parts[i + 1];
    const QString shown = parts[i];
    const QString bracketed = QLatin1Char('(') + pattern + QLatin1Char(')');
    names << (shown.endsWith(bracketed) ? shown : shown + QLatin1Char(' ') + bracketed);
    suffixes << pattern.mid(pattern.lastIndexOf(QLatin1Char('.')) + 1);
  }
  QFileDialog dialog(parent, QString(), QString::fromStdU16String(start));
  dialog.setObjectName(QStringLiteral("SaveDialog"));
  // The same dialog on every desktop, like the open dialog.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(names);
  // A name typed without an extension takes that of the chosen entry (".vyp" first).
  const int first = std::clamp(filterIndex, 1, static_cast<int>(names.size())) - 1;
  dialog.selectNameFilter(names.value(first));
  dialog.setDefaultSuffix(suffixes.value(first));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, names, suffixes](const QString& filter) {
    const int index = static_cast<int>(names.indexOf(filter));
    if (index >= 0) dialog.setDefaultSuffix(suffixes[index]);
  });
  dialog.selectFile(QString::fromStdU16String(name));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first().toStdU16String();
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

bool TMDIChild::SaveProjectFolder(const std::u16string& folder) {
  const std::u16string& path = core->title;
  const std::u16string name = path == u"Untitled" ? path : NameWithoutExt(path);
  const int filterIndex = SaveFilterIndex(path);
  const std::u16string start = folder.empty() ? GetFileFolder(*lastSaveFile) : folder;
  std::u16string chosen;
  if (chooseSaveFile) {
    chosen = chooseSaveFile(start, name, filterIndex);
  } else {
    chosen = RunSaveDialog(this, start, name, filterIndex);
  }
  if (chosen.empty()) return false;
  bool cancelled = false;
  if (ExportProject(chosen, LowerFileExt(chosen), &cancelled, true)) {
    *lastSaveFile = chosen;
    return true;
  }
  if (!cancelled && !lastSave.explained) ShowDialog(Window(), ChildStr(kSaveMsgFailed), kDialogWarning, kDialogOk);
  return false;
}

bool TMDIChild::ExportProject(const std::u16string& path, const std::u16string& extension, bool* cancelled,
                              bool addToRecent) {
  CChildQuestions questions(this);
  const std::u16string oldPath = core->title;
  // The writers report to the progress window that the road opens around them (no
  // wait cursor over the whole road: its dialogs wait for the user).
  if (takeSaveOptions) takeSaveOptions(&saveOptions);
  saveOptions.progress = ProgressLink().MangaCallback();
  // A part lifted for a move or a transform is saved where it came from: its layer
  // takes back its pixels for the save, by an exchange that allocates nothing, and
  // the cut after it, so that the part floats on.
  CMangaViewFloating* floating = view.floating.get();
  CMangaLayer* lifted = floating && floating->Pending() ? core->ActiveLayer() : nullptr;
  if (lifted && !floating->RestoreFloating(lifted)) {
    ShowDialog(Window(), NotEnoughMemoryText(), kDialogWarning, kDialogOk);
    lastSave = TSaveResult{TSaveOutcome::Failed, true};
    return false;
  }
  lastSave = sarn::ExportProject(core.get(), &undo, path, extension, &questions, &saveOptions);
  if (lifted) floating->CutAgain(lifted);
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
  // Made for this one use, after the translation pass: it translates itself.
  TranslateExport();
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
