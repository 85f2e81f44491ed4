/*
 * Builds and runs the print dialog. The constructor lays out captions and value labels for the
 * printer's name, resolution, paper size and margins, a copy count and a placement combo beside a
 * fixed-size preview box. Initialize must run before the dialog is shown: it reads the printer's
 * geometry into printInfo, works out the preview layout and draws the document's thumbnail once.
 * After that, UpdateView rebuilds the preview from that thumbnail whenever the placement changes,
 * and the event filter paints previewImage_ into the preview box. A null printer argument always
 * falls back to the shared printer, so printer_ is never null.
 */
#include "app/project/form_print_out.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

#include "app/l10n/print_out_str.h"
#include "app/palettes/engine_image.h"
#include "app/palettes/up_down.h"
#include "app/project/print_document.h"
#include "engine/document/manga_engine.h"
#include "engine/util/show_dialog.h"
#include "engine/view/thumbnail.h"
#include "platform/qt/qt_view_surface.h"

namespace sarn {

namespace {

// Sets the object name on a freshly made control and returns the same pointer, so creating, naming
// and assigning a member fit in one expression.
template <class T>
T* PrintNamed(T* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

QLabel* PrintLabel(const char* name, const QString& text) { return PrintNamed(new QLabel(text), name); }

// "21.0 cm (4960 px)": centimetres with one decimal, then the printer pixels.
QString CmAndPixels(double cm, int pixels) {
  // Rounds to one decimal, so 0.42 cm at 50 printer pixels reads "0.4 cm (50 px)".
  return QString::number(cm, 'f', 1) + QStringLiteral(" cm (") + QString::number(pixels) + QStringLiteral(" px)");
}

}  // namespace

// Both look up the dialog's string table by id; NStr converts the result to QString for widgets.
std::u16string TFormPrintOut::Str(int id) { return PrintOutStr(id); }
QString TFormPrintOut::NStr(int id) { return QString::fromStdU16String(PrintOutStr(id)); }

TFormPrintOut::TFormPrintOut(QPrinter* printer, QWidget* parent)
    : QDialog(parent), printer_(printer ? printer : &SharedPrinter()) {
  setObjectName(QStringLiteral("FormPrintOut"));
  setWindowTitle(QStringLiteral("印刷オプション"));
  setModal(true);
  PaintBox = PrintNamed(new QWidget, "PaintBox");
  PaintBox->setFixedSize(kPrintPreviewWidth, kPrintPreviewHeight);
  // The dialog's eventFilter draws the preview image into this plain widget.
  PaintBox->installEventFilter(this);
  LabelName = PrintLabel("LabelName", QStringLiteral("プリンタ名"));
  LabelPrinterName = PrintLabel("LabelPrinterName", QStringLiteral("-"));
  LabelReso = PrintLabel("LabelReso", QStringLiteral("用紙解像度"));
  LabelDpi = PrintLabel("LabelDpi", QStringLiteral("-"));
  LabelSize = PrintLabel("LabelSize", QStringLiteral("用紙サイズ"));
  LabelPaperWidth = PrintLabel("LabelPaperWidth", QStringLiteral("幅"));
  LabelPaperHeight = PrintLabel("LabelPaperHeight", QStringLiteral("高さ"));
  LabelPaperX = PrintLabel("LabelPaperX", QStringLiteral("-"));
  LabelPaperY = PrintLabel("LabelPaperY", QStringLiteral("-"));
  LabelMargin = PrintLabel("LabelMargin", QStringLiteral("マージン"));
  LabelMarginWidth = PrintLabel("LabelMarginWidth", QStringLiteral("幅"));
  LabelMarginHeight = PrintLabel("LabelMarginHeight", QStringLiteral("高さ"));
  LabelMarginX = PrintLabel("LabelMarginX", QStringLiteral("-"));
  LabelMarginY = PrintLabel("LabelMarginY", QStringLiteral("-"));
  LabelNum = PrintLabel("LabelNum", QStringLiteral("印刷部数"));
  EditNum = PrintNamed(new QLineEdit(QStringLiteral("1")), "EditNum");
  // Turns off input-method composition for the copy-count edit, so keystrokes go straight into the
  // field.
  EditNum->setAttribute(Qt::WA_InputMethodEnabled, false);
  UpDownNum = PrintNamed(new TUpDown(nullptr, EditNum, 1, 1000, 1), "UpDownNum");
  LabelPos = PrintLabel("LabelPos", QStringLiteral("印刷位置"));
  ComboBoxPos = PrintNamed(new QComboBox, "ComboBoxPos");
  // The combo's index is what UpdateView passes to DrawPrintPreview as the placement, so the order
  // of these two items matters.
  ComboBoxPos->addItem(NStr(1));
  ComboBoxPos->addItem(NStr(2));
  ComboBoxPos->setCurrentIndex(0);
  StatusBar = PrintNamed(new QStatusBar, "StatusBar");
  StatusBar->setSizeGripEnabled(false);
  BitBtnOk = PrintNamed(new QPushButton(QStringLiteral("OK")), "BitBtnOk");
  BitBtnOk->setDefault(true);
  BitBtnCancel = PrintNamed(new QPushButton(QStringLiteral("キャンセル")), "BitBtnCancel");

  // Column 0 holds the section captions and columns 1-2 hold the values. In the size and margin
  // rows, column 1 holds the width or height caption and column 2 the value. Row 8 stretches so
  // that the buttons in row 9 sit at the bottom.
  auto* grid = new QGridLayout;
  grid->addWidget(LabelName, 0, 0);
  grid->addWidget(LabelPrinterName, 0, 1, 1, 2);
  grid->addWidget(LabelReso, 1, 0);
  grid->addWidget(LabelDpi, 1, 1, 1, 2);
  grid->addWidget(LabelSize, 2, 0);
  grid->addWidget(LabelPaperWidth, 2, 1);
  grid->addWidget(LabelPaperX, 2, 2);
  grid->addWidget(LabelPaperHeight, 3, 1);
  grid->addWidget(LabelPaperY, 3, 2);
  grid->addWidget(LabelMargin, 4, 0);
  grid->addWidget(LabelMarginWidth, 4, 1);
  grid->addWidget(LabelMarginX, 4, 2);
  grid->addWidget(LabelMarginHeight, 5, 1);
  grid->addWidget(LabelMarginY, 5, 2);
  grid->addWidget(LabelNum, 6, 0);
  auto* num = new QHBoxLayout;
  num->addWidget(EditNum);
  num->addWidget(UpDownNum);
  num->addStretch();
  grid->addLayout(num, 6, 1, 1, 2);
  grid->addWidget(LabelPos, 7, 0);
  grid->addWidget(ComboBoxPos, 7, 1, 1, 2);
  grid->setRowStretch(8, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOk);
  buttons->addWidget(BitBtnCancel);
  grid->addLayout(buttons, 9, 0, 1, 3);
  auto* body = new QHBoxLayout;
  // The preview sits flush with the top-left corner, with 8 px of margin on the right and bottom
  // of the body.
  body->setContentsMargins(0, 0, 8, 8);
  body->addWidget(PaintBox, 0, Qt::AlignTop);
  body->addLayout(grid, 1);
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(0);
  top->addLayout(body, 1);
  top->addWidget(StatusBar);
  resize(463, 279);

  // Changing the placement only recomposes the preview; the layout and thumbnail from the last
  // Initialize are reused.
  connect(ComboBoxPos, &QComboBox::currentIndexChanged, this, [this] { UpdateView(); });
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The preview buffer is sized once, to the paint box's fixed size; Initialize reads this width
  // and height to build the layout.
  previewImage_.Resize(kPrintPreviewWidth, kPrintPreviewHeight);
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormPrintOut", this);
}

TFormPrintOut::~TFormPrintOut() = default;

void TFormPrintOut::SetPrinter(QPrinter* printer) { printer_ = printer ? printer : &SharedPrinter(); }

bool TFormPrintOut::Initialize(CMangaEngine* document) {
  // Short-circuits in order, so GetInfo runs only when there is a document and the printer is
  // available. Any failure shows warning string 0 and returns false before the layout or labels
  // change.
  if (!document || !PrinterAvailable(*printer_) || !printInfo.GetInfo(PrinterCapsOf(*printer_))) {
    ShowDialog(ToViewWindow(this), Str(0), kDialogWarning, kDialogOk);
    return false;
  }
  // Scales the paper and the document (its pixels at its dpi) into preview pixels, which gives the
  // paper and thumbnail sizes used below.
  layout_ = PrintPreviewLayout(printInfo, previewImage_.width, previewImage_.height, document->width,
                               document->height, document->dpi);
  // The paper buffer takes the paper's size in preview pixels from the layout.
  paperImage_.Resize(layout_.paperWidth, layout_.paperHeight);
  // The wait cursor covers only the thumbnail render and is restored before the labels are set.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // A document smaller than a preview pixel still shows as one.
  if (thumbImage_.Resize(std::max(1, layout_.thumbWidth), std::max(1, layout_.thumbHeight)))
    DrawThumbnail(document, &thumbImage_);
  QGuiApplication::restoreOverrideCursor();

  LabelPrinterName->setText(PrinterNameOf(*printer_));
  // Each dimension shows in centimetres and printer pixels; the margins are the printer's offsets.
  LabelPaperX->setText(CmAndPixels(printInfo.paperWidthCm, printInfo.paperWidth));
  LabelPaperY->setText(CmAndPixels(printInfo.paperHeightCm, printInfo.paperHeight));
  LabelMarginX->setText(CmAndPixels(printInfo.offsetXCm, printInfo.offsetX));
  LabelMarginY->setText(CmAndPixels(printInfo.offsetYCm, printInfo.offsetY));
  LabelDpi->setText(QString::number(printInfo.dpiX) + QStringLiteral(" dpi"));
  UpdateView();
  return true;
}

void TFormPrintOut::UpdateView() {
  // The paper is composed only once a positive paper width and a paper buffer exist, for example
  // after a successful Initialize. Otherwise the preview becomes a white and light-grey checker.
  if (printInfo.paperWidth > 0 && paperImage_.width > 0)
    DrawPrintPreview(&previewImage_, &paperImage_, thumbImage_, layout_, printInfo, ComboBoxPos->currentIndex());
  else
    previewImage_.FillChecker(TBpp32(0xFFFFFFFFu), TBpp32(0xFFE8E8E8u), 5, 0, 0);
  // update() only schedules the repaint; the event filter does the drawing.
  PaintBox->update();
}

void TFormPrintOut::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each time the dialog appears, the OK button gets the keyboard focus if it is enabled.
  if (BitBtnOk->isEnabled()) BitBtnOk->setFocus();
}

bool TFormPrintOut::eventFilter(QObject* watched, QEvent* event) {
  // Only the preview box's paint events with a non-empty preview are handled here; returning true
  // skips the widget's own painting. All other events go on to QDialog.
  if (watched == PaintBox && event->type() == QEvent::Paint && previewImage_.width > 0) {
    QPainter painter(PaintBox);
    painter.drawImage(0, 0, ImageOf(previewImage_));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace sarn
