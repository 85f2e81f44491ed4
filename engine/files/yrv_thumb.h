#pragma once
// The thumbnail every saved document carries: the element
//   <Thumb width="W" height="H" bin="thumb"/>
// under the root `Tavrik`, and the record "thumb" (zlib) holding W x H pixels of
// 4 bytes B, G, R, A, row after row from the top. Its size is the largest rectangle
// of the document's aspect that fits 256 x 256. The readers hand back the document's
// own width and height (the root's) and leave the thumbnail's size in the image.
// A thumbnail whose size is outside 1..256 a side or does not match its record is
// refused.

#include <string>
#include <vector>

#include "engine/raster/image32.h"

namespace tinyxml2 {
class XMLElement;
}  // namespace tinyxml2

namespace sarn {

class CMangaEngine;
class CPackerEncode;
class CPackerDecode;

constexpr int kThumbMaxSide = 256;
constexpr const char* kThumbRecord = "thumb";

// The thumbnail size of a document of docWidth x docHeight: one side 256, the other
// in proportion (at least 1).
void ThumbSize(int docWidth, int docHeight, int* width, int* height);

// Renders the document into thumb, sized by ThumbSize, composited on white as the
// document shows it. False when the document cannot be drawn now.
bool DrawDocumentThumb(CMangaEngine* engine, CImage32* thumb);

// Appends the Thumb element to root and the "thumb" record to packer. False when
// the image size is outside 1..256 a side or the record was refused.
bool SaveThumb(tinyxml2::XMLElement* root, CPackerEncode* packer, const CImage32& thumb);

// The thumbnail from a parsed document root and its records (offset already set).
// width and height receive the root's "width" and "height" (0 when absent or
// malformed) before the Thumb element is looked at. The target is left alone on
// failure.
bool ReadThumb(const tinyxml2::XMLElement* root, const CPackerDecode& records, CImage32* target, int* width,
               int* height);

// From a two-file document (or any XML file and record file pair): the record file
// is loaded whole and must be recordEnd bytes long; the records start at recordStart.
bool OpenYRVThumb(CImage32* target, const std::u16string& xmlPath, const std::u16string& recordPath,
                  int recordStart, int recordEnd, int* width, int* height);
// From XML text already in memory (NUL-terminated), reading only the thumbnail
// record from the record file, from recordStart.
bool OpenYRVThumbFast(CImage32* target, const std::vector<char>& xml, const std::u16string& recordPath,
                      int recordStart, int recordEnd, int* width, int* height);
// From a single-file container, without loading its records.
bool OpenVYPThumb(CImage32* target, const std::u16string& path, int* width, int* height);

}  // namespace sarn
