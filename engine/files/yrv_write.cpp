// Building the document XML and its records in memory.

#include <tinyxml2.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/snap_data.h"
#include "engine/files/layer_overlay_file.h"
#include "engine/files/layer_words.h"
#include "engine/files/packer_encode.h"
#include "engine/files/packer_header.h"
#include "engine/files/text_property_file.h"
#include "engine/files/tile_blob.h"
#include "engine/files/vector_layer_file.h"
#include "engine/files/yrv_project.h"
#include "engine/files/yrv_thumb.h"
#include "engine/raster/image32.h"
#include "engine/util/bit_stream.h"
#include "engine/util/date_string.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/string_util.h"
#include "engine/util/xml_util.h"

namespace sarn {
namespace {

using tinyxml2::XMLElement;

// Layer pixels are collected in steps this large.
constexpr int kLayerStreamStep = 1 << 20;

void SetInt(XMLElement* e, const char* name, int v) { e->SetAttribute(name, IntToString(v).c_str()); }
void SetBool(XMLElement* e, const char* name, bool v) { e->SetAttribute(name, BoolToString(v).c_str()); }
void SetDouble(XMLElement* e, const char* name, double v) {
  e->SetAttribute(name, DoubleToString(v).c_str());
}
void SetColor(XMLElement* e, const char* name, TBpp32 c) {
  // Colours are written as 8 hex digits of the packed word, which keeps leading zeros.
  e->SetAttribute(name, NumToHexStr(c.Word(), 8).c_str());
}

// The file keeps seconds as their low 32 bits, a signed decimal.
void SetTime(XMLElement* e, int64_t moment) {
  // The uint32_t cast keeps the low 32 bits, and the int32_t cast reads them as signed. A moment
  // of 0xFFFFFFFF is written as -1, and 0x100000005 as 5.
  SetInt(e, "time", static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(moment))));
  e->SetAttribute("timeString", DayClockString(moment).c_str());
}

// Snap type codes run from 0 to 4. Any other code gets no word, and WriteSnaps then writes only
// that snap's name.
const char* SnapWord(int type) {
  switch (type) {
    case 0:
      return "para";
    case 1:
      return "radial";
    case 2:
      return "circle";
    case 3:
      return "curve";
    case 4:
      return "vanish";
    default:
      return nullptr;
  }
}

void AddPoint(tinyxml2::XMLDocument& doc, XMLElement* parent, double x, double y) {
  XMLElement* p = doc.NewElement("point");
  SetDouble(p, "x", x);
  SetDouble(p, "y", y);
  parent->InsertEndChild(p);
}

void WriteSnaps(tinyxml2::XMLDocument& doc, XMLElement* root, const std::vector<CSnapData>& snaps) {
  XMLElement* list = doc.NewElement("Snaps");
  // The Snaps element is added even when the list is empty.
  for (const CSnapData& s : snaps) {
    XMLElement* e = doc.NewElement("Snap");
    SetAttributeNstring(e, "name", s.name);
    if (const char* word = SnapWord(s.type)) {
      e->SetAttribute("type", word);
      // Each type writes only the fields it uses: an angle, a centre point, or a list of point
      // children.
      switch (s.type) {
        case 0:
          SetDouble(e, "rad", s.angle);
          break;
        case 1:
        case 2:
          SetInt(e, "x", s.x);
          SetInt(e, "y", s.y);
          break;
        case 3:
          SetBool(e, "ellipse", s.ellipse);
          for (const auto& p : s.points) AddPoint(doc, e, p.x, p.y);
          break;
        case 4:
          for (const auto& p : s.vanish) AddPoint(doc, e, p.x, p.y);
          break;
      }
    }
    list->InsertEndChild(e);
  }
  root->InsertEndChild(list);
}

void WriteComicGuide(tinyxml2::XMLDocument& doc, XMLElement* root, const CMangaComicGuide& g) {
  XMLElement* e = doc.NewElement("ComicGuide");
  SetBool(e, "visible", g.visible);
  SetBool(e, "spread", g.spread);
  SetDouble(e, "outerWidth", g.outerWidth);
  SetDouble(e, "outerHeight", g.outerHeight);
  SetDouble(e, "innerWidth", g.innerWidth);
  SetDouble(e, "innerHeight", g.innerHeight);
  SetDouble(e, "nuritashi", g.nuritashi);
  SetDouble(e, "spineWidth", g.spineWidth);
  root->InsertEndChild(e);
}

const char* LayerTypeWord(TLayerType type) {
  switch (type) {
    case kLayer32bpp:
      return "32bpp";
    case kLayer8bpp:
      return "8bpp";
    case kLayer1bpp:
      return "1bpp";
    case kLayerVector:
      return "vector";
    case kLayerFolder:
      return "folder";
    case kLayerText:
      return "text";
    default:
      // Any type not listed here is written as 32bpp.
      return "32bpp";
  }
}

