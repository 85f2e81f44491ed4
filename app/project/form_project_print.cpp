// The project window's print export: the compositing options, the print dialog
// previewing the first page that has a document, then every page as its own print
// job on the chosen printer.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>

#include "app/imageio/form_rasterize_option.h"
#include "app/palettes/up_down.h"
#include "app/project/form_print_out.h"
#include "app/project/form_project.h"
#include "app/project/print_document.h"
#include "app/project/project_host.h"
#include "app/project/project_print_target.h"
#include "engine/document/manga_engine.h"
#include "engine/document/progress_link.h"
#include "engine/project/manga_project_view.h"
#include "engine/project/project_export.h"
#include "engine/util/show_dialog.h"
#include "platform/qt/qt_view_surface.h"

namespace sarn {

void TFormProject::ManageExportPrintItemClick() {
  if (view_->pages.empty()) return;
  TFormPrintOut* print = formPrintOut_.get();
  QPrinter* device = print->Printer();
  if (!PrinterAvailable(*device)) {
    ShowDialog(ToViewWindow(this), Str(2), kDialogWarning, kDialogOk);
    return;
  }

  // Made for this use, as the PSD export makes its options dialog.
  TFormRasterizeOption form(host_ ? host_->Config() : nullptr, this);
  form.setWindowFlag(Qt::Window, true);
  // Printed pages are greyscale.
  form.ComboBoxBpp->setCurrentIndex(1);
  form.ComboBoxBpp->setEnabled(false);
  form.CheckBoxHalftone->setEnabled(true);
  if (!RunDialog(&form)) return;
  TProjectPrintExport options;
  options.forceColor = form.CheckBoxColor->isChecked();
  options.ignoreHalftone = form.CheckBoxHalftone->isChecked();
  options.emptyPages = Item("ManageExportEmptyItem")->isChecked();

  const TProjectExportContext context = ExportContext();
  CProgressBracket bracket(false);
  bool ready = false;
  {
    // The dialog previews the first page that has a document, loaded or not.
    CMangaEngine preview(context.align, context.system);
    LoadPrintPreviewPage(*view_, &preview, context);
    ready = print->Initialize(&preview);
  }
  bracket.Close();
  if (!ready) return;
  // One copy of each page: the copies field shows 1 and cannot be changed here.
  print->UpDownNum->SetPosition(1);
  print->UpDownNum->setEnabled(false);
  print->EditNum->setEnabled(false);
  if (!RunDialog(print)) return;
  device->setCopyCount(1);
  CQPrinterProjectTarget target(device, print->printInfo, print->ComboBoxPos->currentIndex());
  TellExportResult(ExportProjectPrint(*view_, options, context, &target));
}

}  // namespace sarn
