#pragma once
// One application object for every test of the executable, with the settings and
// the instance socket in a private temporary folder.

#include <QApplication>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialog_services.h"

namespace sarn::test {

QApplication& App();
// The temporary XDG_CONFIG_HOME (settings end up in <it>/tavrik++/).
QString ConfigHome();
// The temporary XDG_RUNTIME_DIR (the instance socket lives there).
QString RuntimeDir();

// Records every message box's text and answers it with `answer`; the colour picker
// and the folder browser are cancelled.
class CRecordingDialogs final : public IDialogServices {
 public:
  int MessageBox(ViewWindow, const std::u16string&, const std::u16string& text, uint32_t) override {
    texts.push_back(text);
    return answer;
  }
  bool ChooseColor(ViewWindow, uint32_t, uint32_t*, uint32_t*) override { return false; }
  bool BrowseFolder(ViewWindow, const std::u16string&, std::u16string*) override { return false; }
  std::vector<std::u16string> texts;
  int answer = kIdOk;
};

}  // namespace sarn::test
