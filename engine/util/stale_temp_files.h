#pragma once
// Clearing away the temporary files of saves that never finished (the process was
// killed, the machine lost power), so they do not pile up beside the user's files.

#include <string>

namespace sarn {

// How long a temporary file of ours must have gone unchanged before it counts as
// stale even though its pid names a running process (a reused pid, or one that
// another machine sharing the folder gave out).
constexpr long long kStaleTempSeconds = 24 * 60 * 60;

// Removes from `folder` (ends in '/', or empty for the current folder; not its
// subfolders) every temporary file of ours whose save has ended: a regular file
// of this user whose name TempFileName gave it, that no open save holds locked,
// and whose process no longer runs or which is older than kStaleTempSeconds.
// Anything else is left alone. Best effort: returns how many files it removed.
int RemoveStaleTempFiles(const std::string& folder);

}  // namespace sarn
