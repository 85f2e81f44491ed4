/*
 * Manages the files behind script and bitmap brushes. InitBrush builds the built-in list from the
 * two tables below and writes each bundled script into the script folder through CAtomicFile.
 * Imports copy a file under a timestamped name that PathExists shows to be unused.
 * RemoveMaterialAndScript deletes a file only when its name is bare and list[index] is the only
 * brush in the list naming it. CBitmapTipLoader decodes a bitmap or .vyp file into the tip slots
 * and keys its cache on material, path, modification time and size, so a repeated Load of an
 * unchanged file skips decoding.
 */
#include "engine/palettes/brush_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "engine/brush/brush_script.h"
#include "engine/brush/stroke_material_multi.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_project.h"
#include "engine/files/yrv_document_info.h"
#include "engine/imageio/image_load_auto.h"
#include "engine/palettes/brush_list_file.h"
#include "engine/util/atomic_file.h"
#include "engine/util/code_page.h"
#include "engine/util/file_open.h"
#include "engine/util/native_path.h"
#include "engine/util/path_util.h"
#include "engine/util/string_util.h"

namespace sarn {

namespace {

// One built-in engine brush; nameId is the id handed to the caller's name function.
struct TEngineBrush {
  int nameId;
  TBrushType type;
  double width;
  bool pressWidth;
  bool pressTrans;
  double minR;
  bool fade;
  int soft;  // -1 untouched, 0 off, 1 on
};

// Appended in this order; the watercolor entry is the only one that turns the soft edge on, the
// eraser the only one that turns it off, and only the second pen fades.
constexpr TEngineBrush kEngineBrushes[] = {
    {0, kBrushPen, 15, true, false, 0, false, -1},        {1, kBrushPen, 15, true, false, 0, true, -1},
    {2, kBrushPen, 10, true, true, 0.3, false, -1},       {3, kBrushAir, 50, true, true, 0.8, false, -1},
    {4, kBrushWaterColor, 40, true, true, 0.7, false, 1}, {5, kBrushEdge, 20, true, false, 0.2, false, -1},
    {6, kBrushBlur, 40, true, true, 0.7, false, -1},      {7, kBrushFinger, 50, true, true, 0, false, -1},
    {8, kBrushErase, 8.5, true, true, 0.6, false, 0},
};

// Script file, BrushStr id, in the order they are installed.
struct TScriptBrush {
  const char* file;
  int nameId;
};
constexpr TScriptBrush kScriptBrushes[] = {
    {"bichu.bs", 30},     {"fluffy.bs", 31},   {"kakeami.bs", 32},   {"marker.bs", 33}, {"osage.bs", 34},
    {"polka-dot.bs", 35}, {"symm_rot.bs", 37}, {"symm_rot2.bs", 38}, {"symm_x.bs", 39}, {"thorn.bs", 40},
};

// Writes through CAtomicFile, so the target changes only at Commit; a short write calls Discard
// instead. Empty bytes skip fwrite and still commit.
bool WriteBytes(const std::u16string& path, std::string_view bytes) {
  CAtomicFile file;
  if (!file.Open(path)) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.Stream()) != bytes.size()) {
    file.Discard();
    return false;
  }
  return file.Commit();
}

// Also fails when the path cannot be converted to a native path, not only when stat itself fails.
bool Stat(const std::u16string& path, struct stat* st) {
  std::string native;
  if (!ToNativePath(path, native)) return false;
  return ::stat(native.c_str(), st) == 0;
}

// Takes the extension of the file name alone and lowercases it, so ".VYP" and ".vyp" are treated
// alike.
std::u16string LowerExt(const std::u16string& path) {
  std::u16string ext = GetFileExt(GetFileName(path));
  ToLower(ext);
  return ext;
}

// Opens the document in a temporary engine and fills slots in layer order, stopping once kSlots
// are filled. A layer without an image, or whose Set fails, leaves its slot to the next layer.
// True when at least one tip was set.
bool LoadVypTips(CStrokeMaterialMulti* material, const std::u16string& path) {
  CMangaAlign align;
  CMangaSystem system;
  auto engine = std::make_unique<CMangaEngine>(&align, &system);
  if (!OpenVYPProject(engine.get(), path, nullptr, nullptr, nullptr)) return false;
  int k = 0;
  for (int i = 0; i < engine->layers.Count() && k < CStrokeMaterialMulti::kSlots; ++i) {
    CImage32 tip;
    const CMangaLayer* layer = engine->layers.At(i);
    if (layer && layer->GetMultiBrushImage(&tip) && material->Set(&tip, k)) ++k;
  }
  return k > 0;
}

}  // namespace

void InitBrush(std::vector<CBrushInfo>& list, const std::u16string& scriptFolder,
               const std::function<std::u16string(int)>& name) {
  // Engine brushes come first; fade and soft edge are changed only where the table asks, so the -1
  // entries keep what SetType left.
  for (const TEngineBrush& e : kEngineBrushes) {
    CBrushInfo b;
    b.SetStatus(e.width, e.pressWidth, e.pressTrans, e.minR);
    b.SetType(e.type);
    b.name = name(e.nameId);
    b.alpha = 1.0;
    if (e.fade) b.iriNuki = true;
    if (e.soft >= 0) b.softEdge = e.soft == 1;
    list.push_back(b);
  }
  // Without a script folder there is nowhere to install the scripts.
  if (scriptFolder.empty()) return;
  const std::u16string folder = AddFolderDelimiter(scriptFolder);
  // Script brushes follow in table order; each starts at width 15 with pressure width and full
  // opacity, and stores only the bare file name.
  for (const TScriptBrush& s : kScriptBrushes) {
    const std::u16string file = utf8_to_unicode(s.file);
    if (!WriteBytes(folder + file, CBrushScript::BuiltinText(s.file))) continue;
    CBrushInfo b;
    b.SetStatus(15.0, true, false, 0.0);
    b.SetProgram();
    b.alpha = 1.0;
    b.name = name(s.nameId);
    b.scriptFile = file;
    CBrushScript::SetParam(&b, true);
    list.push_back(b);
  }
}

