#include "engine/files/image_object_file.h"

#include <tinyxml2.h>

#include <vector>

#include "engine/files/packer_decode.h"
#include "engine/files/packer_encode.h"
#include "engine/files/packer_header.h"
#include "engine/files/row_blob.h"
#include "engine/files/text_property_file.h"
#include "engine/files/xml_values.h"
#include "engine/util/bit_stream.h"
#include "engine/util/xml_util.h"
#include "engine/vector/manga_vector.h"

namespace sarn {
namespace {

// The largest side of an image the program makes.
constexpr int kMaxSide = 32760;

void SetImageSize(const CMangaVector& v, tinyxml2::XMLElement* e) {
  int w = 1;
  int h = 1;
  if (v.bpp == 32) {
    w = v.img32.Width();
    h = v.img32.Height();
  } else if (v.bpp == 8) {
    w = v.img8.Width();
    h = v.img8.Height();
  } else if (v.bpp == 1) {
    w = v.img1.Width();
    h = v.img1.Height();
  }
  // No image of ours is smaller than 1 x 1; a reader takes nothing smaller.
  if (w < 1 || h < 1) {
    w = 1;
    h = 1;
  }
  SetIntValue(e, "width", w);
  SetIntValue(e, "height", h);
  SetIntValue(e, "bpp", v.bpp);
}

bool AddRecord(const CMangaVector& v, tinyxml2::XMLElement* e, CPackerEncode* packer, const std::string& name) {
  if (!packer) return true;
  e->SetAttribute("bin", name.c_str());
  CBitStream stream(1024);
  bool ok = true;
  if (v.bpp == 32) {
    ok = GetPackedTile(v.img32, &stream);
  } else if (v.bpp == 8) {
    ok = GetPackedTile(v.img8, &stream);
  } else if (v.bpp == 1) {
    ok = GetPackedTile(v.img1, &stream);
  }
  return ok && packer->AddData(stream.Data(), stream.BytePos(), name, kPackerMethodZlib);
}

template <class TTile>
bool FillImage(TTile* tile, int w, int h, const std::vector<uint8_t>& payload) {
  if (!tile->Resize(w, h)) return false;
  // A blob cut short keeps the rows that are whole.
  if (!payload.empty()) ExtractPackedTile(tile, payload.data(), static_cast<int>(payload.size()));
  return true;
}

// Sets the object's image of the depth bpp names from the record, as kind type.
// *made tells whether bpp named a depth; false when the size is unusable.
bool SetImageFromRecord(CMangaVector* v, const tinyxml2::XMLElement* e, const std::vector<uint8_t>& payload,
                        TVectorType type, bool* made) {
  *made = false;
  const std::string bpp = Attribute(e, "bpp");
  if (bpp != "32" && bpp != "8" && bpp != "1") return true;
  int w = 0;
  int h = 0;
  if (!ReadIntValue(e, "width", 0, &w) || !ReadIntValue(e, "height", 0, &h)) return false;
  if (w < 1 || w > kMaxSide || h < 1 || h > kMaxSide) return false;
  // An empty record is an image without ink, which stays an image.
  if (bpp == "32") {
    CImageTile32 tile;
    if (!FillImage(&tile, w, h, payload)) return false;
    v->SetImg32(tile, type);
  } else if (bpp == "8") {
    CImageTile8 tile;
    if (!FillImage(&tile, w, h, payload)) return false;
    v->SetImg8(tile, type);
  } else {
    CImageTile1 tile;
    if (!FillImage(&tile, w, h, payload)) return false;
    v->SetImg1(tile, type);
  }
  *made = true;
  return true;
}

// The most an object's record can hold for the depth and size it names: none when
// they are unusable, the record then being of no use.
int64_t RecordCap(const tinyxml2::XMLElement* e) {
  const std::string bpp = Attribute(e, "bpp");
  int w = 0;
  int h = 0;
  if (!ReadIntValue(e, "width", 0, &w) || !ReadIntValue(e, "height", 0, &h)) return 0;
  if (w < 1 || w > kMaxSide || h < 1 || h > kMaxSide) return 0;
  if (bpp == "32") return RowBlobLimit<CImageTile32>(w, h);
  if (bpp == "8") return RowBlobLimit<CImageTile8>(w, h);
  if (bpp == "1") return RowBlobLimit<CImageTile1>(w, h);
  return 0;
}

// A size written for no image still has to be a size.
bool CheckSize(const tinyxml2::XMLElement* e) {
  int w = 0;
  int h = 0;
  if (!ReadIntValue(e, "width", 1, &w) || !ReadIntValue(e, "height", 1, &h)) return false;
  return w >= 1 && w <= kMaxSide && h >= 1 && h <= kMaxSide;
}

}  // namespace

bool SaveImageObject(const CMangaVector& v, tinyxml2::XMLElement* e, CPackerEncode* packer,
                     const std::string& record) {
  const TMangaVectorProp& p = v.prop;
  e->SetAttribute("type", "img");
  SetIntValue(e, "x", v.rect.x);
  SetIntValue(e, "y", v.rect.y);
  SetImageSize(v, e);
  SetIntValue(e, "dpi", p.dpi);
  SetCompactValue(e, "zoomx", p.zoomx);
  SetCompactValue(e, "zoomy", p.zoomy);
  SetIntValue(e, "repeatx", p.repeatx);
  SetIntValue(e, "repeaty", p.repeaty);
  return AddRecord(v, e, packer, record);
}

bool SaveTextObject(const CMangaVector& v, tinyxml2::XMLElement* e, CPackerEncode* packer,
                    const std::string& record) {
  SetTextProperty(e, v.balloon);
  SetIntValue(e, "ofsx", v.rect.x);
  SetIntValue(e, "ofsy", v.rect.y);
  SetImageSize(v, e);
  return AddRecord(v, e, packer, record);
}

bool OpenImageObject(CMangaVector* v, const tinyxml2::XMLElement* e, const CPackerDecode* records,
                     const std::string& record) {
  if (!CheckSize(e)) return false;
  std::vector<uint8_t> payload;
  if (records && records->Get(record, nullptr, &payload, RecordCap(e))) {
    bool made = false;
    if (!SetImageFromRecord(v, e, payload, kVectorImage, &made)) return false;
  }
  int x = 0;
  int y = 0;
  if (!ReadTruncValue(e, "x", 0, &x) || !ReadTruncValue(e, "y", 0, &y)) return false;
  v->SetOffset(x, y);
  TMangaVectorProp& p = v->prop;
  if (!ReadDoubleValue(e, "zoomx", 0.0, &p.zoomx) || !ReadDoubleValue(e, "zoomy", 0.0, &p.zoomy)) return false;
  int dpi = 0;
  if (!ReadIntValue(e, "dpi", 0, &dpi)) return false;
  // The image's size on the page divides by its resolution.
  p.dpi = dpi > 0 ? dpi : 600;
  return ReadIntValue(e, "repeatx", p.repeatx, &p.repeatx) && ReadIntValue(e, "repeaty", p.repeaty, &p.repeaty);
}

bool OpenTextObject(CMangaVector* v, const tinyxml2::XMLElement* e, const CPackerDecode* records,
                    const std::string& record, const CFontList* fonts) {
  if (!CheckSize(e)) return false;
  v->SetText(std::u16string());
  GetTextProperty(e, &v->balloon, fonts);
  v->prop.name = v->balloon.lines.empty() ? std::u16string() : v->balloon.lines.front();
  // A position that does not read leaves the object where it is, as it always has.
  int x = 0;
  int y = 0;
  const bool placed = ReadTruncValue(e, "ofsx", 0, &x) && ReadTruncValue(e, "ofsy", 0, &y);
  if (placed) v->SetOffset(x, y);
  std::vector<uint8_t> payload;
  if (records && !Attribute(e, "bpp").empty() && records->Get(record, nullptr, &payload, RecordCap(e))) {
    bool made = false;
    if (!SetImageFromRecord(v, e, payload, kVectorText, &made)) return false;
    if (placed) v->SetOffset(x, y);
    return true;
  }
  UpdateText(v, v->balloon);
  return true;
}

}  // namespace sarn
