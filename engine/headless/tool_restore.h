#pragma once
// Puts the user's current tool back however a replay or benchmark that switched
// it ends.

#include "engine/input/manga_tool.h"

namespace sarn {

class CToolRestore {
 public:
  CToolRestore() { saved_.Copy(MangaTool()); }
  ~CToolRestore() { MangaTool().Copy(saved_); }
  CToolRestore(const CToolRestore&) = delete;
  CToolRestore& operator=(const CToolRestore&) = delete;

 private:
  CMangaTool saved_;
};

}  // namespace sarn
