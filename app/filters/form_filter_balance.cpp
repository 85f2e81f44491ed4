/*
 * Builds the colour balance dialog, which draws its three sliders itself. The sliders are
 * CMultiTrackBar members rather than widgets: the dialog's mouse events go to all three bars,
 * paintEvent draws each bar's image, and disabled read-only edits show their positions. Each bar
 * has one thumb starting at 0 over -255..255, and GetBalance combines the three positions with the
 * type list through BalanceOf. The canvas preview runs on release, on a type choice and on Reset,
 * never during a drag. Unless the check box is on, dragging one bar puts the other two back to 0.
 */
#include "app/filters/form_filter_balance.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>

#include "app/canvas/mdi_child.h"
#include "app/l10n/filter_balance_str.h"
#include "app/filters/colour_filter_values.h"
#include "app/palettes/engine_image.h"
#include "app/filters/filter_entry.h"
#include "app/filters/filter_host.h"
#include "app/filters/filter_preview.h"
#include "engine/ops/filter_colour.h"
#include "engine/util/system.h"

namespace sarn {
namespace {

// These give the bar geometry in dialog pixels. The rows are 28 pixels apart, and the captions and
// edits share the bars' y positions.
constexpr int kBarX = 64;
constexpr int kBarWidth = 201;
constexpr int kBarHeight = 21;
const int kBarY[3] = {12, 40, 68};

// The 9 x 19 thumb: a grey pointer with a dark rim; pure blue is the transparent key.
CImage32 ArrowImage() {
  CImage32 arrow;
  arrow.Resize(9, 19);
  // Filling with the key colour first leaves every pixel outside the drawn shape transparent.
  arrow.Fill(Bpp32(0xFF0000FF));
  for (int y = 0; y < 19; ++y) {
    // A point of 5 rows on top, then the body.
    const int half = y < 5 ? y : 4;
    for (int x = 4 - half; x <= 4 + half; ++x) {
      // The rim is the first and last pixel of each row plus the whole bottom row.
      const bool rim = x == 4 - half || x == 4 + half || y == 18;
      arrow.PixelSet(x, y, Bpp32(rim ? 0xFF404040 : 0xFFD0D0D0));
    }
  }
  return arrow;
}

// The groove the thumb runs on, with a mark at 0.
void DrawGroove(CMultiTrackBar* bar) {
  bar->backBuffer.Fill(Bpp32(0xFFF0F0F0));
  // This draws a 2-pixel line along the top of the groove.
  bar->backBuffer.Fill(0, 0, kBarWidth, 2, Bpp32(0xFF808080));
  // The mark sits at column 100, the middle of the 201-pixel bar.
  bar->backBuffer.Fill(kBarWidth / 2, 0, 1, 5, Bpp32(0xFF404040));
}

QLabel* Caption(QWidget* parent, const char* name, const char* text, int x, int y) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  // Every caption is 56 pixels wide. Left captions start at x 8 and right ones at 270, past the
  // bar's end at 265.
  label->setGeometry(x, y, 56, kBarHeight);
  return label;
}

}  // namespace

TFormFilterBalance::TFormFilterBalance(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormFilterBalance"));
  setWindowTitle(QStringLiteral("カラーバランス"));
  setModal(true);
  // This drops the help button and asks for a fixed-size frame.
  setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(376, 172);
  const CImage32 arrow = ArrowImage();
  CMultiTrackBar* bars[] = {&barCyanRed, &barMagentaGreen, &barYellowBlue};
  for (int i = 0; i < 3; ++i) {
    CMultiTrackBar* bar = bars[i];
    bar->InitPos(kBarX, kBarY[i], kBarWidth, kBarHeight);
    bar->InitRange(-255, 255, 255);
    bar->SetMinOp(-255);
    // Each bar gets one thumb at 0, which Pos(0) and SetPosForce(0, 0) address.
    bar->AddPos(0);
    bar->AddArrow(&arrow, 2);
    DrawGroove(bar);
  }
  LabelCyan = Caption(this, "LabelCyan", "シアン", 8, kBarY[0]);
  LabelRed = Caption(this, "LabelRed", "レッド", 270, kBarY[0]);
  LabelMazenda = Caption(this, "LabelMazenda", "マゼンダ", 8, kBarY[1]);
  LabelGreen = Caption(this, "LabelGreen", "グリーン", 270, kBarY[1]);
  LabelYellow = Caption(this, "LabelYellow", "イエロー", 8, kBarY[2]);
  LabelBlue = Caption(this, "LabelBlue", "ブルー", 270, kBarY[2]);
  QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3};
  for (int i = 0; i < 3; ++i) {
    *edits[i] = new QLineEdit(QStringLiteral("0"), this);
    (*edits[i])->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    (*edits[i])->setReadOnly(true);
    (*edits[i])->setEnabled(false);
    (*edits[i])->setGeometry(326, kBarY[i], 42, kBarHeight);
  }
  CheckBox = new QCheckBox(QStringLiteral("多チャンネル操作"), this);
  CheckBox->setObjectName(QStringLiteral("CheckBox"));
  CheckBox->setGeometry(8, 100, 170, 21);
  ComboBoxType = new QComboBox(this);
  ComboBoxType->setObjectName(QStringLiteral("ComboBoxType"));
  // In the language of the moment; the translator fills it again in the language of
  // the run, which may be chosen after the dialog is made.
  for (int id = 0; id < kFilterBalanceStrCount; ++id)
    ComboBoxType->addItem(QString::fromStdU16String(FilterBalanceStr(id)));
  // Only the user's choice triggers the activated-driven preview below, so this selection does
  // not.
  ComboBoxType->setCurrentIndex(0);
  ComboBoxType->setGeometry(184, 98, 90, 24);
  ButtonReset = new QPushButton(QStringLiteral("リセット"), this);
  ButtonReset->setObjectName(QStringLiteral("ButtonReset"));
  ButtonReset->setGeometry(286, 98, 82, 25);
  BitBtnOk = new QPushButton(QStringLiteral("OK"), this);
  BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
  BitBtnOk->setDefault(true);
  BitBtnOk->setGeometry(196, 128, 82, 25);
  BitBtnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
  BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  BitBtnCancel->setGeometry(286, 128, 82, 25);
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  StatusBar->setGeometry(0, 156, 376, 16);
  // OK and Cancel only close the dialog; applying the filter is left to RunFilterDialog's Filter
  // callback.
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // A new balance type previews at once.
  connect(ComboBoxType, &QComboBox::activated, this, [this] { UpdateChild(); });
  connect(ButtonReset, &QPushButton::clicked, this, [this] {
    // Reset restores the defaults and then previews them.
    InitParam();
    UpdateChild();
  });
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormFilterBalance", this);
}

