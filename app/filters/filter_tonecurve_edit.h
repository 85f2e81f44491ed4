#pragma once
// What the tone curve dialog does with its curve editor, without a window: pointer
// positions into editor coordinates, the editing road that keeps the "RGB" curve in
// the red, green and blue curves, the cursor over the editor, and which curves a
// layer kind is filtered with.

#include "engine/filters/filter_info.h"
#include "engine/filters/tone_curve.h"
#include "engine/raster/image_tile.h"

namespace sarn {

// The box the editor image is shown in, on the dialog.
constexpr int kToneCurveBoxLeft = 4;
constexpr int kToneCurveBoxTop = 4;

// Pointer (px, py) on the dialog to input level x and output level y.
void ToneCurvePos(int px, int py, int* x, int* y);

enum class TToneCurveCursor { Default, Cross, SizeAll };
// Size-all over a point of the active curve, a cross over its path, else default.
TToneCurveCursor ToneCurveCursor(const CToneCurve& c, int x, int y);

// While the "RGB" curve (0) is the active one, it is copied into curves 1, 2 and 3.
void AdaptRGB(CToneCurve* c);
// The editor's share of a move: the drag, then, with the left button held, the "RGB"
// curve follows into the channels.
void ToneCurveMove(CToneCurve* c, int x, int y, bool leftHeld);
// The end of a press: the drag ends and the "RGB" curve reaches the channels.
void ToneCurveRelease(CToneCurve* c, int x, int y);

// Only a 32-bit layer has channels to choose between.
bool ToneCurveChannelsEnabled(int layerType);

// A 32-bit image is filtered with the red, green and blue curves, an 8-bit one with
// the "RGB" curve.
void FilterToneCurve(CFilterInfo* info, CImageTile32* img, const CToneCurve& c);
void FilterToneCurve(CFilterInfo* info, CImageTile8* img, const CToneCurve& c);

}  // namespace sarn
