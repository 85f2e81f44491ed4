#pragma once
// The blend list of a layer, shared by the layer palette and the property dialog:
// "Through" first for a folder, then "Normal" to "Burn", with the layer's mode
// selected.

class QComboBox;

namespace sarn {

class CMangaLayer;

void SetBlendCombo(QComboBox* box, const CMangaLayer* layer);

}  // namespace sarn
