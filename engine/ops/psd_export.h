#pragma once
// The PSD branch of the save road: the choices of the PSD option dialog, and the
// export they ask for (the document with its layers, or merged into one layer of
// colour or grey), with a thumbnail fitted into 112 x 112.

#include <string>

#include "engine/util/progress.h"

namespace sarn {

class CMangaEngine;

struct TPSDSaveChoice {
  // Set by the road before the dialog: which check boxes are offered.
  bool colorEnabled = false;    // some 1-bit or 8-bit layer has a colour other than black or white
  bool combineEnabled = false;  // more than one layer
  // Read back after the dialog.
  bool compress = true;
  bool forceColor = false;
  bool ignoreHalftone = false;
  bool combine = true;
  bool ignoreText = false;
  int depth = 0;  // 0 32-bit colour, 1 8-bit grey
};

// False when anything failed to write (the target is then untouched) or the depth
// index is neither 0 nor 1.
bool ExportPSD(CMangaEngine* engine, const std::u16string& path, const TPSDSaveChoice& choice,
               ProgressCallback progress);

}  // namespace sarn
