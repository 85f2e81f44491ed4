/*
 * Adds a three-entry placement combo from SelectBorderStr at the top of the inherited distance
 * layout. The dialog registers under its own name only after the combo exists.
 */
#include "app/shell/form_select_border.h"

#include <QComboBox>
#include <QVBoxLayout>

#include "app/l10n/select_border_str.h"

namespace sarn {

TFormSelectBorder::TFormSelectBorder(QWidget* parent) : TFormSelectExtend(parent, TUnregistered{}) {
  setObjectName(QStringLiteral("TFormSelectBorder"));
  ComboBox = new QComboBox(this);
  ComboBox->setObjectName(QStringLiteral("ComboBox"));
  for (int i = 0; i < 3; ++i) ComboBox->addItem(QString::fromStdU16String(Str(i)));
  ComboBox->setCurrentIndex(0);
  // layout() is the QVBoxLayout the base constructor created, so this cast holds.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, ComboBox);
  RegisterAs("FormSelectBorder");
}

std::u16string TFormSelectBorder::Str(int id) { return SelectBorderStr(id); }

}  // namespace sarn
