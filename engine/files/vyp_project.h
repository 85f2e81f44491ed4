#pragma once
// The document as one single-file container (".vyp"): the document XML and its
// records built in memory and joined behind the container header, written
// atomically; and read back from one load of the file.

#include <string>

#include "engine/files/yrv_project.h"

namespace sarn {

// Replaces the file at path with the document as a container; the previous file
// stays whole when anything fails. info may be null.
bool SaveVYPProject(CMangaEngine* engine, const std::u16string& path, bool zlibTiles,
                    ProgressCallback progress, CYRVSaveInfo* info = nullptr);

// Opens (or with openInfo->import, imports) a container. False for a file that is
// missing, not a sound container or whose document is damaged; see
// OpenYRVProjectMem for what the engine holds then.
bool OpenVYPProject(CMangaEngine* engine, const std::u16string& path, CFontList* fonts,
                    CYRVOpenInfo* openInfo, ProgressCallback progress);

}  // namespace sarn
