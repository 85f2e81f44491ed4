// The project window's page numbers: the project's settings dialog with its live
// preview on the open page, and the placement of the current page's number.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>

#include "app/canvas/mdi_child.h"
#include "app/palettes/up_down.h"
#include "app/project/form_nombre_adjust.h"
#include "app/project/form_project.h"
#include "app/project/form_project_export.h"
#include "app/project/project_host.h"
#include "app/project/project_numbers.h"
#include "engine/project/manga_project_view.h"
#include "engine/util/font_list.h"
#include "engine/util/string_util.h"

namespace sarn {

void TFormProject::ManageNombreItemClick() {
  TFormProjectExport* form = formProjectExport_.get();
  CMangaNombreInfo& info = view_->nombreInfo;
  const CMangaNombreInfo kept = info;
  form->Initialize(view_.get());
  int fontIndex = -1;
  const CFontList* fonts = host_ ? host_->Fonts() : nullptr;
  if (fonts && fonts->FontExists(info.font, &fontIndex)) {
    form->FirstInit();
    form->ComboBoxFont->setCurrentIndex(fontIndex);
  }
  form->ComboBoxAlign->setCurrentIndex(info.pos);
  // With its decimals: a size of 10.5 shown as "10" would become 10 on OK.
  form->ComboBoxPt->setEditText(QString::fromStdString(DoubleToString(info.size, 2)));
  form->CheckBoxEdge->setChecked(info.edgeEnabled);
  form->ComboBoxEdge->setEditText(QString::number(info.edgePixel));
  form->UpDownInside->SetPosition(info.adjustX);
  form->UpDownUpper->SetPosition(info.adjustY);
  form->UpdateControl();
  if (RunDialog(form)) {
    info.font = form->ComboBoxFont->currentText().toStdU16String();
    info.pos = form->ComboBoxAlign->currentIndex();
    info.adjustX = form->UpDownInside->Position();
    info.adjustY = form->UpDownUpper->Position();
    info.edgeEnabled = form->CheckBoxEdge->isChecked();
    if (const std::optional<double> size = ReadDecimalNumber(form->ComboBoxPt->currentText())) {
      info.size = *size;
      if (const std::optional<double> edge = ReadDecimalNumber(form->ComboBoxEdge->currentText()))
        info.edgePixel = static_cast<int>(*edge);
    }
    SaveProject();
    return;
  }
  info = kept;
  UpdateNombre(FindChild());
}

void TFormProject::PageNombrePlace(int position) {
  CMangaPage* page = view_->Page();
  if (!page) return;
  page->ResetNombreAdjust();
  // The default placement copies the project's position as it is now.
  page->nombrePos = position == -2 ? view_->nombreInfo.pos : position;
  UpdateNombre(FindChild());
  SaveProject();
}

void TFormProject::PageNombreDisableItemClick() {
  CMangaPage* page = view_->Page();
  if (!page) return;
  page->nombreDisabled = !page->nombreDisabled;
  UpdateNombre(FindChild());
  SaveProject();
  UpdateView();
}

void TFormProject::PageNombrePageAdjustItemClick() {
  CMangaPage* page = view_->Page();
  if (!page) return;
  CMangaPage kept;
  kept.Copy(*page);
  TFormNombreAdjust* form = formNombreAdjust_.get();
  form->Initialize(page);
  form->UpDownInside->SetPosition(page->nombreAdjustX);
  form->UpDownUpper->SetPosition(page->nombreAdjustY);
  const bool ok = RunDialog(form);
  // No later event of the dialog may reach a page that has gone since.
  form->Initialize(nullptr);
  if (ok) {
    page->nombreAdjustX = form->UpDownInside->Position();
    page->nombreAdjustY = form->UpDownUpper->Position();
    SaveProject();
    return;
  }
  page->Copy(kept);
  UpdateNombre(FindChild());
}

}  // namespace sarn
