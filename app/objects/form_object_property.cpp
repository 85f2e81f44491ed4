/*
 * Builds the modal style dialog for shapes and lines: a name, opacity, a fill colour swatch,
 * anti-aliasing, a line width with a unit list and pixel arrows, and rounding with a rate in
 * percent. GetStyle loads an object's record with Updating set, so nothing is written back halfway
 * through, and works out which controls the object's type allows. Most edits call ApplyStyle,
 * which runs SetStyle on the current object of the active document and redraws its window, so
 * changes show before OK. The line width lives in LineWidthUnits, which converts between the typed
 * unit and pixels at the document's dpi.
 */
#include "app/objects/form_object_property.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/canvas/mdi_child.h"
#include "app/objects/object_dialog_parts.h"
#include "app/objects/object_style_values.h"
#include "app/palettes/paint_box.h"
#include "app/palettes/palette_host.h"
#include "app/palettes/up_down.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/util/color_dialog.h"
#include "engine/util/units.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/trackbar_widget.h"
#include "platform/qt/qt_unit_combo.h"
#include "platform/qt/qt_unit_edit.h"
#include "platform/qt/qt_view_surface.h"
#include "platform/qt/qt_text.h"

namespace sarn {
namespace {


// 0x00BBGGRR, as the colour dialog takes it.
uint32_t ColorRef(TBpp32 c) { return uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16); }

}  // namespace

