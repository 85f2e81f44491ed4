/*
 * Builds the rotation dialog around a CRotModel. The degrees edit and the clockwise switch feed
 * the model's UpdateRad. Dragging on the 300 by 300 box feeds its Drag and writes the resulting
 * degrees text back to the edit. UpdateView redraws previewView, a checkerboard with the source
 * picture turned about the box centre. The paint box only copies previewView, so a change is seen
 * only after UpdateView.
 */
#include "app/shell/form_rot.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/qt/dialog_buttons.h"
#include "platform/qt/named_control.h"

namespace sarn {

TFormRot::TFormRot(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormRot"));
  setWindowTitle(QStringLiteral("回転角の指定"));
  setModal(true);
  auto* box = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(Named(new QLabel(QStringLiteral("角度"), this), "LabelRot"));
  EditDeg = new QLineEdit(QStringLiteral("0"), this);
  EditDeg->setObjectName(QStringLiteral("EditDeg"));
  EditDeg->setAttribute(Qt::WA_InputMethodEnabled, false);
  row->addWidget(EditDeg);
  row->addWidget(Named(new QLabel(QStringLiteral("度"), this), "LabelDeg"));
  CheckBoxClock = new QCheckBox(QStringLiteral("時計回り"), this);
  CheckBoxClock->setObjectName(QStringLiteral("CheckBoxClock"));
  CheckBoxClock->setChecked(true);
  CheckBoxAA = new QCheckBox(QStringLiteral("フィルタリング"), this);
  CheckBoxAA->setObjectName(QStringLiteral("CheckBoxAA"));
  CheckBoxAA->setChecked(true);
  row->addWidget(CheckBoxClock);
  row->addWidget(CheckBoxAA);
  box->addLayout(row);
  PaintBox = new QWidget(this);
  PaintBox->setObjectName(QStringLiteral("PaintBox"));
  PaintBox->setFixedSize(300, 300);
  PaintBox->setCursor(Qt::PointingHandCursor);
  // With tracking on, move events arrive even with no button held, and the filter hands each one
  // to the model.
  PaintBox->setMouseTracking(true);
  PaintBox->installEventFilter(this);
  box->addWidget(PaintBox);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  // Same size as the paint box, so the image is drawn at 0,0 with no scaling.
  previewView = QImage(300, 300, QImage::Format_ARGB32);
  connect(EditDeg, &QLineEdit::textEdited, this, [this] {
    UpdateRad();
    UpdateView();
  });
  connect(CheckBoxClock, &QCheckBox::clicked, this, [this] {
    UpdateRad();
    UpdateView();
  });
  // Filtering changes only how the preview is sampled, not the angle, so UpdateRad is not needed
  // here.
  connect(CheckBoxAA, &QCheckBox::clicked, this, [this] { UpdateView(); });
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormRot", this);
}

void TFormRot::UpdateRad() {
  model.degText = EditDeg->text().toStdString();
  model.clockwise = CheckBoxClock->isChecked();
  model.UpdateRad();
}

void TFormRot::UpdateView() {
  model.filtering = CheckBoxAA->isChecked();
  {
    QPainter p(&previewView);
    for (int y = 0; y < previewView.height(); y += 16)
      for (int x = 0; x < previewView.width(); x += 16)
        p.fillRect(x, y, 16, 16, ((x / 16 + y / 16) & 1) ? QColor(0xE0, 0xE0, 0xE0) : QColor(0xF0, 0xF0, 0xF0));
    // A source of at most 1 by 1 counts as no picture, and only the checkerboard is drawn.
    if (source.width > 1 || source.height > 1) {
      // This QImage wraps the source's pixels rather than copying them, four bytes per pixel with
      // rows width * 4 apart, so it is used only inside this painter block.
      const QImage src(reinterpret_cast<const uchar*>(source.PixelAddress(0, 0)), source.width, source.height,
                       source.width * 4, QImage::Format_ARGB32);
      p.setRenderHint(QPainter::SmoothPixmapTransform, model.Smooth());
      p.translate(previewView.width() / 2, previewView.height() / 2);
      // Positive angles turn counter-clockwise on screen.
      p.rotate(-model.angle * 180.0 / CRotModel::kPi);
      // Drawing at minus half the size after moving to the centre turns the picture about its own
      // middle: a 200 by 100 source is drawn from (-100, -50) around (150, 150).
      p.drawImage(-source.width / 2, -source.height / 2, src);
    }
  }
  // The painter on previewView has closed with its scope before the box is asked to repaint.
  PaintBox->update();
}

bool TFormRot::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PaintBox && event->type() == QEvent::Paint) {
    QPainter p(PaintBox);
    p.drawImage(0, 0, previewView);
    // Returning true stops the box's own painting, so only previewView shows.
    return true;
  }
  if (watched == PaintBox && event->type() == QEvent::MouseMove) {
    auto* m = static_cast<QMouseEvent*>(event);
    const QPoint pos = m->position().toPoint();
    // Drag needs the current direction, so the switch is read afresh on every move.
    model.clockwise = CheckBoxClock->isChecked();
    model.Drag(pos.x(), pos.y(), PaintBox->width(), PaintBox->height(), m->buttons() & Qt::LeftButton);
    // Only a held left button writes the edit and redraws; plain moves reach Drag with the button
    // flag false.
    if (m->buttons() & Qt::LeftButton) {
      // setText does not emit textEdited, so the edit's own handler does not run again here.
      EditDeg->setText(QString::fromStdString(model.degText));
      UpdateView();
    }
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormRot::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Redrawn on every show, so a source set while the dialog was hidden appears at once.
  UpdateView();
  EditDeg->setFocus();
  // With the angle selected, typing replaces it instead of adding to it.
  EditDeg->selectAll();
}

}  // namespace sarn
