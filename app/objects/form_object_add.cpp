/*
 * Collects the position and size of a new rectangle-like object. Each of the four line edits is
 * paired with a unit combo through CQtUnitEdit and CQtUnitCombo adapters, and the pairs are
 * grouped into two CUnitSizeManager objects: X and Y for position, W and H for size. The managers
 * receive every keystroke and every unit change together with Dpi. ComboBoxPos picks how the
 * position is given, and UpdateControl enables the X and Y fields only for its first entry.
 * Initialize sets the document's resolution.
 */
#include "app/objects/form_object_add.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/dialog_buttons.h"
#include "platform/qt/qt_unit_combo.h"
#include "platform/qt/qt_unit_edit.h"
#include "platform/qt/named_control.h"

namespace sarn {
namespace {


}  // namespace

// The items appear in this order in every unit combo that uses this helper, including the polygon
// dialog's.
void AddLengthUnits(QComboBox* combo) {
  combo->addItem(QStringLiteral("pixel"));
  combo->addItem(QStringLiteral("cm"));
  combo->addItem(QStringLiteral("inch"));
}

TFormObjectAdd::TFormObjectAdd(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormObjectAdd"));
  setWindowTitle(QStringLiteral("オブジェクトの追加"));
  setModal(true);
  TabSheet = Named(new QGroupBox(QStringLiteral("矩形"), this), "TabSheet");
  ComboBoxPos = Named(new QComboBox(TabSheet), "ComboBoxPos");
  ComboBoxPos->addItem(QStringLiteral("位置指定"));
  ComboBoxPos->addItem(QStringLiteral("表示中心"));
  ComboBoxPos->addItem(QStringLiteral("キャンバス中心"));
  // The default is the second entry, so the position fields start disabled.
  ComboBoxPos->setCurrentIndex(1);
  auto edit = [this](const char* name, const char* text) {
    auto* e = Named(new QLineEdit(QString::fromLatin1(text), TabSheet), name);
    return e;
  };
  auto unit = [this](const char* name) {
    auto* c = Named(new QComboBox(TabSheet), name);
    AddLengthUnits(c);
    return c;
  };
  EditX = edit("EditX", "0");
  EditY = edit("EditY", "0");
  EditW = edit("EditW", "100");
  EditH = edit("EditH", "100");
  ComboBoxX = unit("ComboBoxX");
  ComboBoxY = unit("ComboBoxY");
  ComboBoxW = unit("ComboBoxW");
  ComboBoxH = unit("ComboBoxH");

  auto* grid = new QGridLayout(TabSheet);
  grid->addWidget(ComboBoxPos, 0, 0, 1, 4);
  grid->addWidget(Named(new QLabel(QStringLiteral("位置"), TabSheet), "LabelPos"), 1, 0);
  grid->addWidget(Named(new QLabel(QStringLiteral("X"), TabSheet), "LabelX"), 1, 1);
  grid->addWidget(EditX, 1, 2);
  grid->addWidget(ComboBoxX, 1, 3);
  grid->addWidget(Named(new QLabel(QStringLiteral("Y"), TabSheet), "LabelY"), 2, 1);
  grid->addWidget(EditY, 2, 2);
  grid->addWidget(ComboBoxY, 2, 3);
  grid->addWidget(Named(new QLabel(QStringLiteral("サイズ"), TabSheet), "LabelSize"), 3, 0);
  grid->addWidget(Named(new QLabel(QStringLiteral("幅"), TabSheet), "LabelW"), 3, 1);
  grid->addWidget(EditW, 3, 2);
  grid->addWidget(ComboBoxW, 3, 3);
  grid->addWidget(Named(new QLabel(QStringLiteral("高さ"), TabSheet), "LabelH"), 4, 1);
  grid->addWidget(EditH, 4, 2);
  grid->addWidget(ComboBoxH, 4, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TabSheet);
  layout->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));

  editX_ = std::make_unique<CQtUnitEdit>(EditX);
  editY_ = std::make_unique<CQtUnitEdit>(EditY);
  editW_ = std::make_unique<CQtUnitEdit>(EditW);
  editH_ = std::make_unique<CQtUnitEdit>(EditH);
  comboX_ = std::make_unique<CQtUnitCombo>(ComboBoxX);
  comboY_ = std::make_unique<CQtUnitCombo>(ComboBoxY);
  comboW_ = std::make_unique<CQtUnitCombo>(ComboBoxW);
  comboH_ = std::make_unique<CQtUnitCombo>(ComboBoxH);
  // Each manager takes an edit and combo pair for its width slot and another for its height slot;
  // for position, the width slot is X.
  PositionUnits.Init(editX_.get(), comboX_.get(), editY_.get(), comboY_.get());
  // The starting pixel values match the edits' initial text, at the default Dpi of 600.
  PositionUnits.Set(kUnitPixel, kUnitPixel, 0.0, 0.0, Dpi);
  SizeUnits.Init(editW_.get(), comboW_.get(), editH_.get(), comboH_.get());
  SizeUnits.Set(kUnitPixel, kUnitPixel, 100.0, 100.0, Dpi);

  // textEdited fires only for user typing and not for setText, so text that the managers write
  // back does not call them again.
  connect(EditX, &QLineEdit::textEdited, this, [this] { PositionUnits.OnWidthKeyUp(Dpi); });
  connect(EditY, &QLineEdit::textEdited, this, [this] { PositionUnits.OnHeightKeyUp(Dpi); });
  connect(EditW, &QLineEdit::textEdited, this, [this] { SizeUnits.OnWidthKeyUp(Dpi); });
  connect(EditH, &QLineEdit::textEdited, this, [this] { SizeUnits.OnHeightKeyUp(Dpi); });
  connect(ComboBoxX, &QComboBox::activated, this, [this] { PositionUnits.OnSelectUnitX(Dpi); });
  connect(ComboBoxY, &QComboBox::activated, this, [this] { PositionUnits.OnSelectUnitY(Dpi); });
  connect(ComboBoxW, &QComboBox::activated, this, [this] { SizeUnits.OnSelectUnitX(Dpi); });
  connect(ComboBoxH, &QComboBox::activated, this, [this] { SizeUnits.OnSelectUnitY(Dpi); });
  connect(ComboBoxPos, &QComboBox::currentIndexChanged, this, [this] { UpdateControl(); });
  // Run once so the enabled state matches the initial entry before any change signal fires.
  UpdateControl();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormObjectAdd", this);
}

TFormObjectAdd::~TFormObjectAdd() = default;

void TFormObjectAdd::Initialize(int dpi) {
  // A dpi of zero or less falls back to 600, the same value as Dpi's default.
  if (dpi <= 0) dpi = 600;
  PositionUnits.SetDpi(dpi);
  SizeUnits.SetDpi(dpi);
  Dpi = dpi;
}

void TFormObjectAdd::UpdateControl() {
  const bool typed = ComboBoxPos->currentIndex() == 0;
  for (QWidget* w : {static_cast<QWidget*>(EditX), static_cast<QWidget*>(EditY), static_cast<QWidget*>(ComboBoxX),
                     static_cast<QWidget*>(ComboBoxY)})
    w->setEnabled(typed);
}

void TFormObjectAdd::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus goes to X only when X is enabled; with the default position mode it is not, so no field
  // is selected here.
  if (EditX->isEnabled()) {
    EditX->setFocus();
    EditX->selectAll();
  }
}

}  // namespace sarn