// The caption mode here is AlphaCaptionRounded, where the image dialog uses the truncated one.
TFormObjectProperty::TFormObjectProperty(IPaletteHost* host, QWidget* parent)
    : QDialog(parent), Alpha(this, AlphaCaptionRounded), host_(host) {
  setObjectName(QStringLiteral("FormObjectProperty"));
  setWindowTitle(QStringLiteral("オブジェクト プロパティ"));
  setModal(true);
  PaintBoxAlpha = Alpha.PaintBox;
  LabelAlpha = Alpha.Label;

  EditName = NamedControl(new QLineEdit(this), "EditName");
  auto* labelName = NamedControl(new QLabel(QStringLiteral("名前"), this), "LabelName");
  auto* labelAlphaTitle = NamedControl(new QLabel(QStringLiteral("不透明度"), this), "LabelOpaque");
  auto* labelColor = NamedControl(new QLabel(QStringLiteral("塗りの色"), this), "LabelColor");
  PaintBox = NamedControl(new TPaintBox(this), "PaintBox");
  // The swatch is 21 by 21; its frame runs 0..20 so that the one-pixel pen stays inside the box.
  PaintBox->setFixedSize(21, 21);
  PaintBox->onPaint = [this](QPainter* p) {
    p->fillRect(0, 0, 21, 21, QColor(FillColor.r, FillColor.g, FillColor.b));
    p->setPen(Qt::black);
    p->drawRect(0, 0, 20, 20);
  };
  // Only pointer phase 2 opens the colour dialog; the coordinates are not used.
  PaintBox->onPointer = [this](int, int, int phase) {
    if (phase == 2) PickColor();
  };
  CheckBoxAA = NamedControl(new QCheckBox(QStringLiteral("アンチエイリアシング"), this), "CheckBoxAA");
  CheckBoxAA->setChecked(true);

  GroupBox = NamedControl(new QGroupBox(QStringLiteral("形状"), this), "GroupBox");
  auto* labelWidth = NamedControl(new QLabel(QStringLiteral("線幅"), GroupBox), "LabelLineWidth");
  EditLineWidth = NamedControl(new QLineEdit(QStringLiteral("1"), GroupBox), "EditLineWidth");
  EditLineWidth->setAttribute(Qt::WA_InputMethodEnabled, false);
  ComboBoxWidth = NamedControl(new QComboBox(GroupBox), "ComboBoxWidth");
  ComboBoxWidth->addItems({QStringLiteral("pixel"), QStringLiteral("cm"), QStringLiteral("inch")});
  // A plain holder for two tool buttons, not a TUpDown, so its steps go through StepLineWidth and
  // its enabled state is set by hand.
  UpDownLineWidth = NamedControl(new QWidget(GroupBox), "UpDownLineWidth");
  auto* arrows = new QVBoxLayout(UpDownLineWidth);
  arrows->setContentsMargins(0, 0, 0, 0);
  arrows->setSpacing(0);
  UpDownLineWidthUp = NamedControl(new QToolButton(UpDownLineWidth), "UpDownLineWidthUp");
  UpDownLineWidthDown = NamedControl(new QToolButton(UpDownLineWidth), "UpDownLineWidthDown");
  UpDownLineWidthUp->setArrowType(Qt::UpArrow);
  UpDownLineWidthDown->setArrowType(Qt::DownArrow);
  UpDownLineWidthUp->setFixedSize(16, 11);
  UpDownLineWidthDown->setFixedSize(16, 11);
  arrows->addWidget(UpDownLineWidthUp);
  arrows->addWidget(UpDownLineWidthDown);
  CheckBoxRound = NamedControl(new QCheckBox(QStringLiteral("丸める"), GroupBox), "CheckBoxRound");
  auto* labelRound = NamedControl(new QLabel(QStringLiteral("曲率"), GroupBox), "LabelFillRoundRate");
  ComboBoxFillRound = NamedControl(new QComboBox(GroupBox), "ComboBoxFillRound");
  ComboBoxFillRound->setEditable(true);
  ComboBoxFillRound->addItems(
      {QStringLiteral("100"), QStringLiteral("80"), QStringLiteral("60"), QStringLiteral("40"), QStringLiteral("20")});
  ComboBoxFillRound->setEditText(QStringLiteral("100"));
  // The up-down drives the combo's own line edit, from 0 to 100, starting at 100.
  UpDownFillRound = NamedControl(new TUpDown(GroupBox, ComboBoxFillRound->lineEdit(), 0, 100, 100, 5), "UpDownFillRound");
  auto* labelPercent = NamedControl(new QLabel(QStringLiteral("%"), GroupBox), "LabelFillRoundPercent");

  auto* shape = new QGridLayout(GroupBox);
  shape->addWidget(labelWidth, 0, 0);
  shape->addWidget(EditLineWidth, 0, 1);
  shape->addWidget(UpDownLineWidth, 0, 2);
  shape->addWidget(ComboBoxWidth, 0, 3);
  shape->addWidget(CheckBoxRound, 1, 0, 1, 4);
  shape->addWidget(labelRound, 2, 0);
  shape->addWidget(ComboBoxFillRound, 2, 1);
  shape->addWidget(UpDownFillRound, 2, 2);
  shape->addWidget(labelPercent, 2, 3);

  auto* grid = new QGridLayout;
  grid->addWidget(labelName, 0, 0);
  grid->addWidget(EditName, 0, 1, 1, 2);
  grid->addWidget(labelAlphaTitle, 1, 0);
  grid->addWidget(PaintBoxAlpha, 1, 1);
  grid->addWidget(LabelAlpha, 1, 2);
  grid->addWidget(labelColor, 2, 0);
  grid->addWidget(PaintBox, 2, 1, Qt::AlignLeft);
  grid->addWidget(CheckBoxAA, 3, 0, 1, 3);
  auto* box = new QVBoxLayout(this);
  box->setSizeConstraint(QLayout::SetFixedSize);
  box->addLayout(grid);
  box->addWidget(GroupBox);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  // The name is read by the opener; Tab skips it.
  EditName->setFocusPolicy(Qt::ClickFocus);

  // The unit manager is given raw pointers to these adapters; the dialog keeps them in widthEdit_
  // and widthUnit_.
  widthEdit_ = std::make_unique<CQtUnitEdit>(EditLineWidth);
  widthUnit_ = std::make_unique<CQtUnitCombo>(ComboBoxWidth);
  LineWidthUnits.Init(widthEdit_.get(), widthUnit_.get(), nullptr, nullptr);
  // The starting width is 1 pixel at 600 dpi, until GetStyle loads an object.
  LineWidthUnits.SetX(1.0, 600);

  Alpha.onChange = [this](bool released) {
    if (released) ApplyStyle();
  };
  // The Updating check keeps a load in GetStyle from writing the check box back into the object.
  connect(CheckBoxAA, &QCheckBox::clicked, this, [this] {
    if (!Updating) ApplyStyle();
  });
  connect(EditLineWidth, &QLineEdit::textEdited, this, [this] {
    // The typed text is turned into pixels at the active document's dpi before the style is
    // applied.
    LineWidthUnits.OnWidthKeyUp(ActiveDpi());
    ApplyStyle();
  });
  connect(UpDownLineWidthUp, &QToolButton::clicked, this, [this] { StepLineWidth(true); });
  connect(UpDownLineWidthDown, &QToolButton::clicked, this, [this] { StepLineWidth(false); });
  connect(ComboBoxWidth, qOverload<int>(&QComboBox::activated), this, [this] { SelectWidthUnit(); });
  connect(CheckBoxRound, &QCheckBox::clicked, this, [this] { RoundChanged(); });
  // Picking a rate from the list or the arrows means rounding is wanted, so the box is checked
  // first.
  connect(ComboBoxFillRound, qOverload<int>(&QComboBox::activated), this, [this] {
    CheckBoxRound->setChecked(true);
    RoundChanged();
  });
  UpDownFillRound->onClick = [this](bool) {
    CheckBoxRound->setChecked(true);
    RoundChanged();
  };
  // Typing a rate applies it as it stands, without checking the rounding box.
  connect(ComboBoxFillRound->lineEdit(), &QLineEdit::textEdited, this, [this] { ApplyStyle(); });
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormObjectProperty", this);
}

