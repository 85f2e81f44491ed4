#pragma once
// The print export's pages on a QPrinter: one print job per page, placed as the print
// dialog chose. A printer that prints into a file gets one file per page, named by
// the page number after the chosen file's name, so that no page replaces another.

#include <QString>

#include "engine/project/project_export.h"
#include "engine/util/print_out_info.h"

class QPrinter;

namespace sarn {

class CQPrinterProjectTarget final : public IProjectPrintTarget {
 public:
  // printer must outlive the target.
  CQPrinterProjectTarget(QPrinter* printer, const CPrintOutInfo& info, int position);
  ~CQPrinterProjectTarget() override;
  bool PrintPage(CMangaEngine* page, int pageNumber) override;

  // The file a page goes to when the printer prints into file: "book.pdf" gives
  // "book-0007.pdf" for page 7.
  static QString PageFileName(const QString& file, int pageNumber);

 private:
  QPrinter* printer_;
  CPrintOutInfo info_;
  int position_;
  QString file_;  // the chosen output file, restored at the end
};

}  // namespace sarn
