#pragma once
// The settings files found at start-up that could not be read as ours. Each is
// copied aside at once, before the program ever writes its own file over it, and
// the user is told once where the copies are.

#include <ctime>
#include <string>
#include <vector>

#include "engine/util/settings_file_state.h"

namespace sarn {

class CSettingsKeeper {
 public:
  struct TKept {
    std::u16string path;  // the settings file
    std::u16string kept;  // its copy; empty when no copy could be made
    TSettingsFileState state = TSettingsFileState::Damaged;
  };

  // Notes how the file at path was found; a damaged or foreign one is copied to
  // "<path>.damaged-<time>" or "<path>.foreign-<time>" now. `now` fixes the time
  // (tests).
  void Note(const std::u16string& path, TSettingsFileState state, const std::tm* now = nullptr);
  // False for a damaged or foreign file that could not be copied: it is never
  // written over, so that it stays for the user.
  bool MayWrite(const std::u16string& path) const;
  // One text for everything noted, for a single message at start-up; empty when
  // every file was read or absent.
  std::u16string Message() const;

  std::vector<TKept> kept;
};

// The text reporting settings files that could not be written at close; empty for
// an empty list.
std::u16string SettingsSaveFailureMessage(const std::vector<std::u16string>& paths);

}  // namespace sarn
