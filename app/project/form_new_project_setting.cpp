// The new-project dialog against a project: showing its settings and writing the
// dialog's back.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "app/project/form_new_project.h"
#include "app/project/project_numbers.h"
#include "engine/project/manga_project_view.h"
#include "engine/util/string_util.h"

namespace sarn {

namespace {

QString SizeText(double value, int unit) {
  return QString::fromStdString(unit == kUnitPixel ? IntToString(static_cast<int>(value)) : DoubleToString(value, 4));
}

}  // namespace

void TFormNewProject::GetSetting(const CMangaProjectView* view) {
  if (!view) return;
  ComboBoxX->setCurrentIndex(view->unitx);
  EditWidth->setText(SizeText(view->width, view->unitx));
  ComboBoxY->setCurrentIndex(view->unity);
  EditHeight->setText(SizeText(view->height, view->unity));
  ComboBoxFeed->setCurrentIndex(view->dir);
  CheckBoxNombre->setChecked(view->nombre);
  ComboBoxDpi->setEditText(QString::number(view->dpi));
  ComboBoxType->setCurrentIndex(view->type);
  ComboBoxLayer->setCurrentIndex(view->layerType);
  unitSize.Set(view->unitx, view->unity, view->width, view->height, view->dpi);
  UpdateStatusCaption();
}

void TFormNewProject::SetSetting(bool isNew, CMangaProjectView* view) {
  if (!view) return;
  // Each group stops at its first text that does not read; a bad page count also
  // keeps the first page number.
  [&] {
    if (isNew) {
      const std::optional<int> n = ReadWholeNumber(ComboBoxPageNum->currentText());
      if (!n || *n < 1 || *n > kProjectMaxPages) return;
      view->SetPageNum(*n);
    }
    const std::optional<int> begin = ReadWholeNumber(ComboBoxPageBegin->currentText());
    if (!begin) return;
    view->SetPageBegin(*begin);
  }();
  view->SetPageDir(ComboBoxFeed->currentIndex());
  view->SetNombre(CheckBoxNombre->isChecked());
  [&] {
    const std::optional<double> w = ReadDecimalNumber(EditWidth->text());
    if (!w) return;
    view->width = *w;
    const std::optional<double> h = ReadDecimalNumber(EditHeight->text());
    if (!h) return;
    view->height = *h;
    const std::optional<int> dpi = ReadWholeNumber(ComboBoxDpi->currentText());
    // A resolution below one dot per inch gives no page; it reads as no number.
    if (!dpi || *dpi < 1) return;
    view->dpi = *dpi;
  }();
  view->unitx = ComboBoxX->currentIndex();
  view->unity = ComboBoxY->currentIndex();
  view->type = ComboBoxType->currentIndex();
  view->layerType = ComboBoxLayer->currentIndex();
}

}  // namespace sarn
