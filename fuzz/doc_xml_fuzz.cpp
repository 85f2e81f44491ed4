// Feeds arbitrary bytes to the document reader, building a document: the input is
// the document XML, then (after a NUL byte, when there is one) the packed record
// file it names. Inputs of odd length are imported into an open document of two
// layers instead of opened. Documents whose declared sizes would only measure the
// machine's memory (big pages times many layers) are passed over.

#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/files/packer_decode.h"
#include "engine/files/yrv_project.h"

namespace {

constexpr int64_t kPixelBudget = int64_t(1) << 26;

int64_t Side(const tinyxml2::XMLElement* e, const char* name) {
  const char* text = e->Attribute(name);
  if (!text) return 0;
  const long long v = std::strtoll(text, nullptr, 10);
  return v < 0 ? -v : v;
}

// The pixels the document's sizes declare, summed over the page and every layer.
int64_t DeclaredPixels(std::string_view xml) {
  tinyxml2::XMLDocument doc;
  if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return 0;
  const tinyxml2::XMLElement* root = doc.FirstChildElement("Tavrik");
  if (!root) return 0;
  const int64_t page = Side(root, "width") * Side(root, "height") + 1;
  int64_t total = page;
  const tinyxml2::XMLElement* layers = root->FirstChildElement("Layers");
  for (const tinyxml2::XMLElement* l = layers ? layers->FirstChildElement("Layer") : nullptr; l;
       l = l->NextSiblingElement("Layer")) {
    total += page + Side(l, "width") * Side(l, "height");
    if (total > kPixelBudget) break;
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

  sarn::CMangaSystem system;
  sarn::CMangaEngine engine(nullptr, &system);
  engine.Initialize(300, 200, sarn::kLayer32bpp);
  sarn::CYRVOpenInfo info;
  info.import = (size & 1) != 0;
  if (info.import) {
    int at = 0;
    engine.AddLayerFolder(&at, false);
  }
  sarn::OpenYRVProjectMem(&engine, xml, records, nullptr, &info, nullptr);
  return 0;
}
