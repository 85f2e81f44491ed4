// The print dialog offscreen: its labels from a PDF printer's geometry, the preview's
// layout and drawing, and the warning when no printer can take a job.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPrinter>

#include <memory>
#include <vector>

#include "app/project/form_print_out.h"
#include "app/project/print_out_preview.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/util/manga_string.h"
#include "platform/dialog_services.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

class CPrintOutDialogs final : public IDialogServices {
 public:
  int MessageBox(ViewWindow, const std::u16string&, const std::u16string& text, uint32_t) override {
    texts.push_back(text);
    return kIdOk;
  }
  bool ChooseColor(ViewWindow, uint32_t, uint32_t*, uint32_t*) override { return false; }
  bool BrowseFolder(ViewWindow, const std::u16string&, std::u16string*) override { return false; }
  std::vector<std::u16string> texts;
};

class FormPrintOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PaletteApp();
    SetSLocale(kLocaleEnglish);
    SetDialogServices(&dialogs);
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& printer = *printer_;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 5, 10, 5), QPageLayout::Millimeter);
    printer.setOutputFileName(QStringLiteral("/tmp/tavrik-print-out-test.pdf"));
  }
  void TearDown() override {
    SetDialogServices(nullptr);
    SetSLocale(kLocaleJapanese);
  }
  std::unique_ptr<CMangaEngine> Doc(int w, int h, int dpi) {
    auto doc = std::make_unique<CMangaEngine>(&align, &system);
    EXPECT_TRUE(doc->Initialize(w, h, kLayer32bpp));
    doc->SetDpi(dpi);
    return doc;
  }
  CPrintOutDialogs dialogs;
  CMangaAlign align;
  CMangaSystem system;
  // Made once the application exists.
  std::unique_ptr<QPrinter> printer_;
};

TEST_F(FormPrintOutTest, ShowsThePrintersGeometry) {
  TFormPrintOut form(printer_.get());
  ASSERT_EQ(form.ComboBoxPos->count(), 2);
  EXPECT_EQ(form.ComboBoxPos->itemText(0), QStringLiteral("Upper Left"));
  EXPECT_EQ(form.ComboBoxPos->itemText(1), QStringLiteral("Center"));
  EXPECT_EQ(form.ComboBoxPos->currentIndex(), 0);
  auto doc = Doc(2480, 3508, 300);
  ASSERT_TRUE(form.Initialize(doc.get()));
  EXPECT_TRUE(dialogs.texts.empty());
  EXPECT_EQ(form.LabelPaperX->text(), QStringLiteral("21.0 cm (4960 px)"));
  EXPECT_EQ(form.LabelPaperY->text(), QStringLiteral("29.7 cm (7015 px)"));
  EXPECT_EQ(form.LabelDpi->text(), QStringLiteral("600 dpi"));
  EXPECT_EQ(form.LabelPrinterName->text(), QStringLiteral("tavrik-print-out-test.pdf"));
  // 10 mm and 5 mm margins: Qt keeps them in whole points, within a dot or two.
  EXPECT_TRUE(form.LabelMarginX->text().startsWith(QStringLiteral("1.0 cm (23"))) << form.LabelMarginX->text().toStdString();
  EXPECT_TRUE(form.LabelMarginY->text().startsWith(QStringLiteral("0.5 cm (11"))) << form.LabelMarginY->text().toStdString();
  // The engine's record the caller prints with.
  EXPECT_EQ(form.printInfo.dpiX, 600);
  EXPECT_EQ(form.printInfo.paperWidth, 4960);
  EXPECT_EQ(form.printInfo.paperHeight, 7015);
  EXPECT_EQ(form.printInfo.printWidth, 4960 - 2 * form.printInfo.offsetX);
  // A 300 dpi A4 document on a 600 dpi printer fills the paper: the thumbnail is
  // the fitted paper (181 x 256 of the 200 x 256 preview).
  EXPECT_EQ(form.Layout().paperWidth, 181);
  EXPECT_EQ(form.Layout().paperHeight, 256);
  EXPECT_NEAR(form.Layout().thumbWidth, 181, 1);
  EXPECT_NEAR(form.Layout().thumbHeight, 256, 1);
}

TEST_F(FormPrintOutTest, NoPrinterIsToldAndNothingIsRead) {
  printer_->setOutputFileName(QString());
  TFormPrintOut form(printer_.get());
  auto doc = Doc(100, 100, 600);
  EXPECT_FALSE(form.Initialize(doc.get()));
  ASSERT_EQ(dialogs.texts.size(), 1u);
  EXPECT_EQ(dialogs.texts[0], u"Cannot get printer");
  EXPECT_EQ(form.printInfo.dpiX, 0);
}

