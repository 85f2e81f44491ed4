/*
 * Builds the speed lines dialog on top of TFormFilterLine. The constructor adds an angle list,
 * taper, antialias and halftone boxes, a preset list, a 200×293 arrow box and a status label below
 * the base grid. The angle can be chosen from the list, typed, or dragged on the arrow box. Each
 * of these redraws the arrow and asks the base to preview through UpdateChild. Figure fills
 * ryusen_ from the controls and gives the base a closure that rasterizes it. HalftoneLpi turns on
 * soft edges only for 1-bit layers with the halftone box ticked.
 */
#include "app/filters/form_filter_ryusen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

#include "app/canvas/mdi_child.h"
#include "app/filters/filter_form_parts.h"
#include "app/filters/filter_host.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/draw_line.h"

namespace sarn {
namespace {

// Size of the arrow box; its centre works out to (100, 146), because 293 / 2 is integer division.
constexpr int kRyusenBoxW = 200;
constexpr int kRyusenBoxH = 293;
// The halftone finish of 1-bit layers, in lines per inch.
constexpr int kHalftoneLpi = 70;

// Outlines the triangle p, shifted by d on both axes, one antialiased edge per corner pair,
// wrapping from corner 2 back to 0.
void Triangle(CImageViewWin32* image, const double (&p)[3][2], double d, TBpp32 colour) {
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    DrawLineAA(image, p[i][0] + d, p[i][1] + d, 255, p[j][0] + d, p[j][1] + d, 255, colour);
  }
}

}  // namespace

TFormFilterRyusen::TFormFilterRyusen(QWidget* parent) : TFormFilterLine(parent, 75, false) {
  setObjectName(QStringLiteral("TFormFilterRyusen"));
  setWindowTitle(QStringLiteral("流線"));
  ComboBoxRad = WithName(new QComboBox(this), "ComboBoxRad");
  // The editor is on and the completer off, so typing "1" is not completed to "135" while an angle
  // is being entered.
  ComboBoxRad->setEditable(true);
  ComboBoxRad->setCompleter(nullptr);
  // Nine steps of 45 degrees from -180 to 180; any other number can still be typed.
  for (const char* item : {"-180", "-135", "-90", "-45", "0", "45", "90", "135", "180"}) {
    ComboBoxRad->addItem(QString::fromLatin1(item));
  }
  ComboBoxRad->setCurrentText(QStringLiteral("90"));
  auto* angleRow = new QHBoxLayout;
  angleRow->addWidget(ComboBoxRad);
  angleRow->addWidget(Label(this, "LabelDeg", QStringLiteral("度")));
  angleRow->addStretch();
  // The new rows go below the base grid's rows; row++ moves to the next row after each use.
  int row = Grid->rowCount();
  Grid->addWidget(Label(this, "LabelAngle", QStringLiteral("角度")), row, 0);
  Grid->addLayout(angleRow, row++, 1);
  CheckBoxNuki = WithName(new QCheckBox(QStringLiteral("抜き"), this), "CheckBoxNuki");
  CheckBoxNuki->setChecked(true);
  CheckBoxHalftone = WithName(new QCheckBox(QStringLiteral("ハーフトーン"), this), "CheckBoxHalftone");
  auto* checks = new QHBoxLayout;
  checks->addWidget(CheckBoxNuki);
  // CheckBoxAADraw belongs to the base and is placed in this row next to the tapers.
  checks->addWidget(CheckBoxAADraw);
  checks->addWidget(CheckBoxHalftone);
  Grid->addLayout(checks, row++, 1);
  ComboBoxType = WithName(new QComboBox(this), "ComboBoxType");
  ComboBoxType->addItem(QStringLiteral("デフォルト設定"));
  ComboBoxType->addItem(QStringLiteral("万線設定"));
  ComboBoxType->setCurrentIndex(0);
  // Wheel and key events on the preset list are caught by eventFilter below.
  ComboBoxType->installEventFilter(this);
  Grid->addWidget(ComboBoxType, row++, 1);
  PaintBox = PictureBox(this, "PaintBox", &thumbView, kRyusenBoxW, kRyusenBoxH);
  PaintBox->onPointer = [this](int x, int y, int phase) { PaintBoxMouse(x, y, phase); };
  StatusBar = Label(this, "StatusBar", QString());
  StatusBar->setFrameShape(QFrame::StyledPanel);
  auto* top = new QHBoxLayout;
  top->addWidget(PaintBox, 0, Qt::AlignTop);
  top->addLayout(Grid);
  auto* box = new QVBoxLayout(this);
  box->setSizeConstraint(QLayout::SetFixedSize);
  box->addLayout(top);
  box->addLayout(ButtonRow());
  box->addWidget(StatusBar);
  connect(ButtonReset, &QPushButton::clicked, this, [this] { ButtonResetClick(); });
  // activated fires on any user choice, even the current item, so choosing a preset again
  // reapplies it.
  connect(ComboBoxType, &QComboBox::activated, this, [this] { ButtonResetClick(); });
  connect(ComboBoxRad, &QComboBox::activated, this, [this] { AngleChanged(); });
  // textEdited fires only on typing, not on setCurrentText, so the drag and the reset below do not
  // also run AngleChanged.
  connect(ComboBoxRad->lineEdit(), &QLineEdit::textEdited, this, [this] { AngleChanged(); });
  connect(CheckBoxNuki, &QCheckBox::clicked, this, [this] {
    InitState();
    UpdateChild(false);
  });
  connect(CheckBoxHalftone, &QCheckBox::clicked, this, [this] { CheckBoxHalftoneMouseUp(); });
  UpdateLabel();
  UpdateView();
  registered_ = std::make_unique<CRegisteredWindow>("FormFilterRyusen", this);
}

