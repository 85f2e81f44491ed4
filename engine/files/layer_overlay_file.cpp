#include "engine/files/layer_overlay_file.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/document/manga_layer.h"
#include "engine/files/packer_decode.h"
#include "engine/files/packer_encode.h"
#include "engine/files/row_blob.h"
#include "engine/files/value_text.h"
#include "engine/util/bit_stream.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/string_util.h"
#include "engine/util/xml_file.h"
#include "engine/util/xml_util.h"

namespace sarn {
namespace {

// The largest side of an image the program makes.
constexpr int kMaxSide = 32760;

// A frame polygon's tag: its points, "type", "num", "fw" and the colour.
static_assert(2 * CMangaLayerOverlay::kMaxFramePoints + 6 <= kXmlMaxAttributes,
              "a parse must take the largest frame polygon");

std::string RecordName(std::string_view prefix, int index) {
  return std::string(prefix) + IntToString(index);
}

// A position as the file keeps it: truncated toward zero, saturated to the int range.
int TruncToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

void SetDouble(tinyxml2::XMLElement* e, const char* name, double v) {
  e->SetAttribute(name, DoubleToString(v).c_str());
}
void SetInt(tinyxml2::XMLElement* e, const char* name, int v) {
  e->SetAttribute(name, IntToString(v).c_str());
}

// Attribute readers: an absent or empty value gives the default; a value that is not
// wholly a (finite) number is a damaged file.
bool ReadDoubleText(const std::string& text, double fallback, double* out) {
  if (text.empty()) {
    *out = fallback;
    return true;
  }
  double v = 0.0;
  if (!StringToDouble(text, &v) || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

bool ReadDouble(const tinyxml2::XMLElement* e, const char* name, double fallback, double* out) {
  return ReadDoubleText(Attribute(e, name), fallback, out);
}

bool ReadInt(const tinyxml2::XMLElement* e, const char* name, int fallback, int* out) {
  const std::string text = Attribute(e, name);
  if (text.empty()) {
    *out = fallback;
    return true;
  }
  return StringToInt(text, out);
}

bool ReadColour(const tinyxml2::XMLElement* e, TBpp32* colour) {
  int r = 0;
  int g = 0;
  int b = 0;
  if (!ReadInt(e, "red", 0, &r) || !ReadInt(e, "green", 0, &g) || !ReadInt(e, "blue", 0, &b)) return false;
  // Frames are always opaque in files.
  *colour = TBpp32(static_cast<uint8_t>(std::clamp(b, 0, 255)), static_cast<uint8_t>(std::clamp(g, 0, 255)),
                   static_cast<uint8_t>(std::clamp(r, 0, 255)), 255);
  return true;
}

void SetColour(tinyxml2::XMLElement* e, TBpp32 colour) {
  SetInt(e, "red", colour.r);
  SetInt(e, "green", colour.g);
  SetInt(e, "blue", colour.b);
}

// One material read from the file, added to the layer only when all of them read.
struct TPending {
  int kind = kMaterialImage;
  CMangaLayerOverlayProp prop;
  std::unique_ptr<CImageTile32> image;
};

bool ReadBitmap(const tinyxml2::XMLElement* e, const CPackerDecode* records, const std::string& name,
                TPending* out) {
  int w = 0;
  int h = 0;
  if (!ReadInt(e, "width", 0, &w) || !ReadInt(e, "height", 0, &h)) return false;
  if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide) return false;
  out->image = std::make_unique<CImageTile32>();
  std::vector<uint8_t> payload;
  // Only rows of the bitmap's own size are inflated.
  if (records && records->Get(name, nullptr, &payload, RowBlobLimit<CImageTile32>(w, h))) {
    if (!payload.empty()) {
      // Pixels without a size to hold them belong to no bitmap.
      if (w < 1 || h < 1 || !out->image->Resize(w, h)) return false;
      if (!ExtractPackedTile(out->image.get(), payload.data(), static_cast<int>(payload.size()))) return false;
    }
  } else if (records && records->Contains(name)) {
    // The record is there but does not unpack: an empty bitmap would hide the loss.
    return false;
  }
  CMangaLayerOverlayProp& p = out->prop;
  return ReadDouble(e, "x", 0.0, &p.x) && ReadDouble(e, "y", 0.0, &p.y) &&
         ReadDouble(e, "mulx", 1.0, &p.mulx) && ReadDouble(e, "muly", 1.0, &p.muly) &&
         ReadDouble(e, "rot", 0.0, &p.rot);
}

bool ReadFrameRect(const tinyxml2::XMLElement* e, TPending* out) {
  CMangaLayerOverlayProp& p = out->prop;
  return ReadDouble(e, "x0", 0.0, &p.x0) && ReadDouble(e, "y0", 0.0, &p.y0) &&
         ReadDouble(e, "x1", 100.0, &p.x1) && ReadDouble(e, "y1", 100.0, &p.y1) &&
         ReadInt(e, "fw", 4, &p.fw) && ReadColour(e, &p.color);
}

// The point index that digits name as the writer writes it (IntToString: no sign,
// no leading zero), when it is below num; -1 otherwise.
int PointIndex(const char* digits, int num) {
  if (digits[0] == '\0' || (digits[0] == '0' && digits[1] != '\0')) return -1;
  int64_t value = 0;
  for (const char* d = digits; *d; ++d) {
    if (*d < '0' || *d > '9') return -1;
    value = value * 10 + (*d - '0');
    if (value >= num) return -1;
  }
  return static_cast<int>(value);
}

// False for a damaged element; *add false when it holds no point.
bool ReadFramePoly(const tinyxml2::XMLElement* e, TPending* out, bool* add) {
  int num = 0;
  if (!ReadInt(e, "num", 0, &num)) return false;
  *add = num > 0;
  if (num <= 0) return true;
  // A writer stores two attributes a point; a count beyond the polygon's limit or
  // beyond what the element holds is not one it wrote.
  int attributes = 0;
  for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next()) ++attributes;
  if (num > CMangaLayerOverlay::kMaxFramePoints || num > attributes) return false;
  // The points' texts are gathered in one pass over the attributes: looking "x<i>"
  // and "y<i>" up by name would walk them all again for every point.
  std::vector<const char*> xs(static_cast<size_t>(num), nullptr);
  std::vector<const char*> ys(static_cast<size_t>(num), nullptr);
  for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
    const char* name = a->Name();
    if (name[0] != 'x' && name[0] != 'y') continue;
    const int i = PointIndex(name + 1, num);
    if (i < 0) continue;
    (name[0] == 'x' ? xs : ys)[static_cast<size_t>(i)] = a->Value();
  }
  CMangaLayerOverlayProp& p = out->prop;
  p.points.resize(static_cast<size_t>(num));
  for (size_t i = 0; i < p.points.size(); ++i) {
    if (!ReadDoubleText(xs[i] ? xs[i] : "", 0.0, &p.points[i].x) ||
        !ReadDoubleText(ys[i] ? ys[i] : "", 0.0, &p.points[i].y)) {
      return false;
    }
  }
  return ReadInt(e, "fw", 4, &p.fw) && ReadColour(e, &p.color);
}

}  // namespace

