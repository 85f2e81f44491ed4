/*
 * Turns layers into presets and presets back into new layers, maps each blend mode to a small
 * preset code, and stores the eight slots in a settings section under keys that end in the slot
 * number. CustomLayerFromLayer and LoadCustomLayers fill a TCustomLayers array. SaveCustomLayers
 * writes it back. The caption helpers and FirstFreeCustomLayer read it for the menus and the save
 * dialog. AddCustomLayer applies one slot to the engine behind an event, after recording an undo
 * step.
 */
#include "engine/palettes/custom_layer_preset.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_undo.h"
#include "engine/input/manga_event.h"
#include "engine/ops/manga_after.h"
#include "engine/util/config_file.h"

namespace sarn {

namespace {

// The layer mode of each preset code.
constexpr TLayerMode kModeOfCode[] = {
    kModeNormal, kModeMultiply, kModeAdd, kModeInverse, kModeOverlay, kModeScreen,
    kModeThrough, kModeLighten, kModeDarken, kModeDifference, kModeDodge, kModeBurn,
};
// The number of codes, 12 here, so valid codes run from 0 to 11.
constexpr int kModeCodes = static_cast<int>(sizeof(kModeOfCode) / sizeof(kModeOfCode[0]));

// Appends the slot to the key base: Key("CustomLayerType", 3) gives "CustomLayerType3".
std::string Key(const char* base, int slot) { return std::string(base) + std::to_string(slot); }

// Widens each char of the ASCII decimal text into a UTF-16 unit one by one.
std::u16string Decimal(int v) {
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

// Leaves *out as it was when the key is missing. Only the low 8 bits are kept, so 300 loads as 44
// and -1 loads as 255.
void LoadByte(const CConfigFile& c, const std::string& section, const std::string& key, uint8_t* out) {
  int v = 0;
  if (ConfigGetNum(c, section, key, v)) *out = static_cast<uint8_t>(v & 0xFF);
}

}  // namespace

// Linear search through the table. A mode that is not in the table falls back to code 0, the same
// code Normal has.
int CustomLayerModeCode(TLayerMode mode) {
  for (int code = 0; code < kModeCodes; ++code)
    if (kModeOfCode[code] == mode) return code;
  return 0;
}

TLayerMode CustomLayerMode(int code) {
  if (code < 0 || code >= kModeCodes) return kModeNormal;
  return kModeOfCode[code];
}

// A folder, vector, 32-bit or 8-bit layer gets kind 4, 3, 2 or 1. Every other layer type gets kind
// 0 through the default case.
TCustomLayer CustomLayerFromLayer(const CMangaLayer& layer, const std::u16string& name) {
  TCustomLayer p;
  p.name = name;
  switch (layer.type) {
    case kLayerFolder: p.type = 4; break;
    case kLayerVector: p.type = 3; break;
    case kLayer32bpp: p.type = 2; break;
    case kLayer8bpp: p.type = 1; break;
    default: p.type = 0; break;  // 1-bit and text layers
  }
  p.mode = static_cast<uint8_t>(CustomLayerModeCode(layer.mode));
  p.alpha = layer.alpha;
  p.draft = layer.draft;
  p.color = layer.color;
  if (layer.type == kLayer8bpp) {
    p.halftoneEnabled = layer.halftoneType != kHalftoneNone;
    p.halftoneLine = layer.halftoneLine;
  }
  return p;
}

void LoadCustomLayers(const CConfigFile& c, const std::string& section, TCustomLayers* presets) {
  for (int i = 0; i < kCustomLayerSlots; ++i) {
    TCustomLayer& p = (*presets)[static_cast<size_t>(i)];
    LoadByte(c, section, Key("CustomLayerType", i), &p.type);
    LoadByte(c, section, Key("CustomLayerMode", i), &p.mode);
    LoadByte(c, section, Key("CustomLayerAlpha", i), &p.alpha);
    // The alpha is set before the channels load, and no alpha key is read, so a loaded colour is
    // always opaque.
    p.color.a = 255;
    LoadByte(c, section, Key("CustomLayerColorR", i), &p.color.r);
    LoadByte(c, section, Key("CustomLayerColorG", i), &p.color.g);
    LoadByte(c, section, Key("CustomLayerColorB", i), &p.color.b);
    ConfigGetBool(c, section, Key("CustomLayerDraft", i), p.draft);
    ConfigGetBool(c, section, Key("CustomLayerHalftoneEnabled", i), p.halftoneEnabled);
    // Read through an int so that the int32_t field only changes when the key exists.
    int line = p.halftoneLine;
    if (ConfigGetNum(c, section, Key("CustomLayerHalftoneLine", i), line)) p.halftoneLine = line;
    // The name loads last. A slot whose name key is missing keeps its previous name and stays free
    // if that name was empty.
    ConfigGetStrN(c, section, Key("CustomLayerName", i), p.name);
  }
}

void SaveCustomLayers(CConfigFile& c, const std::string& section, const TCustomLayers& presets) {
  for (int i = 0; i < kCustomLayerSlots; ++i) {
    const TCustomLayer& p = presets[static_cast<size_t>(i)];
    // A free (unnamed) slot writes no keys at all.
    if (p.name.empty()) continue;
    ConfigSetNum(c, section, Key("CustomLayerType", i), p.type);
    ConfigSetNum(c, section, Key("CustomLayerMode", i), p.mode);
    ConfigSetNum(c, section, Key("CustomLayerAlpha", i), p.alpha);
    ConfigSetNum(c, section, Key("CustomLayerColorR", i), p.color.r);
    ConfigSetNum(c, section, Key("CustomLayerColorG", i), p.color.g);
    ConfigSetNum(c, section, Key("CustomLayerColorB", i), p.color.b);
    ConfigSetBool(c, section, Key("CustomLayerDraft", i), p.draft);
    ConfigSetBool(c, section, Key("CustomLayerHalftoneEnabled", i), p.halftoneEnabled);
    ConfigSetNum(c, section, Key("CustomLayerHalftoneLine", i), p.halftoneLine);
    ConfigSetStrN(c, section, Key("CustomLayerName", i), p.name);
  }
}

// The menu caption uses a one-based number after "&" and the free label uses the zero-based slot.
// Slot 0 gives "&1 Name" when named and "Undefined0" when free.
std::u16string CustomLayerCaption(int slot, const TCustomLayer& preset) {
  if (preset.name.empty()) return u"Undefined" + Decimal(slot);
  return u"&" + Decimal(slot + 1) + u" " + preset.name;
}

std::u16string CustomLayerListName(int slot, const TCustomLayer& preset) {
  return preset.name.empty() ? u"Undefined" + Decimal(slot) : preset.name;
}

// Falling back to 0 when every slot is named means a new save overwrites the first slot.
int FirstFreeCustomLayer(const TCustomLayers& presets) {
  for (int i = 0; i < kCustomLayerSlots; ++i)
    if (presets[static_cast<size_t>(i)].name.empty()) return i;
  return 0;
}

// Both the event and its engine must be present. The preset's kind chooses which engine add call
// runs.
bool AddCustomLayer(CMangaEvent* event, const TCustomLayer& preset) {
  CMangaEngine* e = event ? event->engine : nullptr;
  if (!e) return false;
  int index = -1;
  CMangaLayer* L = nullptr;
  switch (preset.type) {
    case 0: L = e->AddLayer1(&index, true); break;
    case 1: L = e->AddLayer8(&index, true); break;
    case 2: L = e->AddLayer32(&index, true, false); break;
    case 3: L = e->AddLayerVector(&index, true); break;
    case 4: L = e->AddLayerFolder(&index, true); break;
    default: return false;
  }
  if (!L) return false;
  // The undo step is pushed only after the add succeeded. It records the engine's active index at
  // that moment.
  if (event->undo) event->undo->PushUndoLayerAdd(e->ActiveIndex(), "Layer Add");
  // Code 0 and codes the table does not know give Normal.
  L->mode = CustomLayerMode(preset.mode);
  L->name = preset.name;
  L->alpha = preset.alpha;
  L->draft = preset.draft;
  // Only the 1-bit and 8-bit kinds take the preset colour. The other kinds keep the colour they
  // were created with.
  if (preset.type == 0 || preset.type == 1) L->color = preset.color;
  // The halftone is always rebuilt as circle dots at the saved line value, whatever pattern the
  // source layer had.
  if (preset.type == 1 && preset.halftoneEnabled) L->SetHalftone(kHalftoneCircle, preset.halftoneLine, true);
  // Properties are set first. The active index is then set again, the whole document is marked
  // dirty, and the engine is told it was edited.
  e->SetActive(e->ActiveIndex());
  AddDirtyAll(event);
  e->Edit();
  return true;
}

}  // namespace sarn
