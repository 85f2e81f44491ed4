// Puts arbitrary blocks on the clipboard as this program's vector block and pastes
// them between two canvases with vector layers, as Edit > Paste does.
//
// Input: byte 0 holds switches (bit 0 kind cut instead of copy, bit 1 the block
// names canvas A so that the paste gets past the window lookup, bit 2 paste into
// canvas B, bit 3 the header claims 4 bytes more than follow); the rest is the block's
// payload.
//
// The canvases are made once (a document with its layers costs far more than a
// paste): after a paste has changed them, their objects and undo are put back as
// they were made, which is all a paste changes that a later paste reads.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/ops/vector_clipboard.h"
#include "engine/util/clipboard.h"
#include "platform/clipboard.h"

namespace {

// The settings both canvases share, as the application's windows do.
sarn::CMangaSystem& SharedSystem() {
  static sarn::CMangaSystem* const system = new sarn::CMangaSystem;
  return *system;
}

struct TCanvas {
  sarn::CMangaEngine doc{nullptr, &SharedSystem()};
  sarn::CMangaUndo undo;
  sarn::TVectorCanvas canvas;
  explicit TCanvas(uint32_t serial) {
    doc.Initialize(64, 64, sarn::kLayerVector);
    int index = -1;
    doc.AddLayerVector(&index, false);
    PutObjects();
    canvas = {sarn::VectorCanvasId(serial), &doc, &undo};
  }
  // Three overlapping rectangles on every layer, the last one current and selected.
  void PutObjects() {
    for (int layer = 0; layer < doc.layers.Count(); ++layer) {
      sarn::CMangaLayer* l = doc.LayerAt(layer);
      l->vectors.clear();
      for (int i = 0; i < 3; ++i) {
        sarn::CMangaVector* o = l->vectors.add(nullptr);
        o->SetParent(&doc);
        o->SetRect(i * 4, i * 4, 8, 8);
      }
    }
  }
  void Restore() {
    undo.Clear();
    PutObjects();
  }
};

TCanvas& CanvasA() {
  static TCanvas* const canvas = new TCanvas(1);
  return *canvas;
}

TCanvas& CanvasB() {
  static TCanvas* const canvas = new TCanvas(2);
  return *canvas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  const uint8_t flags = data[0];
  std::vector<uint8_t> payload(data + 1, data + size);
  TCanvas& a = CanvasA();
  TCanvas& b = CanvasB();
  if ((flags & 2) && payload.size() >= 4) std::memcpy(payload.data(), &a.canvas.id, 4);
  sarn::TClipboardHeader header;
  header.kind = (flags & 1) ? sarn::kClipKindVector2 : sarn::kClipKindVector;
  header.size = static_cast<uint32_t>(payload.size());
  if (!sarn::SetClipboardOwn(&header, payload.data(), true)) return 0;
  if (flags & 8) {
    // A header that claims more than follows: written by hand as another program might.
    header.size += 4;
    std::vector<uint8_t> block(12 + payload.size());
    std::memcpy(block.data(), "SARN", 4);
    std::memcpy(block.data() + 4, &header.kind, 4);
    std::memcpy(block.data() + 8, &header.size, 4);
    if (!payload.empty()) std::memcpy(block.data() + 12, payload.data(), payload.size());
    sarn::ClipboardService().Open();
    sarn::ClipboardService().SetData(sarn::TClipFormat::Dif, block);
    sarn::ClipboardService().Close();
  }
  const std::vector<sarn::TVectorCanvas> open{a.canvas, b.canvas};
  sarn::ChangeCutState(open);
  sarn::ClipboardIsVector();
  const bool pasted = sarn::PasteVectorClipboard(open, (flags & 4) ? b.canvas : a.canvas) != 0;
  if (sarn::PasteVectorClipboard(open, a.canvas) != 0 || pasted) {
    a.Restore();
    b.Restore();
  }
  return 0;
}
