#pragma once
// The vector objects that carry pixels of their own in their `S` elements: placed
// images ("img") and text objects ("text"). Their pixels go to one record of the
// packed record file, a row blob named by the caller; without a packer (the
// standalone vector-layer file) no pixels are kept, and a text object is laid out
// again from its text when it is read.

#include <string>

namespace tinyxml2 {
class XMLElement;
}  // namespace tinyxml2

namespace sarn {

class CFontList;
class CMangaVector;
class CPackerDecode;
class CPackerEncode;

// Appends the attributes after the common ones and, with a packer, the record.
// False when the record cannot be written.
bool SaveImageObject(const CMangaVector& object, tinyxml2::XMLElement* element, CPackerEncode* packer,
                     const std::string& record);
bool SaveTextObject(const CMangaVector& object, tinyxml2::XMLElement* element, CPackerEncode* packer,
                    const std::string& record);

// False for a damaged element: a number that does not read, or an image size
// outside 1..32760. records may be null.
bool OpenImageObject(CMangaVector* object, const tinyxml2::XMLElement* element, const CPackerDecode* records,
                     const std::string& record);
bool OpenTextObject(CMangaVector* object, const tinyxml2::XMLElement* element, const CPackerDecode* records,
                    const std::string& record, const CFontList* fonts);

}  // namespace sarn
