// Reading a document (or importing its layers) from the document XML and its
// records. A malformed value fails the whole read, except in the few places where
// an old file may carry one harmlessly (the active index, a layer's size, the edge
// effect, the halftone lines and a layer's common attributes): there it is passed
// over as it always was. A damaged pixel record costs only that layer's pixels (or
// the part of them that does not read): the document opens with the layer named to
// the caller, since refusing it would lose every page that is still whole.

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/document/layer_tree.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/snap_data.h"
#include "engine/files/layer_overlay_file.h"
#include "engine/files/layer_words.h"
#include "engine/files/packer_decode.h"
#include "engine/files/row_blob.h"
#include "engine/files/text_property_file.h"
#include "engine/files/tile_blob.h"
#include "engine/files/value_text.h"
#include "engine/files/vector_layer_file.h"
#include "engine/files/yrv_project.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/string_util.h"
#include "engine/util/xml_file.h"
#include "engine/util/xml_util.h"

namespace sarn {
namespace {

using tinyxml2::XMLElement;

constexpr int kMaxImageSide = 32760;
constexpr int kMaxSnaps = 10;

// Reads of one attribute: true with the value (or the default when the attribute is
// absent or empty), false when the text is not a number.
bool ReadInt(const XMLElement* e, const char* name, int def, int* out) {
  const std::string text = Attribute(e, name);
  if (text.empty()) {
    *out = def;
    return true;
  }
  return StringToInt(text, out);
}

bool ReadInt64(const XMLElement* e, const char* name, int64_t* out) {
  const std::string text = Attribute(e, name);
  if (text.empty()) {
    *out = 0;
    return true;
  }
  const char* first = text.data();
  const char* last = first + text.size();
  if (*first == '+') ++first;  // from_chars takes only a minus sign
  if (first == last || *first == '+') return false;
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || end != last) return false;
  *out = v;
  return true;
}

// Finite numbers only: an infinite or undefined size or position is no value any
// document holds.
bool ReadDouble(const XMLElement* e, const char* name, double def, double* out) {
  const std::string text = Attribute(e, name);
  if (text.empty()) {
    *out = def;
    return true;
  }
  double v = 0.0;
  if (!StringToDouble(text, &v) || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// A double truncated toward zero into an int; values outside an int fail.
bool ReadTruncated(const XMLElement* e, const char* name, int32_t* out) {
  double v = 0.0;
  if (!ReadDouble(e, name, 0.0, &v)) return false;
  v = std::trunc(v);
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

// AARRGGBB in either case; absent reads as 0. One to eight hex digits.
bool ReadColor(const XMLElement* e, const char* name, TBpp32* out) {
  const std::string text = Attribute(e, name);
  if (text.empty()) {
    *out = TBpp32(0u);
    return true;
  }
  if (text.size() > 8 || !IsHexStr(text)) return false;
  *out = TBpp32(HexStrToNum(text));
  return true;
}

bool ReadBool(const XMLElement* e, const char* name, bool def) { return ToBool(Attribute(e, name), def); }

// The first child element of that name (the file's order of different children
// carries no meaning).
XMLElement* Child(XMLElement* e, const char* name) { return e ? e->FirstChildElement(name) : nullptr; }

// The document-wide values, checked before the engine is touched.
struct TRootValues {
  int width = 0;
  int height = 0;
  int dpi = 0;
  bool checkerBG = true;
  int bg[3] = {-1, -1, -1};
};

bool ReadRoot(const XMLElement* root, TRootValues* v) {
  if (!ReadInt(root, "width", 0, &v->width) || !ReadInt(root, "height", 0, &v->height) ||
      !ReadInt(root, "dpi", 0, &v->dpi)) {
    return false;
  }
  if (v->width < 1 || v->width > kMaxImageSide || v->height < 1 || v->height > kMaxImageSide) return false;
  v->checkerBG = ReadBool(root, "checkerBG", true);
  const char* names[3] = {"bgColorR", "bgColorG", "bgColorB"};
  for (int i = 0; i < 3; ++i) {
    if (Attribute(root, names[i]).empty()) continue;
    if (!ReadInt(root, names[i], 0, &v->bg[i])) return false;
    v->bg[i] &= 0xFF;
  }
  return true;
}

bool ReadPoint(const XMLElement* p, CVector2<double>* out) {
  return ReadDouble(p, "x", 0.0, &out->x) && ReadDouble(p, "y", 0.0, &out->y);
}

bool ReadSnap(XMLElement* e, CSnapData* s) {
  s->name = AttributeNstring(e, "name");
  const std::string type = Attribute(e, "type");
  if (type == "para") {
    s->type = 0;
    return ReadDouble(e, "rad", 0.0, &s->angle);
  }
  if (type == "radial" || type == "circle") {
    s->type = type == "radial" ? 1 : 2;
    return ReadTruncated(e, "x", &s->x) && ReadTruncated(e, "y", &s->y);
  }
  if (type == "vanish") {
    s->type = 4;
    for (const XMLElement* p : TiChildren(e, "point")) {
      if (s->vanishCount >= 4) break;
      if (!ReadPoint(p, &s->vanish[static_cast<size_t>(s->vanishCount)])) return false;
      ++s->vanishCount;
    }
    return true;
  }
  if (type == "curve") {
    s->type = 3;
    s->ellipse = ToBool(Attribute(e, "ellipse"));
    for (XMLElement* p = e->FirstChildElement("point"); p; p = p->NextSiblingElement("point")) {
      CVector2<double> point;
      if (!ReadPoint(p, &point)) return false;
      s->points.push_back(point);
    }
    return true;
  }
  return true;  // an unknown kind stays a parallel ruler at angle 0
}

bool ReadSnaps(XMLElement* list, std::vector<CSnapData>* snaps) {
  for (XMLElement* e : TiChildren(list, "Snap")) {
    if (snaps->size() >= static_cast<size_t>(kMaxSnaps)) break;
    CSnapData s;
    if (!ReadSnap(e, &s)) return false;
    snaps->push_back(std::move(s));
  }
  return true;
}

bool ReadComicGuide(const XMLElement* e, CMangaComicGuide* g) {
  g->enabled = true;
  g->visible = ReadBool(e, "visible", false);
  g->spread = ReadBool(e, "spread", false);
  return ReadDouble(e, "outerWidth", 2.0, &g->outerWidth) &&
         ReadDouble(e, "outerHeight", 2.0, &g->outerHeight) &&
         ReadDouble(e, "innerWidth", 1.0, &g->innerWidth) &&
         ReadDouble(e, "innerHeight", 1.0, &g->innerHeight) &&
         ReadDouble(e, "nuritashi", 0.3, &g->nuritashi) && ReadDouble(e, "spineWidth", 0.0, &g->spineWidth);
}

TLayerType LayerKind(const std::string& word, bool* known) {
  *known = true;
  if (word == "32bpp") return kLayer32bpp;
  if (word == "8bpp") return kLayer8bpp;
  if (word == "1bpp") return kLayer1bpp;
  if (word == "vector") return kLayerVector;
  if (word == "folder") return kLayerFolder;
  if (word == "text") return kLayerText;
  *known = false;
  return kLayer32bpp;
}

// How much of a layer's pixels its record gave.
enum class TPixelsRead { kWhole, kPartly, kLost };

template <class TTile>
bool AnyTile(const TTile& image) {
  for (int row = 0; row < image.Rows(); ++row) {
    for (int col = 0; col < image.Cols(); ++col) {
      if (image.TileBits(col, row)) return true;
    }
  }
  return false;
}

// Fills a tiled image from the record the layer names. A layer that names no record
// is empty. A record that is gone (its header damaged) or does not unpack loses the
// layer's pixels; a damaged tile blob keeps the tiles that read whole. Either way the
// layer stays, so that the rest of the document opens; the caller reports it.
template <class TTile>
TPixelsRead FillTiles(TTile* image, const XMLElement* e, const CPackerDecode& records) {
  const std::string name = Attribute(e, "bin");
  if (name.empty()) return TPixelsRead::kWhole;
  // A stored record is read where it lies in the file's buffer, not copied. No more
  // is inflated than the layer's size can hold.
  const bool tiles = Attribute(e, "binType") == "2";
  const int64_t cap = tiles ? PackedTile2Limit(*image) : RowBlobLimit<TTile>(image->Width(), image->Height());
  std::vector<uint8_t> scratch;
  const uint8_t* payload = nullptr;
  int64_t size = 0;
  if (!records.GetView(name, &scratch, &payload, &size, cap)) return TPixelsRead::kLost;
  if (size <= 0) return TPixelsRead::kWhole;
  const int length = static_cast<int>(size);
  if (tiles) {
    if (ExtractPackedTile2(image, payload, length)) return TPixelsRead::kWhole;
    // The tiles that did not read are left cleared; drop them.
    image->Optimize();
    return AnyTile(*image) ? TPixelsRead::kPartly : TPixelsRead::kLost;
  }
  // A row blob cut short keeps the rows read, as it always has.
  ExtractPackedTile(image, payload, length);
  return TPixelsRead::kWhole;
}

void ReadEffect(CMangaLayer* layer, const XMLElement* e) {
  const std::string word = Attribute(e, "effect");
  if (word == "wcEdge") {
    layer->SetEffectType(kEffectWcEdge);
  } else if (word == "wcEdge2") {
    layer->SetEffectType(kEffectWcEdge2);
  } else {
    return;
  }
  int v = 0;
  if (!Attribute(e, "wcEdgePx").empty()) {
    if (!ReadInt(e, "wcEdgePx", 0, &v)) return;
    layer->SetEffectWcPixel(v);
  }
  if (!Attribute(e, "wcEdgeAlpha").empty()) {
    if (!ReadInt(e, "wcEdgeAlpha", 0, &v)) return;
    layer->SetEffectWcAlpha(std::clamp(v, 0, 255));
  }
}

THalftoneType HalftoneKind(const std::string& word, bool* known) {
  *known = true;
  if (word == "none") return kHalftoneNone;
  if (word == "circle") return kHalftoneCircle;
  if (word == "xline") return kHalftoneXLine;
  if (word == "yline") return kHalftoneYLine;
  *known = false;
  return kHalftoneNone;
}

// The attributes every layer has. A number that does not parse ends them there; the
// layer keeps what was applied.
void ReadCommon(CMangaLayer* layer, const XMLElement* e, CMangaEngine* engine, bool import, int idBase) {
  int x = 0;
  int y = 0;
  if (!ReadInt(e, "ofsx", 0, &x) || !ReadInt(e, "ofsy", 0, &y)) return;
  layer->ofsx = x;
  layer->ofsy = y;
  if (!layer->IsOffsetAligned()) layer->Move(0, 0);
  layer->name = AttributeNstring(e, "name");
  layer->mode = StringMode(Attribute(e, "mode"));
  int v = 0;
  if (!ReadInt(e, "alpha", 255, &v)) return;
  layer->alpha = static_cast<uint8_t>(std::clamp(v, 0, 255));
  layer->visible = ReadBool(e, "visible", true);
  layer->protectAlpha = ReadBool(e, "protectAlpha", false);
  layer->locked = ReadBool(e, "locked", false);
  layer->aa = StringAA(Attribute(e, "aa"));
  layer->clipping = ReadBool(e, "clipping", false);
  layer->masking = ReadBool(e, "masking", false);
  if (!ReadInt(e, "maskingType", 0, &v)) return;
  layer->maskingType = v;
  if (!ReadInt(e, "group", -1, &v)) return;
  layer->group = v;
  layer->draft = ReadBool(e, "draft", false);
  if (layer->type == kLayerText) {
    if (!ReadInt(e, "tofsx", 0, &x) || !ReadInt(e, "tofsy", 0, &y)) return;
    layer->tofsx = x;
    layer->tofsy = y;
    layer->text.aa = ReadBool(e, "taa", true);
    TBpp32 color;
    if (!ReadColor(e, "color", &color)) return;
    layer->text.color = color;
  }
  int id = 0;
  int parentId = -1;
  if (!ReadInt(e, "id", 0, &id) || !ReadInt(e, "parentId", -1, &parentId)) return;
  if (import) {
    id += idBase;
    if (parentId != -1) parentId += idBase;
    layer->AdjustSize(engine->width, engine->height);
  }
  layer->id = id;
  layer->parentId = parentId;
}

// Ids and parents as the layer tree needs them. Layers that share an id (files
// without ids have 0 everywhere) get fresh ones; a parent link the table cannot hold
// (a missing parent, no folder, a folder below its child) is dropped, so the layer
// stands at the top level, where the tree shows it anyway, and the next save writes
// a sound tree.
void MendTree(CMangaEngine& engine, int first) {
  const int n = engine.layers.Count();
  for (int i = first; i < n; ++i) {
    CMangaLayer* layer = engine.layers.At(i);
    for (int j = 0; j < i; ++j) {
      if (engine.layers.At(j)->id == layer->id) {
        layer->id = engine.NextLayerID();
        break;
      }
    }
  }
  std::vector<CMangaLayer*> rows;
  for (int i = first; i < n; ++i) rows.push_back(engine.layers.At(i));
  DropBrokenParents(rows);
}

// What the layer loop learns of damaged pixel records.
struct TDamageReport {
  std::vector<std::u16string> names;  // layers opened without all their pixels, bottom first
  bool keptContent = false;           // a layer other than a folder came through, whole or in part
  bool tooManyLayers = false;         // the file was refused for its layer count
};

// Whether a Layer element makes a layer: elements without a size or of a kind not
// known are passed over (as ReadLayer passes them over).
bool MakesLayer(const XMLElement* e) {
  int w = 0;
  int h = 0;
  if (!ReadInt(e, "width", 0, &w) || !ReadInt(e, "height", 0, &h) || w == 0 || h == 0) return false;
  bool known = false;
  LayerKind(Attribute(e, "type"), &known);
  return known;
}

// Reads one Layer element. False fails the read; an element passed over is no failure.
bool ReadLayer(CMangaEngine* engine, XMLElement* e, int index, const CPackerDecode& records, CFontList* fonts,
               bool import, int idBase, TDamageReport* report) {
  int w = 0;
  int h = 0;
  if (!ReadInt(e, "width", 0, &w) || !ReadInt(e, "height", 0, &h) || w == 0 || h == 0) return true;
  if (w < 0 || w > kMaxImageSide || h < 0 || h > kMaxImageSide) return false;
  bool known = false;
  const TLayerType kind = LayerKind(Attribute(e, "type"), &known);
  if (!known) return true;
  if (engine->layers.Count() >= CMangaEngine::kMaxLayers) return true;

  const std::string base = "layer" + IntToString(index);
  CMangaLayer* layer = nullptr;
  TPixelsRead pixels = TPixelsRead::kWhole;
  int at = 0;
  switch (kind) {
    case kLayer32bpp:
      layer = engine->AddLayer32(&at, false, false);
      if (!layer) return true;
      layer->Initialize(w, h);
      pixels = FillTiles(&layer->img32, e, records);
      ReadEffect(layer, e);
      layer->mip32.Resize();
      layer->mip32.Clear();
      layer->ResizeThumb();
      layer->OnUpdateWithHistogram();
      break;
    case kLayer8bpp: {
      layer = engine->AddLayer8(&at, false);
      if (!layer) return true;
      layer->Initialize(w, h);
      pixels = FillTiles(&layer->img8, e, records);
      layer->mip8.Resize();
      layer->ResizeThumb();
      layer->OnUpdateWithHistogram();
      if (!ReadColor(e, "color", &layer->color)) return false;
      int lines = 0;
      if (!ReadInt(e, "halftoneLine", 0, &lines)) lines = 60;
      bool knownHalftone = false;
      const THalftoneType halftone = HalftoneKind(Attribute(e, "halftoneType"), &knownHalftone);
      if (knownHalftone) layer->SetHalftone(halftone, lines, true);
      layer->UpdateHalftone();
      break;
    }
    case kLayer1bpp:
      layer = engine->AddLayer1(&at, false);
      if (!layer) return true;
      layer->Initialize(w, h);
      pixels = FillTiles(&layer->img1, e, records);
      layer->mip1.Resize();
      layer->ResizeThumb();
      layer->OnUpdate();
      if (!ReadColor(e, "color", &layer->color)) return false;
      break;
    case kLayerText:
      layer = engine->AddLayerText(&at, false);
      if (!layer) return true;
      layer->img32.Resize(w, h);
      pixels = FillTiles(&layer->img32, e, records);
      layer->mip32.Resize();
      layer->mip32.Clear();
      layer->ResizeThumb();
      layer->OnUpdate();
      GetTextProperty(e, &layer->text, fonts);
      break;
    case kLayerVector: {
      layer = engine->AddLayerVector(&at, false);
      if (!layer) return true;
      int count = 0;
      if (!OpenVectorLayer(layer, e, &records, base + "vector", fonts, nullptr, &count)) return false;
      int counter = count;
      if (!ReadInt(e, "vectorCount", count, &counter)) return false;
      layer->SetVectorCount(counter);
      layer->OnUpdate();
      break;
    }
    case kLayerFolder:
      layer = engine->AddLayerFolder(&at, false);
      if (!layer) return true;
      layer->SetOpenFolder(ReadBool(e, "folderOpen", true));
      break;
  }
  if (layer->TypeBitmap() && !OpenLayerOverlay(layer, e, &records, base + "overlay")) return false;
  ReadCommon(layer, e, engine, import, idBase);
  if (pixels != TPixelsRead::kWhole) report->names.push_back(layer->name);
  if (layer->type != kLayerFolder && pixels != TPixelsRead::kLost) report->keptContent = true;
  return true;
}

// What an open replaces, kept to put back when it fails.
struct TDocumentBackup {
  int width = 0;
  int height = 0;
  int dpi = 0;
  bool checkerBG = true;
  TBpp32 bgColor;
  int64_t createTime = 0;
  int64_t rev = 0;
  std::vector<CSnapData> snaps;
  CMangaComicGuide comicGuide;

  explicit TDocumentBackup(const CMangaEngine& e)
      : width(e.width),
        height(e.height),
        dpi(e.dpi),
        checkerBG(e.checkerBG),
        bgColor(e.bgColor),
        createTime(e.createTime),
        rev(e.rev),
        snaps(e.snaps),
        comicGuide(e.comicGuide) {}

  // The engine as an empty document of one layer with the earlier settings.
  void Restore(CMangaEngine* e) const {
    e->Initialize(width, height, kLayer32bpp);
    e->dpi = dpi;
    e->checkerBG = checkerBG;
    e->bgColor = bgColor;
    e->createTime = createTime;
    e->rev = rev;
    e->snaps = snaps;
    e->comicGuide = comicGuide;
    e->merged->AddDirty();
  }
};

bool ReadDocument(CMangaEngine* engine, XMLElement* root, const CPackerDecode& records, CFontList* fonts,
                  bool import, ProgressCallback progress, int* activeIndex, int idBase, int firstNew,
                  bool* touched, TDamageReport* report) {
  XMLElement* list = Child(root, "Layers");
  // A file of more layers than a document holds is refused before the document
  // changes: opening part of it would lose the rest without a word.
  if (list) {
    int made = import ? engine->layers.Count() : 0;
    for (XMLElement* e = list->FirstChildElement("Layer"); e; e = e->NextSiblingElement("Layer")) {
      if (MakesLayer(e) && ++made > CMangaEngine::kMaxLayers) {
        report->tooManyLayers = true;
        return false;
      }
    }
  }
  if (!import) {
    TRootValues v;
    if (!ReadRoot(root, &v)) return false;
    std::vector<CSnapData> snaps;
    if (XMLElement* list = Child(root, "Snaps"); list && !ReadSnaps(list, &snaps)) return false;
    CMangaComicGuide guide = engine->comicGuide;
    if (XMLElement* g = Child(root, "ComicGuide"); g && !ReadComicGuide(g, &guide)) return false;
    int64_t created = engine->createTime;
    if (XMLElement* c = Child(root, "CreateTime"); c && !ReadInt64(c, "time", &created)) return false;
    int64_t rev = engine->rev;
    if (XMLElement* u = Child(root, "UpdateTime"); u && !ReadInt64(u, "rev", &rev)) return false;

    *touched = true;
    engine->Initialize(v.width, v.height);
    engine->SetDpi(v.dpi);
    engine->checkerBG = v.checkerBG;
    if (v.bg[0] >= 0) engine->bgColor.r = static_cast<uint8_t>(v.bg[0]);
    if (v.bg[1] >= 0) engine->bgColor.g = static_cast<uint8_t>(v.bg[1]);
    if (v.bg[2] >= 0) engine->bgColor.b = static_cast<uint8_t>(v.bg[2]);
    engine->createTime = created;
    engine->rev = rev;
    engine->snaps = std::move(snaps);
    engine->comicGuide = guide;
  }

  if (!list) return true;
  int active = 0;
  if (!Attribute(list, "active").empty() && ReadInt(list, "active", 0, &active)) *activeIndex = active;
  const int count = TiChildNum(list, "Layer");
  int i = 0;
  for (XMLElement* e = list->FirstChildElement("Layer"); e; e = e->NextSiblingElement("Layer"), ++i) {
    CallbackStep(progress, i, count);
    if (!ReadLayer(engine, e, i, records, fonts, import, idBase, report)) return false;
  }
  // Damage that left nothing of any layer is no document to open.
  if (!report->names.empty() && !report->keptContent) return false;
  MendTree(*engine, firstNew);
  return true;
}

}  // namespace

namespace {

bool ReadYRVProjectMem(CMangaEngine* engine, std::string_view xml, const CPackerDecode& records,
                       CFontList* fonts, CYRVOpenInfo* info, ProgressCallback progress) {
  const bool import = info && info->import;
  if (info) {
    info->damagedLayers.clear();
    info->tooManyLayers = false;
  }
  tinyxml2::XMLDocument doc;
  if (!LoadXmlText(xml.data(), xml.size(), &doc)) {
    if (info) info->message = YRVReadFailedMessage();
    return false;
  }

  const int layersBefore = engine->layers.Count();
  const int activeBefore = engine->ActiveIndex();
  int activeIndex = layersBefore - 1;
  const int idBase = engine->NextLayerID();
  const TDocumentBackup backup(*engine);
  if (import && layersBefore > 0) engine->SetActive(layersBefore - 1);

  bool ok = true;
  bool touched = import;
  TDamageReport damage;
  XMLElement* root = doc.FirstChildElement("Tavrik");
  // Pixels that memory could not hold would open as a document that lacks them
  // without a word: that fails the read as a whole.
  const CMemoryWatch watch;
  if (root) {
    ok = ShortageSafe([&] {
      return ReadDocument(engine, root, records, fonts, import, progress, &activeIndex, idBase,
                          import ? layersBefore : 0, &touched, &damage);
    });
    ok = ok && !watch.Short();
  } else if (!import) {
    engine->snaps.clear();
  }
  if (!ok) {
    if (import) {
      for (int i = engine->layers.Count() - 1; i >= layersBefore; --i) engine->layers.erase(i);
      engine->SetActive(activeBefore);
    } else if (touched) {
      backup.Restore(engine);
    }
    engine->merged->AddDirty();
    if (info) {
      info->tooManyLayers = damage.tooManyLayers;
      info->message = watch.Short()         ? watch.Text()
                      : damage.tooManyLayers ? TooManyLayersMessage()
                                             : YRVReadFailedMessage();
    }
    return false;
  }

  if (engine->layers.Empty()) {
    int at = 0;
    engine->AddLayer32(&at, false, false);
  }
  engine->SetActive(import ? engine->layers.Count() - 1 : activeIndex);
  engine->merged->AddDirty();
  if (info) info->damagedLayers = std::move(damage.names);
  return true;
}

}  // namespace

bool OpenYRVProjectMem(CMangaEngine* engine, std::string_view xml, const CPackerDecode& records,
                       CFontList* fonts, CYRVOpenInfo* info, ProgressCallback progress) {
  if (!engine) return false;
  const int layersBefore = engine->layers.Count();
  const int activeBefore = engine->ActiveIndex();
  const bool import = info && info->import;
  const CMemoryWatch watch;
  if (ShortageSafe([&] { return ReadYRVProjectMem(engine, xml, records, fonts, info, progress); })) return true;
  if (!watch.Short()) return false;
  // Memory ran out where the read could not put things back itself: an import
  // takes its layers out again; an open leaves an empty page the caller drops.
  if (import) {
    for (int i = engine->layers.Count() - 1; i >= layersBefore; --i) engine->layers.erase(i);
    if (engine->layers.Valid(activeBefore)) engine->SetActive(activeBefore);
  } else if (engine->layers.Count() > 0 && layersBefore == 0) {
    engine->layers.clear();
  }
  if (info) info->message = watch.Text();
  return false;
}

}  // namespace sarn
