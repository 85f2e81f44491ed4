#pragma once
// Keeps a window registered under its instance name for as long as it lives, so
// that its translator finds it; a member of the window.

#include "app/l10n/translate/caption_translator.h"

namespace sarn {

class CRegisteredWindow {
 public:
  CRegisteredWindow(const char* instanceName, QWidget* window) : name_(instanceName), window_(window) {
    RegisterTranslatedWindow(name_, window_);
  }
  // A later window of the same name keeps its registration.
  ~CRegisteredWindow() {
    if (TranslatedWindow(name_) == window_) RegisterTranslatedWindow(name_, nullptr);
  }
  CRegisteredWindow(const CRegisteredWindow&) = delete;
  CRegisteredWindow& operator=(const CRegisteredWindow&) = delete;

 private:
  const char* name_;
  QWidget* window_;
};

}  // namespace sarn
