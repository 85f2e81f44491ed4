/*
 * Builds the opacity slider's paint box and caption label and sets up one thumb on a 0 to 255
 * range. Each Changed signal from the paint box rewrites the caption and repaints. It calls
 * onChange while a drag is under way, and once more on the release that ends a drag. SetValue
 * moves the thumb and refreshes the caption without calling onChange.
 */
#include "app/objects/object_alpha_slider.h"

#include <QLabel>

#include "platform/qt/trackbar_widget.h"

namespace sarn {

CObjectAlphaSlider::CObjectAlphaSlider(QWidget* parent, Caption caption) : caption_(caption) {
  PaintBox = new CTrackBarWidget(parent);
  PaintBox->setObjectName(QStringLiteral("PaintBoxAlpha"));
  Label = new QLabel(QStringLiteral("100%"), parent);
  Label->setObjectName(QStringLiteral("LabelAlpha"));
  Label->setMinimumWidth(36);
  Bar.InitPos(0, 0, 150, 17);
  Bar.InitRange(0, 255, 255);
  Bar.AddPos(0);
  AttachTrackBar(PaintBox, &Bar);
  QObject::connect(PaintBox, &CTrackBarWidget::Changed, PaintBox, [this] {
    // A release counts only when it ends a drag.
    const bool released = dragged_ && !Bar.dragging;
    // dragged_ keeps the drag state seen at the previous signal, so the next signal can tell a
    // release that ends a drag from a change that had no drag before it.
    dragged_ = Bar.dragging;
    UpdateCaption();
    PaintBox->update();
    if (onChange && (Bar.dragging || released)) onChange(released);
  });
}

void CObjectAlphaSlider::SetValue(double v) {
  Bar.SetPosForce(0, v);
  UpdateCaption();
  PaintBox->update();
}

void CObjectAlphaSlider::UpdateCaption() {
  const QString text = QString::fromStdU16String(caption_(Value()));
  if (Label->text() != text) Label->setText(text);
}

}  // namespace sarn
