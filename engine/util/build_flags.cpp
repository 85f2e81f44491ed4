/*
 * Fixed answers for a Qt build; the OpenMP switch is ignored.
 */
#include "engine/util/build_flags.h"

namespace sarn {

bool IsWin32() { return false; }
bool IsQt() { return true; }
bool IsAndroid() { return false; }

void SetUseOpenMP(bool) {}
bool UseOpenMP() { return false; }

}  // namespace sarn
