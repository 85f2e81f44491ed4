/*
 * Builds the hue, saturation and value dialog: three labelled bars (hue 0 .. 360 from 0,
 * saturation and value 1 .. 200 from 100) in a grid, each with a caption label and each watched,
 * so that a change updates the captions and the preview. The entry calls InitParam to reset the
 * bars quietly and calls Filter on OK. The preview and the final filter read the same three
 * values.
 */
#include "app/filters/form_filter_hsv.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/canvas/mdi_child.h"
#include "app/filters/filter_entry.h"
#include "app/filters/filter_host.h"
#include "app/filters/filter_preview.h"
#include "app/filters/filter_track_bar.h"
#include "engine/ops/filter_colour.h"
#include "platform/qt/dialog_buttons.h"

namespace sarn {

TFormFilterHSV::TFormFilterHSV(QWidget* parent) : TFormFilterBars(parent) {
  setObjectName(QStringLiteral("TFormFilterHSV"));
  setWindowTitle(QStringLiteral("色相・彩度・明度"));
  setModal(true);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  LabelHue = new QLabel(QStringLiteral("色相"), this);
  LabelSaturation = new QLabel(QStringLiteral("彩度"), this);
  LabelValue = new QLabel(QStringLiteral("明度"), this);
  TrackBarH = FilterTrackBar(this, "TrackBarH", 0, 360, 0);
  TrackBarS = FilterTrackBar(this, "TrackBarS", 1, 200, 100);
  TrackBarV = FilterTrackBar(this, "TrackBarV", 1, 200, 100);
  Label1 = new QLabel(this);
  Label2 = new QLabel(this);
  Label3 = new QLabel(this);
  // Names and pointers are in the same order, the three row titles first and then the three
  // captions, so labels[i + 3] is the caption of bars[i].
  const char* names[] = {"LabelHue", "LabelSaturation", "LabelValue", "Label1", "Label2", "Label3"};
  QLabel* labels[] = {LabelHue, LabelSaturation, LabelValue, Label1, Label2, Label3};
  for (int i = 0; i < 6; ++i) labels[i]->setObjectName(QString::fromLatin1(names[i]));
  auto* grid = new QGridLayout;
  QSlider* bars[] = {TrackBarH, TrackBarS, TrackBarV};
  for (int i = 0; i < 3; ++i) {
    grid->addWidget(labels[i], i, 0);
    grid->addWidget(bars[i], i, 1);
    grid->addWidget(labels[i + 3], i, 2);
    // The minimum width keeps the grid steady as a caption grows, for example from "1 %" to "200
    // %".
    labels[i + 3]->setMinimumWidth(48);
    WatchBar(bars[i]);
  }
  auto* box = new QVBoxLayout(this);
  box->setSizeConstraint(QLayout::SetFixedSize);
  box->addLayout(grid);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  UpdateCaption();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormFilterHSV", this);
}

void TFormFilterHSV::InitParam() {
  // Set quietly so that the reset makes no previews. The base class's showEvent updates the
  // captions and the preview when the dialog opens.
  SetQuietly(TrackBarH, 0);
  SetQuietly(TrackBarS, 100);
  SetQuietly(TrackBarV, 100);
}

void TFormFilterHSV::UpdateCaption() {
  // Hue is shown as a plain number, and saturation and value as percentages.
  Label1->setText(QString::number(TrackBarH->value()));
  Label2->setText(QStringLiteral("%1 %").arg(TrackBarS->value()));
  Label3->setText(QStringLiteral("%1 %").arg(TrackBarV->value()));
}

void TFormFilterHSV::UpdateView() {
  PreviewVisible(FilterCanvas(), FilterHSVRun(TrackBarH->value(), TrackBarS->value(), TrackBarV->value()));
}

void TFormFilterHSV::Filter() {
  TMDIChild* child = FilterCanvas();
  // Without an active canvas, OK has no effect.
  if (!child) return;
  EventFilterHSV(&child->event, TrackBarH->value(), TrackBarS->value(), TrackBarV->value());
}

TFormFilterHSV* FormFilterHSV() { return FilterDialog<TFormFilterHSV>(); }

void FilterHSVExecute() {
  TFormFilterHSV* form = FormFilterHSV();
  // The entry gets the dialog, its preparation (H 0, S and V 100 %) and its OK action; the fourth
  // slot is empty.
  RunFilterDialog({form, [form] { form->InitParam(); }, [form] { form->Filter(); }, nullptr});
}

}  // namespace sarn
