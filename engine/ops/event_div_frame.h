#pragma once
// Cutting comic panel frames into panels with a gutter between them: along a dragged
// line (every frame object, or every frame material, the line crosses exactly
// twice), at a point into two rows or two columns, or into a grid. Each division
// records the whole active layer once before its first change, and refuses
// beforehand when the pieces would not fit the layer's 1024 objects or materials.

namespace sarn {

class CMangaEvent;

// Nothing while the operation lock is held or when the points coincide. noMargin
// (Ctrl) lets the pieces of frame objects meet at the cut.
void EventDivFrame(CMangaEvent* event, int x0, int y0, int x1, int y1, bool noMargin);
void EventDivFrameVector(CMangaEvent* event, int x0, int y0, int x1, int y1, bool noMargin);
void EventDivFrameLayer(CMangaEvent* event, int x0, int y0, int x1, int y1, bool noMargin);

// The frame rect object under (x, y) cut by a horizontal line (rows) or a vertical one.
void EventDivFrameRect(CMangaEvent* event, int x, int y, bool rows);
bool CanEventDivFrameRect(CMangaEvent* event, int x, int y, int* index);

// A grid of rows x columns; unit 0 gives the gaps in millimetres, otherwise pixels.
void EventDivFrameRectN(CMangaEvent* event, int x, int y, int rows, int columns, int gapX, int gapY, int unit);
void EventDivFrameRectN_Vector(CMangaEvent* event, int x, int y, int rows, int columns, int gapX, int gapY,
                               int unit);
// The current frame material, with the tool options' gaps.
void EventDivFrameRectN_Layer(CMangaEvent* event, int rows, int columns);

// A gap setting in pixels: millimetres converted at the document's resolution.
int DivGapPixels(int value, bool millimetres, int dpi);

}  // namespace sarn
