#pragma once
// A QComboBox as the unit selector of a unit-size pair. The dialog owns the widget
// and connects its `activated` signal (the user's choice) to OnSelectUnitX/Y;
// selections made through the wrapper emit no signal, so they never look like one.

#include <QComboBox>
#include <QPointer>

#include "platform/unit_controls.h"

namespace sarn {

class CQtUnitCombo final : public IUnitCombo {
 public:
  explicit CQtUnitCombo(QComboBox* combo) : combo_(combo) {}

  int ItemIndex() const override;
  void SetItemIndex(int index) override;

 private:
  QPointer<QComboBox> combo_;
};

// Fills a unit combo with its items in unit order: "pixel", "cm", "inch", "%".
void AddUnitItems(QComboBox* combo);

}  // namespace sarn
