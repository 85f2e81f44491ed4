#pragma once
// Facts about a document read from its XML alone, for lists and previews: page size,
// resolution, number of layers and the page template of its comic frames.

#include <string>

#include "engine/vector/manga_vector_prop.h"

namespace sarn {

class CYRVDocumentInfo {
 public:
  CYRVDocumentInfo() { Clear(); }
  // 1, 1, 600, 0, 0; the template is left alone.
  void Clear();

  // From a document XML file. False (with the reset values) when it does not parse
  // or has no root `Tavrik`. A number that is not a decimal integer reads as 0; a
  // comic template whose length is not a number fails the read (what was read
  // before it stays).
  bool Open(const std::u16string& path);
  // The same from XML text in memory.
  bool OpenText(const char* text, size_t length);

  int width = 1;
  int height = 1;
  int dpi = 600;
  int layerCount = 0;
  int comicCount = 0;
  // The template of the last comic frame read.
  TComicTemplate comicTemplate;
};

// The same for a single-file container.
bool OpenVYPDocumentInfo(const std::u16string& path, CYRVDocumentInfo* info);

}  // namespace sarn
