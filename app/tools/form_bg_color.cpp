/*
 * Lets the user pick the paper colour of the active document, with a live preview on the canvas.
 * Pointer events over the gradient box go to the CColorPalette picker in box-relative coordinates.
 * Each release writes the picker's colour into the active document's engine bgColor and redraws
 * the canvas. InitColor seeds the picker and remembers the starting colour, which RevertColor
 * writes back. The swatch shows the picker's colour inside a red frame, and UpdateView refreshes
 * the channel labels from the document's paper colour before repainting.
 */
#include "app/tools/form_bg_color.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "app/canvas/mdi_child.h"
#include "app/l10n/translate/registered_window.h"
#include "app/palettes/engine_image.h"
#include "app/palettes/engine_list_area.h"
#include "app/palettes/palette_host.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/palettes/color_text.h"

namespace sarn {

// The order matters: the swatch is sized before UpdateColor draws into it, and the picker is
// initialised and sized to the 145×128 gradient box before UpdateView renders its view.
TFormBgColor::TFormBgColor(IPaletteHost* host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      host_(host) {
  setObjectName(QStringLiteral("FormBgColor"));
  setWindowTitle(QStringLiteral("背景色の指定"));
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  setFixedSize(229, 178);
  LabelColor = new QLabel(QStringLiteral("色"), this);
  LabelColor->setObjectName(QStringLiteral("LabelColor"));
  LabelColor->setGeometry(12, 10, 56, 16);
  auto label = [this](const char* name, int y) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(14, y, 56, 15);
    return l;
  };
  LabelR = label("LabelR", 70);
  LabelG = label("LabelG", 86);
  LabelB = label("LabelB", 102);
  BitBtnOk = new QPushButton(QStringLiteral("OK"), this);
  BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
  BitBtnOk->setGeometry(62, 144, 75, 25);
  BitBtnOk->setDefault(true);
  BitBtnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
  BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  BitBtnCancel->setGeometry(142, 144, 75, 25);
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  swatch.Resize(PaintBox().width(), PaintBox().height());
  picker.Initialize();
  picker.OnResize(PaintBoxGrad().width(), PaintBoxGrad().height());
  UpdateColor();
  UpdateView();
  registered_ = new CRegisteredWindow("FormBgColor", this);
}

TFormBgColor::~TFormBgColor() { delete registered_; }

// Null when there is no host or no active document; every method that touches the paper checks for
// that.
TMDIChild* TFormBgColor::Child() const { return host_ ? host_->AC() : nullptr; }

// savedColor is the value RevertColor later restores; OnSpoit moves the picker's selection to c so
// the dialog opens on the current paper colour.
void TFormBgColor::InitColor(TBpp32 c) {
  savedColor = c;
  picker.OnSpoit(c);
  UpdateColor();
  UpdateView();
}

// Restores only the document, not the picker; without an active document nothing happens.
void TFormBgColor::RevertColor() {
  TMDIChild* child = Child();
  if (!child) return;
  child->Engine()->bgColor = savedColor;
  child->UpdateViewDirty();
}

// Fills the swatch with the picker's colour, then draws two nested red rectangles, inset by i = 0
// and i = 1. On the 32×32 swatch, pass 0 covers rows and columns 0 and 31, and pass 1 covers 1 and
// 30, so a 28×28 centre shows the colour.
void TFormBgColor::UpdateColor() {
  swatch.Fill(picker.GetColor());
  const TBpp32 red = Bpp32(0xFFFF0000);
  const int w = swatch.width, h = swatch.height;
  for (int i = 0; i < 2; ++i) {
    for (int x = i; x < w - i; ++x) {
      swatch.PixelSet(x, i, red);
      swatch.PixelSet(x, h - 1 - i, red);
    }
    for (int y = i; y < h - i; ++y) {
      swatch.PixelSet(i, y, red);
      swatch.PixelSet(w - 1 - i, y, red);
    }
  }
}

// The R, G and B labels show the document's paper, not the picker's pending colour. Without an
// active document the early return also skips redrawing the picker.
void TFormBgColor::UpdateView() {
  TMDIChild* child = Child();
  if (!child) return;
  const TBpp32 paper = child->Engine()->bgColor;
  LabelR->setText(QString::fromStdU16String(ChannelLabel(u'R', paper.r)));
  LabelG->setText(QString::fromStdU16String(ChannelLabel(u'G', paper.g)));
  LabelB->setText(QString::fromStdU16String(ChannelLabel(u'B', paper.b)));
  // The picker is drawn over the system background colour, or over opaque grey when there is no
  // host.
  picker.UpdateView(host_ ? host_->MangaSystem().BGColor() : Bpp32(0xFFC0C0C0));
  update();
}

void TFormBgColor::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(PaintBoxGrad().topLeft(), ImageOf(picker.view));
  p.drawImage(PaintBox().topLeft(), ImageOf(swatch));
}

void TFormBgColor::FormMouseDown(int x, int y, int button) {
  // Coordinates are made relative to the gradient box; clicks outside it still reach the picker
  // with out-of-range values.
  picker.OnMouseDown(x - PaintBoxGrad().left(), y - PaintBoxGrad().top(), button);
  UpdateView();
}

void TFormBgColor::FormMouseMove(int x, int y, bool buttonHeld) {
  // Any held button is passed on as a left-button drag; without a button only the view is
  // refreshed.
  if (buttonHeld) picker.OnMouseMove(x - PaintBoxGrad().left(), y - PaintBoxGrad().top(), kButtonLeft);
  UpdateView();
}

// The picker settles its selection on release before its colour is read, and only then is the
// colour written to the paper. So the canvas changes once per release, not on every move.
void TFormBgColor::FormMouseUp(int x, int y, int button) {
  picker.OnMouseUp(x - PaintBoxGrad().left(), y - PaintBoxGrad().top(), button);
  const TBpp32 c = picker.GetColor();
  UpdateColor();
  UpdateView();
  if (TMDIChild* child = Child()) {
    child->Engine()->bgColor = c;
    child->UpdateViewDirty();
  }
  update();
}

void TFormBgColor::mousePressEvent(QMouseEvent* e) {
  // The float position is rounded to whole pixels, matching the integer paint-box geometry.
  const QPoint p = e->position().toPoint();
  FormMouseDown(p.x(), p.y(), EngineButtonOf(e->button()));
}

void TFormBgColor::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  FormMouseMove(p.x(), p.y(), e->buttons() != Qt::NoButton);
}

void TFormBgColor::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  FormMouseUp(p.x(), p.y(), EngineButtonOf(e->button()));
}

}  // namespace sarn
