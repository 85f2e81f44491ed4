/*
 * Manages pattern folders on disk and the two cache images kept beside each pattern, using
 * std::filesystem with error codes so that no call throws. Listing enumerates the image files,
 * builds any missing thumb or loop cache from the decoded pattern, then reads both caches back as
 * the entry's pictures. Adding, moving, renaming and deleting each act on the pattern file first,
 * then bring its cache files in line. Cache names come from Texture2Tmp, so a pattern's caches are
 * found from its file name alone.
 */
#include "engine/palettes/texture_folders.h"

#include <filesystem>
#include <system_error>

#include "engine/draw/draw_line.h"
#include "engine/imageio/file_replace.h"
#include "engine/imageio/image_load_auto.h"
#include "engine/imageio/png_encoder.h"
#include "engine/palettes/brush_folders.h"
#include "engine/palettes/manga_texture_view.h"
#include "engine/raster/rect.h"
#include "engine/raster/stretch.h"
#include "engine/util/file_enum.h"
#include "engine/util/folder_enum.h"
#include "engine/util/native_path.h"
#include "engine/util/path_util.h"

namespace sarn {

namespace {

namespace fs = std::filesystem;

// Returns false when the path has no native form; callers treat that as failure, or in
// RemoveQuietly as nothing to do.
bool Native(const std::u16string& path, fs::path* out) {
  std::string n;
  if (!ToNativePath(path, n)) return false;
  *out = fs::path(n);
  return true;
}

std::string LowerExt(const std::u16string& path) {
  std::string ext;
  // Upper-case ASCII letters are lowered and each non-ASCII character becomes '?', so the result
  // keeps the extension's length.
  for (char16_t c : GetFileExt(path)) ext += c < 128 ? static_cast<char>(std::tolower(static_cast<int>(c))) : '?';
  return ext;
}

bool SaveCache(const CImage32& image, const std::u16string& path) {
  std::vector<uint8_t> bytes;
  // Encodes into memory first, so a failed encode writes nothing.
  return EncodePng32(image, true, 0, &bytes) && WriteFileAtomic(path, bytes);
}

// Renames, or copies and removes across file systems; false leaves the source.
bool MoveFile(const std::u16string& from, const std::u16string& to) {
  fs::path a, b;
  if (!Native(from, &a) || !Native(to, &b)) return false;
  std::error_code ec;
  // With an error code, rename reports failure instead of throwing, for instance across file
  // systems, and the copy path then runs.
  fs::rename(a, b, ec);
  if (!ec) return true;
  if (!CopyFileWhole(from, to)) return false;
  // If the source cannot be removed, the copy is removed too, so the file is not left in both
  // places, and the move reports false.
  if (!fs::remove(a, ec) || ec) {
    fs::remove(b, ec);
    return false;
  }
  return true;
}

void RemoveQuietly(const std::u16string& path) {
  fs::path p;
  std::error_code ec;
  if (Native(path, &p)) fs::remove(p, ec);
}

// folder is joined as it stands and must end in '/': "A/" gives "A/thumb/dots_png.png" for
// "dots.png".
std::u16string CachePath(const std::u16string& folder, const char16_t* cache, const std::u16string& name) {
  return folder + cache + u"/" + Texture2Tmp(name);
}

}  // namespace

std::u16string Texture2Tmp(const std::u16string& fileName) {
  // Only the last dot counts, so "a.b.png" gives "a.b_png.png".
  const size_t dot = fileName.find_last_of(u'.');
  if (dot == std::u16string::npos) return fileName + u"_.png";
  return fileName.substr(0, dot) + u"_" + fileName.substr(dot + 1) + u".png";
}

bool CreateDir(const std::u16string& path) {
  fs::path p;
  std::error_code ec;
  if (!Native(path, &p)) return false;
  // An existing directory counts as success; if a plain file holds the name, create_directory
  // returns false.
  if (fs::is_directory(p, ec)) return true;
  return fs::create_directory(p, ec) && !ec;
}

bool IsGoodTextureFolderName(const std::u16string& name) {
  return IsGoodFilename(name) && name != u"0" && name != u"." && name != u"..";
}

bool CreateTextureFolder(const std::u16string& root, const std::u16string& name, bool withCaches) {
  if (!IsGoodTextureFolderName(name)) return false;
  const std::u16string folder = root + name + u"/";
  bool ok = CreateDir(folder);
  if (ok && withCaches) {
    // Both caches are attempted even when one fails; ok is true only when all three folders exist.
    ok = CreateDir(folder + u"thumb/");
    // CreateDir comes first in the expression, so the loop folder is still made when thumb failed.
    ok = CreateDir(folder + u"loop/") && ok;
  }
  return ok;
}

std::vector<std::u16string> ListUpTextureFolder(const std::u16string& root, bool createDefaults) {
  CFolderEnum e;
  e.ListUp(root);
  std::vector<std::u16string> names;
  for (const std::u16string& f : e.folders) {
    names.push_back(GetFileName(f));
    // Folders made by hand get their caches; a name like "0" is listed as it is.
    const std::u16string folder = root + names.back() + u"/";
    CreateDir(folder + u"thumb/");
    CreateDir(folder + u"loop/");
  }
  // Defaults are made only when the root has no sub-folder; the second call passes false, so it
  // cannot recurse again even if making them failed.
  if (createDefaults && names.empty()) {
    for (const char16_t* n : {u"--", u"A", u"B", u"C"}) CreateTextureFolder(root, n, true);
    return ListUpTextureFolder(root, false);
  }
  return names;
}

bool OpenTextureImage(CImage32* image, const std::u16string& path) {
  int dpi = 0;
  // The loader reports a dpi, which is discarded here.
  return LoadImageAuto(image, path, LowerExt(path), &dpi);
}

std::vector<CTextureInfo> ListUpTexture(const std::u16string& folder) {
  std::vector<CTextureInfo> out;
  // An empty folder gives an empty list without enumerating anything.
  if (folder.empty()) return out;
  CFileEnum e;
  for (const char16_t* x : {u".bmp", u".tga", u".jpg", u".jpeg", u".png", u".psd"}) e.ExtractAdd(x);
  e.ListUp(folder, false);
  out.reserve(e.files.size());
  for (const std::u16string& path : e.files) {
    CTextureInfo info;
    info.name = GetFileName(path);
    info.path = path;
    const std::u16string thumb = CachePath(folder, u"thumb", info.name);
    const std::u16string loop = CachePath(folder, u"loop", info.name);
    const bool needThumb = !PathExists(thumb);
    const bool needLoop = !PathExists(loop);
    // The pattern is decoded only when a cache is missing, and once for both; if it cannot be
    // decoded, no cache is made and the entry falls back below.
    if (needThumb || needLoop) {
      CImage32 src;
      if (OpenTextureImage(&src, path)) {
        CImage32 scratch;
        if (needThumb) CreateThumb(src, &scratch, thumb);
        if (needLoop) CreateLoop(src, &scratch, loop);
      }
    }
    // A cache that is still missing or unreadable leaves a 1 x 1 picture, so the pattern is listed
    // anyway.
    if (!OpenTextureImage(&info.thumb, thumb)) info.thumb.Resize(1, 1);
    if (!OpenTextureImage(&info.loop, loop)) info.loop.Resize(1, 1);
    info.UpdateListImage();
    out.push_back(std::move(info));
  }
  return out;
}

bool CreateThumb(const CImage32& src, CImage32* dst, const std::u16string& cachePath) {
  NRECT r{};
  // r takes the size of the picture fitted into 50 x 50; max(1, ...) keeps a degenerate fit from
  // making an empty image.
  FitRect(50, 50, src.width, src.height, &r);
  const int w = std::max(1, r.width);
  const int h = std::max(1, r.height);
  CImage32 fit(w, h);
  Stretch32(&fit, &src, 0, 0, w, h, kStretchAverage, nullptr);
  dst->Resize(50, 50);
  dst->Fill(TBpp32(0u));
  // Centres the fitted picture: w 50 and h 30 give x 0 and y 10.
  const int x = 50 / 2 - w / 2;
  const int y = 50 / 2 - h / 2;
  CBltInfo<TBpp32> info;
  info.type = kBltNormalDA;
  dst->Blt(&info, x, y, &fit);
  // The far edges lie at w - 1 and h - 1; the side lines skip the corner rows the top and bottom
  // lines already drew, so no corner pixel is drawn twice.
  const int rw = std::max(1, w - 1);
  const int rh = std::max(1, h - 1);
  const TBpp32 black(0xFF000000u);
  DrawLine(dst, x, y, x + rw, y, black, 128);
  DrawLine(dst, x, y + rh, x + rw, y + rh, black, 128);
  DrawLine(dst, x, y + 1, x, y + rh - 1, black, 128);
  DrawLine(dst, x + rw, y + 1, x + rw, y + rh - 1, black, 128);
  return SaveCache(*dst, cachePath);
}

bool CreateLoop(const CImage32& src, CImage32* dst, const std::u16string& cachePath) {
  dst->Resize(256, 128);
  dst->Fill(TBpp32(0u));
  CMangaTextureView::GetLoopImg(dst, &src);
  return SaveCache(*dst, cachePath);
}

TTextureFileResult AddTexture(const std::u16string& folder, const CImage32& image, const std::u16string& source,
                              std::vector<CTextureInfo>* entries) {
  const std::u16string name = GetFileName(source);
  const std::u16string target = folder + name;
  // An existing name is refused before anything is copied, so no file is overwritten.
  if (PathExists(target)) return TTextureFileResult::kExists;
  if (!CopyFileWhole(source, target)) return TTextureFileResult::kFailed;
  CTextureInfo info;
  info.name = name;
  info.path = target;
  // A pattern without its caches would be decoded again at every listing; one
  // that cannot have them is not added.
  if (!CreateThumb(image, &info.thumb, CachePath(folder, u"thumb", name)) ||
      !CreateLoop(image, &info.loop, CachePath(folder, u"loop", name))) {
    // Removes the copy and both cache paths, whichever of them was written.
    RemoveQuietly(target);
    RemoveQuietly(CachePath(folder, u"thumb", name));
    RemoveQuietly(CachePath(folder, u"loop", name));
    return TTextureFileResult::kFailed;
  }
  info.UpdateListImage();
  // entries may be null; the file and its caches are added either way.
  if (entries) entries->push_back(std::move(info));
  return TTextureFileResult::kOk;
}

TTextureFileResult MoveTexture(const std::u16string& path, const std::u16string& toFolder) {
  const std::u16string name = GetFileName(path);
  const std::u16string target = toFolder + name;
  if (PathExists(target)) return TTextureFileResult::kExists;
  // Only the caches in the source folder are removed; ListUpTexture rebuilds the missing ones when
  // the target folder is next listed.
  if (!MoveFile(path, target)) return TTextureFileResult::kFailed;
  const std::u16string folder = GetFileFolder(path);
  RemoveQuietly(CachePath(folder, u"thumb", name));
  RemoveQuietly(CachePath(folder, u"loop", name));
  return TTextureFileResult::kOk;
}

TTextureFileResult RenameTexture(const std::u16string& path, const std::u16string& newStem) {
  // Only the stem is checked; the extension comes from the old path, so a rename keeps the file
  // type.
  if (!IsGoodFilename(newStem)) return TTextureFileResult::kFailed;
  const std::u16string folder = GetFileFolder(path);
  const std::u16string name = GetFileName(path);
  const std::u16string newName = newStem + GetFileExt(path);
  const std::u16string target = folder + newName;
  if (PathExists(target)) return TTextureFileResult::kExists;
  if (!MoveFile(path, target)) return TTextureFileResult::kFailed;
  // A cache that cannot follow is dropped and made again at the next listing.
  for (const char16_t* cache : {u"thumb", u"loop"}) {
    const std::u16string from = CachePath(folder, cache, name);
    const std::u16string to = CachePath(folder, cache, newName);
    // A stale cache already at the new name is removed first, so it cannot stand for the renamed
    // pattern.
    RemoveQuietly(to);
    if (PathExists(from) && !MoveFile(from, to)) RemoveQuietly(from);
  }
  return TTextureFileResult::kOk;
}

bool DeleteTexture(const std::u16string& path) {
  fs::path p;
  std::error_code ec;
  // fs::remove returns false for a missing file, so deleting an absent pattern fails and leaves
  // its caches alone.
  if (!Native(path, &p) || !fs::remove(p, ec) || ec) return false;
  const std::u16string folder = GetFileFolder(path);
  const std::u16string name = GetFileName(path);
  RemoveQuietly(CachePath(folder, u"thumb", name));
  RemoveQuietly(CachePath(folder, u"loop", name));
  return true;
}

}  // namespace sarn
