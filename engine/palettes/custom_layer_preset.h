#pragma once
// The layer palette's eight custom layer presets: templates taken from a layer and
// used to add a new layer of the same kind, blend mode, opacity, colour, draft flag,
// halftone and name in one step. They live in the palette's settings section.

#include <array>
#include <cstdint>
#include <string>

#include "engine/document/manga_layer.h"
#include "engine/raster/pixel.h"

namespace sarn {

class CConfigFile;
class CMangaEvent;

constexpr int kCustomLayerSlots = 8;

struct TCustomLayer {
  uint8_t type = 0;  // 0 1-bit, 1 8-bit, 2 32-bit, 3 vector, 4 folder
  uint8_t mode = 0;  // the preset's own blend-mode code (CustomLayerModeCode)
  uint8_t alpha = 255;
  TBpp32 color = TBpp32(0xFF000000u);
  bool draft = false;
  bool halftoneEnabled = false;
  int32_t halftoneLine = 60;
  std::u16string name;  // empty: the slot is free
};

using TCustomLayers = std::array<TCustomLayer, kCustomLayerSlots>;

// Blend mode to preset code and back: Normal is 0 and Through 6 in the preset.
// A code outside 0 .. 11 gives Normal.
int CustomLayerModeCode(TLayerMode mode);
TLayerMode CustomLayerMode(int code);

// The preset of a layer under the given name. A text layer becomes a 1-bit preset;
// only an 8-bit layer keeps its halftone (always as dots).
TCustomLayer CustomLayerFromLayer(const CMangaLayer& layer, const std::u16string& name);

// Each key present replaces the default; colours always load opaque.
void LoadCustomLayers(const CConfigFile& config, const std::string& section, TCustomLayers* presets);
// Named slots only, each with its ten keys.
void SaveCustomLayers(CConfigFile& config, const std::string& section, const TCustomLayers& presets);

// The menu caption of slot i: "&3 Sketch" for a named slot, "Undefined2" for a free one.
std::u16string CustomLayerCaption(int slot, const TCustomLayer& preset);
// The save dialog's list entry: the name, or "Undefined" and the slot number.
std::u16string CustomLayerListName(int slot, const TCustomLayer& preset);
// The first free slot, or 0 when every slot is named.
int FirstFreeCustomLayer(const TCustomLayers& presets);

// Adds an empty layer from the preset above the active one (in its folder) and
// makes it active, as one "Layer Add" step. False when nothing was added: a kind
// code outside 0 .. 4, or a document already at its layer limit.
bool AddCustomLayer(CMangaEvent* event, const TCustomLayer& preset);

}  // namespace sarn
