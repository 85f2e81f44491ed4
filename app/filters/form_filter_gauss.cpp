/*
 * Builds the Gaussian blur dialog: a strength slider whose sigma text is shown in LabelPixel, a
 * preview check box, and OK and Cancel. A slider move updates the label at once and only notifies
 * a CDeferredPreview. That object is given the check box state, a test of whether the value
 * differs from shownValue, and UpdateChild as the preview. Every show resets the slider to 2 and
 * previews at once. OK runs Filter with the same mapping from slider value to sigma.
 */
#include "app/filters/form_filter_gauss.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/canvas/mdi_child.h"
#include "app/filters/deferred_preview.h"
#include "app/filters/filter_blur_values.h"
#include "app/filters/filter_form_parts.h"
#include "app/filters/filter_host.h"
#include "app/filters/filter_preview.h"
#include "engine/filters/gauss_blur.h"
#include "platform/qt/dialog_buttons.h"

namespace sarn {

TFormFilterGauss::TFormFilterGauss(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormFilterGauss"));
  setWindowTitle(QStringLiteral("ガウスぼかし"));
  // The frame gets only a title bar, with no close or help buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  LabelStrength = Label(this, "LabelStrength", QStringLiteral("強度"));
  TrackBarValue = TrackBar(this, "TrackBarValue", 0, 100, 2, 10);
  TrackBarValue->setMinimumWidth(180);
  LabelPixel = Label(this, "LabelPixel", QString());
  LabelPixel->setMinimumWidth(40);
  CheckBoxPreview = WithName(new QCheckBox(QStringLiteral("プレビュー(&P)"), this), "CheckBoxPreview");
  CheckBoxPreview->setChecked(true);
  auto* row = new QGridLayout;
  row->addWidget(LabelStrength, 0, 0);
  row->addWidget(TrackBarValue, 0, 1);
  row->addWidget(LabelPixel, 0, 2);
  auto* box = new QVBoxLayout(this);
  box->setSizeConstraint(QLayout::SetFixedSize);
  box->addLayout(row);
  box->addWidget(CheckBoxPreview);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  // Three callbacks: whether previews are on, whether the slider has moved since the last preview
  // (recording the new position if it has), and the preview itself.
  TimerUpdate = new CDeferredPreview(
      this, {[this] { return CheckBoxPreview->isChecked(); },
             [this] {
               // Returns false when the slider is back at the last previewed value, so the same
               // blur is not previewed twice.
               if (TrackBarValue->value() == shownValue) return false;
               shownValue = TrackBarValue->value();
               return true;
             },
             [this] { UpdateChild(); }});
  connect(TrackBarValue, &QSlider::valueChanged, this, [this] {
    UpdateLabel();
    TimerUpdate->Changed();
  });
  UpdateLabel();
  registered_ = std::make_unique<CRegisteredWindow>("FormFilterGauss", this);
}

TFilterRun TFormFilterGauss::Run(double sigma) {
  TFilterRun run;
  // Both bit depths run the same blur. sigma is captured by value, so the run keeps it after this
  // call returns.
  run.run32 = [sigma](CFilterInfo* info, CImageTile32* img) { GaussBlur(info, *img, sigma); };
  run.run8 = [sigma](CFilterInfo* info, CImageTile8* img) { GaussBlur(info, *img, sigma); };
  return run;
}

void TFormFilterGauss::UpdateLabel() {
  LabelPixel->setText(QString::fromStdString(GaussSigmaText(TrackBarValue->value())));
}

void TFormFilterGauss::UpdateChild() {
  const double sigma = GaussSigma(TrackBarValue->value());
  // The preview helper supplies a scale s, which multiplies the sigma. For example, sigma 4 at s
  // 0.5 blurs the scaled view with sigma 2.
  PreviewSelection(FilterCanvas(), [sigma](double s) { return Run(sigma * s); });
}

void TFormFilterGauss::Filter() {
  TMDIChild* child = FilterCanvas();
  if (!child) return;
  // The full sigma, with no view scale, because this runs on the layer itself.
  EventFilterRun(&child->event, "Filter (Gauss)", Run(GaussSigma(TrackBarValue->value())));
}

void TFormFilterGauss::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Every opening starts from the default strength and shows it at once, whether
  // previews are ticked or not.
  {
    // The signal is blocked so that setting 2 does not go through the deferred preview; the
    // preview is made directly below instead.
    const QSignalBlocker quiet(TrackBarValue);
    TrackBarValue->setValue(2);
  }
  UpdateLabel();
  // Recorded so that the deferred preview does not repeat the preview made just below.
  shownValue = 2;
  UpdateChild();
  if (BitBtnOk->isEnabled()) BitBtnOk->setFocus();
}

TFormFilterGauss* FormFilterGauss() { return LastingForm<TFormFilterGauss>(); }

void FilterGaussExecute() {
  TFormFilterGauss* form = FormFilterGauss();
  // No preparation is passed, because showEvent already resets the slider and previews.
  RunFilterForm(form, nullptr);
}

}  // namespace sarn