bool SaveLayerOverlay(const CMangaLayer* layer, tinyxml2::XMLElement* element, CPackerEncode* packer,
                      std::string_view prefix) {
  if (!layer || !element) return false;
  const auto& items = layer->overlay.items;
  for (int k = 0; k < items.Count(); ++k) {
    const CMangaLayerOverlayData* item = items[k];
    if (!item) continue;
    const CMangaLayerOverlayProp& p = item->prop;
    tinyxml2::XMLElement* m = element->GetDocument()->NewElement("Material");
    if (item->kind == kMaterialImage) {
      const std::string name = RecordName(prefix, k);
      m->SetAttribute("type", "bitmap");
      SetInt(m, "width", item->image.Width());
      SetInt(m, "height", item->image.Height());
      m->SetAttribute("bpp", "32");
      SetInt(m, "x", TruncToInt(p.x));
      SetInt(m, "y", TruncToInt(p.y));
      SetDouble(m, "mulx", p.mulx);
      SetDouble(m, "muly", p.muly);
      SetDouble(m, "rot", p.rot);
      m->SetAttribute("bin", name.c_str());
      CBitStream stream(1024);
      if (!packer || !GetPackedTile(item->image, &stream) ||
          !packer->AddData(stream.Data(), stream.BytePos(), name, kPackerMethodZlib)) {
        element->GetDocument()->DeleteNode(m);
        return false;
      }
    } else if (item->kind == kMaterialFrameRect) {
      m->SetAttribute("type", "frameRect");
      SetDouble(m, "x0", p.x0);
      SetDouble(m, "y0", p.y0);
      SetDouble(m, "x1", p.x1);
      SetDouble(m, "y1", p.y1);
      SetInt(m, "fw", p.fw);
      SetColour(m, p.color);
    } else {
      m->SetAttribute("type", "framePoly");
      SetInt(m, "num", static_cast<int>(p.points.size()));
      for (size_t i = 0; i < p.points.size(); ++i) {
        const std::string index = IntToString(static_cast<int>(i));
        SetDouble(m, ("x" + index).c_str(), p.points[i].x);
        SetDouble(m, ("y" + index).c_str(), p.points[i].y);
      }
      SetInt(m, "fw", p.fw);
      SetColour(m, p.color);
    }
    element->InsertEndChild(m);
  }
  return true;
}

bool OpenLayerOverlay(CMangaLayer* layer, const tinyxml2::XMLElement* element, const CPackerDecode* records,
                      std::string_view prefix) {
  if (!layer) return false;
  if (!element) return true;
  std::vector<TPending> pending;
  int j = 0;
  for (const tinyxml2::XMLElement* m = element->FirstChildElement("Material"); m;
       m = m->NextSiblingElement("Material"), ++j) {
    const std::string type = Attribute(m, "type");
    TPending item;
    item.prop.color = TBpp32(0, 0, 0, 255);
    bool add = true;
    if (type == "bitmap") {
      item.kind = kMaterialImage;
      if (!ReadBitmap(m, records, RecordName(prefix, j), &item)) return false;
    } else if (type == "frameRect") {
      item.kind = kMaterialFrameRect;
      if (!ReadFrameRect(m, &item)) return false;
    } else if (type == "framePoly") {
      item.kind = kMaterialFramePoly;
      if (!ReadFramePoly(m, &item, &add)) return false;
    } else {
      add = false;
    }
    if (!add) continue;
    // The layer takes no more than its limit; the rest need not be kept.
    if (layer->overlay.items.Count() + static_cast<int>(pending.size()) >=
        CMangaLayerOverlay::kMaxMaterials) {
      continue;
    }
    try {
      pending.push_back(std::move(item));
    } catch (const std::bad_alloc&) {
      NoteMemoryShortage();
      return false;
    }
  }
  for (TPending& item : pending) {
    if (item.kind == kMaterialImage) {
      layer->overlay.AddImg(*item.image, item.prop, false);
    } else {
      layer->overlay.AddFrame(item.prop, item.kind == kMaterialFrameRect, false);
    }
    item.image.reset();
  }
  layer->overlay.Update();
  return true;
}

}  // namespace sarn
