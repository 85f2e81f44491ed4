/*
 * Builds the optional side files of a save from the document path: a numbered, time-stamped backup
 * copy in a subfolder, a PNG thumbnail of the rendered document, and a UTF-16LE text file of the
 * text objects' lines. Each writer checks its own switch in TSideFileSettings first and derives
 * its target from the document's base name. BackupAuto copies whatever is at path now, so it must
 * run before the document file is replaced.
 */
#include "engine/ops/side_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/imageio/png_encoder.h"
#include "engine/raster/rect.h"
#include "engine/util/file_probe.h"
#include "engine/util/file_read.h"
#include "engine/util/native_path.h"
#include "engine/util/path_util.h"
#include "engine/vector/manga_vector.h"
#include "engine/view/thumbnail.h"

namespace sarn {
namespace {

// Decimal digits left-padded with zeros to at least width: Digits(7, 2) gives "07" and Digits(123,
// 2) stays "123"; the do-while makes zero "0".
std::u16string Digits(int value, int width) {
  std::u16string s;
  do {
    s.insert(s.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value > 0);
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), u'0');
  return s;
}

// The file name without its last extension.
std::u16string BaseName(const std::u16string& path) {
  // Only the last dot counts: "page.v2.yrv" gives "page.v2", and a name without a dot is kept
  // whole.
  std::u16string name = GetFileName(path);
  const size_t dot = name.rfind(u'.');
  if (dot != std::u16string::npos) name.resize(dot);
  return name;
}

void CreateFolder(const std::u16string& path) {
  std::string native;
  // The mkdir result is ignored: the folder usually exists already, and one that could not be made
  // shows up as the following copy or write failing.
  if (ToNativePath(path, native)) mkdir(native.c_str(), 0777);
}

bool CopyFile(const std::u16string& from, const std::u16string& to) {
  CFileRead source;
  if (!source.Open(from)) return false;
  return WriteFileAtomic(to, source.buffer);
}

std::u16string Counted(const std::u16string& base, int n, const std::u16string& ext) {
  // The first candidate has no suffix; n = 3 gives base_3 plus the extension.
  return n <= 1 ? base + ext : base + u"_" + Digits(n, 1) + ext;
}

}  // namespace

std::u16string DayTimeFilename(const std::tm& t) {
  // tm counts years from 1900 and months from 0, hence the additions; 9:07:03 ends the stamp in
  // "-0907-03".
  return Digits(t.tm_year + 1900, 4) + Digits(t.tm_mon + 1, 2) + Digits(t.tm_mday, 2) + u"-" +
         Digits(t.tm_hour, 2) + Digits(t.tm_min, 2) + u"-" + Digits(t.tm_sec, 2);
}

std::u16string DayTimeFilename() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DayTimeFilename(local);
}

TBackupResult BackupAuto(const TSideFileSettings& settings, const std::u16string& path,
                         const std::u16string& extension, const std::tm& local, std::u16string* written) {
  if (!settings.autoBackup) return TBackupResult::Off;
  if (!IsFileExists(path)) return TBackupResult::NothingToCopy;
  const std::u16string folder = GetFileFolder(path) + settings.backupFolderName;
  CreateFolder(folder);
  const std::u16string base = AddFolderDelimiter(folder) + BaseName(path) + u"_" + DayTimeFilename(local);
  // A ".yrv" document has a ".yrvbin" companion, so a number is taken only when it is free for
  // both names and the pair keeps one stamp.
  const bool pair = extension == u".yrv";
  // Two saves in one second must not replace the earlier backup.
  int n = 1;
  while (n < 10000 && (IsFileExists(Counted(base, n, extension)) ||
                       (pair && IsFileExists(Counted(base, n, u".yrvbin"))))) {
    ++n;
  }
  const std::u16string target = Counted(base, n, extension);
  bool ok = CopyFile(path, target);
  // The companion is copied only after the main copy succeeded; either copy failing gives Failed,
  // and *written is set only when both worked.
  if (ok && pair) ok = CopyFile(ChangeFileExt(path, u".yrvbin"), Counted(base, n, u".yrvbin"));
  if (ok && written) *written = target;
  return ok ? TBackupResult::Copied : TBackupResult::Failed;
}

std::u16string ThumbPath(const TSideFileSettings& settings, const std::u16string& path) {
  const std::u16string folder = GetFileFolder(path);
  // With the folder option the thumbnail goes into the thumbnail folder as <base>.png; without it,
  // beside the document as <base>_t.png.
  if (settings.thumbFolder) return AddFolderDelimiter(folder + settings.thumbFolderName) + BaseName(path) + u".png";
  return folder + BaseName(path) + u"_t.png";
}

bool SaveThumbAuto(const TSideFileSettings& settings, const CMangaEngine* engine, const std::u16string& path) {
  if (!settings.thumbSave || !engine) return true;
  // The smaller of the configured width and the document's longer side, so a small document is
  // never enlarged; a zero width or an empty document gives 0 and false.
  const int s = std::min(settings.thumbWidth, std::max(engine->width, engine->height));
  if (s <= 0) return false;
  NRECT r;
  FitRect(s, s, engine->width, engine->height, &r);
  CImage32 image;
  if (r.width <= 0 || r.height <= 0 || !image.Resize(r.width, r.height)) return false;
  if (!DrawThumbnail(engine, &image)) return false;
  if (settings.thumbFolder) CreateFolder(GetFileFolder(path) + settings.thumbFolderName);
  return SavePng24(ThumbPath(settings, path), image);
}

std::u16string CollectText(const CMangaEngine* engine) {
  std::u16string text;
  if (!engine) return text;
  bool any = false;
  for (int i = 0; i < engine->layers.Count(); ++i) {
    const CMangaLayer* layer = engine->LayerAt(i);
    if (!layer || layer->type != kLayerVector) continue;
    for (int j = 0; j < layer->vectors.Count(); ++j) {
      const CMangaVector* object = layer->vectors.At(j);
      if (!object || object->prop.type != kVectorText) continue;
      for (const std::u16string& line : object->balloon.lines) {
        if (line.empty()) continue;
        text += line;
        text += u'\n';
        any = true;
      }
      // A blank line closes every text object, even one whose lines were all empty; only non-empty
      // lines set any.
      text += u'\n';
    }
  }
  // Without any line the result is empty rather than a lone byte-order mark, which SaveTextAuto
  // takes as the signal to remove a stale file.
  if (!any) return std::u16string();
  return u'\xFEFF' + text;
}

std::u16string TextPath(const std::u16string& path) { return GetFileFolder(path) + BaseName(path) + u"_t.txt"; }

bool SaveTextAuto(const TSideFileSettings& settings, const CMangaEngine* engine, const std::u16string& path) {
  if (!settings.textSave) return false;
  const std::u16string text = CollectText(engine);
  const std::u16string target = TextPath(path);
  if (text.empty()) {
    if (IsFileExists(target)) NRemoveFile(target);
    return false;
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    // Low byte first, so the mark U+FEFF is written as FF FE and the file reads as UTF-16LE.
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return WriteFileAtomic(target, bytes);
}

}  // namespace sarn
