#pragma once
// The native document in its two-file form: the document XML (".yrv") and its
// packed record file (".yrvbin") at the same path with the other extension. The
// single-file container joins exactly these two, so the builders and readers here
// work on the XML text and the records in memory, and the file functions only add
// the atomic writing and the whole-file reading around them.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/progress.h"

namespace sarn {

class CMangaEngine;
class CFontList;
class CPackerDecode;

// What the caller asks of an open, and what it learns of a failure.
struct CYRVOpenInfo {
  // false: the file becomes the document; true: its layers are appended above the
  // engine's own, with ids moved past the ids in use.
  bool import = false;
  // Set when the open fails: "Failed to read the file" for a damaged file.
  std::u16string message;
  // Set when the open fails because the file holds more layers than a document can
  // (CMangaEngine::kMaxLayers, counting an import's layers with the document's own);
  // message is then TooManyLayersMessage and the engine was not changed.
  bool tooManyLayers = false;
  // Set when the open succeeds although the pixels of some layers could not be read
  // whole (their record is damaged or gone): their names, bottom first. Those layers
  // hold the tiles that read and are empty elsewhere. The caller must tell the user
  // and treat the document as changed, so that saving it is a choice and not a
  // quiet overwrite of the file with less than it held. An open whose damage leaves
  // no layer's pixels at all fails instead.
  std::vector<std::u16string> damagedLayers;
};

// What a save reports when it fails.
struct CYRVSaveInfo {
  // Set when the save fails: the reason to show the user.
  std::u16string message;
};

// The message of an open that met a malformed file.
std::u16string YRVReadFailedMessage();
// The message of a save that would make a file of 2 GiB or more.
std::u16string YRVTooLargeMessage();
// The message of a save that could not write its files.
std::u16string YRVWriteFailedMessage();

// Builds the document XML text and the packed records it names, in memory. The
// document's creation time is set when it had none, its revision counter grows by
// one and the tiles that hold nothing are freed. zlibTiles chooses zlib (true) or
// snappy tiles. False, with info->message set, when the records would reach 2 GiB
// or memory runs out; the document's counter is then left as it was.
bool BuildYRVProject(CMangaEngine* engine, bool zlibTiles, ProgressCallback progress, std::string* xml,
                     std::vector<uint8_t>* records, CYRVSaveInfo* info);

// Builds the document and hands the parts to write, which returns the empty text on
// success or the message of its failure. On a failure the document's revision counter
// goes back, since nothing of this save reached a file. info may be null.
bool SaveBuiltYRVProject(
    CMangaEngine* engine, bool zlibTiles, ProgressCallback progress, CYRVSaveInfo* info,
    const std::function<std::u16string(const std::string& xml, const std::vector<uint8_t>& records)>& write);

// Writes the two-file form: the records to xmlPath with its extension replaced by
// ".yrvbin", the XML to xmlPath. Both are written beside their targets, flushed,
// and renamed over them only when both are complete (records first, XML last), so
// a failure leaves the previous pair byte for byte. info may be null.
bool SaveYRVProject(CMangaEngine* engine, const std::u16string& xmlPath, bool zlibTiles,
                    ProgressCallback progress, CYRVSaveInfo* info = nullptr);

// Reads a document from its XML text and a record reader whose offset is already
// at the records; layers with damaged pixel records are listed in
// info->damagedLayers (see there). On false the engine holds no half-read document: an import has
// removed the layers it added, an open has left the engine as an empty document of
// one layer. info->message tells why.
bool OpenYRVProjectMem(CMangaEngine* engine, std::string_view xml, const CPackerDecode& records,
                       CFontList* fonts, CYRVOpenInfo* info, ProgressCallback progress);

// Reads the XML file and the record file (companionOffset: where the records
// start in it, companionLength: the exact size it must have) and then as
// OpenYRVProjectMem. False, the engine untouched, when a file cannot be read, the
// record file's size differs, or the XML does not parse.
bool OpenYRVProject(CMangaEngine* engine, const std::u16string& xmlPath, const std::u16string& companionPath,
                    int companionOffset, int companionLength, CFontList* fonts, CYRVOpenInfo* openInfo,
                    ProgressCallback progress);

}  // namespace sarn
