/*
 * Builds the selection display dialog: two opacity sliders with number labels and two swatch
 * buttons showing emphasisColor and quickMaskColor. A swatch click runs chooseColor, which is set
 * by default to the system colour dialog. Every change ends in UpdateView, which colours the
 * swatches through style sheets and refreshes the labels. The colours live in the public fields
 * and the opacities in the sliders.
 */
#include "app/shell/form_select_mode.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "platform/qt/dialog_buttons.h"
#include "platform/qt/named_control.h"

namespace sarn {

namespace {
QSlider* Bar(QWidget* parent, const char* name) {
  auto* s = new QSlider(Qt::Horizontal, parent);
  s->setObjectName(QString::fromLatin1(name));
  // 0..255 is the range of an alpha byte; starting at 255 matches the "255" the labels are created
  // with.
  s->setRange(0, 255);
  s->setValue(255);
  s->setFixedWidth(145);
  return s;
}
QPushButton* Swatch(QWidget* parent, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setFixedSize(17, 17);
  return b;
}
bool SystemColor(QWidget* parent, TBpp32* c) {
  const QColor picked = QColorDialog::getColor(QColor(c->r, c->g, c->b), parent);
  // QColorDialog returns an invalid colour on cancel; then *c is left as it was and false is
  // returned.
  if (!picked.isValid()) return false;
  *c = TBpp32(static_cast<uint8_t>(picked.blue()), static_cast<uint8_t>(picked.green()),
              static_cast<uint8_t>(picked.red()), 0xFF);
  return true;
}
}  // namespace

TFormSelectMode::TFormSelectMode(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormSelectMode"));
  setWindowTitle(QStringLiteral("選択範囲の表示色の設定"));
  setModal(true);
  emphasisBar = Bar(this, "emphasisBar");
  quickMaskBar = Bar(this, "quickMaskBar");
  PaintBox = Swatch(this, "PaintBox");
  PaintBox2 = Swatch(this, "PaintBox2");
  LabelAlpha = new QLabel(QStringLiteral("255"), this);
  LabelAlpha->setObjectName(QStringLiteral("LabelAlpha"));
  LabelAlpha2 = new QLabel(QStringLiteral("255"), this);
  LabelAlpha2->setObjectName(QStringLiteral("LabelAlpha2"));
  auto* grid = new QGridLayout;
  grid->addWidget(Named(new QLabel(QStringLiteral("選択範囲外の強調色"), this), "LabelEmphasis"), 0, 0, 1, 4);
  grid->addWidget(Named(new QLabel(QStringLiteral("不透明度"), this), "LabelTrans"), 1, 0);
  grid->addWidget(emphasisBar, 1, 1);
  grid->addWidget(LabelAlpha, 1, 2);
  grid->addWidget(Named(new QLabel(QStringLiteral("色"), this), "LabelColor"), 2, 0);
  grid->addWidget(PaintBox, 2, 1);
  grid->addWidget(Named(new QLabel(QStringLiteral("クイックマスクの色 (選択ペン)"), this), "LabelQuickMask"),
                  3, 0, 1, 4);
  grid->addWidget(Named(new QLabel(QStringLiteral("不透明度"), this), "LabelQuickTrans"), 4, 0);
  grid->addWidget(quickMaskBar, 4, 1);
  grid->addWidget(LabelAlpha2, 4, 2);
  grid->addWidget(Named(new QLabel(QStringLiteral("色"), this), "LabelQuickColor"), 5, 0);
  grid->addWidget(PaintBox2, 5, 1);
  auto* box = new QVBoxLayout(this);
  box->addLayout(grid);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  // Default chooser; because it is a public std::function, it can be replaced before a swatch is
  // clicked.
  chooseColor = [this](TBpp32* c) { return SystemColor(this, c); };
  connect(emphasisBar, &QSlider::valueChanged, this, [this] { UpdateView(); });
  connect(quickMaskBar, &QSlider::valueChanged, this, [this] { UpdateView(); });
  connect(PaintBox, &QPushButton::clicked, this, [this] { PickEmphasis(); });
  connect(PaintBox2, &QPushButton::clicked, this, [this] { PickQuickMask(); });
  // The first call paints both swatches with the white defaults before the window is registered.
  UpdateView();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormSelectMode", this);
}

void TFormSelectMode::PickEmphasis() {
  TBpp32 c = emphasisColor;
  // With no chooser or a cancelled one, the colour stays, and the view is still refreshed.
  if (chooseColor && chooseColor(&c)) emphasisColor = TBpp32(c.b, c.g, c.r, 0xFF);
  UpdateView();
}

void TFormSelectMode::PickQuickMask() {
  TBpp32 c = quickMaskColor;
  if (chooseColor && chooseColor(&c)) quickMaskColor = TBpp32(c.b, c.g, c.r, 0xFF);
  UpdateView();
}

void TFormSelectMode::UpdateView() {
  auto paint = [](QPushButton* b, TBpp32 c) {
    // The swatches are buttons coloured by style sheet: white gives "rgb(255,255,255)" with a
    // one-pixel black border.
    b->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3); border: 1px solid black;")
                         .arg(c.r)
                         .arg(c.g)
                         .arg(c.b));
  };
  paint(PaintBox, emphasisColor);
  paint(PaintBox2, quickMaskColor);
  const QString a = QString::number(emphasisBar->value());
  // The label is set only when the number changed, so repeated updates at the same value do not
  // reset it.
  if (LabelAlpha->text() != a) LabelAlpha->setText(a);
  const QString b = QString::number(quickMaskBar->value());
  if (LabelAlpha2->text() != b) LabelAlpha2->setText(b);
}

}  // namespace sarn
