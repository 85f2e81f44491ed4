/*
 * Copies the configuration's backup, thumbnail and text-save fields, together with the JPEG
 * quality, into the save options by way of SetSaveOptions.
 */
#include "app/shell/save_options_link.h"

#include "app/settings/main_config.h"
#include "engine/ops/save_road.h"

namespace sarn {

void TakeSaveOptions(const CMainConfig& config, TSaveOptions* options) {
  TSideFileSettings side;
  side.autoBackup = config.AutoBackup;
  side.backupFolderName = config.AutoBackupFolderName;
  side.thumbSave = config.ThumbSave;
  side.thumbFolder = config.ThumbFolder;
  side.thumbFolderName = config.ThumbFolderName;
  side.thumbWidth = config.ThumbWidth;
  side.textSave = config.TextSave;
  SetSaveOptions(options, config.JpegQuality, side);
}

}  // namespace sarn
