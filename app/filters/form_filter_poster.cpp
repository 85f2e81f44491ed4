/*
 * Builds the posterization dialog, whose level count is the position of the up-down paired with
 * the edit. Each arrow click, keystroke or Preview toggle calls UpdateView, which shows
 * FilterPosterRun for that count on the visible canvas area, or an empty run when Preview is
 * unticked. Filter passes the count to EventFilterPoster on the active canvas's event.
 * FilterPosterExecute hands the dialog and its Filter to RunFilterDialog.
 */
#include "app/filters/form_filter_poster.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/canvas/mdi_child.h"
#include "app/filters/filter_entry.h"
#include "app/filters/filter_host.h"
#include "app/filters/filter_preview.h"
#include "app/palettes/up_down.h"
#include "engine/ops/filter_colour.h"
#include "platform/qt/dialog_buttons.h"

namespace sarn {

TFormFilterPoster::TFormFilterPoster(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormFilterPoster"));
  setWindowTitle(QStringLiteral("ポスタリゼーション"));
  setModal(true);
  // Removes the title-bar help button and keeps the other default flags.
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  LabelStep = new QLabel(QStringLiteral("階調"), this);
  LabelStep->setObjectName(QStringLiteral("LabelStep"));
  EditStep = new QLineEdit(QStringLiteral("2"), this);
  EditStep->setObjectName(QStringLiteral("EditStep"));
  EditStep->setAttribute(Qt::WA_InputMethodEnabled, false);
  EditStep->setMaximumWidth(64);
  UpDownStep = new TUpDown(this, EditStep, 2, 256, 2);
  UpDownStep->setObjectName(QStringLiteral("UpDownStep"));
  CheckBoxPreview = new QCheckBox(QStringLiteral("プレビュー"), this);
  CheckBoxPreview->setObjectName(QStringLiteral("CheckBoxPreview"));
  CheckBoxPreview->setChecked(true);
  UpDownStep->onClick = [this](bool) { UpdateView(); };
  // Every keystroke previews the count in force.
  connect(EditStep, &QLineEdit::textEdited, this, [this] { UpdateView(); });
  connect(CheckBoxPreview, &QCheckBox::toggled, this, [this] { UpdateView(); });
  auto* row = new QHBoxLayout;
  row->addWidget(LabelStep);
  row->addWidget(EditStep);
  row->addWidget(UpDownStep);
  row->addWidget(CheckBoxPreview);
  auto* box = new QVBoxLayout(this);
  box->setSizeConstraint(QLayout::SetFixedSize);
  box->addLayout(row);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormFilterPoster", this);
}

int TFormFilterPoster::Steps() const { return UpDownStep->Position(); }

void TFormFilterPoster::UpdateView() {
  // Unticked, the canvas shows the layer as it is.
  PreviewVisible(FilterCanvas(), CheckBoxPreview->isChecked() ? FilterPosterRun(Steps()) : TFilterRun());
}

void TFormFilterPoster::Filter() {
  TMDIChild* child = FilterCanvas();
  if (!child) return;
  // The count is read at OK time, so it is the last valid number shown in the edit or set by the
  // arrows.
  EventFilterPoster(&child->event, Steps());
}

void TFormFilterPoster::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  UpdateView();
  // Selecting the whole text lets a new count replace the old one as soon as typing starts.
  EditStep->setFocus();
  EditStep->selectAll();
}

TFormFilterPoster* FormFilterPoster() { return FilterDialog<TFormFilterPoster>(); }

void FilterPosterExecute() {
  TFormFilterPoster* form = FormFilterPoster();
  RunFilterDialog({form, nullptr, [form] { form->Filter(); }, nullptr});
}

}  // namespace sarn
