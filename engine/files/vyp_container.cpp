#include "engine/files/vyp_container.h"

namespace sarn {

void StoreVYPHeader(uint32_t, uint32_t, uint8_t out[kVYPHeaderSize]) {
  for (int i = 0; i < kVYPHeaderSize; ++i) out[i] = 0;
}
bool ParseVYPHeader(const void*, int64_t, TVYPParts*) { return false; }
bool BuildVYP(std::string_view, const void*, int64_t, std::vector<uint8_t>*) { return false; }
bool WriteVYP(CFileSeek*, std::string_view, const void*, int64_t) { return false; }
bool SaveVYPFile(const std::u16string&, std::string_view, const void*, int64_t) { return false; }
bool OpenVYPMem(const void*, int64_t, std::string*, CPackerDecode*, int*, int*) { return false; }
bool OpenVYPFile(const std::u16string&, std::string*, CPackerDecode*, int*, int*) { return false; }
bool OpenVYPPrepareMem(const std::u16string&, std::vector<char>*, int*, int*) { return false; }
bool IsValidVYPFile(const std::u16string&) { return false; }
bool SaveYRVPair(const std::u16string&, std::string_view, const void*, int64_t) { return false; }
bool SplitVYPFile(const std::u16string&, const std::u16string&) { return false; }

}  // namespace sarn
