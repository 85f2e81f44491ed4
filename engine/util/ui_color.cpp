/*
 * Each function returns one fixed packed colour and keeps no state.
 */
#include "engine/util/ui_color.h"

namespace sarn {

TBpp32 UIColorHighlight() { return Bpp32(0xFF80C4F7); }

TBpp32 UIColorHighlight2() { return Bpp32(0xFFC8E3F3); }

TBpp32 UIColorHighlight3() { return Bpp32(0xFF3399FF); }

}  // namespace sarn
