/*
 * Builds the panel division dialog and keeps its preview and OK button in step with the row and
 * column counts. A change to either count redraws the offscreen previewView image from
 * KomaDivLines and re-checks OK through KomaDivOkEnabled. The PaintBox widget only copies that
 * image when its paint event reaches eventFilter. The gap fields and their unit are filled from
 * the settings pointer on the first showing and whenever Initialize is pressed. They play no part
 * in the preview or in OK.
 */
#include "app/shell/form_koma_div.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/qt/dialog_buttons.h"
#include "app/shell/koma_div_model.h"
#include "platform/qt/named_control.h"
#include "engine/document/manga_system.h"

namespace sarn {

namespace {
// Sets the range before the value, so a start value outside the spin box's default range would not
// be clamped.
QSpinBox* Spin(QWidget* parent, const char* name, int lo, int hi, int value) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(QString::fromLatin1(name));
  s->setRange(lo, hi);
  s->setValue(value);
  return s;
}
}  // namespace

TFormKomaDiv::TFormKomaDiv(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormKomaDiv"));
  setWindowTitle(QStringLiteral("コマ分割"));
  setModal(true);
  // Counts start at 1, so a division always has at least one row and one column. Gaps start at 0.
  // Every field tops out at 100.
  UpDownRow = Spin(this, "UpDownRow", 1, 100, 2);
  UpDownColumn = Spin(this, "UpDownColumn", 1, 100, 1);
  UpDownFrameMarginX = Spin(this, "UpDownFrameMarginX", 0, 100, 3);
  UpDownFrameMarginY = Spin(this, "UpDownFrameMarginY", 0, 100, 3);
  ComboBoxFrameMarginUnit = new QComboBox(this);
  ComboBoxFrameMarginUnit->setObjectName(QStringLiteral("ComboBoxFrameMarginUnit"));
  ComboBoxFrameMarginUnit->addItems({QStringLiteral("mm"), QStringLiteral("pixel")});
  ButtonInit = new QPushButton(QStringLiteral("初期化"), this);
  ButtonInit->setObjectName(QStringLiteral("ButtonInit"));
  PaintBox = new QWidget(this);
  PaintBox->setObjectName(QStringLiteral("PaintBox"));
  // Fixed to the size of previewView, since the event filter copies that image at 0,0 without
  // scaling.
  PaintBox->setFixedSize(75, 80);
  PaintBox->installEventFilter(this);
  auto* num = Named(new QGroupBox(QStringLiteral("分割数"), this), "GroupBoxDiv");
  auto* ng = new QGridLayout(num);
  ng->addWidget(Named(new QLabel(QStringLiteral("横"), num), "LabelRow"), 0, 0);
  ng->addWidget(UpDownRow, 0, 1);
  ng->addWidget(Named(new QLabel(QStringLiteral("縦"), num), "LabelColumn"), 1, 0);
  ng->addWidget(UpDownColumn, 1, 1);
  auto* gap = Named(new QGroupBox(QStringLiteral("間隔"), this), "GroupBoxInterval");
  auto* gg = new QGridLayout(gap);
  gg->addWidget(Named(new QLabel(QStringLiteral("左右"), gap), "LabelLeftRight"), 0, 0);
  gg->addWidget(UpDownFrameMarginX, 0, 1);
  gg->addWidget(Named(new QLabel(QStringLiteral("上下"), gap), "LabelUpDown"), 1, 0);
  gg->addWidget(UpDownFrameMarginY, 1, 1);
  gg->addWidget(Named(new QLabel(QStringLiteral("単位"), gap), "LabelUnit"), 2, 0);
  gg->addWidget(ComboBoxFrameMarginUnit, 2, 1);
  gg->addWidget(ButtonInit, 3, 1);
  auto* top = new QGridLayout;
  top->addWidget(num, 0, 0);
  top->addWidget(PaintBox, 0, 1);
  top->addWidget(gap, 1, 0, 1, 2);
  auto* box = new QVBoxLayout(this);
  box->addLayout(top);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  // Created before the first UpdateView below, which fills and draws into it.
  previewView = QImage(75, 80, QImage::Format_ARGB32);
  for (QSpinBox* s : {UpDownRow, UpDownColumn})
    connect(s, &QSpinBox::valueChanged, this, [this] {
      UpdateView();
      UpdateControl();
    });
  // Reads the settings pointer as it is at click time. While that pointer is null, InitMargin
  // leaves the fields untouched.
  connect(ButtonInit, &QPushButton::clicked, this, [this] { InitMargin(settings); });
  UpdateView();
  UpdateControl();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormKomaDiv", this);
}

void TFormKomaDiv::InitMargin(const CMangaSystem* s) {
  if (!s) return;
  UpDownFrameMarginX->setValue(s->frameMarginX);
  UpDownFrameMarginY->setValue(s->frameMarginY);
  // A unit of 1 selects the second item, pixel. Any other value falls back to mm at index 0.
  ComboBoxFrameMarginUnit->setCurrentIndex(s->frameMarginUnit == 1 ? 1 : 0);
}

void TFormKomaDiv::UpdateControl() {
  BitBtnOk->setEnabled(KomaDivOkEnabled(UpDownRow->value(), UpDownColumn->value()));
}

void TFormKomaDiv::UpdateView() {
  const int rows = UpDownRow->value();
  const int cols = UpDownColumn->value();
  // When either count is 0, the function returns and the preview keeps its last picture.
  if (rows == 0 || cols == 0) return;
  // The image is cleared to opaque white. The frame is then drawn up to w-1 and h-1 so that it
  // stays on the image: for 75 x 80 it runs from 0,0 to 74,79.
  previewView.fill(0xFFFFFFFF);
  QPainter p(&previewView);
  p.setPen(Qt::black);
  const int w = previewView.width();
  const int h = previewView.height();
  p.drawRect(0, 0, w - 1, h - 1);
  // The lines are computed for the image size, not the widget size.
  for (const TKomaDivLine& l : KomaDivLines(rows, cols, w, h)) p.drawLine(QPointF(l.x0, l.y0), QPointF(l.x1, l.y1));
  // This only schedules a repaint. The image is drawn when the paint event reaches eventFilter.
  PaintBox->update();
}

bool TFormKomaDiv::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PaintBox && event->type() == QEvent::Paint) {
    QPainter p(PaintBox);
    p.drawImage(0, 0, previewView);
    // Consuming the event keeps the widget's own painting from running.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormKomaDiv::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The gaps are loaded only on the first showing, so edits made in one showing carry over to the
  // next. settings must be set before the dialog is first shown, or nothing is loaded.
  if (firstActivation) {
    InitMargin(settings);
    firstActivation = false;
  }
  UpDownRow->setFocus();
  UpDownRow->selectAll();
  UpdateControl();
}

}  // namespace sarn