void TFormFilterBalance::InitParam() {
  ComboBoxType->setCurrentIndex(0);
  // Forced back to 0, each bar leaves no offset in GetBalance.
  for (CMultiTrackBar* bar : {&barCyanRed, &barMagentaGreen, &barYellowBlue}) bar->SetPosForce(0, 0);
  UpdateControl();
  // The bars are painted in paintEvent, so a repaint is needed.
  update();
}

TColorBalance TFormFilterBalance::GetBalance() const {
  // Pos(0) reads each bar's single thumb.
  return BalanceOf(barCyanRed.Pos(0), barMagentaGreen.Pos(0), barYellowBlue.Pos(0), ComboBoxType->currentIndex());
}

void TFormFilterBalance::UpdateControl() {
  Edit1->setText(QString::fromStdU16String(BalanceText(barCyanRed.Pos(0))));
  Edit2->setText(QString::fromStdU16String(BalanceText(barMagentaGreen.Pos(0))));
  Edit3->setText(QString::fromStdU16String(BalanceText(barYellowBlue.Pos(0))));
}

void TFormFilterBalance::UpdateChild() {
  TMDIChild* child = FilterCanvas();
  if (!child) return;
  // The wait cursor covers the whole preview.
  CursorHandle wait = BeginWaitCursor();
  PreviewVisible(child, FilterBalanceRun(GetBalance()));
  EndWaitCursor(wait);
}

void TFormFilterBalance::Filter() {
  TMDIChild* child = FilterCanvas();
  if (!child) return;
  EventFilterBalance(&child->event, GetBalance());
}

void TFormFilterBalance::FormMouseDown(int x, int y) {
  // The press goes to all three bars; the dialog does no hit testing itself.
  for (CMultiTrackBar* bar : {&barCyanRed, &barMagentaGreen, &barYellowBlue}) bar->OnMouseDown(x, y);
  update();
}

void TFormFilterBalance::FormMouseMove(int x, int y) {
  CMultiTrackBar* bars[] = {&barCyanRed, &barMagentaGreen, &barYellowBlue};
  // Zeroing happens before OnMouseMove, so the dragged bar's new position is kept while the others
  // reset.
  if (!CheckBox->isChecked()) {
    // One axis at a time: the slider being dragged puts the other two back to 0.
    for (CMultiTrackBar* dragged : bars) {
      if (!dragged->dragging) continue;
      for (CMultiTrackBar* other : bars)
        if (other != dragged) other->SetPosForce(0, 0);
    }
  }
  for (CMultiTrackBar* bar : bars) bar->OnMouseMove(x, y);
  update();
  // The edits follow the drag, but the canvas preview waits for the release.
  UpdateControl();
}

void TFormFilterBalance::FormMouseUp(int x, int y) {
  for (CMultiTrackBar* bar : {&barCyanRed, &barMagentaGreen, &barYellowBlue}) bar->OnMouseUp(x, y);
  update();
  // The preview runs once per release.
  UpdateChild();
}

void TFormFilterBalance::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  for (CMultiTrackBar* bar : {&barCyanRed, &barMagentaGreen, &barYellowBlue}) {
    // Each bar's image is refreshed before it is drawn at its own rect.
    bar->UpdateView();
    painter.drawImage(bar->rect.x, bar->rect.y, ImageOf(*bar));
  }
}

void TFormFilterBalance::mousePressEvent(QMouseEvent* event) {
  // Dialog coordinates match the rects the bars were given in InitPos.
  const QPoint p = event->position().toPoint();
  FormMouseDown(p.x(), p.y());
}

void TFormFilterBalance::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  FormMouseMove(p.x(), p.y());
}

void TFormFilterBalance::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  FormMouseUp(p.x(), p.y());
}

void TFormFilterBalance::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // OK takes focus only when it is enabled.
  if (BitBtnOk->isEnabled()) BitBtnOk->setFocus();
}

TFormFilterBalance* FormFilterBalance() { return FilterDialog<TFormFilterBalance>(); }

void FilterBalanceExecute() {
  TFormFilterBalance* form = FormFilterBalance();
  RunFilterDialog({form, [form] { form->InitParam(); }, [form] { form->Filter(); }, nullptr});
}

}  // namespace sarn
