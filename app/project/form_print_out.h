#pragma once
// The print dialog: the printer's name, resolution, paper size and unprintable
// margins, the number of copies, the place of the picture on the paper (upper left
// at the margins, or centred) and a preview of the paper with the document on it at
// its physical size. The caller prints with the geometry read here.

#include <QDialog>

#include <memory>
#include <string>

#include "app/l10n/translate/registered_window.h"
#include "app/project/print_out_preview.h"
#include "engine/raster/image32.h"
#include "engine/util/print_out_info.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QStatusBar;

namespace sarn {

class CMangaEngine;
class TUpDown;

class TFormPrintOut : public QDialog {
  Q_OBJECT

 public:
  // printer null: the application's shared printer.
  explicit TFormPrintOut(QPrinter* printer = nullptr, QWidget* parent = nullptr);
  ~TFormPrintOut() override;

  // Reads the printer's geometry and draws the document's thumbnail. False, after
  // telling the user, when no printer can take a job.
  bool Initialize(CMangaEngine* document);
  void UpdateView();
  static std::u16string Str(int id);
  static QString NStr(int id);

  QPrinter* Printer() const { return printer_; }
  // null: the application's shared printer.
  void SetPrinter(QPrinter* printer);
  // The geometry the last Initialize read.
  CPrintOutInfo printInfo;
  // The preview as last drawn (the paint box's pixels).
  const CImage32& PreviewImage() const { return previewImage_; }
  const TPrintPreviewLayout& Layout() const { return layout_; }

  QWidget* PaintBox = nullptr;
  QLabel* LabelName = nullptr;
  QLabel* LabelPrinterName = nullptr;
  QLabel* LabelReso = nullptr;
  QLabel* LabelDpi = nullptr;
  QLabel* LabelSize = nullptr;
  QLabel* LabelPaperWidth = nullptr;
  QLabel* LabelPaperHeight = nullptr;
  QLabel* LabelPaperX = nullptr;
  QLabel* LabelPaperY = nullptr;
  QLabel* LabelMargin = nullptr;
  QLabel* LabelMarginWidth = nullptr;
  QLabel* LabelMarginHeight = nullptr;
  QLabel* LabelMarginX = nullptr;
  QLabel* LabelMarginY = nullptr;
  QLabel* LabelNum = nullptr;
  QLineEdit* EditNum = nullptr;
  TUpDown* UpDownNum = nullptr;
  QLabel* LabelPos = nullptr;
  QComboBox* ComboBoxPos = nullptr;
  QStatusBar* StatusBar = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPrinter* printer_;
  CImage32 previewImage_;
  CImage32 paperImage_;
  CImage32 thumbImage_;
  TPrintPreviewLayout layout_;
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