TFormObjectProperty::~TFormObjectProperty() = default;

int TFormObjectProperty::ActiveDpi() const {
  TMDIChild* c = host_ ? host_->AC() : nullptr;
  // With no active document, 600 dpi is used.
  return c ? c->Engine()->dpi : 600;
}

void TFormObjectProperty::GetStyle(const CMangaVector* object) {
  if (!object) return;
  // Set for the whole load so that any ApplyStyle reached meanwhile returns at once instead of
  // writing half-loaded values.
  Updating = true;
  const TMangaVectorProp& p = object->prop;
  shownType_ = p.type;
  // The object's width is in pixels, read at its layer's dpi, or at 600 when it has no parent.
  LineWidthUnits.SetX(static_cast<double>(p.lineWidth), object->parent ? object->parent->Dpi() : 600);
  EditName->setText(QString::fromStdU16String(p.name));
  Alpha.SetValue(p.alpha);
  // Rectangles lose the anti-aliasing box unless they are rounded, which is checked again below.
  CheckBoxAA->setEnabled(p.type != kVectorRect);
  CheckBoxAA->setChecked(p.aa);
  FillColor = p.color;
  const bool width = p.LineWidthEnabled();
  for (QWidget* w : {static_cast<QWidget*>(EditLineWidth), static_cast<QWidget*>(ComboBoxWidth),
                     UpDownLineWidth})
    w->setEnabled(width);
  // The arrows count whole pixels only.
  UpDownLineWidth->setEnabled(width && ComboBoxWidth->currentIndex() == kUnitPixel);
  const bool roundable = p.Roundable();
  for (QWidget* w : {static_cast<QWidget*>(CheckBoxRound), static_cast<QWidget*>(ComboBoxFillRound),
                     static_cast<QWidget*>(UpDownFillRound)})
    w->setEnabled(roundable);
  // A type that cannot be rounded always shows the box unchecked.
  CheckBoxRound->setChecked(roundable && p.round);
  if (CheckBoxRound->isChecked()) CheckBoxAA->setEnabled(true);
  // The rate is kept as a fraction and shown in percent through RatePercent.
  UpDownFillRound->SetPosition(RatePercent(p.roundRate));
  Updating = false;
  // Runs after Updating is cleared and repaints the swatch, the slider and its caption.
  UpdateView();
}

