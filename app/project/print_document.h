#pragma once
// Printing a document as one page at its physical size: rendered in horizontal bands
// of 256 rows, with bands that are entirely white never sent. The shell's print
// command and the project's print export both print this way.

#include <QString>

#include <memory>

#include "engine/util/print_out_info.h"

class QPainter;
class QPrinter;

namespace sarn {

class CImage32;
class CMangaEngine;

// Where the bands go: the printer, or a test that keeps them.
class IPrintTarget {
 public:
  virtual ~IPrintTarget() = default;
  virtual bool BeginDoc() = 0;
  // An opaque band with its top-left corner at (x, y) of the paper, in printer pixels
  // from the paper's corner (the unprintable margin included).
  virtual void Band(const CImage32& band, int x, int y) = 0;
  // False when the job could not be finished (the output could not be written).
  virtual bool EndDoc() = 0;
};

// Prints the page through a QPrinter (which must outlive it).
class CQPrinterTarget final : public IPrintTarget {
 public:
  explicit CQPrinterTarget(QPrinter* printer);
  ~CQPrinterTarget() override;
  bool BeginDoc() override;
  void Band(const CImage32& band, int x, int y) override;
  bool EndDoc() override;

 private:
  QPrinter* printer_;
  std::unique_ptr<QPainter> painter_;
  bool fullPage_ = false;
};

// The page geometry of a printer, as the print record reads it: the physical paper in
// whole printer pixels and the unprintable margins at the left and top.
TPrinterCaps PrinterCapsOf(const QPrinter& printer);
// Whether the printer can take a job: a system printer, or a file to print into.
bool PrinterAvailable(const QPrinter& printer);
// The printer's name as the printer list gives it, or the file printed into.
QString PrinterNameOf(const QPrinter& printer);

// Prints one document as one page, scaled by printer dpi / document dpi: position 1
// centres it on the paper, any other value puts its top-left corner at the printer's
// physical offsets. Returns the number of bands sent, -1 when the job did not start
// or could not be finished.
int PrintDocument_Print(IPrintTarget& target, CMangaEngine& document, const CPrintOutInfo& info, int position);

// The printer every print command and the printer settings share.
QPrinter& SharedPrinter();

}  // namespace sarn
