#pragma once
// The application object of the translation tests and a guard that puts the
// language of the run back.

#include <QApplication>

#include "engine/util/manga_string.h"

namespace sarn::test {

QApplication& L10nApp();

class CLocaleGuard {
 public:
  CLocaleGuard() : saved_(SLocale()) {}
  ~CLocaleGuard() { SetSLocale(saved_); }

 private:
  int saved_;
};

}  // namespace sarn::test
