/*
 * Saves a document in its two-file form and opens it back, sharing the build step with the
 * single-file container: SaveBuiltYRVProject builds the XML and records in memory and passes them
 * to a writer callback, and OpenYRVProject reads both files before handing them to
 * OpenYRVProjectMem. The engine's revision counter is the state a failed save must put back.
 */
#include "engine/files/yrv_project.h"

#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/files/packer_decode.h"
#include "engine/files/vyp_container.h"
#include "engine/util/file_read.h"
#include "engine/util/memory_shortage.h"

namespace sarn {

std::u16string YRVReadFailedMessage() { return u"Failed to read the file"; }

std::u16string YRVTooLargeMessage() {
  return u"The document is too large to save: a file must stay below 2 GB";
}

std::u16string YRVWriteFailedMessage() { return u"Failed to write the file"; }

bool SaveBuiltYRVProject(
    CMangaEngine* engine, bool zlibTiles, ProgressCallback progress, CYRVSaveInfo* info,
    const std::function<std::u16string(const std::string& xml, const std::vector<uint8_t>& records)>& write) {
  std::string xml;
  std::vector<uint8_t> records;
  CYRVSaveInfo local;
  // A null info is replaced by a local one so that the code below can set a message without
  // checking.
  if (!info) info = &local;
  // Whatever ends the save short of its file (a failed write, a shortage thrown
  // while the document is built), nothing of it reached the files: the counter
  // stays with them.
  struct CRevBack {
    CMangaEngine* engine;
    int64_t rev;
    bool saved = false;
    ~CRevBack() {
      if (engine && !saved) engine->rev = rev;
    }
  } back{engine, engine ? engine->rev : 0};
  if (!BuildYRVProject(engine, zlibTiles, progress, &xml, &records, info)) return false;
  const std::u16string failure = write(xml, records);
  if (failure.empty()) {
    back.saved = true;
    return true;
  }
  info->message = failure;
  return false;
}

bool SaveYRVProject(CMangaEngine* engine, const std::u16string& xmlPath, bool zlibTiles,
                    ProgressCallback progress, CYRVSaveInfo* info) {
  return SaveBuiltYRVProject(engine, zlibTiles, progress, info,
                             [&](const std::string& xml, const std::vector<uint8_t>& records) {
                               return SaveYRVPair(xmlPath, xml, records.data(), static_cast<int64_t>(records.size()))
                                          ? std::u16string()
                                          : YRVWriteFailedMessage();
                             });
}

bool OpenYRVProject(CMangaEngine* engine, const std::u16string& xmlPath, const std::u16string& companionPath,
                    int companionOffset, int companionLength, CFontList* fonts, CYRVOpenInfo* openInfo,
                    ProgressCallback progress) {
  CPackerDecode records;
  CFileRead xml;
  const CMemoryWatch watch;
  // The checks run in order, so a null engine or a negative offset fails before any file is
  // opened; the record file must be exactly companionLength bytes, and an offset equal to it
  // leaves an empty record part.
  if (!engine || companionOffset < 0 || !records.Open(companionPath) || records.Length() != companionLength ||
      companionOffset > companionLength || !xml.Open(xmlPath)) {
    if (openInfo) openInfo->message = watch.Short() ? watch.Text() : YRVReadFailedMessage();
    return false;
  }
  records.SetOffset(companionOffset);
  const std::string_view text(reinterpret_cast<const char*>(xml.buffer.data()), xml.buffer.size());
  return OpenYRVProjectMem(engine, text, records, fonts, openInfo, progress);
}

}  // namespace sarn
