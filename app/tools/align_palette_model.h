#pragma once
// What the snap palette decides without a window: its page for a tool, the set-up
// state and button after a change of the modes, the caption, the strip's clicks and
// the start of a ruler's set-up. The snap state itself is shared by every document.

#include <string>

namespace sarn {

class CMangaAlign;
class CMangaTool;

// Brush snap page and shape snap page.
constexpr int kAlignPageBrush = 0;
constexpr int kAlignPageShape = 1;
// One icon cell of the strip, and how many cells it holds.
constexpr int kAlignCell = 18;
constexpr int kAlignCells = 7;

// The page of a tool: shape for tools that snap points, brush for those that snap
// strokes, -1 for a tool that snaps neither (the palette keeps its page).
int AlignPageOfTool(const CMangaTool& tool);

// Whether the brush ruler needs points or a direction set on the canvas.
bool AlignNeedsSetup(int brushMode);

// Re-derives the set-up flag after the modes changed and answers whether the set-up
// button is enabled: a mode that needs no set-up ends one in progress; a curve with
// fewer than two points or fewer than four vanishing points starts its set-up at once.
bool AlignSettle(CMangaAlign& align, bool hasCanvas);

// The name of a mode of the page ("off" in every language for 0).
std::u16string AlignModeName(int page, int mode);
// "Snap: " and the current page's mode name.
std::u16string AlignCaption(const CMangaAlign& align, int page);

// The off cell: the page's mode becomes 0. A strip click at x: brush modes 1..7 on
// the brush page, shape modes 1..3 from the first three cells on the shape page.
// Either ends a set-up in progress.
void AlignClickOff(CMangaAlign& align, int page);
void AlignClickStrip(CMangaAlign& align, int page, int x);

// The set-up of rulers 3 to 7 starts from a clean state: no vanishing points, no
// curve points and no curve edit in progress.
void AlignBeginPoints(CMangaAlign& align);

}  // namespace sarn
