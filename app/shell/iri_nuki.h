#pragma once
// The taper of the next stroke, set up at every press on a canvas: a pen brush with
// its fade-in/out option tapers both ends when the stroke closes, anything else
// tapers neither.

namespace sarn {

class CMangaControl;
class CMangaTool;

void UpdateIriNuki(CMangaControl* control, const CMangaTool& tool);

}  // namespace sarn
