#pragma once
// Copy, cut and paste of vector objects between the vector layers of the canvases
// of this process. The clipboard carries only a small private block naming the
// source canvas, its layer and the indices of the selected objects; a paste looks
// the source up again and copies the objects as they are then. A cut only marks its
// objects; they leave their layer when the cut is pasted, once.
//
// The block after the 12-byte header (little-endian int32 each): canvas id, layer
// index, object count of that layer, n, then n ascending object indices.

#include <cstdint>
#include <vector>

#include "engine/document/form_update_flag.h"

namespace sarn {

class CMangaEngine;
class CMangaUndo;
class CMangaVector;

// One open canvas as the clipboard sees it.
struct TVectorCanvas {
  uint32_t id = 0;  // VectorCanvasId of the window
  CMangaEngine* doc = nullptr;
  CMangaUndo* undo = nullptr;
};

// What a valid block refers to.
struct TVectorClip {
  int32_t kind = 0;
  const TVectorCanvas* source = nullptr;
  int layerIndex = -1;
  std::vector<int> indices;
  std::vector<CMangaVector*> objects;
};

// The id of the canvas window numbered `serial` in this process, mixed with the
// process id so that another running instance's canvases do not match ours.
uint32_t VectorCanvasId(uint32_t serial);

// Puts a copy (kind 100) or cut (kind 101) block of the active layer's selected
// objects on the emptied clipboard; false when there is no vector layer or the
// clipboard refused.
bool SetVectorClipboard(const TVectorCanvas& active, int32_t kind);
// The clipboard holds a copy or cut block (its source is not looked up).
bool ClipboardIsVector();
// Reads the block and finds its source among the canvases. True only when the block
// is exactly as long as its count says, the canvas is open, the layer is a vector
// layer with the stored object count, and every index is in range and ascending.
bool GetClipVector(const std::vector<TVectorCanvas>& canvases, TVectorClip* clip);
// Withdraws the block, keeping the clipboard's other formats.
void ClearVectorClipboard();
// Clears every cut mark, then marks the objects of a valid cut block.
void ChangeCutState(const std::vector<TVectorCanvas>& canvases);
// Pastes copies of the referenced objects into the active layer of `active` (a
// vector layer) and selects them; a cut block then removes the pasted source
// objects and is withdrawn. An invalid block is withdrawn and nothing is pasted.
// The refresh flags; 0 when nothing was done.
TFormUpdateFlag PasteVectorClipboard(const std::vector<TVectorCanvas>& canvases, const TVectorCanvas& active);

}  // namespace sarn
