#pragma once

#include "app/shell/form_select_extend.h"

class QComboBox;

namespace sarn {

// The outline dialog: a line width and where it lies (0 inside, 1 outside, 2 on the
// boundary line).
class TFormSelectBorder : public TFormSelectExtend {
  Q_OBJECT

 public:
  explicit TFormSelectBorder(QWidget* parent = nullptr);
  static std::u16string Str(int id);
  QComboBox* ComboBox = nullptr;
};

}  // namespace sarn
