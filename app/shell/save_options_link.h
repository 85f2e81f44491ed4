#pragma once
// The save road's options as the configuration holds them at the moment of a save.

namespace sarn {

class CMainConfig;
struct TSaveOptions;

// "JpegQuality" and the thumbnail, text and backup options of the configuration.
void TakeSaveOptions(const CMainConfig& config, TSaveOptions* options);

}  // namespace sarn