bool PathExists(const std::u16string& path) {
  struct stat st;
  return Stat(path, &st);
}

// Example: source ".../tip.png" at now 1700 gives "tip_1700.png", then "tip_1700_2.png",
// "tip_1700_3.png" and so on while each of them exists.
std::u16string UniqueImportName(const std::u16string& folder, const std::u16string& source, std::time_t now) {
  const std::u16string name = GetFileName(source);
  const std::u16string ext = GetFileExt(name);
  const std::u16string base = name.substr(0, name.size() - ext.size());
  const std::u16string stem = base + u"_" + utf8_to_unicode(std::to_string(static_cast<long long>(now)));
  const std::u16string dir = AddFolderDelimiter(folder);
  std::u16string candidate = stem + ext;
  for (int n = 2; PathExists(dir + candidate); ++n) candidate = stem + u"_" + IntToStringN(n) + ext;
  return candidate;
}

// Copies in 64 KiB chunks into a CAtomicFile; the unique_ptr closes the source on every return
// path.
bool CopyFileWhole(const std::u16string& from, const std::u16string& to) {
  std::string src;
  if (!ToNativePath(from, src)) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> in(OpenRegularStream(src), &std::fclose);
  if (!in) return false;
  CAtomicFile out;
  if (!out.Open(to)) return false;
  char buf[1 << 16];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, in.get())) > 0) {
    if (std::fwrite(buf, 1, n, out.Stream()) != n) {
      out.Discard();
      return false;
    }
  }
  // fread returns 0 both at the end and on an error; ferror tells them apart, so a failed read is
  // never committed as a shorter copy.
  if (std::ferror(in.get())) {
    out.Discard();
    return false;
  }
  return out.Commit();
}

// Returns only the bare name, which is the form brushes store and RemoveMaterialAndScript accepts.
std::u16string ImportIntoFolder(const std::u16string& folder, const std::u16string& source, std::time_t now) {
  const std::u16string name = UniqueImportName(folder, source, now);
  if (!CopyFileWhole(source, AddFolderDelimiter(folder) + name)) return std::u16string();
  return name;
}

// Each count includes list[index] itself, so a count of 1 means no other brush names the file.
// Scripts and bitmaps are checked separately, and unlink errors are ignored.
void RemoveMaterialAndScript(const std::vector<CBrushInfo>& list, int index,
                             const std::u16string& scriptFolder, const std::u16string& bitmapFolder) {
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  const CBrushInfo& b = list[index];
  // Only bare names are joined to the folder, so a stored path can never aim the unlink outside
  // it.
  if (b.type == kBrushProgram && IsBareFileName(b.scriptFile)) {
    int count = 0;
    for (const CBrushInfo& o : list) count += o.type == kBrushProgram && o.scriptFile == b.scriptFile;
    if (count == 1) {
      std::string native;
      if (ToNativePath(AddFolderDelimiter(scriptFolder) + b.scriptFile, native)) ::unlink(native.c_str());
    }
  }
  if (b.UseBitmapFile() && IsBareFileName(b.bitmapFile)) {
    int count = 0;
    for (const CBrushInfo& o : list) count += o.UseBitmapFile() && o.bitmapFile == b.bitmapFile;
    if (count == 1) {
      std::string native;
      if (ToNativePath(AddFolderDelimiter(bitmapFolder) + b.bitmapFile, native)) ::unlink(native.c_str());
    }
  }
}

// Only .vyp files are size-checked, from their document info without decoding pixels; any other
// file must decode fully, and no size limit is applied to it.
TBitmapCheck CheckBrushBitmap(const std::u16string& path) {
  const std::u16string ext = LowerExt(path);
  if (ext == u".vyp") {
    CYRVDocumentInfo info;
    if (!OpenVYPDocumentInfo(path, &info)) return TBitmapCheck::kUnsupported;
    if (info.width > 2048 || info.height > 2048) return TBitmapCheck::kTooLarge;
    return TBitmapCheck::kOk;
  }
  CImage32 image;
  if (!LoadImageAuto(&image, path, unicode_to_utf8(ext), nullptr)) return TBitmapCheck::kUnsupported;
  return TBitmapCheck::kOk;
}

bool CBitmapTipLoader::Load(CStrokeMaterialMulti* material, const std::u16string& path) {
  if (!material) return false;
  struct stat st;
  if (!Stat(path, &st)) return false;
  // Nanosecond modification time, so a rewrite within the same second still changes the cache key.
  const int64_t mtime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  // Cache hit: same material object, path, time and size, so nothing is decoded and decodes stays
  // unchanged.
  if (material == material_ && path == path_ && mtime == mtime_ && st.st_size == size_) return true;
  ++decodes;
  const std::u16string ext = LowerExt(path);
  material->Clear();
  bool ok = false;
  if (ext == u".vyp") {
    ok = LoadVypTips(material, path);
  } else {
    CImage32 image;
    ok = LoadImageAuto(&image, path, unicode_to_utf8(ext), nullptr) && material->Set(&image, 0);
  }
  if (ok) {
    material_ = material;
    path_ = path;
    mtime_ = mtime;
    size_ = st.st_size;
  } else {
    // A failed load forgets the cached path, so the next Load decodes again even for the same
    // file.
    path_.clear();
  }
  return ok;
}

}  // namespace sarn
