#include "engine/util/show_dialog.h"

#include <cstdint>

#include "engine/util/memory_shortage.h"
#include "platform/dialog_services.h"

namespace sarn {
namespace {

std::u16string& TitleStore() {
  static std::u16string title;
  return title;
}

uint32_t IconStyle(TDialogType type) {
  switch (type) {
    case kDialogInformation: return kMbIconInformation;
    case kDialogWarning: return kMbIconWarning;
    case kDialogQuestion: return kMbIconQuestion;
    default: return 0;
  }
}

// An unknown button set falls back to a plain OK box rather than to a style the
// system would read differently.
uint32_t ButtonStyle(TDialogButton buttons) {
  switch (buttons) {
    case kDialogOkCancel: return kMbOkCancel;
    case kDialogYesNo: return kMbYesNo;
    case kDialogYesNoCancel: return kMbYesNoCancel;
    case kDialogRetryCancel: return kMbRetryCancel;
    default: return kMbOk;
  }
}

int Answer(int id) {
  switch (id) {
    case kIdOk: return kDialogResultOk;
    case kIdCancel: return kDialogResultCancel;
    case kIdYes: return kDialogResultYes;
    case kIdNo: return kDialogResultNo;
    case kIdRetry: return kDialogResultRetry;
    default: return kDialogResultOther;
  }
}

}  // namespace

void SetDialogTitle(const std::u16string& title) { TitleStore() = title; }

const std::u16string& DialogTitle() { return TitleStore(); }

int ShowDialog(ViewWindow owner, const std::u16string& caption, const std::u16string& text, TDialogType type,
               TDialogButton buttons) {
  const std::u16string& shown = caption.empty() ? TitleStore() : caption;
  // However a command tells of a shortage, the watches around it learn that it has
  // been told, so that none of them tells it again.
  if (text.rfind(NotEnoughMemoryText(), 0) == 0) NoteMemoryShortageShown();
  return Answer(DialogServices().MessageBox(owner, shown, text, IconStyle(type) | ButtonStyle(buttons)));
}

int ShowDialog(ViewWindow owner, const std::u16string& text, TDialogType type, TDialogButton buttons) {
  return ShowDialog(owner, std::u16string(), text, type, buttons);
}

}  // namespace sarn
