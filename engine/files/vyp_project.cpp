#include "engine/files/vyp_project.h"

#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/files/packer_decode.h"
#include "engine/files/vyp_container.h"

namespace sarn {

bool SaveVYPProject(CMangaEngine* engine, const std::u16string& path, bool zlibTiles,
                    ProgressCallback progress, CYRVSaveInfo* info) {
  std::string xml;
  std::vector<uint8_t> records;
  CYRVSaveInfo local;
  if (!info) info = &local;
  const int64_t rev = engine ? engine->rev : 0;
  if (!BuildYRVProject(engine, zlibTiles, progress, &xml, &records, info)) return false;
  // The header and both parts must stay below 2 GiB.
  if (static_cast<int64_t>(xml.size()) + static_cast<int64_t>(records.size()) + kVYPHeaderSize >=
      (int64_t(1) << 31)) {
    engine->rev = rev;
    info->message = YRVTooLargeMessage();
    return false;
  }
  if (!SaveVYPFile(path, xml, records.data(), static_cast<int64_t>(records.size()))) {
    engine->rev = rev;
    info->message = YRVWriteFailedMessage();
    return false;
  }
  return true;
}

bool OpenVYPProject(CMangaEngine* engine, const std::u16string& path, CFontList* fonts,
                    CYRVOpenInfo* openInfo, ProgressCallback progress) {
  std::string xml;
  CPackerDecode records;
  if (!engine || !OpenVYPFile(path, &xml, &records, nullptr, nullptr)) {
    if (openInfo) openInfo->message = YRVReadFailedMessage();
    return false;
  }
  return OpenYRVProjectMem(engine, xml, records, fonts, openInfo, progress);
}

}  // namespace sarn
