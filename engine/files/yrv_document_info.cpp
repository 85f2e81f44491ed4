#include "engine/files/yrv_document_info.h"

namespace sarn {

void CYRVDocumentInfo::Clear() {
  width = 1;
  height = 1;
  dpi = 600;
  layerCount = 0;
  comicCount = 0;
}
bool CYRVDocumentInfo::Open(const std::u16string&) { return false; }
bool CYRVDocumentInfo::OpenText(const char*, size_t) { return false; }
bool OpenVYPDocumentInfo(const std::u16string&, CYRVDocumentInfo*) { return false; }

}  // namespace sarn
