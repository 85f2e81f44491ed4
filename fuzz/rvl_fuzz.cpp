// Feeds arbitrary bytes to the standalone vector-layer reader as a file's text, then
// draws what was read into a small layer (as opening the file as a document does)
// and writes it back out.

#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/files/rvl_file.h"
#include "engine/util/xml_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  tinyxml2::XMLDocument doc;
  if (!sarn::LoadXmlText(reinterpret_cast<const char*>(data), size, &doc)) return 0;
  // The settings every document shares, built once (its halftone screen is costly).
  static sarn::CMangaSystem* const system = new sarn::CMangaSystem;
  system->copySource = nullptr;
  sarn::CMangaEngine engine(nullptr, system);
  engine.Initialize(160, 120, sarn::kLayerVector);
  sarn::CMangaLayer* layer = engine.LayerAt(0);
  sarn::TVectorLayerCanvas canvas;
  if (!sarn::OpenVectorLayer(layer, &doc, nullptr, nullptr, &canvas)) return 0;
  layer->OnUpdate();
  tinyxml2::XMLDocument out;
  sarn::SaveVectorLayer(canvas.width, canvas.height, layer, &out);
  return 0;
}
