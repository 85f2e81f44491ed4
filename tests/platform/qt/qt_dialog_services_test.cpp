/*
 * Drives the Qt dialog services through real modal dialogs. Each test queues a callback with
 * WhenOpen before the blocking call, and the dialog's own event loop runs that callback, which
 * then reads or answers the dialog. The style, button and answer mapping functions are checked
 * directly against tables. The fixture supplies the QApplication the dialogs need. The install
 * test checks that destroying the services puts back a default whose MessageBox returns 0.
 */
#include "platform/qt/qt_dialog_services.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QTimer>

#include <functional>


namespace sarn {
namespace {

// The dialogs need an application; this suite makes its own when none exists and
// ends it afterwards, so that a test elsewhere that makes its own application
// later does not make a second one.
class QtDialogServicesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // An application made by another suite is reused but not owned, so owned_ stays null and
    // TearDownTestSuite deletes nothing.
    if (QCoreApplication::instance()) return;
    // These are static because QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char arg0[] = "tests_platform_qt";
    static char* argv[] = {arg0, nullptr};
    owned_ = new QApplication(argc, argv);
  }
  static void TearDownTestSuite() {
    delete owned_;
    owned_ = nullptr;
  }
  static inline QApplication* owned_ = nullptr;
};

// Runs act on the modal dialog of type D once it is open.
template <class D>
void WhenOpen(std::function<void(D*)> act) {
  // A zero timeout queues the callback on the event loop, and it first runs inside the dialog's
  // modal loop. So WhenOpen must be called before the blocking call. act is copied in because the
  // lambda outlives this function.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    if (dialog) {
      act(dialog);
    } else {
      ADD_FAILURE() << "no modal dialog";
      // Closing whatever modal widget is up lets the blocking call return, so a wrong dialog type
      // fails the test instead of hanging it.
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
    }
  });
}

