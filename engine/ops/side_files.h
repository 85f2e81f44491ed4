#pragma once
// The extra files a native save can leave beside a document, each switched on in
// the preferences: a time-stamped backup of the file about to be replaced, a PNG
// thumbnail, and a UTF-16 text file of every text object's lines.

#include <cstdint>
#include <ctime>
#include <string>

namespace sarn {

class CMangaEngine;

struct TSideFileSettings {
  bool autoBackup = false;                         // "AutoBackup"
  std::u16string backupFolderName = u"_backup_";   // "AutoBackupFolderName"
  bool thumbSave = false;                          // "ThumbSave"
  bool thumbFolder = true;                         // "ThumbFolder"
  std::u16string thumbFolderName = u"_thumb_";     // "ThumbFolderName"
  int thumbWidth = 256;                            // "ThumbWidth"
  bool textSave = false;                           // "TextSave"
};

// YYYYMMDD-hhmm-ss of a local time.
std::u16string DayTimeFilename(const std::tm& local);
// The same for now.
std::u16string DayTimeFilename();

// What a backup did.
enum class TBackupResult { Off, NothingToCopy, Copied, Failed };

// Copies the file at path (and its ".yrvbin" for ".yrv") into the backup folder
// beside it as name_<stamp><ext>. A name already taken (two saves in one second)
// gets "_2", "_3" ... before the extension instead of replacing the earlier copy.
// *written (may be null) receives the backup of path itself.
TBackupResult BackupAuto(const TSideFileSettings& settings, const std::u16string& path,
                         const std::u16string& extension, const std::tm& local, std::u16string* written);

// Where the thumbnail of a save to path goes.
std::u16string ThumbPath(const TSideFileSettings& settings, const std::u16string& path);
// Writes the thumbnail when switched on; false only when one was due and failed.
bool SaveThumbAuto(const TSideFileSettings& settings, const CMangaEngine* engine, const std::u16string& path);

// The text file's contents (byte-order mark and UTF-16LE), empty when the document
// holds no non-empty text line.
std::u16string CollectText(const CMangaEngine* engine);
std::u16string TextPath(const std::u16string& path);
// With text: writes the file and returns true. Without any: removes a text file
// left by an earlier save (it would describe text the document no longer has) and
// returns false. Nothing when switched off.
bool SaveTextAuto(const TSideFileSettings& settings, const CMangaEngine* engine, const std::u16string& path);

}  // namespace sarn
