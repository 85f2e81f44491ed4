#pragma once
// Where the per-user settings live: $XDG_CONFIG_HOME/tavrik++/, else
// ~/.config/tavrik++/.

#include <string>

namespace sarn {

// The folder with a trailing '/', created (with its parents) when missing. Empty
// when it cannot be determined or made; the caller then runs on defaults and
// writes no settings.
std::u16string MakeSettingsFolder(std::u16string* failedPath = nullptr);

}  // namespace sarn
