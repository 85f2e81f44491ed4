/*
 * Gathers a document's page size, resolution, layer count and comic-frame templates from its XML
 * without building the document: Open and OpenText reset the fields, parse the text and hand the
 * tree to ReadInfo, and OpenVYPDocumentInfo first pulls the XML part out of a container. Fields
 * read before a failure keep their values.
 */
#include "engine/files/yrv_document_info.h"

#include <tinyxml2.h>

#include <cstring>
#include <vector>

#include "engine/files/comic_template_file.h"
#include "engine/files/value_text.h"
#include "engine/files/vyp_container.h"
#include "engine/util/xml_file.h"
#include "engine/util/xml_util.h"

namespace sarn {
namespace {

int IntAttribute(const tinyxml2::XMLElement* element, const char* name) {
  int value = 0;
  // Any text StringToInt refuses reads as 0 instead of failing the read.
  if (!StringToInt(Attribute(element, name), &value)) return 0;
  return value;
}

bool ReadInfo(const tinyxml2::XMLDocument& doc, CYRVDocumentInfo* info) {
  const tinyxml2::XMLElement* root = doc.FirstChildElement("Tavrik");
  if (!root) return false;
  info->width = IntAttribute(root, "width");
  info->height = IntAttribute(root, "height");
  info->dpi = IntAttribute(root, "dpi");
  const tinyxml2::XMLElement* layers = root->FirstChildElement("Layers");
  // A document without a Layers element still succeeds, with the zero counts Clear gave.
  if (!layers) return true;
  info->layerCount = TiChildNum(layers, "Layer");
  for (const tinyxml2::XMLElement* layer = layers->FirstChildElement("Layer"); layer;
       layer = layer->NextSiblingElement("Layer")) {
    if (Attribute(layer, "type") != "vector") continue;
    for (const tinyxml2::XMLElement* object = layer->FirstChildElement("S"); object;
         object = object->NextSiblingElement("S")) {
      if (Attribute(object, "type") != "comic") continue;
      // Each comic object overwrites comicTemplate, so the last one read stays; one that fails
      // ends the read with comicCount counting only those before it.
      if (!GetComicTemplateInfo(object, &info->comicTemplate)) return false;
      ++info->comicCount;
    }
  }
  return true;
}

}  // namespace

void CYRVDocumentInfo::Clear() {
  width = 1;
  height = 1;
  dpi = 600;
  layerCount = 0;
  comicCount = 0;
}

bool CYRVDocumentInfo::Open(const std::u16string& path) {
  Clear();
  tinyxml2::XMLDocument doc;
  if (!LoadXmlFile(path, &doc)) return false;
  return ReadInfo(doc, this);
}

bool CYRVDocumentInfo::OpenText(const char* text, size_t length) {
  Clear();
  tinyxml2::XMLDocument doc;
  if (!LoadXmlText(text, length, &doc)) return false;
  return ReadInfo(doc, this);
}

bool OpenVYPDocumentInfo(const std::u16string& path, CYRVDocumentInfo* info) {
  if (!info) return false;
  info->Clear();
  std::vector<char> xml;
  if (!OpenVYPPrepareMem(path, &xml, nullptr, nullptr)) return false;
  // The NUL that OpenVYPPrepareMem appends is counted in the size and ends the text inside
  // LoadXmlText.
  return info->OpenText(xml.data(), xml.size());
}

}  // namespace sarn
