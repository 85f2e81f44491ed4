/*
 * Wraps a unit combo box so that reading or setting its index works while the box may be gone, and
 * fills it with the four unit names.
 */
#include "platform/qt/qt_unit_combo.h"

#include <QSignalBlocker>

namespace sarn {

int CQtUnitCombo::ItemIndex() const { return combo_ ? combo_->currentIndex() : -1; }

void CQtUnitCombo::SetItemIndex(int index) {
  if (!combo_) return;
  // Blocks the combo's signals so that setting the index from code does not report a change the
  // user made.
  const QSignalBlocker quiet(combo_.data());
  combo_->setCurrentIndex(index);  // out of range selects nothing (-1)
}

void AddUnitItems(QComboBox* combo) {
  if (!combo) return;
  combo->addItems(
      {QStringLiteral("pixel"), QStringLiteral("cm"), QStringLiteral("inch"), QStringLiteral("%")});
}

}  // namespace sarn
