#pragma once
// A QLineEdit as the text field of a unit-size pair. The dialog owns the widget;
// the wrapper only refers to it and answers empty once it is gone.

#include <QLineEdit>
#include <QPointer>

#include "platform/unit_controls.h"

namespace sarn {

class CQtUnitEdit final : public IUnitEdit {
 public:
  explicit CQtUnitEdit(QLineEdit* edit) : edit_(edit) {}

  // The text with the locale's decimal separator turned into a full stop, so
  // that "2,5" typed under a comma locale reads as 2.5.
  std::string Text() const override;
  // Shown as given (numbers are written with a full stop).
  void SetText(const std::string& text) override;

 private:
  QPointer<QLineEdit> edit_;
};

}  // namespace sarn
