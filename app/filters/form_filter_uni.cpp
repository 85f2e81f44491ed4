/*
 * Builds the flash dialog on top of TFormFilterLine. It adds a position-jitter row, outer and
 * inner taper boxes with a centre slider between them, and the base's antialias box. Initialize
 * fetches the flash centre through InitializeCentre. Figure fills uni_ from the base's line
 * controls plus UniControls, and hands the base a closure that rasterizes around that centre.
 * State and UpdateLabel extend the base's versions with the two added sliders.
 */
#include "app/filters/form_filter_uni.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/filters/filter_form_parts.h"

namespace sarn {

TFormFilterUni::TFormFilterUni(QWidget* parent) : TFormFilterLine(parent, 50, true) {
  setObjectName(QStringLiteral("TFormFilterUni"));
  setWindowTitle(QStringLiteral("ウニフラッシュ"));
  // Jitter runs from 0 to 100 and starts at 0; its number label is returned through
  // LabelOffsetRandomValue.
  TrackBarOffsetRandom = AddRow("TrackBarOffsetRandom", "LabelOffsetRandom", QStringLiteral("位置の揺れ"), 0,
                                100, 0, "LabelOffsetRandomValue", &LabelOffsetRandomValue);
  CheckBoxOutside = WithName(new QCheckBox(QStringLiteral("外抜き"), this), "CheckBoxOutside");
  CheckBoxInside = WithName(new QCheckBox(QStringLiteral("内抜き"), this), "CheckBoxInside");
  CheckBoxOutside->setChecked(true);
  CheckBoxInside->setChecked(true);
  // Range 0 to 100, starting in the middle at 50.
  TrackBarCenter = TrackBar(this, "TrackBarCenter", 0, 100, 50);
  TrackBarCenter->setToolTip(QStringLiteral("入り抜きの中心位置"));
  // Moving the centre goes through the base's length handler, like the other sliders.
  connect(TrackBarCenter, &QSlider::valueChanged, this, [this] { TrackBarLenChange(); });
  auto* taper = new QHBoxLayout;
  taper->addWidget(CheckBoxOutside);
  taper->addWidget(TrackBarCenter);
  taper->addWidget(CheckBoxInside);
  const int row = Grid->rowCount();
  Grid->addLayout(taper, row, 1);
  Grid->addWidget(CheckBoxAADraw, row + 1, 1);
  // Both taper boxes share one handler, which decides whether the centre slider is enabled.
  for (QCheckBox* c : {CheckBoxOutside, CheckBoxInside}) {
    connect(c, &QCheckBox::clicked, this, [this] { CheckBoxOutsideClick(); });
  }
  auto* box = new QVBoxLayout(this);
  box->setSizeConstraint(QLayout::SetFixedSize);
  box->addLayout(Grid);
  box->addLayout(ButtonRow());
  connect(ButtonReset, &QPushButton::clicked, this, [this] { ButtonResetClick(); });
  UpdateLabel();
  registered_ = std::make_unique<CRegisteredWindow>("FormFilterUni", this);
}

void TFormFilterUni::Initialize() { InitializeCentre(&centreX, &centreY); }

TUniControls TFormFilterUni::UniControls() const {
  TUniControls u;
  u.offsetRandom = TrackBarOffsetRandom->value();
  u.outside = CheckBoxOutside->isChecked();
  u.inside = CheckBoxInside->isChecked();
  u.center = TrackBarCenter->value();
  return u;
}

void TFormFilterUni::GetLineInfo(CFilterUni* g) const { sarn::GetLineInfo(LineControls(), UniControls(), g); }

std::vector<int> TFormFilterUni::State() const {
  // The two added values follow the base's, centre first, then jitter.
  std::vector<int> s = TFormFilterLine::State();
  s.push_back(TrackBarCenter->value());
  s.push_back(TrackBarOffsetRandom->value());
  return s;
}

void TFormFilterUni::UpdateLabel() {
  TFormFilterLine::UpdateLabel();
  LabelOffsetRandomValue->setText(QString::number(TrackBarOffsetRandom->value()));
}

TLineFigure TFormFilterUni::Figure() {
  // uni_ is reset before it is filled; the closure reads uni_ and the centre through this, so it
  // sees later changes to them.
  uni_ = CFilterUni();
  GetLineInfo(&uni_);
  return {&uni_, [this](NRECT* r, double s) { uni_.Rasterlize(r, s, centreX, centreY); }};
}

void TFormFilterUni::CheckBoxOutsideClick() {
  InitState();
  // The centre slider is enabled only when both tapers are on; with one or none it has nothing to
  // balance.
  TrackBarCenter->setEnabled(CheckBoxOutside->isChecked() && CheckBoxInside->isChecked());
  UpdateChild(false);
}

void TFormFilterUni::ButtonResetClick() {
  resetting = true;
  // A default TLineControls sets the base's rows, then this form's own controls go back to their
  // starting values.
  SetLineControls(TLineControls());
  TrackBarCenter->setValue(50);
  TrackBarOffsetRandom->setValue(0);
  CheckBoxOutside->setChecked(true);
  CheckBoxInside->setChecked(true);
  // The centre slider is re-enabled, because both tapers are now on.
  TrackBarCenter->setEnabled(true);
  resetting = false;
  // UpdateLabel runs after resetting is cleared, so every number label shows the reset values.
  UpdateLabel();
  UpdateChild(false);
  InitState();
}

TFormFilterUni* FormFilterUni() { return LastingForm<TFormFilterUni>(); }

void FilterUniExecute() {
  TFormFilterUni* form = FormFilterUni();
  RunFilterForm(form, [form] { form->Prepare(); });
}

}  // namespace sarn
