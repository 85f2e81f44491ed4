#include "app/shell/form_select_border.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace sarn {

TFormSelectBorder::TFormSelectBorder(QWidget* parent) : TFormSelectExtend(parent) {
  setObjectName(QStringLiteral("TFormSelectBorder"));
  ComboBox = new QComboBox(this);
  ComboBox->setObjectName(QStringLiteral("ComboBox"));
  for (int i = 0; i < 3; ++i) ComboBox->addItem(QString::fromStdU16String(Str(i)));
  ComboBox->setCurrentIndex(0);
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, ComboBox);
}

std::u16string TFormSelectBorder::Str(int id) {
  static const char16_t* const kText[] = {u"Inside", u"Outside", u"Boundary Line"};
  return (id >= 0 && id < 3) ? kText[id] : u"";
}

}  // namespace sarn