TEST_F(QtDialogServicesTest, StyleAndAnswerTables) {
  struct IconCase {
    uint32_t style;
    QMessageBox::Icon icon;
  };
  // Each style maps to one icon, and style 0 gives no icon.
  const IconCase icons[] = {{0x00, QMessageBox::NoIcon},
                            {0x40, QMessageBox::Information},
                            {0x31, QMessageBox::Warning},
                            {0x23, QMessageBox::Question}};
  for (const IconCase& c : icons) EXPECT_EQ(CQtDialogServices::IconForStyle(c.style), c.icon) << c.style;
  struct ButtonCase {
    uint32_t style;
    QMessageBox::StandardButtons buttons;
  };
  const ButtonCase buttons[] = {{kMbOk, QMessageBox::Ok},
                                {kMbOkCancel, QMessageBox::Ok | QMessageBox::Cancel},
                                {kMbYesNo | kMbIconQuestion, QMessageBox::Yes | QMessageBox::No},
                                {kMbYesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
                                {kMbRetryCancel, QMessageBox::Retry | QMessageBox::Cancel}};
  for (const ButtonCase& c : buttons) EXPECT_EQ(CQtDialogServices::ButtonsForStyle(c.style), c.buttons) << c.style;
  struct AnswerCase {
    int button;
    int id;
  };
  // A button outside the mapped set, such as Abort, gives answer 0, as NoButton does.
  const AnswerCase answers[] = {{QMessageBox::Ok, kIdOk},       {QMessageBox::Cancel, kIdCancel},
                                {QMessageBox::Yes, kIdYes},     {QMessageBox::No, kIdNo},
                                {QMessageBox::Retry, kIdRetry}, {QMessageBox::Abort, 0},
                                {QMessageBox::NoButton, 0}};
  for (const AnswerCase& c : answers) EXPECT_EQ(CQtDialogServices::AnswerForButton(c.button), c.id) << c.button;
}

TEST_F(QtDialogServicesTest, MessageBoxShowsCaptionTextAndAnswers) {
  CQtDialogServices dialogs;
  QString title, text;
  WhenOpen<QMessageBox>([&](QMessageBox* box) {
    title = box->windowTitle();
    text = box->text();
    box->button(QMessageBox::Yes)->click();
  });
  // The callback records the title and text, then clicks Yes, so the call returns kIdYes. The
  // Japanese text checks that UTF-16 passes through unchanged.
  EXPECT_EQ(dialogs.MessageBox(nullptr, u"tavrik+", u"保存しますか?", kMbYesNoCancel | kMbIconQuestion), kIdYes);
  EXPECT_EQ(title, QStringLiteral("tavrik+"));
  EXPECT_EQ(text, QStringLiteral("保存しますか?"));
  // Closed without a button: Cancel.
  WhenOpen<QMessageBox>([](QMessageBox* box) { box->reject(); });
  EXPECT_EQ(dialogs.MessageBox(nullptr, u"t", u"x", kMbYesNoCancel), kIdCancel);
}

TEST_F(QtDialogServicesTest, ColorPickerAcceptCancelAndCustomColours) {
  CQtDialogServices dialogs;
  // The array is zero-initialised, so only entries 1 and 2 carry meaning in the checks.
  uint32_t custom[kCustomColorCount] = {};
  custom[1] = 0x00030201;
  // With red in the low byte, 0x00336699 is red 0x99, green 0x66 and blue 0x33, which the dialog
  // must show as its starting colour.
  uint32_t colour = 0x00336699;
  QColor start;
  WhenOpen<QColorDialog>([&](QColorDialog* d) {
    start = d->currentColor();
    // Custom colour 10, 20, 30 packs as 0x001E140A (red 0x0A in the low byte, green 0x14, blue
    // 0x1E). It is copied back even though the dialog is rejected.
    QColorDialog::setCustomColor(2, QColor(10, 20, 30));
    d->reject();
  });
  // Rejecting returns false and leaves colour unchanged.
  EXPECT_FALSE(dialogs.ChooseColor(nullptr, kCcRgbInit | kCcFullOpen | kCcAnyColor, &colour, custom));
  EXPECT_EQ(colour, 0x00336699u);
  EXPECT_EQ(start, QColor(0x99, 0x66, 0x33));  // red in the low byte
  EXPECT_EQ(custom[1], 0x00030201u);
  EXPECT_EQ(custom[2], 0x001E140Au);  // defined during the call, kept for the next
  WhenOpen<QColorDialog>([](QColorDialog* d) {
    d->setCurrentColor(QColor(1, 2, 3));
    d->accept();
  });
  // Accepting returns true and writes 1, 2, 3 back as 0x00030201.
  EXPECT_TRUE(dialogs.ChooseColor(nullptr, kCcRgbInit, &colour, custom));
  EXPECT_EQ(colour, 0x00030201u);
}

TEST_F(QtDialogServicesTest, FolderBrowserCancelled) {
  CQtDialogServices dialogs;
  std::u16string path = u"kept";
  WhenOpen<QFileDialog>([](QFileDialog* d) { d->reject(); });
  // A cancelled browse returns false and keeps the path the caller passed in.
  EXPECT_FALSE(dialogs.BrowseFolder(nullptr, u"フォルダを選択してください", &path));
  EXPECT_EQ(path, u"kept");
}

TEST_F(QtDialogServicesTest, InstallAndRestore) {
  {
    CQtDialogServices dialogs;
    dialogs.Install();
    // Installing makes the global accessor return this object. Leaving the scope destroys it,
    // which must uninstall it.
    EXPECT_EQ(&DialogServices(), static_cast<IDialogServices*>(&dialogs));
  }
  // Empty strings and style 0, sent to the restored default, give 0.
  EXPECT_EQ(DialogServices().MessageBox(nullptr, u"", u"", 0), 0);
}

}  // namespace
}  // namespace sarn
