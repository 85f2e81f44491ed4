#pragma once
// Keeps a window registered under its instance name for as long as it lives, so
// that its translator finds it; a member of the window. While several windows of
// one name live (a dialog made on the stack for one use beside the lasting one), the
// latest made holds the name, and the one before it takes it back when it goes.

#include "app/l10n/translate/caption_translator.h"

namespace sarn {

class CRegisteredWindow {
 public:
  CRegisteredWindow(const char* instanceName, QWidget* window);
  ~CRegisteredWindow();
  CRegisteredWindow(const CRegisteredWindow&) = delete;
  CRegisteredWindow& operator=(const CRegisteredWindow&) = delete;

 private:
  const char* name_;
  QWidget* window_;
};

}  // namespace sarn
