#pragma once
// One group of the brush list: a heading row under which its brushes are listed.

#include <string>

namespace sarn {

struct CBrushListGroup {
  bool expand = true;
  std::u16string name;
};

}  // namespace sarn
