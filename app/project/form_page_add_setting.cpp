// The add-page dialog showing a project's page settings.
#include <QComboBox>
#include <QLineEdit>

#include "app/project/form_page_add.h"
#include "engine/project/manga_project_view.h"
#include "engine/util/string_util.h"

namespace sarn {

// Fills the page controls from a project's settings and gives unitSize the same unit, size and dpi
// values, so that later unit changes convert from them; a null view leaves every control and
// unitSize as they were.
void TFormPageAdd::GetSetting(const CMangaProjectView* view) {
  if (!view) return;
  auto text = [](double value, int unit) {
    // Pixel sizes are cut to whole numbers, so a width of 1200.7 px shows as "1200"; other units
    // keep four digits through DoubleToString.
    return QString::fromStdString(unit == kUnitPixel ? IntToString(static_cast<int>(value))
                                                     : DoubleToString(value, 4));
  };
  ComboBoxX->setCurrentIndex(view->unitx);
  EditWidth->setText(text(view->width, view->unitx));
  ComboBoxY->setCurrentIndex(view->unity);
  EditHeight->setText(text(view->height, view->unity));
  ComboBoxDpi->setEditText(QString::number(view->dpi));
  ComboBoxType->setCurrentIndex(view->type);
  ComboBoxLayer->setCurrentIndex(view->layerType);
  unitSize.Set(view->unitx, view->unity, view->width, view->height, view->dpi);
}

}  // namespace sarn
