/*
 * Prints each export page as its own CQPrinterTarget job. When the printer writes PDF, it is
 * pointed at a page file before each job and back at the chosen file when the target is destroyed.
 */
#include "app/project/project_print_target.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>

#include "app/project/page_string.h"
#include "app/project/print_document.h"
#include "engine/document/manga_engine.h"

namespace sarn {

CQPrinterProjectTarget::CQPrinterProjectTarget(QPrinter* printer, const CPrintOutInfo& info, int position)
    : printer_(printer), info_(info), position_(position) {
  // Only PDF output counts as printing into a file; the chosen name is remembered so that each
  // page's name can be derived from it.
  if (printer_ && printer_->outputFormat() == QPrinter::PdfFormat) file_ = printer_->outputFileName();
}

CQPrinterProjectTarget::~CQPrinterProjectTarget() {
  if (printer_ && !file_.isEmpty()) printer_->setOutputFileName(file_);
}

QString CQPrinterProjectTarget::PageFileName(const QString& file, int pageNumber) {
  const QFileInfo info(file);
  QString name = info.completeBaseName() + QLatin1Char('-') + QString::fromStdString(PageString(pageNumber));
  if (!info.suffix().isEmpty()) name += QLatin1Char('.') + info.suffix();
  // The page file goes in the chosen file's folder, and a name without a suffix gets none.
  return info.dir().filePath(name);
}

bool CQPrinterProjectTarget::PrintPage(CMangaEngine* page, int pageNumber) {
  if (!printer_ || !page) return false;
  if (!file_.isEmpty()) printer_->setOutputFileName(PageFileName(file_, pageNumber));
  CQPrinterTarget target(printer_);
  // Any band count that is not negative, zero included, counts as a printed page.
  return PrintDocument_Print(target, *page, info_, position_) >= 0;
}

}  // namespace sarn
