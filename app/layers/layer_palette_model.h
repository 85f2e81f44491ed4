#pragma once
// What the layer palette computes from the document without a window: the blend
// list's index of a mode, the opacity text and the memory figures of its status line.

#include <cstdint>
#include <string>

namespace sarn {

class CMangaLayer;

// A folder lists "Through" first (index = mode); other layers start at "Normal"
// (index = mode - 1). An index outside the list gives Normal.
int LayerMode2Index(const CMangaLayer* layer);
int Index2LayerMode(int index, bool isFolder);
// trunc(a / 255 * 100) followed by "%".
std::u16string Per(double alpha);
// "Undo " + the undo figure + "MB / Total " + whole MiB of all three + "MB"; the undo
// figure has two decimals from 1 byte up to 10,485,759 bytes.
std::u16string LayerStatusText(int64_t undoBytes, int64_t engineBytes, int64_t viewBytes);

}  // namespace sarn
