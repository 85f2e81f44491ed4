#pragma once
// A guard that puts the language of the run back.

#include "engine/util/manga_string.h"

namespace sarn::test {

class CLocaleGuard {
 public:
  CLocaleGuard() : saved_(SLocale()) {}
  ~CLocaleGuard() { SetSLocale(saved_); }

 private:
  int saved_;
};

}  // namespace sarn::test
