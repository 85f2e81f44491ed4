// Puts arbitrary blocks on the clipboard as this program's vector block and pastes
// them between two canvases with vector layers, as Edit > Paste does.
//
// Input: byte 0 holds switches (bit 0 kind cut instead of copy, bit 1 the block
// names canvas A so that the paste gets past the window lookup, bit 2 paste into
// canvas B, bit 3 the header claims 4 bytes more than follow); the rest is the block's
// payload.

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

struct TCanvas {
  sarn::CMangaSystem system;
  sarn::CMangaEngine doc{nullptr, &system};
  sarn::CMangaUndo undo;
  sarn::TVectorCanvas canvas;
  explicit TCanvas(uint32_t serial) {
    doc.Initialize(64, 64, sarn::kLayerVector);
    int index = -1;
    doc.AddLayerVector(&index, false);
    for (int layer = 0; layer < doc.layers.Count(); ++layer)
      for (int i = 0; i < 3; ++i) {
        sarn::CMangaVector* o = doc.LayerAt(layer)->vectors.add(nullptr);
        o->SetParent(&doc);
        o->SetRect(i * 4, i * 4, 8, 8);
      }
    canvas = {sarn::VectorCanvasId(serial), &doc, &undo};
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  const uint8_t flags = data[0];
  std::vector<uint8_t> payload(data + 1, data + size);
  TCanvas a(1), b(2);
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
  sarn::PasteVectorClipboard(open, (flags & 4) ? b.canvas : a.canvas);
  sarn::PasteVectorClipboard(open, a.canvas);
  return 0;
}
