// The File menu's Print: the print dialog (answered here) on the shared printer,
// then the page with the chosen copies; Cancel prints nothing.
#include "app/shell/print_command.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QPrinter>
#include <QTemporaryDir>

#include "app/canvas/mdi_child.h"
#include "app/palettes/up_down.h"
#include "app/project/form_print_out.h"
#include "app/project/print_document.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_dialogs.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/raster/image32.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

// Accepting the dialog prints with the copies and position picked there; cancelling writes no
// file.
TEST(PrintCommand, PrintsTheActiveDocumentThroughThePrintDialog) {
  test::App();
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("cmd.pdf"));
  // The printer is shared beyond this test, so its file name and copy count are put back at the
  // end.
  QPrinter& printer = SharedPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setResolution(600);
  printer.setOutputFileName(pdf);
  bool accept = false;
  int shown = 0;
  TFormPrintOut* seen = nullptr;
  // The hook stands in for showing the dialog: its return is the user's answer, and `accept` is
  // read at each call, so flipping it between prints changes the answer.
  ShellDialogs().run = [&](QDialog& dialog) {
    ++shown;
    seen = qobject_cast<TFormPrintOut*>(&dialog);
    if (seen) {
      EXPECT_TRUE(seen->EditNum->isEnabled());
      EXPECT_EQ(seen->UpDownNum->Position(), 1);
      EXPECT_EQ(seen->printInfo.dpiX, 600);
      // Two copies and the second position entry, checked later through the printer's copy count
      // and the reopened dialog.
      seen->UpDownNum->SetPosition(2);
      seen->ComboBoxPos->setCurrentIndex(1);
    }
    return accept;
  };
  {
    TMainForm form;
    TMDIChild* child = form.CreateDocument(100, 100, 600, kLayer32bpp, false, TBpp32(0xFFFFFFFFu), -1);
    ASSERT_NE(child, nullptr);
    form.MDIArea()->setActiveSubWindow(child);
    // One black pixel gives the page some ink to print.
    CImage32* tile = child->core->LayerAt(0)->img32.TileAlloc(0, 0);
    ASSERT_NE(tile, nullptr);
    *tile->PixelAddress(1, 1) = TBpp32(0, 0, 0, 255);
    // With `accept` false the dialog is shown but no PDF appears.
    PrintDocument(form);
    EXPECT_EQ(shown, 1);
    EXPECT_NE(seen, nullptr) << "the print dialog is the application's own";
    EXPECT_FALSE(QFile::exists(pdf));
    accept = true;
    // Accepted this time: the PDF exists and carries the two copies chosen.
    PrintDocument(form);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_GT(QFileInfo(pdf).size(), 200);
    EXPECT_EQ(printer.copyCount(), 2);
    // Opened again: one copy, the position kept from the last use.
    accept = false;
    // `seen` still points at the dialog from the previous run, which shows the copies back at 1
    // while the position stays on index 1.
    ShellDialogs().run = [&](QDialog&) {
      EXPECT_EQ(seen->UpDownNum->Position(), 1);
      EXPECT_EQ(seen->ComboBoxPos->currentIndex(), 1);
      return false;
    };
    PrintDocument(form);
  }
  // Clearing the hook and printer settings keeps later tests from inheriting them.
  ShellDialogs().run = nullptr;
  printer.setOutputFileName(QString());
  printer.setCopyCount(1);
}

// A file printer without a file: the user is told and the dialog is not shown.
TEST(PrintCommand, WithoutAPrinterTheDialogIsNotShown) {
  test::App();
  test::CRecordingDialogs dialogs;
  SetDialogServices(&dialogs);
  SharedPrinter().setOutputFormat(QPrinter::PdfFormat);
  // A PDF printer with no output file has nowhere to print.
  SharedPrinter().setOutputFileName(QString());
  int shown = 0;
  ShellDialogs().run = [&](QDialog&) {
    ++shown;
    return true;
  };
  {
    TMainForm form;
    TMDIChild* child = form.CreateDocument(50, 50, 600, kLayer32bpp, false, TBpp32(0xFFFFFFFFu), -1);
    ASSERT_NE(child, nullptr);
    form.MDIArea()->setActiveSubWindow(child);
    PrintDocument(form);
  }
  ShellDialogs().run = nullptr;
  SetDialogServices(nullptr);
  EXPECT_EQ(shown, 0);
  // Exactly one message tells the user, since the dialog was never shown.
  ASSERT_EQ(dialogs.texts.size(), 1u);
}

}  // namespace
}  // namespace sarn
