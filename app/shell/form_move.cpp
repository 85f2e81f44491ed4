/*
 * Builds the movement dialog. Its two distance fields are driven by a CUnitSizeManager through Qt
 * adapters wrapped around each edit and unit box. Each keystroke or unit choice is passed to the
 * manager together with the current dpi, and the manager keeps the pixel distances that DistanceX
 * and DistanceY return. Callers call Reset with the document resolution before showing the dialog;
 * this zeroes both distances but keeps the units from the previous use.
 */
#include "app/shell/form_move.h"
#include "platform/qt/named_control.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/qt_unit_combo.h"
#include "platform/qt/qt_unit_edit.h"

namespace sarn {

namespace {

// The item order fixes the indices that Reset later hands to SetUnitX and SetUnitY.
void AddMoveUnits(QComboBox* combo) {
  combo->addItem(QStringLiteral("pixel"));
  combo->addItem(QStringLiteral("cm"));
  combo->addItem(QStringLiteral("inch"));
}

}  // namespace

TFormMove::TFormMove(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("移動量"));
  resize(203, 110);
  EditX = new QLineEdit(QStringLiteral("0"), this);
  EditY = new QLineEdit(QStringLiteral("0"), this);
  ComboBoxX = new QComboBox(this);
  ComboBoxY = new QComboBox(this);
  AddMoveUnits(ComboBoxX);
  AddMoveUnits(ComboBoxY);
  BitBtnOk = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtnOk");
  BitBtnCancel = Named(new QPushButton(QStringLiteral("キャンセル"), this), "BitBtnCancel");
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("X"), this), 0, 0);
  grid->addWidget(EditX, 0, 1);
  grid->addWidget(ComboBoxX, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Y"), this), 1, 0);
  grid->addWidget(EditY, 1, 1);
  grid->addWidget(ComboBoxY, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOk);
  buttons->addWidget(BitBtnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  // The adapters are owned by the dialog, and sizeManager receives raw pointers to them.
  editX_ = std::make_unique<CQtUnitEdit>(EditX);
  editY_ = std::make_unique<CQtUnitEdit>(EditY);
  comboX_ = std::make_unique<CQtUnitCombo>(ComboBoxX);
  comboY_ = std::make_unique<CQtUnitCombo>(ComboBoxY);
  sizeManager.Init(editX_.get(), comboX_.get(), editY_.get(), comboY_.get());
  // Before any Reset, both sides start at 0 pixels with the default dpi of 600.
  sizeManager.Set(kUnitPixel, kUnitPixel, 0.0, 0.0, dpi);

  // textEdited fires only for user input, not for setText from code, so writes made through the
  // adapters do not re-enter these handlers.
  connect(EditX, &QLineEdit::textEdited, this, [this] { sizeManager.OnWidthKeyUp(dpi); });
  connect(EditY, &QLineEdit::textEdited, this, [this] { sizeManager.OnHeightKeyUp(dpi); });
  connect(ComboBoxX, &QComboBox::activated, this, [this] { sizeManager.OnSelectUnitX(dpi); });
  connect(ComboBoxY, &QComboBox::activated, this, [this] { sizeManager.OnSelectUnitY(dpi); });
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormMove", this);
}

TFormMove::~TFormMove() = default;

void TFormMove::Reset(int documentDpi) {
  // A resolution of 0 or below falls back to 600; for example, Reset(0) works at 600 dpi.
  dpi = documentDpi > 0 ? documentDpi : 600;
  // Back to pixels showing 0, then each side shown again in the unit kept from the
  // last use.
  const int unitX = ComboBoxX->currentIndex() < 0 ? 0 : ComboBoxX->currentIndex();
  // As for X, a box with no selection (index -1) is read as the first unit.
  const int unitY = ComboBoxY->currentIndex() < 0 ? 0 : ComboBoxY->currentIndex();
  sizeManager.Set(kUnitPixel, kUnitPixel, 0.0, 0.0, dpi);
  sizeManager.SetUnitX(unitX, dpi);
  sizeManager.SetUnitY(unitY, dpi);
}

void TFormMove::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  EditX->setFocus();
  EditX->selectAll();
}

}  // namespace sarn
