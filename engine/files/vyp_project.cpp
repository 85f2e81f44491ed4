/*
 * Saves a document as one container and opens one back, both through the two-file code: the save
 * lets SaveBuiltYRVProject build the XML and records and supplies a writer that joins them with
 * SaveVYPFile, and the open loads the whole file once and hands its XML and record reader to
 * OpenYRVProjectMem.
 */
#include "engine/files/vyp_project.h"

#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/files/packer_decode.h"
#include "engine/files/packer_encode.h"
#include "engine/files/vyp_container.h"
#include "engine/util/memory_shortage.h"

namespace sarn {

bool SaveVYPProject(CMangaEngine* engine, const std::u16string& path, bool zlibTiles,
                    ProgressCallback progress, CYRVSaveInfo* info) {
  return SaveBuiltYRVProject(
      engine, zlibTiles, progress, info, [&](const std::string& xml, const std::vector<uint8_t>& records) {
        // The header and both parts must stay below 2 GiB.
        if (static_cast<int64_t>(xml.size()) + static_cast<int64_t>(records.size()) + kVYPHeaderSize >=
            PackerWriteLimit()) {
          return YRVTooLargeMessage();
        }
        return SaveVYPFile(path, xml, records.data(), static_cast<int64_t>(records.size())) ? std::u16string()
                                                                                             : YRVWriteFailedMessage();
      });
}

bool OpenVYPProject(CMangaEngine* engine, const std::u16string& path, CFontList* fonts,
                    CYRVOpenInfo* openInfo, ProgressCallback progress) {
  std::string xml;
  CPackerDecode records;
  const CMemoryWatch watch;
  if (!engine || !ShortageSafe([&] { return OpenVYPFile(path, &xml, &records, nullptr, nullptr); })) {
    // watch.Short() tells a read that ran out of memory from any other failure, a null engine
    // included.
    if (openInfo) openInfo->message = watch.Short() ? watch.Text() : YRVReadFailedMessage();
    return false;
  }
  return OpenYRVProjectMem(engine, xml, records, fonts, openInfo, progress);
}

}  // namespace sarn
