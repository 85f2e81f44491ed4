/*
 * Implements the engine's message box, colour picker and folder chooser with Qt dialogs, each run
 * modally over the owner widget. Styles are split into icon and button masks, and the button that
 * closed a box is turned back into the engine's answer codes. Colours pass between Qt and the
 * engine's COLORREF-style values with red in the low byte.
 */
#include "platform/qt/qt_dialog_services.h"

#include <QColor>
#include <QColorDialog>
#include <QFileDialog>
#include <QStandardPaths>
#include <QString>

#include "platform/qt/qt_view_surface.h"

namespace sarn {
namespace {

QString ToQString(const std::u16string& s) {
  return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

std::u16string FromQString(const QString& s) {
  // size() counts UTF-16 code units, the same unit as char16_t, so surrogate pairs keep both
  // halves.
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

// Windows colour values keep red in the low byte.
QColor FromColorRef(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Red 0x12, green 0x34, blue 0x56 give 0x563412.
uint32_t ToColorRef(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
         (static_cast<uint32_t>(c.blue()) << 16);
}

}  // namespace

CQtDialogServices::CQtDialogServices() = default;

CQtDialogServices::~CQtDialogServices() {
  // Only cleared while these are still the installed services, so a later Install of other
  // services is not undone.
  if (installed_ && &DialogServices() == this) SetDialogServices(nullptr);
}

void CQtDialogServices::Install() {
  SetDialogServices(this);
  installed_ = true;
}

QMessageBox::Icon CQtDialogServices::IconForStyle(uint32_t style) {
  // The icon and button bits are masked apart, so a style combines one of each; bits outside
  // either mask do not change the result.
  switch (style & kMbIconMask) {
    case kMbIconInformation: return QMessageBox::Information;
    case kMbIconWarning: return QMessageBox::Warning;
    case kMbIconQuestion: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
  }
}

QMessageBox::StandardButtons CQtDialogServices::ButtonsForStyle(uint32_t style) {
  switch (style & kMbButtonMask) {
    case kMbOkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case kMbYesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case kMbYesNo: return QMessageBox::Yes | QMessageBox::No;
    case kMbRetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    default: return QMessageBox::Ok;
  }
}

int CQtDialogServices::AnswerForButton(int standardButton) {
  switch (standardButton) {
    case QMessageBox::Ok: return kIdOk;
    case QMessageBox::Cancel: return kIdCancel;
    case QMessageBox::Yes: return kIdYes;
    case QMessageBox::No: return kIdNo;
    case QMessageBox::Retry: return kIdRetry;
    default: return 0;
  }
}

int CQtDialogServices::MessageBox(ViewWindow owner, const std::u16string& caption, const std::u16string& text,
                                  uint32_t style) {
  QMessageBox box(IconForStyle(style), ToQString(caption), ToQString(text), ButtonsForStyle(style),
                  FromViewWindow(owner));
  // Closing a box that has Cancel answers Cancel, as the system box does.
  if (box.standardButtons() & QMessageBox::Cancel) box.setEscapeButton(QMessageBox::Cancel);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  // No clicked button means the box was closed another way; the escape button then stands for the
  // answer, and without one the result is 0.
  if (!clicked) return box.escapeButton() ? AnswerForButton(box.standardButton(box.escapeButton())) : 0;
  return AnswerForButton(box.standardButton(clicked));
}

bool CQtDialogServices::ChooseColor(ViewWindow owner, uint32_t flags, uint32_t* colour, uint32_t* custom) {
  if (!colour) return false;
  if (custom) {
    // custom must point to kCustomColorCount colours, which are read here and written back after
    // the dialog.
    for (int i = 0; i < kCustomColorCount; ++i) QColorDialog::setCustomColor(i, FromColorRef(custom[i]));
  }
  QColorDialog dialog(FromViewWindow(owner));
  // Without this flag the incoming colour is ignored and the dialog opens on its own current
  // colour.
  if (flags & kCcRgbInit) dialog.setCurrentColor(FromColorRef(*colour));
  const bool accepted = dialog.exec() == QDialog::Accepted;
  // Custom colours the user defined stay for the next picker, also after Cancel.
  if (custom) {
    for (int i = 0; i < kCustomColorCount; ++i) custom[i] = ToColorRef(QColorDialog::customColor(i));
  }
  // On Cancel the chosen colour is left untouched.
  if (!accepted) return false;
  *colour = ToColorRef(dialog.selectedColor());
  return true;
}

bool CQtDialogServices::BrowseFolder(ViewWindow owner, const std::u16string& title, std::u16string* path) {
  if (!path) return false;
  // The chooser always opens on the desktop folder, whatever path holds on entry.
  const QString start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  const QString chosen =
      QFileDialog::getExistingDirectory(FromViewWindow(owner), ToQString(title), start, QFileDialog::ShowDirsOnly);
  // An empty result is how the dialog reports Cancel, and path is then not written.
  if (chosen.isEmpty()) return false;
  *path = FromQString(chosen);
  return true;
}

}  // namespace sarn
