#pragma once
// Writing a document to a file, chosen by the lower-case extension: the native
// formats whole (with the optional backup, thumbnail and text files), PNG from the
// single layer at its own depth or from the document flattened, JPEG flattened over
// white, PSD with its layers or merged after the PSD option dialog, and a clear "not
// available" for any image format this build cannot write (each image format is one
// row of the writer tables). Every file is
// written beside its target and renamed over it only when complete, so a failed or
// cancelled save leaves the previous file byte for byte.
//
// The road asks its questions and shows its messages through ISaveQuestions, so the
// windows supply the dialogs and the tests a recording fake.

#include <cstdint>
#include <ctime>
#include <string>

#include "engine/ops/psd_export.h"
#include "engine/ops/side_files.h"
#include "engine/raster/image_tile.h"
#include "engine/util/progress.h"

namespace sarn {

class CMangaEngine;
class CMangaUndo;
class CConfigFile;

enum class TSaveFormat { None, Vyp, Yrv, Psd, Png, Bmp, Tiff, Jpeg };

// The writer for a lower-case extension with its dot (".jpg" and ".jpeg" alike).
TSaveFormat SaveFormatOf(const std::u16string& extension);
// The lower-cased extension of the path's file name, dot included.
std::u16string LowerFileExt(const std::u16string& path);
// The format's name as the messages show it ("PSD", "JPEG", ...).
std::u16string SaveFormatName(TSaveFormat format);

// The save dialog's filter, entries 1 to 7, and the entry a document path
// preselects ("Untitled" and unknown extensions: 1).
std::u16string SaveDialogFilter();
int SaveFilterIndex(const std::u16string& path);

// Message ids of the canvas window's table the road shows.
constexpr int kSaveMsgNoMemory = 0;
constexpr int kSaveMsgCannotOverwrite = 1;
constexpr int kSaveMsgMergeQuestion = 2;
constexpr int kSaveMsgBackupFailed = 3;
constexpr int kSaveMsgFailed = 4;

class ISaveQuestions {
 public:
  virtual ~ISaveQuestions() = default;
  // The export settings dialog: false when not confirmed. Shown only when
  // *quality != 0 or alphaPossible (the caller has checked).
  virtual bool ExportDialog(int* width, int* height, bool alphaPossible, bool* alphaOn, int* quality) = 0;
  // Message 2 with OK and Cancel; true for OK.
  virtual bool MergeQuestion() = 0;
  // The PSD option dialog, prepared from the choice's enabled flags and read back
  // into it; false when not confirmed.
  virtual bool PSDOptionDialog(TPSDSaveChoice* choice) = 0;
  // A warning with OK: a message of the table (with an optional suffix), or a text.
  virtual void ShowMessage(int id, const std::u16string& suffix) = 0;
  virtual void ShowText(const std::u16string& text) = 0;
  // The view gives up its caches and display buffers around a write; After runs on
  // every exit of a save that ran Before.
  virtual void ClearScrollCache() {}
  virtual void ArrangeHeapBeforeSave() {}
  virtual void ArrangeHeapAfterSave() {}
  virtual void BeforeProgress() {}
  virtual void AfterProgress() {}
};

enum class TSaveOutcome { Saved, Cancelled, Failed };

struct TSaveResult {
  TSaveOutcome outcome = TSaveOutcome::Failed;
  // A failure that has already been explained to the user (a format not available
  // yet); callers then show no message of their own.
  bool explained = false;
  bool Saved() const { return outcome == TSaveOutcome::Saved; }
};

struct TSaveOptions {
  TSideFileSettings side;
  int jpegQuality = 80;  // "JpegQuality"; set to the dialog's value after a JPEG save
  ProgressCallback progress = nullptr;
  // The local time of the save (backup names); now when unset.
  const std::tm* now = nullptr;
};

// Reads "JpegQuality", "AutoBackup", "AutoBackupFolderName", "ThumbSave",
// "ThumbFolder", "ThumbFolderName", "ThumbWidth" and "TextSave" from the section; a
// missing key keeps the option's default. Folder names that are empty or not plain
// file names keep theirs too, so a backup never lands outside the document's folder.
void LoadSaveOptions(const CConfigFile& config, const std::string& folder, TSaveOptions* options);
// Takes the JPEG quality (kept to 5..95) and the side-file settings as the
// configuration holds them now; a folder name that is empty or not a plain file
// name gives the default one instead.
void SetSaveOptions(TSaveOptions* options, int jpegQuality, const TSideFileSettings& side);

// The writer road. On success the document's path becomes path, its undo change
// counter (undo may be null) 0 and its modified flag false; on failure or cancel
// nothing of the document changes.
TSaveResult ExportProject(CMangaEngine* engine, CMangaUndo* undo, const std::u16string& path,
                          const std::u16string& extension, ISaveQuestions* questions, TSaveOptions* options);

// Saving to a known path: message 1 and Failed for an extension that cannot be
// written.
TSaveResult SaveProject(CMangaEngine* engine, CMangaUndo* undo, const std::u16string& path,
                        ISaveQuestions* questions, TSaveOptions* options);

// The writability probe for network paths ("//" at the start): a new file that no
// other file can share a name with is created in the folder and removed again. An
// existing file is never opened. Other paths: true.
bool CheckDriveAlive(const std::u16string& path);

// The active layer on a canvas-sized tiled image: every allocated tile copied to
// its place (offset / 128 + column, row); tiles outside the document are dropped.
void TrimLayer32(const CMangaEngine* engine, CImageTile32& tiles);
void TrimLayer8(const CMangaEngine* engine, CImageTile8& tiles);
void TrimLayer1(const CMangaEngine* engine, CImageTile1& tiles);

}  // namespace sarn