// The thumbnail shows the document at its physical size: a 600 dpi document on a
// 300 dpi printer has the thumbnail of a 300 dpi document of half its pixels.
TEST(PrintPreviewLayoutTest, PhysicalSize) {
  CPrintOutInfo info;
  TPrinterCaps caps;
  caps.dpiX = caps.dpiY = 300;
  caps.paperWidth = 2480;
  caps.paperHeight = 3508;
  caps.offsetX = 60;
  caps.offsetY = 40;
  ASSERT_TRUE(info.GetInfo(caps));
  const TPrintPreviewLayout a = PrintPreviewLayout(info, 200, 256, 1240, 1754, 600);
  const TPrintPreviewLayout b = PrintPreviewLayout(info, 200, 256, 620, 877, 300);
  EXPECT_EQ(a.thumbWidth, b.thumbWidth);
  EXPECT_EQ(a.thumbHeight, b.thumbHeight);
  EXPECT_NEAR(a.thumbWidth, a.paperWidth / 4, 1);
  // No resolution or no paper: an empty thumbnail, no division by zero.
  EXPECT_EQ(PrintPreviewLayout(info, 200, 256, 100, 100, 0).thumbWidth, 0);
  CPrintOutInfo none;
  EXPECT_EQ(PrintPreviewLayout(none, 200, 256, 100, 100, 600).thumbWidth, 0);

  // Upper left stands at the scaled margins, centre in the middle (negative when
  // the document is larger than the paper).
  int x = 0, y = 0;
  PrintPreviewThumbPos(a, info, 0, &x, &y);
  EXPECT_EQ(x, static_cast<int>(a.scaleX * 60));
  EXPECT_EQ(y, static_cast<int>(a.scaleY * 40));
  const TPrintPreviewLayout big = PrintPreviewLayout(info, 200, 256, 4960, 7016, 300);
  PrintPreviewThumbPos(big, info, 1, &x, &y);
  EXPECT_LT(x, 0);
  EXPECT_LT(y, 0);
}

// The drawn preview: the thumbnail on white paper framed in translucent blue, the
// paper centred on the checkerboard and framed in translucent black.
TEST(PrintPreviewLayoutTest, DrawsThePaperAndTheThumbnail) {
  CPrintOutInfo info;
  TPrinterCaps caps;
  caps.dpiX = caps.dpiY = 600;
  caps.paperWidth = 4960;
  caps.paperHeight = 7015;
  caps.offsetX = 236;
  caps.offsetY = 118;
  ASSERT_TRUE(info.GetInfo(caps));
  const TPrintPreviewLayout layout = PrintPreviewLayout(info, 200, 256, 1200, 1200, 600);
  CImage32 preview(200, 256);
  CImage32 paper(layout.paperWidth, layout.paperHeight);
  CImage32 thumb(layout.thumbWidth, layout.thumbHeight);
  thumb.Fill(TBpp32(0xFFFF0000u));  // red
  const int u = 100 - layout.paperWidth / 2;
  for (int position : {0, 1}) {
    SCOPED_TRACE(position);
    DrawPrintPreview(&preview, &paper, thumb, layout, info, position);
    int x = 0, y = 0;
    PrintPreviewThumbPos(layout, info, position, &x, &y);
    const TBpp32 inside = *preview.PixelAddress(u + x + 3, y + 3);
    EXPECT_EQ(inside.Word(), 0xFFFF0000u);
    const TBpp32 frame = *preview.PixelAddress(u + x + 3, y);
    EXPECT_GT(frame.b, 100);  // red and blue blended
    EXPECT_GT(frame.r, 100);
    const TBpp32 white = *preview.PixelAddress(u + x + layout.thumbWidth + 3, y + 3);
    EXPECT_EQ(white.Word(), 0xFFFFFFFFu);
  }
  // The paper's frame on the checkerboard.
  const TBpp32 edge = *preview.PixelAddress(u, 100);
  EXPECT_LT(edge.r, 200);
  EXPECT_EQ(edge.r, edge.b);
  // A one-pixel thumbnail still gets a frame two pixels wide.
  CImage32 dot(1, 1);
  dot.Fill(TBpp32(0xFFFFFFFFu));
  TPrintPreviewLayout tiny = layout;
  tiny.thumbWidth = tiny.thumbHeight = 1;
  DrawPrintPreview(&preview, &paper, dot, tiny, info, 0);
  int x = 0, y = 0;
  PrintPreviewThumbPos(tiny, info, 0, &x, &y);
  EXPECT_LT(preview.PixelAddress(u + x + 1, y)->r, 255);
  EXPECT_GT(preview.PixelAddress(u + x + 1, y)->b, 200);
}

}  // namespace
}  // namespace sarn::test