const char* HalftoneWord(THalftoneType type) {
  switch (type) {
    case kHalftoneNone:
      return "none";
    case kHalftoneCircle:
      return "circle";
    case kHalftoneXLine:
      return "xline";
    case kHalftoneYLine:
      return "yline";
    default:
      // For an unknown halftone the null result makes WriteLayer leave out the halftoneType
      // attribute.
      return nullptr;
  }
}

// The outcome of one part of the save; the first failure decides the message.
struct TSaveState {
  // All records of one save go into this packer.
  CPackerEncode* packer = nullptr;
  bool zlib = true;
  // The first failed part clears this flag, and BuildYRVProject stops writing layers once it is
  // false.
  bool ok = true;
  // This is set only when a blob failed for lack of memory rather than size.
  bool outOfMemory = false;
};

// Packs the tiles of one image into a stored record.
template <class TTile>
void AddTiles(TSaveState& s, const TTile& image, const std::string& name) {
  CBitStream stream(kLayerStreamStep);
  // The blob stops where the record could no longer fit in the file, so that a
  // layer too large for the format is told as such, not as a failed write.
  stream.SetLimit(s.packer->Room());
  if (!GetPackedTile2(image, &stream, s.zlib)) {
    s.ok = false;
    if (stream.OverLimit()) {
      // The packer is marked here, and BuildYRVProject later reads that mark through IsTooLarge to
      // pick the too-large message.
      s.packer->RefuseTooLarge();
    } else {
      // Otherwise only memory fails a blob (its buffers, a tile's compression).
      s.outOfMemory = true;
      NoteMemoryShortage();
    }
    return;
  }
  // The blob is added with the stored method, so the packer does not compress it a second time.
  if (!s.packer->AddData(stream.Data(), stream.BytePos(), name, kPackerMethodStored)) s.ok = false;
}

void WriteLayer(tinyxml2::XMLDocument& doc, XMLElement* list, CMangaLayer* layer, int index, TSaveState& s) {
  XMLElement* e = doc.NewElement("Layer");
  // Record names come from the layer's position. Index 3 gives layer3img, layer3vector and
  // layer3overlay.
  const std::string base = "layer" + IntToString(index);
  const std::string bin = base + "img";
  SetInt(e, "ofsx", layer->ofsx);
  SetInt(e, "ofsy", layer->ofsy);
  SetInt(e, "width", layer->Width());
  SetInt(e, "height", layer->Height());
  e->SetAttribute("mode", ModeString(layer->mode).c_str());
  SetInt(e, "alpha", layer->alpha);
  SetBool(e, "visible", layer->visible);
  SetBool(e, "protectAlpha", layer->protectAlpha);
  SetBool(e, "locked", layer->locked);
  SetBool(e, "clipping", layer->clipping);
  SetBool(e, "masking", layer->masking);
  SetInt(e, "maskingType", layer->maskingType);
  SetInt(e, "group", layer->group);
  SetInt(e, "id", layer->id);
  SetBool(e, "draft", layer->draft);
  SetInt(e, "parentId", layer->parentId);
  SetAttributeNstring(e, "name", layer->name);
  if (layer->type == kLayerFolder) SetBool(e, "folderOpen", layer->folderOpen);
  if (layer->EffectTypeWc()) {
    e->SetAttribute("effect", layer->effect == kEffectWcEdge ? "wcEdge" : "wcEdge2");
    SetInt(e, "wcEdgePx", layer->wcEdgePx);
    SetInt(e, "wcEdgeAlpha", layer->wcEdgeAlpha);
  }
  if (layer->type == kLayerVector) {
    SetInt(e, "vectorCount", layer->vectorCount);
    e->SetAttribute("aa", AAString(layer->aa).c_str());
  }
  e->SetAttribute("binType", "2");
  e->SetAttribute("bin", bin.c_str());

  switch (layer->type) {
    case kLayer32bpp:
      // Each raster image is optimized in place before its tiles are packed, so saving changes the
      // layer's image too.
      layer->img32.Optimize();
      AddTiles(s, layer->img32, bin);
      break;
    case kLayer8bpp:
      layer->img8.Optimize();
      AddTiles(s, layer->img8, bin);
      SetColor(e, "color", layer->color);
      if (const char* word = HalftoneWord(layer->halftoneType)) e->SetAttribute("halftoneType", word);
      SetInt(e, "halftoneLine", layer->halftoneLine);
      break;
    case kLayer1bpp:
      layer->img1.Optimize();
      AddTiles(s, layer->img1, bin);
      SetColor(e, "color", layer->color);
      break;
    case kLayerVector:
      if (!SaveVectorLayer(layer, e, s.packer, base + "vector")) s.ok = false;
      break;
    default:
      break;
  }
  // An overlay is saved for any layer type that has one, after that type's own data.
  if (layer->overlay.Exists() && !SaveLayerOverlay(layer, e, s.packer, base + "overlay")) s.ok = false;
  // Text layers store their rendered 32-bit pixels under the same bin name, next to the text
  // settings.
  if (layer->type == kLayerText) {
    SetTextProperty(e, layer->text);
    SetInt(e, "tofsx", layer->tofsx);
    SetInt(e, "tofsy", layer->tofsy);
    SetBool(e, "taa", layer->text.aa);
    SetColor(e, "color", layer->text.color);
    AddTiles(s, layer->img32, bin);
  }
  e->SetAttribute("type", LayerTypeWord(layer->type));
  list->InsertEndChild(e);
}

