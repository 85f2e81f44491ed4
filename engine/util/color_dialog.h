#pragma once
// The system colour picker with the process-wide custom colours, which stay
// for the life of the process (they are not saved).

#include <array>
#include <cstdint>

#include "platform/dialog_services.h"

namespace sarn {

// The flags the application passes: the custom-colour part open, any colour.
inline constexpr uint32_t kColorDialogAppFlags = kCcFullOpen | kCcAnyColor;

// Colours are 0x00BBGGRR (red in the low byte); callers convert TBpp32 before and
// after. The picker starts from the low 24 bits of *colour. True and *colour
// replaced when the user accepts; false and *colour untouched otherwise (also for a
// null colour).
bool ColorDialog(ViewWindow owner, uint32_t flags, uint32_t* colour);

// The custom colours offered by every picker (all black at start).
std::array<uint32_t, kCustomColorCount>& ColorDialogCustomColors();

}  // namespace sarn
