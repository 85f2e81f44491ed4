#pragma once
// How a settings file was found when it was read: the caller keeps a damaged or
// foreign file aside before it writes its own over it.

namespace sarn {

enum class TSettingsFileState {
  Read,     // read whole (an empty file counts, as it holds nothing)
  Absent,   // no file of that name
  Damaged,  // there, but unreadable, not well-formed, or with values that were skipped
  Foreign,  // well-formed, but with another root element: not ours
};

}  // namespace sarn