void TFormObjectProperty::SetStyle(TMangaVectorProp& prop) const {
  prop.alpha = static_cast<uint8_t>(std::clamp(TruncInt(Alpha.Value()), 0, 255));
  prop.aa = CheckBoxAA->isChecked();
  prop.color = FillColor;
  // Width is written only for types that have one, rounded half away from zero, e.g. 2.5 px
  // becomes 3.
  if (prop.LineWidthEnabled()) prop.lineWidth = RoundHalfAway(LineWidthUnits.widthPx);
  // Rounding is written only when the box was enabled, i.e. when the type loaded by GetStyle can
  // be rounded.
  if (CheckBoxRound->isEnabled()) {
    prop.round = CheckBoxRound->isChecked();
    // E.g. 60 on the up-down becomes a rate of 0.6.
    prop.roundRate = UpDownFillRound->Position() / 100.0;
  }
}

void TFormObjectProperty::ApplyStyle() {
  // Nothing is written while GetStyle is loading the controls.
  if (Updating) return;
  TMDIChild* c = nullptr;
  CMangaVector* object = ActiveObject(host_, &c);
  if (!object) return;
  SetStyle(object->prop);
  c->FormResize();
}

void TFormObjectProperty::UpdateView() {
  PaintBox->update();
  PaintBoxAlpha->update();
  Alpha.UpdateCaption();
}

void TFormObjectProperty::StepLineWidth(bool up) {
  // The arrows count whole pixels, so they do nothing in cm or inch.
  if (ComboBoxWidth->currentIndex() != kUnitPixel) return;
  const std::optional<int> next = sarn::StepLineWidth(U(EditLineWidth->text()), up);
  if (!next) return;
  EditLineWidth->setText(QString::number(*next));
  // The text steps even without a document; converting and applying need an active one.
  if (!host_ || !host_->AC()) return;
  LineWidthUnits.OnWidthKeyUp(ActiveDpi());
  ApplyStyle();
}

void TFormObjectProperty::SelectWidthUnit() {
  // The shown width is converted into the newly chosen unit at the active dpi; the arrows come
  // back only for pixels, and only while the width edit is enabled.
  LineWidthUnits.OnSelectUnitX(ActiveDpi());
  UpDownLineWidth->setEnabled(EditLineWidth->isEnabled() && ComboBoxWidth->currentIndex() == kUnitPixel);
}

void TFormObjectProperty::PickColor() {
  // The colour goes in and out of the dialog in the 0x00BBGGRR layout.
  uint32_t colour = ColorRef(FillColor);
  // When the dialog is cancelled FillColor stays as it was, yet the swatch is repainted and the
  // style applied all the same.
  if (ColorDialog(ToViewWindow(this), kColorDialogAppFlags | kCcRgbInit, &colour))
    FillColor = TBpp32(static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                       static_cast<uint8_t>(colour), 255);
  UpdateView();
  ApplyStyle();
}

void TFormObjectProperty::RoundChanged() {
  // Only a rectangle's edges need rounding to be worth smoothing; a polygon keeps
  // its anti-aliasing box whatever the rounding.
  CheckBoxAA->setEnabled(CheckBoxRound->isChecked() || shownType_ != kVectorRect);
  ApplyStyle();
}

void TFormObjectProperty::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The name gets focus and is selected on each showing, so typing replaces it straight away.
  EditName->setFocus();
  EditName->selectAll();
}

}  // namespace sarn