void TFormFilterRyusen::Initialize() {
  TMDIChild* child = FilterCanvas();
  if (!child) return;
  CMangaLayer* layer = child->Engine()->ActiveLayer();
  // No layer counts as not 1-bit; antialias and halftone are offered only one at a time.
  const bool bilevel = layer && layer->type == kLayer1bpp;
  CheckBoxAADraw->setEnabled(!bilevel);
  CheckBoxHalftone->setEnabled(bilevel);
  StatusBar->clear();
  UpdateLabel();
}

void TFormFilterRyusen::GetLineInfo(CFilterRyusen* g) const {
  // The angle is handed over as the raw text; GetLineInfo interprets it.
  sarn::GetLineInfo(LineControls(), ComboBoxRad->currentText().toStdU16String(), CheckBoxNuki->isChecked(), g);
}

std::vector<int> TFormFilterRyusen::State() const {
  const TLineControls c = LineControls();
  // The order is length, width and density, then their three random amounts.
  return {c.len, c.width, c.density, c.lenRandom, c.widthRandom, c.densityRandom};
}

TLineFigure TFormFilterRyusen::Figure() {
  // ryusen_ is reset first so no values from an earlier figure remain; the closure refers to
  // ryusen_ through this, so it sees the next Figure's values.
  ryusen_ = CFilterRyusen();
  GetLineInfo(&ryusen_);
  return {&ryusen_, [this](NRECT* r, double s) { ryusen_.Rasterlize(r, s); }};
}

int TFormFilterRyusen::HalftoneLpi() {
  TMDIChild* child = FilterCanvas();
  const CMangaLayer* layer = child ? child->Engine()->ActiveLayer() : nullptr;
  // Returns 0, meaning no halftone, when there is no canvas, no layer, a layer that isn't 1-bit,
  // or an unticked box.
  if (!layer || layer->type != kLayer1bpp || !CheckBoxHalftone->isChecked()) return 0;
  // Sets antialias on ryusen_; a later Figure rebuilds ryusen_ and clears this, so the order of
  // calls matters.
  ryusen_.antialias = true;
  return kHalftoneLpi;
}

