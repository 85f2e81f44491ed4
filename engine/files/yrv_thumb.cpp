/*
 * Stores a small preview image with each saved document and reads it back. SaveThumb copies a W x
 * H image row by row into one zlib record and records its size and record name in a Thumb element.
 * The readers reverse this. ReadThumbFrom holds the checks every reader shares and takes the
 * record bytes through a TRecordFetch callback. ReadThumb, OpenYRVThumb and OpenYRVThumbFast
 * differ only in where that callback reads from, and OpenVYPThumb feeds OpenYRVThumbFast from a
 * single-file container.
 */
#include "engine/files/yrv_thumb.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "engine/document/manga_engine.h"
#include "engine/files/packer_decode.h"
#include "engine/files/packer_encode.h"
#include "engine/files/value_text.h"
#include "engine/files/vyp_container.h"
#include "engine/raster/image_malloc.h"
#include "engine/raster/rect.h"
#include "engine/util/string_util.h"
#include "engine/util/xml_file.h"
#include "engine/util/xml_util.h"
#include "engine/view/thumbnail.h"

namespace sarn {
namespace {

// A decimal attribute; 0 when absent or malformed.
int IntAttribute(const tinyxml2::XMLElement* element, const char* name) {
  int value = 0;
  if (!StringToInt(Attribute(element, name), &value)) return 0;
  return value;
}

// Fetches a record's payload by name, refusing one of more than cap bytes; false
// when there is none.
using TRecordFetch = std::function<bool(const std::string& name, std::vector<uint8_t>* payload, int64_t cap)>;

bool ReadThumbFrom(const tinyxml2::XMLElement* root, const TRecordFetch& fetch, CImage32* target, int* width,
                   int* height) {
  if (!root || !target) return false;
  if (std::strcmp(root->Name(), "Tavrik") != 0) return false;
  // The document size is handed back before the Thumb element is checked, so a caller gets it even
  // when the thumbnail itself is refused.
  if (width) *width = IntAttribute(root, "width");
  if (height) *height = IntAttribute(root, "height");
  const tinyxml2::XMLElement* thumb = root->FirstChildElement("Thumb");
  if (!thumb) return false;
  const int w = IntAttribute(thumb, "width");
  const int h = IntAttribute(thumb, "height");
  // A thumbnail is at most 256 a side; anything else is not one we wrote.
  if (w < 1 || h < 1 || w > kThumbMaxSide || h > kThumbMaxSide) return false;
  // Pixels are 4 bytes each. For a 256 x 144 thumbnail the rows are 1024 bytes, and the cap handed
  // to fetch is 1024 x 144 = 147456.
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  // Nothing larger than the pixels is inflated: a record claiming more is refused.
  std::vector<uint8_t> payload;
  if (!fetch(Attribute(thumb, "bin"), &payload, static_cast<int64_t>(rowBytes) * h)) return false;
  // A short payload is refused as well, so the row copies below never read past its end.
  if (payload.size() != rowBytes * static_cast<size_t>(h)) return false;
  // The target is resized only after the payload has passed every check.
  if (!target->Resize(w, h)) return false;
  // The copy goes a row at a time through PixelAddress, while the payload has its rows back to
  // back with no padding.
  for (int y = 0; y < h; ++y)
    std::memcpy(target->PixelAddress(0, y), payload.data() + rowBytes * y, rowBytes);
  return true;
}

const tinyxml2::XMLElement* Root(const tinyxml2::XMLDocument& doc) { return doc.FirstChildElement("Tavrik"); }

}  // namespace

void ThumbSize(int docWidth, int docHeight, int* width, int* height) {
  NRECT r;
  // Zero or negative document sizes are raised to 1 before fitting, and the clamps keep each side
  // within 1..256. A 2000 x 1000 document fits as 256 x 128.
  FitRect(kThumbMaxSide, kThumbMaxSide, std::max(docWidth, 1), std::max(docHeight, 1), &r);
  if (width) *width = std::clamp(r.width, 1, kThumbMaxSide);
  if (height) *height = std::clamp(r.height, 1, kThumbMaxSide);
}

bool DrawDocumentThumb(CMangaEngine* engine, CImage32* thumb) {
  if (!engine || !thumb) return false;
  int w = 0;
  int h = 0;
  ThumbSize(engine->Width(), engine->Height(), &w, &h);
  // The image is given the thumbnail size first, so DrawThumbnail renders into one with the
  // document's proportions.
  if (!thumb->Resize(w, h)) return false;
  return DrawThumbnail(engine, thumb);
}

bool SaveThumb(tinyxml2::XMLElement* root, CPackerEncode* packer, const CImage32& thumb) {
  if (!root || !packer) return false;
  const int w = thumb.width;
  const int h = thumb.height;
  // These are the same bounds the readers enforce, so a saved thumbnail is one they accept. The
  // largest is 256 x 256 x 4 = 262144 bytes, which fits the int AddData takes.
  if (w < 1 || h < 1 || w > kThumbMaxSide || h > kThumbMaxSide) return false;
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  // From the pixel allocator, which notes a refusal: the save then says memory ran
  // out rather than that it failed.
  const size_t size = rowBytes * static_cast<size_t>(h);
  std::unique_ptr<uint8_t, CImageFreeDeleter> bytes(static_cast<uint8_t*>(NImageMalloc(size)));
  if (!bytes) return false;
  for (int y = 0; y < h; ++y) std::memcpy(bytes.get() + rowBytes * y, thumb.PixelAddress(0, y), rowBytes);
  // The record is added before the element, so a refused record leaves root without a Thumb
  // element.
  if (!packer->AddData(bytes.get(), static_cast<int>(size), kThumbRecord, kPackerMethodZlib)) return false;
  tinyxml2::XMLElement* element = root->InsertNewChildElement("Thumb");
  element->SetAttribute("width", IntToString(w).c_str());
  element->SetAttribute("height", IntToString(h).c_str());
  element->SetAttribute("bin", kThumbRecord);
  return true;
}

bool ReadThumb(const tinyxml2::XMLElement* root, const CPackerDecode& records, CImage32* target, int* width,
               int* height) {
  return ReadThumbFrom(
      root,
      [&](const std::string& name, std::vector<uint8_t>* payload, int64_t cap) {
        return records.Get(name, nullptr, payload, cap);
      },
      target, width, height);
}

bool OpenYRVThumb(CImage32* target, const std::u16string& xmlPath, const std::u16string& recordPath,
                  int recordStart, int recordEnd, int* width, int* height) {
  CPackerDecode records;
  // The record file's length must equal recordEnd before any XML is parsed.
  if (!records.Open(recordPath) || records.Length() != recordEnd) return false;
  tinyxml2::XMLDocument doc;
  if (!LoadXmlFile(xmlPath, &doc)) return false;
  // Record lookups made by ReadThumb count from recordStart once the offset is set.
  records.SetOffset(recordStart);
  return ReadThumb(Root(doc), records, target, width, height);
}

bool OpenYRVThumbFast(CImage32* target, const std::vector<char>& xml, const std::u16string& recordPath,
                      int recordStart, int /*recordEnd*/, int* width, int* height) {
  tinyxml2::XMLDocument doc;
  if (!LoadXmlText(xml.data(), xml.size(), &doc)) return false;
  return ReadThumbFrom(
      Root(doc),
      [&](const std::string& name, std::vector<uint8_t>* payload, int64_t cap) {
        // Each read goes to the record file directly from recordStart, so only the named record is
        // read, never the whole file.
        return CPackerDecode::GetDirect(recordPath, recordStart, name, nullptr, payload, cap);
      },
      target, width, height);
}

bool OpenVYPThumb(CImage32* target, const std::u16string& path, int* width, int* height) {
  std::vector<char> xml;
  int start = 0;
  int end = 0;
  // The container's own path is passed on as the record file, because the XML and the records'
  // start and end all come from that one file.
  if (!OpenVYPPrepareMem(path, &xml, &start, &end)) return false;
  return OpenYRVThumbFast(target, xml, path, start, end, width, height);
}

}  // namespace sarn
