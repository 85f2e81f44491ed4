/*
 * Bar changes refresh the captions and the preview unless SetQuietly is setting a bar, because it
 * raises updating around setValue; showing the dialog refreshes both and focuses an enabled OK.
 */
#include "app/filters/form_filter_bars.h"

#include <QPushButton>
#include <QSlider>

namespace sarn {

void TFormFilterBars::WatchBar(QSlider* bar) {
  connect(bar, &QSlider::valueChanged, this, [this] {
    if (updating) return;
    UpdateCaption();
    UpdateView();
  });
}

void TFormFilterBars::SetQuietly(QSlider* bar, int value) {
  updating = true;
  bar->setValue(value);
  updating = false;
}

void TFormFilterBars::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  UpdateCaption();
  UpdateView();
  if (BitBtnOk && BitBtnOk->isEnabled()) BitBtnOk->setFocus();
}

}  // namespace sarn
