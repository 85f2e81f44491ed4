#pragma once
// Printing a document as one page at the printer's resolution: rendered in
// horizontal bands of 256 rows, with bands that are entirely white never sent.

#include <QPrinter>

namespace sarn {

class CImage32;
class CMangaEngine;
class TMainForm;

// The printer page geometry, in printer pixels.
struct CPrintOutInfo {
  int dpiX = 600;
  int dpiY = 600;
  int offsetX = 0;  // the unprintable margins
  int offsetY = 0;
  int width = 0;    // the printable area
  int height = 0;
};

// Where the bands go: the printer, or a test that counts them.
class IPrintTarget {
 public:
  virtual ~IPrintTarget() = default;
  virtual bool BeginDoc() = 0;
  // An opaque band placed at (x, y) of the printable area.
  virtual void Band(const CImage32& band, int x, int y) = 0;
  virtual void EndDoc() = 0;
};

// Prints the page through a QPrinter (which must outlive it).
class CQPrinterTarget final : public IPrintTarget {
 public:
  explicit CQPrinterTarget(QPrinter* printer);
  ~CQPrinterTarget() override;
  bool BeginDoc() override;
  void Band(const CImage32& band, int x, int y) override;
  void EndDoc() override;

 private:
  QPrinter* printer_;
  struct Painter;
  Painter* painter_ = nullptr;
};

// The page geometry of a printer at its resolution.
CPrintOutInfo PrintOutInfoOf(const QPrinter& printer);

// Prints one document as one page: position 1 centres it, any other value puts it at
// the offsets. Returns the number of bands sent, -1 when the job did not start.
int PrintDocument_Print(IPrintTarget& target, CMangaEngine& document, const CPrintOutInfo& info, int position);

// The printer every print command and the printer settings share.
QPrinter& SharedPrinter();
// The print command on the active canvas window: the print dialog, then the page.
void PrintDocument(TMainForm& form);
// Page set-up of the shared printer.
void PrinterSettings(TMainForm& form);

}  // namespace sarn
