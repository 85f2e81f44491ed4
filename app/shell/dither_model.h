#pragma once
// The binarization style's rule: the application's dither follows the dialog's
// style and the active document's resolution.

namespace sarn {

class CDither;

// Unless forced, nothing happens for the halftone style when the dither already is a
// halftone at the document's dpi; otherwise the dither keeps its line count, takes
// the dpi and then the style. True when the dither was set.
bool DitherUpdate(CDither* dither, int styleIndex, int documentDpi, bool force);
// The lines box serves only the halftone style.
inline bool DitherLinesEnabled(int styleIndex) { return styleIndex == 0; }

}  // namespace sarn
