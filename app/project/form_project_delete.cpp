/*
 * Builds the page-removal dialog: a count field driven by an up-down control, a label with the
 * page numbers that will go, and a disabled list of those pages' documents. The caller sets
 * project before showing it. Each key release in the count field and each up-down click rebuilds
 * the label and list through UpdateCaption, and OK or Cancel close the dialog with accept or
 * reject.
 */
#include "app/project/form_project_delete.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/l10n/project_delete_str.h"
#include "app/palettes/up_down.h"
#include "engine/project/manga_project_view.h"
#include "engine/util/manga_string.h"
#include "engine/util/string_util.h"

namespace sarn {

TFormProjectDelete::TFormProjectDelete(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormProjectDelete"));
  setWindowTitle(QStringLiteral("ページの削除"));
  setModal(true);
  EditNum = new QLineEdit(QStringLiteral("1"));
  EditNum->setObjectName(QStringLiteral("EditNum"));
  EditNum->setFixedWidth(60);
  // The up-down keeps the count between 1 and 999, starts at 1 and writes its value into EditNum.
  UpDown = new TUpDown(nullptr, EditNum, 1, 999, 1);
  UpDown->setObjectName(QStringLiteral("UpDown"));
  LabelPage = new QLabel(QStringLiteral("ページ"));
  LabelPage->setObjectName(QStringLiteral("LabelPage"));
  LabelTarget = new QLabel(QStringLiteral("XXXXXXXX (XX ～ XX)"));
  LabelTarget->setObjectName(QStringLiteral("LabelTarget"));
  ListBox = new QListWidget;
  ListBox->setObjectName(QStringLiteral("ListBox"));
  ListBox->setEnabled(false);
  BitBtnOk = new QPushButton(QStringLiteral("OK"));
  BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
  BitBtnOk->setDefault(true);
  BitBtnCancel = new QPushButton(QStringLiteral("キャンセル"));
  BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  auto* count = new QHBoxLayout;
  count->addWidget(EditNum);
  count->addWidget(UpDown);
  count->addWidget(LabelPage);
  count->addStretch();
  auto* grid = new QGridLayout(this);
  grid->addLayout(count, 0, 0, 1, 3);
  grid->addWidget(LabelTarget, 1, 0, 1, 3);
  grid->addWidget(ListBox, 2, 0, 1, 3);
  grid->setColumnStretch(0, 1);
  grid->addWidget(BitBtnOk, 3, 1);
  grid->addWidget(BitBtnCancel, 3, 2);
  resize(202, 205);
  UpDown->onClick = [this](bool) { UpdateCaption(); };
  EditNum->installEventFilter(this);
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormProjectDelete", this);
}

TFormProjectDelete::~TFormProjectDelete() = default;

bool TFormProjectDelete::eventFilter(QObject* watched, QEvent* event) {
  // Typing changes the count without an up-down click, so the caption is rebuilt on each key
  // release; the event still goes on to the base filter.
  if (watched == EditNum && event->type() == QEvent::KeyRelease) UpdateCaption();
  return QDialog::eventFilter(watched, event);
}

void TFormProjectDelete::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus with the text selected lets the user type a new count straight over the old one.
  EditNum->setFocus();
  EditNum->selectAll();
}

std::u16string TFormProjectDelete::Str(int id) const { return ProjectDeleteStr(id); }
QString TFormProjectDelete::NStr(int id) const { return QString::fromStdU16String(ProjectDeleteStr(id)); }

void TFormProjectDelete::UpdateCaption() {
  ListBox->clear();
  // With no project the list stays empty and the label keeps whatever text it had.
  if (!project) return;
  const int n = UpDown->Position();
  // Shown numbers are begin plus the zero-based index: with begin 1 and current 4 the first page
  // is 5, and a count of 3 gives the range 5 to 7 through string 1.
  const int first = project->begin + project->current;
  SParam(0, IntToStringN(first));
  if (n == 1) {
    LabelTarget->setText(NStr(0));
  } else {
    SParam(1, IntToStringN(first + n - 1));
    LabelTarget->setText(NStr(1));
  }
  for (int i = 0; i < n; ++i) {
    const CMangaPage* page = project->Page(project->current + i);
    // Indexes that Page returns null for are skipped, so a count running past the last page lists
    // fewer names than it counts.
    if (!page) continue;
    // A page with no document file is listed under string 2.
    ListBox->addItem(page->filename.empty() ? NStr(2) : QString::fromStdU16String(page->filename));
  }
}

}  // namespace sarn
