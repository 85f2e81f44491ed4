#pragma once
// Export of the onion-skin frames (the top-level layers and folders, bottom up) as
// numbered PNG files 000.png, 001.png, ... in a folder.

#include <string>
#include <vector>

namespace sarn {

class CMangaEngine;

enum class TExportLayersResult {
  kDone,
  kExists,       // a target file already exists; nothing was written
  kWriteFailed,  // a file could not be written; the export stopped there
};

// The file name of frame i in a folder (which ends in '/'): three digits at least.
std::u16string ExportLayerFileName(const std::u16string& folder, int index);

// Writes every frame; `problem` receives the file that exists or failed.
TExportLayersResult ExportLayers(CMangaEngine& document, const std::u16string& folder, std::u16string* problem);

}  // namespace sarn