void WriteThumb(XMLElement* root, CMangaEngine* engine, TSaveState& s) {
  // Both sides start at 1, and ThumbSize overwrites them with the fitted size.
  int w = 1;
  int h = 1;
  ThumbSize(engine->width, engine->height, &w, &h);
  CImage32 thumb(w, h);
  // A document that cannot be drawn now still gets a thumbnail of the right size.
  DrawDocumentThumb(engine, &thumb);
  // A refused thumbnail fails the whole save.
  if (!SaveThumb(root, s.packer, thumb)) s.ok = false;
}

}  // namespace

bool BuildYRVProject(CMangaEngine* engine, bool zlibTiles, ProgressCallback progress, std::string* xml,
                     std::vector<uint8_t>* records, CYRVSaveInfo* info) {
  if (!engine || !xml || !records) return false;
  // The watch is created before anything else so it sees any memory shortage noted during the
  // build; Short then decides the failure message.
  const CMemoryWatch watch;
  CPackerEncode packer;
  // Records are collected in memory and handed out with TakeBytes only when everything succeeded.
  packer.OpenMem();
  TSaveState s;
  s.packer = &packer;
  s.zlib = zlibTiles;

  tinyxml2::XMLDocument doc;
  doc.InsertEndChild(doc.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
  XMLElement* root = doc.NewElement("Tavrik");
  SetInt(root, "width", engine->width);
  SetInt(root, "height", engine->height);
  SetInt(root, "dpi", engine->dpi);
  SetBool(root, "checkerBG", engine->checkerBG);
  SetInt(root, "bgColorR", engine->bgColor.r);
  SetInt(root, "bgColorG", engine->bgColor.g);
  SetInt(root, "bgColorB", engine->bgColor.b);
  doc.InsertEndChild(root);

  // The creation time is filled in once, on the first save, and stays on the engine afterwards.
  if (engine->createTime == 0) engine->createTime = static_cast<int64_t>(std::time(nullptr));
  XMLElement* created = doc.NewElement("CreateTime");
  SetTime(created, engine->createTime);
  root->InsertEndChild(created);

  // The revision is bumped for this save and put back on failure, so a failed save does not
  // advance it.
  const int64_t previousRev = engine->rev;
  XMLElement* updated = doc.NewElement("UpdateTime");
  SetTime(updated, static_cast<int64_t>(std::time(nullptr)));
  ++engine->rev;
  updated->SetAttribute("rev", std::to_string(engine->rev).c_str());
  root->InsertEndChild(updated);

  WriteThumb(root, engine, s);
  WriteSnaps(doc, root, engine->snaps);
  if (engine->comicGuide.enabled) WriteComicGuide(doc, root, engine->comicGuide);

  XMLElement* list = doc.NewElement("Layers");
  SetInt(list, "active", engine->ActiveIndex());
  root->InsertEndChild(list);
  const int count = engine->layers.Count();
  // Layer writing stops at the first failure, since a failed save discards its output anyway.
  for (int i = 0; i < count && s.ok; ++i) {
    CallbackStep(progress, i, count);
    WriteLayer(doc, list, engine->layers.At(i), i, s);
  }

  // Save is called even after a failed part, because it is evaluated first. The build counts as
  // done only when both Save and every part succeeded.
  const bool packed = packer.Save() && s.ok;
  if (!packed) {
    engine->rev = previousRev;
    if (info) {
      // The message goes by priority: a too-large record first, then a noted memory shortage, then
      // a plain write failure.
      info->message = packer.IsTooLarge() ? YRVTooLargeMessage()
                      : watch.Short()     ? watch.Text()
                                          : YRVWriteFailedMessage();
    }
    // Both outputs are emptied, so a caller never receives part of a document.
    records->clear();
    xml->clear();
    return false;
  }
  *records = packer.TakeBytes();
  *xml = XmlText(doc);
  return true;
}

}  // namespace sarn
