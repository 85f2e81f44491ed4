#pragma once
// The system's folder browser, restricted to file-system folders.

#include <string>

#include "platform/view_surface.h"

namespace sarn {

class CFolderDialog {
 public:
  // The fixed title, the same in every interface language.
  static const std::u16string& Title();

  // The chosen folder with a trailing separator, or an empty string when the user
  // cancels.
  std::u16string GetPath(ViewWindow owner);
};

}  // namespace sarn
