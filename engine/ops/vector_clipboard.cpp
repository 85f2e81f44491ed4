/*
 * Passes a selection of vector objects between canvases through the application's own clipboard by
 * reference, not by copying the objects. The record holds the source canvas id, its active layer
 * index, that layer's object count and the selected indices, each as a little-endian 32-bit word.
 * GetClipVector resolves it against the open canvases and refuses it once the layer's count
 * differs. PasteVectorClipboard copies the objects into the active vector layer, and for a cut
 * (kClipKindVector2) then removes them from the source and empties the clipboard.
 */
#include "engine/ops/vector_clipboard.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_undo.h"
#include "engine/util/clipboard.h"

namespace sarn {

namespace {

// The indices follow these words, at byte 16 + 4 * k.
constexpr int kFixedWords = 4;  // window, layer index, object count, selected count

// A fixed byte order, so the record does not depend on the host's.
void PutLE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t GetLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// A bijective mix of the process id, so that the ids of two processes lie far apart.
uint32_t MixProcess(uint32_t pid) {
  uint32_t h = pid * 0x9E3779B1u;
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  return h;
}

struct TFree {
  void operator()(void* p) const { std::free(p); }
};

}  // namespace

// Canvases of one process differ by their serial (the sum wraps as unsigned); a record from
// another process carries another base, so GetClipVector finds no canvas for it unless the ids
// happen to coincide.
uint32_t VectorCanvasId(uint32_t serial) { return MixProcess(static_cast<uint32_t>(getpid())) + serial; }

bool SetVectorClipboard(const TVectorCanvas& active, int32_t kind) {
  CMangaEngine* doc = active.doc;
  CMangaLayer* layer = doc ? doc->ActiveLayer() : nullptr;
  if (!layer || layer->type != kLayerVector) return false;
  std::vector<int32_t> picked;
  for (int i = 0; i < layer->vectors.Count(); ++i)
    if (layer->vectors.IsSelected(i)) picked.push_back(i);
  // An empty selection still gives a valid 16-byte record with a count of 0.
  std::vector<uint8_t> data(static_cast<size_t>(kFixedWords + picked.size()) * 4);
  PutLE32(&data[0], active.id);
  PutLE32(&data[4], static_cast<uint32_t>(doc->layers.Count() > 0 ? doc->ActiveIndex() : -1));
  PutLE32(&data[8], static_cast<uint32_t>(layer->vectors.Count()));
  PutLE32(&data[12], static_cast<uint32_t>(picked.size()));
  for (size_t k = 0; k < picked.size(); ++k) PutLE32(&data[16 + 4 * k], static_cast<uint32_t>(picked[k]));
  TClipboardHeader header;
  header.kind = kind;
  header.size = static_cast<uint32_t>(data.size());
  return SetClipboardOwn(&header, data.data(), true);
}

bool ClipboardIsVector() {
  TClipboardHeader header;
  if (!GetClipboardOwn(&header, nullptr)) return false;
  // A cleared clipboard has size 0 and reads as no vector clip, while a record with an empty
  // selection still counts.
  return header.size != 0 && (header.kind == kClipKindVector || header.kind == kClipKindVector2);
}

bool GetClipVector(const std::vector<TVectorCanvas>& canvases, TVectorClip* clip) {
  TClipboardHeader header;
  void* raw = nullptr;
  if (!GetClipboardOwn(&header, &raw)) return false;
  // Frees the clipboard copy with std::free on every return below.
  const std::unique_ptr<void, TFree> hold(raw);
  if (header.kind != kClipKindVector && header.kind != kClipKindVector2) return false;
  if (header.size < kFixedWords * 4 || !raw) return false;
  const auto* p = static_cast<const uint8_t*>(raw);
  const uint32_t window = GetLE32(p);
  const auto layerIndex = static_cast<int32_t>(GetLE32(p + 4));
  const auto objectCount = static_cast<int32_t>(GetLE32(p + 8));
  const auto n = static_cast<int32_t>(GetLE32(p + 12));
  // The size must be exactly what the count says, and no more indices than objects.
  if (n < 0 || objectCount < 0 || n > objectCount || n > CMangaLayer::kMaxVectors) return false;
  // For example, n = 2 must come with exactly 24 bytes.
  if (header.size != static_cast<uint32_t>(kFixedWords + n) * 4) return false;
  const TVectorCanvas* source = nullptr;
  for (const TVectorCanvas& c : canvases)
    if (c.doc && c.id == window) source = &c;
  if (!source) return false;
  CMangaEngine* doc = source->doc;
  if (layerIndex < 0 || layerIndex >= doc->layers.Count()) return false;
  CMangaLayer* layer = doc->LayerAt(layerIndex);
  // The count check detects an edited layer: the stored indices are used only while the layer
  // still holds as many objects as when they were taken.
  if (!layer || layer->type != kLayerVector || layer->vectors.Count() != objectCount) return false;
  TVectorClip out;
  out.kind = header.kind;
  out.source = source;
  out.layerIndex = layerIndex;
  int last = -1;
  for (int32_t k = 0; k < n; ++k) {
    const auto index = static_cast<int32_t>(GetLE32(p + 16 + 4 * k));
    // Ascending without repeats, so that no object is pasted or deleted twice.
    if (index <= last || index >= layer->vectors.Count()) return false;
    last = index;
    out.indices.push_back(index);
    // The clip holds the source layer's own objects, not copies.
    out.objects.push_back(layer->vectors.At(index));
  }
  // With clip null the call only validates the record.
  if (clip) *clip = std::move(out);
  return true;
}

void ClearVectorClipboard() {
  TClipboardHeader header;
  header.kind = kClipKindNone;
  header.size = 0;
  SetClipboardOwn(&header, nullptr, false);
}

void ChangeCutState(const std::vector<TVectorCanvas>& canvases) {
  for (const TVectorCanvas& c : canvases)
    if (c.doc) c.doc->InitCutState();
  TVectorClip clip;
  if (!GetClipVector(canvases, &clip) || clip.kind != kClipKindVector2) return;
  for (CMangaVector* o : clip.objects) o->prop.cutState = true;
}

TFormUpdateFlag PasteVectorClipboard(const std::vector<TVectorCanvas>& canvases, const TVectorCanvas& active) {
  TVectorClip clip;
  if (!GetClipVector(canvases, &clip)) {
    // An unusable record is removed so that later pastes and the cut marks stop referring to it.
    ClearVectorClipboard();
    ChangeCutState(canvases);
    return 0;
  }
  CMangaEngine* doc = active.doc;
  CMangaLayer* dest = doc ? doc->ActiveLayer() : nullptr;
  // A non-vector destination leaves the clipboard untouched.
  if (!dest || dest->type != kLayerVector) return 0;
  const int destIndex = doc->layers.Count() > 0 ? doc->ActiveIndex() : -1;
  CMangaLayer* source = clip.source->doc->LayerAt(clip.layerIndex);
  const bool cut = clip.kind == kClipKindVector2;
  const bool sameCanvas = clip.source->doc == doc;
  if (cut && sameCanvas) {
    // Undo is pushed before anything changes: a cut within one canvas is one step over both
    // layers; otherwise only the destination, with a cross-canvas cut's source recorded by its own
    // undo below.
    if (active.undo) active.undo->PushUndoLayer2(source, dest, clip.layerIndex, destIndex, "Cut/Paste Vector");
  } else if (active.undo) {
    active.undo->PushUndoLayer(dest, destIndex, "Paste Vector");
  }

  std::vector<int> added;
  std::vector<CMangaVector*> copied;
  for (CMangaVector* src : clip.objects) {
    int index = -1;
    CMangaVector* o = dest->vectors.add(&index);
    // An object the layer does not take is skipped, so copied lists only the sources that arrived.
    if (!o) continue;
    o->Copy(src, doc);
    added.push_back(index);
    copied.push_back(src);
  }
  dest->UpdateNavi();
  dest->UpdateThumb();
  doc->InitCutState();
  dest->vectors.ClearSelection();
  for (int index : added) {
    dest->vectors.SetSelected(index, true);
    dest->vectors.current = index;
    // After the loop the last pasted object is the current one.
    dest->vectors.selected.current = index;
  }
  dest->vectors.select_adjust();

  if (cut) {
    if (!sameCanvas && clip.source->undo)
      clip.source->undo->PushUndoLayer(source, clip.layerIndex, "Cut Vector");
    // Only what reached the destination leaves the source: a full layer keeps the rest.
    source->VectorDelete(copied);
    source->UpdateNavi();
    source->UpdateThumb();
    // Emptying the clipboard after a cut keeps a second paste from copying objects that were
    // removed; a plain copy stays and can be pasted again.
    ClearVectorClipboard();
    ChangeCutState(canvases);
  }
  return fuLayerResize | fuObjectResize | fuNaviResize;
}

}  // namespace sarn