void TFormFilterRyusen::UpdateView() {
  FillPreviewChecker(&thumbView, 5, TBpp32(232, 232, 232, 255));
  const double a = RyusenAngle(ComboBoxRad->currentText().toStdU16String());
  const double cx = kRyusenBoxW / 2;
  const double cy = kRyusenBoxH / 2;
  const double c = std::cos(a);
  const double s = std::sin(a);
  // The tip is 50 pixels from the centre along the angle, and the base is 50 pixels behind it and
  // 5 pixels to each side. At angle 0 the corners are (150, 146), (50, 151) and (50, 141).
  const double arrow[3][2] = {{cx + c * 50, cy + s * 50},
                              {cx - c * 50 - s * 5, cy - s * 50 + c * 5},
                              {cx - c * 50 + s * 5, cy - s * 50 - c * 5}};
  // A white outline, then a red one a pixel down and to the right, so white shows along one edge
  // of the red.
  Triangle(&thumbView, arrow, 0, Bpp32(0xFFFFFFFF));
  Triangle(&thumbView, arrow, 1, Bpp32(0xFFFF0000));
  PaintBox->update();
}

void TFormFilterRyusen::PaintBoxMouse(int x, int y, int phase) {
  if (phase == 2) {
    // The release only records that the drag has ended; the angle stays as the last move set it.
    dragDone = true;
    return;
  }
  // The dragged angle goes into the list's text; unlike AngleChanged, this path calls no
  // InitState, and it passes true to UpdateChild.
  ComboBoxRad->setCurrentText(QString::number(RyusenAngleDegrees(x, y, kRyusenBoxW, kRyusenBoxH)));
  UpdateView();
  UpdateChild(true);
}

void TFormFilterRyusen::AngleChanged() {
  InitState();
  UpdateChild(false);
  UpdateView();
}

void TFormFilterRyusen::CheckBoxHalftoneMouseUp() {
  StatusBar->setText(CheckBoxHalftone->isChecked()
                         ? QStringLiteral("ハーフトーン処理で線の抜きを滑らかに出します (600dpi 以上推奨)")
                         : QStringLiteral("ハーフトーン処理OFF"));
}

bool TFormFilterRyusen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ComboBoxType) {
    const QEvent::Type t = event->type();
    // The list's wheel and key events are sent to the form and marked handled, so the list never
    // changes its preset because of them; all other events go to the base.
    if (t == QEvent::Wheel || t == QEvent::KeyPress || t == QEvent::KeyRelease) {
      QCoreApplication::sendEvent(this, event);
      return true;
    }
  }
  return TFormFilterLine::eventFilter(watched, event);
}

void TFormFilterRyusen::ButtonResetClick() {
  const TRyusenPreset& p = RyusenPreset(ComboBoxType->currentIndex());
  TLineControls c;
  c.len = p.len;
  c.width = p.width;
  c.density = p.density;
  c.lenRandom = p.lenRandom;
  c.densityRandom = p.densityRandom;
  c.widthRandom = p.widthRandom;
  // Antialias is kept from its box, not taken from the preset.
  c.antialias = CheckBoxAADraw->isChecked();
  // resetting stays true while every control is set, and is cleared before the single UpdateChild
  // below.
  resetting = true;
  SetLineControls(c);
  // setCurrentText does not emit textEdited, so the arrow is redrawn by the UpdateView below and
  // not by AngleChanged.
  ComboBoxRad->setCurrentText(QString::fromStdU16String(p.angle));
  CheckBoxNuki->setChecked(p.taper);
  resetting = false;
  UpdateChild(false);
  UpdateView();
  InitState();
  StatusBar->clear();
}

TFormFilterRyusen* FormFilterRyusen() { return LastingForm<TFormFilterRyusen>(); }

void FilterRyusenExecute() {
  TFormFilterRyusen* form = FormFilterRyusen();
  // The base's Prepare is handed over as the form's preparation.
  RunFilterForm(form, [form] { form->Prepare(); });
}

}  // namespace sarn
