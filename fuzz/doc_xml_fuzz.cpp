// Feeds arbitrary bytes to the document reader, building a document: the input is
// the document XML, then (after a NUL byte, when there is one) the packed record
// file it names. Inputs of odd length are imported into an open document of two
// layers instead of opened; that document takes the size the root declares (held
// small). Documents whose declared sizes would only measure the machine's memory
// (big pages times many layers) are passed over.

#include <tinyxml2.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/files/packer_decode.h"
#include "engine/files/yrv_project.h"
#include "engine/util/xml_file.h"

namespace {

// Every seed fits (the largest is a 300 x 300 page of three layers); a page a
// thousand pixels a side is already all the reader does, only slower.
constexpr int64_t kPixelBudget = int64_t(1) << 20;

// The magnitude of a declared side, held to just over the budget so that products
// and sums of a few stay far from overflow (a side may have a hundred digits).
int64_t Side(const tinyxml2::XMLElement* e, const char* name) {
  const char* text = e->Attribute(name);
  if (!text) return 0;
  const long long v = std::strtoll(text, nullptr, 10);
  if (v > kPixelBudget || v < -kPixelBudget) return kPixelBudget + 1;
  return v < 0 ? -v : v;
}

// The size the root declares, held to 1 .. 256 a side (64 when missing or zero).
void DeclaredPage(std::string_view xml, int* width, int* height) {
  *width = *height = 64;
  tinyxml2::XMLDocument doc;
  if (!sarn::LoadXmlText(xml.data(), xml.size(), &doc)) return;
  const tinyxml2::XMLElement* root = doc.FirstChildElement("Tavrik");
  if (!root) return;
  const int64_t w = Side(root, "width"), h = Side(root, "height");
  if (w > 0) *width = static_cast<int>(std::min<int64_t>(w, 256));
  if (h > 0) *height = static_cast<int>(std::min<int64_t>(h, 256));
}

// The pixels the document's sizes declare, summed over the page and every layer.
int64_t DeclaredPixels(std::string_view xml) {
  tinyxml2::XMLDocument doc;
  if (!sarn::LoadXmlText(xml.data(), xml.size(), &doc)) return 0;
  const tinyxml2::XMLElement* root = doc.FirstChildElement("Tavrik");
  if (!root) return 0;
  const int64_t page = Side(root, "width") * Side(root, "height") + 1;
  if (page > kPixelBudget) return page;
  int64_t total = page;
  const tinyxml2::XMLElement* layers = root->FirstChildElement("Layers");
  for (const tinyxml2::XMLElement* l = layers ? layers->FirstChildElement("Layer") : nullptr; l;
       l = l->NextSiblingElement("Layer")) {
    total += page + Side(l, "width") * Side(l, "height");
    if (total > kPixelBudget) break;  // before the next sum could grow past 64 bits
  }
  return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const char* text = reinterpret_cast<const char*>(data);
  const void* nul = size ? std::memchr(data, 0, size) : nullptr;
  const size_t xmlLength = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - data) : size;
  const std::string_view xml(size ? text : "", xmlLength);
  if (DeclaredPixels(xml) > kPixelBudget) return 0;

  sarn::CPackerDecode records;
  static const uint8_t kNone = 0;
  const size_t recordLength = nul ? size - xmlLength - 1 : 0;
  records.OpenMem(recordLength ? data + xmlLength + 1 : &kNone, static_cast<int>(recordLength));

  // The settings every document shares, built once (its halftone screen is costly).
  static sarn::CMangaSystem* const system = [] {
    auto* s = new sarn::CMangaSystem;
    // Thumbnails are still drawn, only smaller: at the palette's size they were a
    // good part of each run.
    s->SetLayerThumb(4);
    return s;
  }();
  system->copySource = nullptr;
  sarn::CMangaEngine engine(nullptr, system);
  sarn::CYRVOpenInfo info;
  info.import = (size & 1) != 0;
  if (info.import) {
    int width = 0, height = 0;
    DeclaredPage(xml, &width, &height);
    engine.Initialize(width, height, sarn::kLayer32bpp);
    int at = 0;
    engine.AddLayerFolder(&at, false);
  } else {
    // What a failed open falls back to; the reader sets its own size otherwise.
    engine.Initialize(16, 16, sarn::kLayer32bpp);
  }
  sarn::OpenYRVProjectMem(&engine, xml, records, nullptr, &info, nullptr);
  return 0;
}
