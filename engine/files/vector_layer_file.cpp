/*
 * Saves and opens the objects of a vector layer as `S` elements. SaveVectorLayer and
 * OpenVectorLayer walk the layer's list. Each object first gets the attributes every kind shares
 * (SaveCommon / OpenCommon), then is dispatched to the matching saver by its kind, or to the
 * matching opener by its "type" word. Opening is all or nothing: one object that fails rolls the
 * list back to what it held.
 */
#include "engine/files/vector_layer_file.h"

#include <tinyxml2.h>

#include <vector>

#include "engine/document/manga_layer.h"
#include "engine/files/comic_template_file.h"
#include "engine/files/image_object_file.h"
#include "engine/files/object3d_file.h"
#include "engine/files/shape_object_file.h"
#include "engine/files/xml_values.h"
#include "engine/util/string_util.h"
#include "engine/util/xml_util.h"
#include "engine/vector/manga_vector.h"

namespace sarn {
namespace {

using tinyxml2::XMLElement;

void SaveCommon(const CMangaVector& v, XMLElement* e) {
  const TMangaVectorProp& p = v.prop;
  // Opaque black is the colour of a new object and is left out.
  if (p.color.Word() != 0xFF000000u) SetColorValue(e, "c", p.color);
  SetBoolValue(e, "aa", p.aa);
  SetAttributeNstring(e, "name", p.name);
  SetBoolValue(e, "visible", p.visible);
  SetIntValue(e, "alpha", p.alpha);
}

bool OpenCommon(CMangaVector* v, const XMLElement* e) {
  TMangaVectorProp& p = v->prop;
  p.color = ReadColorValue(e, "c");
  // A rotation that is not a number fails this object, and through OpenVectorLayer the whole list.
  if (!ReadDoubleValue(e, "rot", v->rotation, &v->rotation)) return false;
  p.aa = Attribute(e, "aa") == "true";
  p.name = AttributeNstring(e, "name");
  const std::string visible = Attribute(e, "visible");
  // A missing visibility keeps the object's current value.
  if (!visible.empty()) p.visible = visible == "true";
  // An opacity that is no integer was always passed over.
  int alpha = 255;
  // Only the low byte is kept: 300 becomes 44.
  if (ReadIntValue(e, "alpha", 255, &alpha)) p.alpha = static_cast<uint8_t>(alpha & 0xFF);
  return true;
}

bool SaveObject(const CMangaVector& v, XMLElement* e, CPackerEncode* packer, const std::string& record) {
  SaveCommon(v, e);
  // Only image and text objects can fail, when their pixel record cannot be written; the other
  // kinds always report success.
  switch (v.prop.type) {
    case kVectorImage:
      return SaveImageObject(v, e, packer, record);
    case kVectorText:
      return SaveTextObject(v, e, packer, record);
    case kVectorComic:
      e->SetAttribute("type", "comic");
      SetComicTemplateInfo(e, v.prop.comic);
      return true;
    case kVector3D:
      Save3DObject(v, e);
      return true;
    default:
      SaveShapeObject(v, e);
      return true;
  }
}

bool OpenObject(CMangaVector* v, XMLElement* e, const CPackerDecode* records, const std::string& record,
                const CFontList* fonts) {
  if (!OpenCommon(v, e)) return false;
  const std::string type = Attribute(e, "type");
  bool known = false;
  // Shape words are tried first. When the opener marks the word as known, the object is complete.
  if (!OpenShapeObject(v, e, type, &known)) return false;
  if (known) return true;
  if (type == "img") return OpenImageObject(v, e, records, record);
  if (type == "text") return OpenTextObject(v, e, records, record, fonts);
  if (type == "comic") {
    v->SetComic(v->prop.name);
    return GetComicTemplateInfo(e, &v->prop.comic);
  }
  if (type == "3d") return Open3DObject(v, e);
  // Any other word leaves an object of no kind with its common attributes.
  return true;
}

}  // namespace

bool SaveVectorLayer(const CMangaLayer* layer, XMLElement* parent, CPackerEncode* packer,
                     const std::string& prefix) {
  if (!layer || !parent) return false;
  bool ok = true;
  for (int i = 0; i < layer->vectors.Count(); ++i) {
    const CMangaVector* v = layer->vectors.At(i);
    if (!v) continue;
    XMLElement* e = parent->GetDocument()->NewElement("S");
    // The record name is the prefix followed by the object's position, so prefix "v" and position
    // 2 give "v2". A failure marks the result, but the remaining objects are still written.
    if (!SaveObject(*v, e, packer, prefix + IntToString(i))) ok = false;
    parent->InsertEndChild(e);
  }
  return ok;
}

bool OpenVectorLayer(CMangaLayer* layer, XMLElement* parent, const CPackerDecode* records,
                     const std::string& prefix, const CFontList* fonts, ProgressCallback progress, int* count) {
  if (count) *count = 0;
  if (!layer) return false;
  auto& list = layer->vectors;
  const int before = list.Count();
  // The selection as it was, given back when the list is refused.
  const int current = list.current;
  std::vector<bool> selected;
  for (int i = 0; i < before; ++i) selected.push_back(list.IsSelected(i));
  const int total = TiChildNum(parent, "S");
  int k = 0;
  for (XMLElement* e = parent ? parent->FirstChildElement("S") : nullptr; e;
       e = e->NextSiblingElement("S"), ++k) {
    int at = 0;
    // A full list gives null, and the element is skipped. k still advances with each element, so
    // record names follow element order.
    CMangaVector* v = list.add(&at);
    if (!v) continue;
    v->SetParent(layer->core);
    if (!OpenObject(v, e, records, prefix + IntToString(k), fonts)) {
      // A damaged element refuses the whole list: the layer keeps what it had.
      for (int i = list.Count() - 1; i >= before; --i) {
        list.erase(i);
        list.selected.erase(i);
      }
      // Restores each old object's selection flag and the current index saved before reading.
      for (int i = 0; i < before; ++i) list.SetSelected(i, selected[static_cast<size_t>(i)]);
      list.current = current;
      list.selected.current = current;
      return false;
    }
    v->ResizeThumb();
    v->UpdateThumb();
    CallbackStep(progress, k, total);
  }
  if (count) *count = list.Count() - before;
  layer->ResizeThumb();
  layer->UpdateThumb();
  return true;
}

}  // namespace sarn
