#pragma once
// What the mosaic dialog computes from its controls: the cell size an edit's text
// stands for, and the cell size of a canvas preview at a reduced view level.

class QString;

namespace sarn {

constexpr int kMosaicMin = 2;
constexpr int kMosaicMax = 255;

// The number an edit's text stands for: a whole number is held to min .. max; any
// other text leaves last.
int NumberHeldToRange(const QString& text, int last, int min, int max);
// The cell size of an edit's text: a whole number is held to 2..255; any other
// text leaves last.
int MosaicSizeOf(const QString& text, int last);
// The cell size previewed at level scale s: max(1, trunc(size x s)).
int MosaicCellAtLevel(int size, double s);

}  // namespace sarn
