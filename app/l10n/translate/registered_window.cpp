#include "app/l10n/translate/registered_window.h"

#include <string>
#include <utility>
#include <vector>

namespace sarn {

namespace {

// The living registered windows in the order they were made.
std::vector<std::pair<std::string, QWidget*>>& Living() {
  static std::vector<std::pair<std::string, QWidget*>> living;
  return living;
}

}  // namespace

CRegisteredWindow::CRegisteredWindow(const char* instanceName, QWidget* window)
    : name_(instanceName), window_(window) {
  Living().emplace_back(name_, window_);
  RegisterTranslatedWindow(name_, window_);
}

CRegisteredWindow::~CRegisteredWindow() {
  auto& living = Living();
  QWidget* latest = nullptr;
  for (auto it = living.begin(); it != living.end();) {
    if (it->second == window_ && it->first == name_) {
      it = living.erase(it);
      continue;
    }
    if (it->first == name_) latest = it->second;
    ++it;
  }
  // A window registered by other means keeps the name.
  if (TranslatedWindow(name_) == window_) RegisterTranslatedWindow(name_, latest);
}

}  // namespace sarn
