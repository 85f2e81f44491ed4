/*
 * Reads and writes the standalone vector-layer XML, whose `VL` root carries the canvas size as w
 * and h. The objects themselves go through the vector-layer file's SaveVectorLayer and
 * OpenVectorLayer overloads, called with nullptr and an empty string. The path overloads wrap the
 * document ones: saving builds the whole document and writes the file only when that succeeded,
 * and opening loads the XML under ShortageSafe before handing over.
 */
#include "engine/files/rvl_file.h"

#include <tinyxml2.h>

#include "engine/files/vector_layer_file.h"
#include "engine/files/xml_values.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/xml_file.h"
#include "engine/util/xml_util.h"

namespace sarn {
namespace {

constexpr int kMaxSide = 32760;

void ReadCanvas(const tinyxml2::XMLElement* root, TVectorLayerCanvas* canvas) {
  int w = 0;
  int h = 0;
  // Both w and h must be readable; otherwise the canvas stays 0 x 0.
  if (!ReadIntValue(root, "w", 0, &w) || !ReadIntValue(root, "h", 0, &h)) return;
  // Values out of range are not clamped. For example, w = 40000 leaves the canvas at 0 x 0.
  if (w < 1 || w > kMaxSide || h < 1 || h > kMaxSide) return;
  canvas->width = w;
  canvas->height = h;
}

}  // namespace

TVectorLayerCanvas VectorLayerCanvas(const tinyxml2::XMLDocument& doc) {
  TVectorLayerCanvas canvas;
  if (const tinyxml2::XMLElement* root = doc.FirstChildElement("VL")) ReadCanvas(root, &canvas);
  return canvas;
}

bool SaveVectorLayer(int width, int height, const CMangaLayer* layer, tinyxml2::XMLDocument* doc) {
  if (!layer || !doc) return false;
  doc->InsertEndChild(doc->NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
  tinyxml2::XMLElement* root = doc->NewElement("VL");
  SetIntValue(root, "w", width);
  SetIntValue(root, "h", height);
  // The root is appended whatever ok is. The path overload then writes no file when ok is false.
  const bool ok = SaveVectorLayer(layer, root, nullptr, std::string());
  doc->InsertEndChild(root);
  return ok;
}

bool SaveVectorLayer(int width, int height, const CMangaLayer* layer, const std::u16string& path) {
  tinyxml2::XMLDocument doc;
  return SaveVectorLayer(width, height, layer, &doc) && XmlSaveFile(doc, path);
}

bool OpenVectorLayer(CMangaLayer* layer, tinyxml2::XMLDocument* doc, const CFontList* fonts,
                     ProgressCallback progress, TVectorLayerCanvas* canvas) {
  // Reset first, so every false return leaves the canvas at 0 x 0.
  if (canvas) *canvas = TVectorLayerCanvas();
  if (!layer || !doc) return false;
  tinyxml2::XMLElement* root = doc->FirstChildElement("VL");
  if (!root) return false;
  // Objects whose memory could not be had fail the read: the caller drops the layer.
  const CMemoryWatch watch;
  // The read also fails when the watch started before it reports a shortage, even if the call
  // itself returned true.
  if (!ShortageSafe([&] { return OpenVectorLayer(layer, root, nullptr, std::string(), fonts, progress, nullptr); }) ||
      watch.Short())
    return false;
  // The canvas is read only after the objects were read whole.
  if (canvas) ReadCanvas(root, canvas);
  return true;
}

bool OpenVectorLayer(CMangaLayer* layer, const std::u16string& path, const CFontList* fonts,
                     ProgressCallback progress, TVectorLayerCanvas* canvas) {
  if (canvas) *canvas = TVectorLayerCanvas();
  tinyxml2::XMLDocument doc;
  // A load that fails or runs short of memory returns false with the canvas already reset.
  if (!ShortageSafe([&] { return LoadXmlFile(path, &doc); })) return false;
  return OpenVectorLayer(layer, &doc, fonts, progress, canvas);
}

}  // namespace sarn
