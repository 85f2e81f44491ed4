#pragma once
// What the preferences dialog edits, gathered from the configuration, the shared
// display settings and the file-lock settings, and the rules its controls follow
// that can be worked out without a window.

#include <array>
#include <cstdint>
#include <string>

namespace sarn {

struct TEnvValues {
  // Saving in the native formats.
  bool thumbSave = false;
  bool thumbFolder = true;
  std::u16string thumbFolderName = u"_thumb_";
  int32_t thumbWidth = 256;
  bool textSave = false;
  bool autoBackup = false;
  std::u16string autoBackupFolderName = u"_backup_";
  // The swatch slots' names and the layer-name suggestions.
  std::array<std::u16string, 6> paletteLabels{u"--", u"A", u"B", u"C", u"D", u"E"};
  std::array<std::u16string, 14> layerNames;
  // Panel division gaps and the rest.
  int32_t frameMarginX = 2;
  int32_t frameMarginY = 6;
  int32_t frameMarginUnit = 0;  // 0 millimetres, 1 pixels
  bool skipGrid = false;
  bool naviHQ = true;
  bool lockEnabled = false;
  std::u16string lockUser;
  int32_t tailMode = 0;  // 0 eraser mode with the brush, 1 the eraser tool for a while
  int32_t viewRotDeg = 30;
  int32_t dragZoomType = 1;  // 0 constant, 1 smooth
  int32_t dragZoomDir = 0;   // 0 up and down, 1 left and right
  bool rightSpoit = false;
};

// A name a folder can be made under beside a document: not empty, none of
// \ / : * ? < > |, and not "." or ".." (which name the document's own folder or the
// one above it).
bool IsGoodFolderName(const std::u16string& name);

// The thumbnail size typed into the size box: a decimal integer (spaces around it
// allowed), kept to 1 .. 2048. False, and *width untouched, for anything else.
bool ThumbWidthFromText(const std::u16string& text, int32_t* width);

// The rotation step list shows 90, 45, 30 and 15 degrees; any other step shows as 90.
int RotDegIndex(int32_t degrees);
// The step of a list position; -1 (nothing chosen) keeps `previous`.
int32_t RotDegOfIndex(int index, int32_t previous);

// The enable rules of the save page, from its check boxes and folder names.
struct TEnvControlState {
  bool thumbFolderEnabled = false;  // CheckBoxThumbFolder and ComboBoxLong
  bool folderThumbEnabled = false;  // EditFolderThumb
  bool folderBackupEnabled = false;
  bool okEnabled = true;
  bool badThumbFolder = false;  // the status line names the bad thumbnail folder
};
TEnvControlState EnvControlState(bool thumb, bool thumbFolder, const std::u16string& thumbFolderName, bool backup,
                                 const std::u16string& backupFolderName);

}  // namespace sarn
