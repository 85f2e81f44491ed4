/*
 * Saves or exports the document to a file whose format follows from its extension. SaveProject and
 * ExportProject both run ExportUnguarded inside ShortageTold, which turns a memory shortage
 * anywhere in the save into one failure reported once. ExportUnguarded probes the target folder,
 * maps the extension to a format and calls Write; only a saved outcome renames the document and
 * clears its modified state. Write takes one of four roads: a lone raster layer written at its own
 * depth through kLayerWriters, the VYP/YRV project formats with backup, thumbnail and text side
 * files, PSD through its option dialog, or the whole document rasterized and written through
 * kFlatWriters. Every dialog and message goes through ISaveQuestions, and the scope classes
 * bracket the long work so that each Before call is paired with its After call.
 */
#include "engine/ops/save_road.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_undo.h"
#include "engine/files/vyp_project.h"
#include "engine/files/yrv_project.h"
#include "engine/imageio/bmp_writer.h"
#include "engine/imageio/jpeg_encoder.h"
#include "engine/imageio/png_encoder.h"
#include "engine/imageio/tiff_writer.h"
#include "engine/util/config_file.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/native_path.h"
#include "engine/util/path_util.h"
#include "engine/util/temp_file_name.h"

namespace sarn {
namespace {

// Upper bound for each exported side; ExportDialog clamps the document size to 1..32760, so a page
// 40000 pixels wide is offered at 32760.
constexpr int kMaxSide = 32760;

// Runs After for every Before, whichever way the save leaves.
class CProgressScope {
 public:
  explicit CProgressScope(ISaveQuestions* q) : q_(q) { q_->BeforeProgress(); }
  ~CProgressScope() { q_->AfterProgress(); }
  // Copying is deleted so that no copy can call AfterProgress a second time for one
  // BeforeProgress.
  CProgressScope(const CProgressScope&) = delete;
  CProgressScope& operator=(const CProgressScope&) = delete;

 private:
  ISaveQuestions* q_;
};

// Pairs ArrangeHeapBeforeSave with ArrangeHeapAfterSave the same way; in Write only the VYP save
// runs inside it.
class CHeapScope {
 public:
  explicit CHeapScope(ISaveQuestions* q) : q_(q) { q_->ArrangeHeapBeforeSave(); }
  ~CHeapScope() { q_->ArrangeHeapAfterSave(); }
  CHeapScope(const CHeapScope&) = delete;
  CHeapScope& operator=(const CHeapScope&) = delete;

 private:
  ISaveQuestions* q_;
};

// Only the outcome is set; the other fields keep their defaults, and callers set explained
// themselves once they have shown a message.
TSaveResult Outcome(TSaveOutcome o) {
  TSaveResult r;
  r.outcome = o;
  return r;
}

template <class TTile>
void TrimLayer(const CMangaEngine* engine, TTile& tiles, TTile CMangaLayer::*member) {
  // The copy gets the document's size (at least 1 x 1) and starts clear, so pixels the layer does
  // not cover stay empty before it is copied in at its offset.
  tiles.Resize(std::max(1, engine->width), std::max(1, engine->height));
  tiles.Clear();
  CMangaLayer* layer = engine->ActiveLayer();
  if (!layer) return;
  tiles.Copy(layer->ofsx, layer->ofsy, layer->*member);
}

// Whether every pixel of the 32-bit layer is opaque; a missing tile is not.
bool LayerOpaque(const CMangaLayer* layer) {
  const CImageTile32& img = layer->img32;
  for (int r = 0; r < img.Rows(); ++r) {
    for (int c = 0; c < img.Cols(); ++c) {
      const unsigned char* bits = img.TileBits(c, r);
      if (!bits) return false;
      // Edge tiles are partial: in an image 300 wide, tile column 2 covers 300 - 256 = 44 pixels.
      // Rows are 128 pixels of 4 bytes apart, with alpha in byte 3.
      const int w = std::min(128, img.Width() - c * 128);
      const int h = std::min(128, img.Height() - r * 128);
      for (int y = 0; y < h; ++y) {
        const unsigned char* row = bits + static_cast<size_t>(y) * 128 * 4;
        for (int x = 0; x < w; ++x) {
          if (row[x * 4 + 3] != 255) return false;
        }
      }
    }
  }
  return true;
}

// The export settings dialog: the document size clamped, shown only when there is
// something to choose.
bool ExportDialog(const CMangaEngine* engine, ISaveQuestions* q, int* w, int* h, bool alphaPossible,
                  bool* alphaOn, int* quality) {
  *w = std::clamp(engine->width, 1, kMaxSide);
  *h = std::clamp(engine->height, 1, kMaxSide);
  // A quality of 0 means the format is not JPEG; with no alpha choice either there is nothing to
  // ask, and the clamped document size is used as it is.
  if (*quality == 0 && !alphaPossible) return true;
  return q->ExportDialog(w, h, alphaPossible, alphaOn, quality);
}

// Marked explained so that ShortageTold and the callers add no second message to this one.
TSaveResult NotAvailable(ISaveQuestions* q, TSaveFormat format) {
  q->ShowText(u"Saving as " + SaveFormatName(format) + u" is not available yet.");
  TSaveResult r = Outcome(TSaveOutcome::Failed);
  r.explained = true;
  return r;
}

// A raster layer written straight at its own depth (one layer on the transparent
// background). A null entry sends that depth to the flattened road.
struct TLayerWriterRow {
  TSaveFormat format;
  bool (*write32)(const std::u16string& path, const CImageTile32& layer, ProgressCallback progress, int dpi);
  bool (*write8)(const std::u16string& path, const CImageTile8& layer, ProgressCallback progress, int dpi);
  bool (*write1)(const std::u16string& path, const CImageTile1& layer, ProgressCallback progress, int dpi);
};

// Each row holds 8-bit and 1-bit writers but no 32-bit one, so in this table a single 32-bit layer
// always takes the flattened road. The lambdas reorder arguments into the common signature.
constexpr TLayerWriterRow kLayerWriters[] = {
    {TSaveFormat::Png, nullptr, SavePng8, SavePng1},
    {TSaveFormat::Bmp, nullptr,
     [](const std::u16string& path, const CImageTile8& layer, ProgressCallback progress, int dpi) {
       return SaveBitmap8(layer, path, dpi, progress);
     },
     [](const std::u16string& path, const CImageTile1& layer, ProgressCallback progress, int dpi) {
       return SaveBitmap1(layer, path, dpi, progress);
     }},
    {TSaveFormat::Tiff, nullptr,
     [](const std::u16string& path, const CImageTile8& layer, ProgressCallback progress, int dpi) {
       return SaveTiff8(layer, dpi, path, progress);
     },
     [](const std::u16string& path, const CImageTile1& layer, ProgressCallback progress, int dpi) {
       return SaveTiff1(layer, dpi, path, progress);
     }},
};

// Linear lookup; formats without a row (JPEG, VYP, YRV, PSD) get null and skip the direct road.
const TLayerWriterRow* LayerWriter(TSaveFormat format) {
  for (const TLayerWriterRow& row : kLayerWriters) {
    if (row.format == format) return &row;
  }
  return nullptr;
}

// The document flattened into one 32-bit image: tiled for the formats written from
// tiles, flat for JPEG (composited over white first, since JPEG has no alpha).
struct TFlatWriterRow {
  TSaveFormat format;
  bool (*writeTiled)(const std::u16string& path, const CImageTile32& image, bool alphaOn, int dpi,
                     ProgressCallback progress);
  bool (*writeFlat)(const std::u16string& path, CImage32& image, int quality, int dpi);
};

bool WritePngFlattened(const std::u16string& path, const CImageTile32& image, bool alphaOn, int dpi,
                       ProgressCallback progress) {
  // With alpha on the page is written as 32-bit PNG, otherwise as 24-bit without alpha.
  return alphaOn ? SavePng32(path, image, progress, dpi) : SavePng24(path, image, progress, dpi);
}

bool WriteJpegFlattened(const std::u16string& path, CImage32& image, int quality, int dpi) {
  // The image is composited over opaque white in place before encoding, so transparent areas come
  // out white.
  image.Filter(kFilterOverColor, TBpp32(0xFFFFFFFFu));
  return SaveJpeg(&image, path, quality, dpi);
}

// BMP and TIFF have no alpha: the flattened page is written as 24-bit colour.
bool WriteBmpFlattened(const std::u16string& path, const CImageTile32& image, bool, int dpi,
                       ProgressCallback progress) {
  return SaveBitmap24(image, path, dpi, progress);
}

bool WriteTiffFlattened(const std::u16string& path, const CImageTile32& image, bool, int dpi,
                        ProgressCallback progress) {
  return SaveTiff24(image, dpi, path, progress);
}

// JPEG alone has a flat writer; Write tests writeFlat first and falls back to writeTiled for the
// rest.
constexpr TFlatWriterRow kFlatWriters[] = {
    {TSaveFormat::Png, WritePngFlattened, nullptr},
    {TSaveFormat::Bmp, WriteBmpFlattened, nullptr},
    {TSaveFormat::Tiff, WriteTiffFlattened, nullptr},
    {TSaveFormat::Jpeg, nullptr, WriteJpegFlattened},
};

const TFlatWriterRow* FlatWriter(TSaveFormat format) {
  for (const TFlatWriterRow& row : kFlatWriters) {
    if (row.format == format) return &row;
  }
  return nullptr;
}

void ShowNoMemory(ISaveQuestions* q, int w, int h) {
  // Estimate at 4 bytes per pixel, in whole megabytes: 8000 x 6000 gives 192000000 bytes, and
  // dividing by 1048576 truncates 183.1 to 183 MB. The digits are ASCII, so each is widened one
  // char at a time.
  const int64_t mb = static_cast<int64_t>(w) * h * 4 / 1048576;
  const std::string digits = std::to_string(mb);
  const std::u16string suffix = u"\n\n" + std::u16string(digits.begin(), digits.end()) + u" MB";
  NoteMemoryShortageShown();
  q->ShowMessage(kSaveMsgNoMemory, suffix);
}

}  // namespace

// Only ASCII A to Z are lowered, so ".PNG" becomes ".png" and any other character is left as it
// is.
std::u16string LowerFileExt(const std::u16string& path) {
  std::u16string ext = GetFileExt(path);
  for (char16_t& c : ext) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return ext;
}

// Expects a lower-case extension that includes the dot; both spellings of TIFF and JPEG are
// accepted, and anything else gives None.
TSaveFormat SaveFormatOf(const std::u16string& e) {
  if (e == u".vyp") return TSaveFormat::Vyp;
  if (e == u".yrv") return TSaveFormat::Yrv;
  if (e == u".psd") return TSaveFormat::Psd;
  if (e == u".png") return TSaveFormat::Png;
  if (e == u".bmp") return TSaveFormat::Bmp;
  if (e == u".tif" || e == u".tiff") return TSaveFormat::Tiff;
  if (e == u".jpg" || e == u".jpeg") return TSaveFormat::Jpeg;
  return TSaveFormat::None;
}

std::u16string SaveFormatName(TSaveFormat format) {
  switch (format) {
    case TSaveFormat::Vyp: return u"VYP";
    case TSaveFormat::Yrv: return u"YRV";
    case TSaveFormat::Psd: return u"PSD";
    case TSaveFormat::Png: return u"PNG";
    case TSaveFormat::Bmp: return u"BMP";
    case TSaveFormat::Tiff: return u"TIFF";
    case TSaveFormat::Jpeg: return u"JPEG";
    case TSaveFormat::None: break;
  }
  return u"";
}

// Label|pattern pairs in the order VYP, YRV, PSD, PNG, BMP, JPEG, TIFF, matching the 1-based
// indexes SaveFilterIndex returns.
std::u16string SaveDialogFilter() {
  return std::u16string(u"tavrik+") + u" (*.vyp)|*.vyp|" + u"tavrik+" +
         u" (*.yrv+.yrvbin)|*.yrv|PSD (*.psd)|*.psd|PNG (*.png)|*.png|BMP (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg|TIFF "
         u"(*.tif)|*.tif";
}

// 1-based filter index; "Untitled", VYP and unknown extensions select the first entry.
int SaveFilterIndex(const std::u16string& path) {
  if (path == u"Untitled") return 1;
  switch (SaveFormatOf(LowerFileExt(path))) {
    case TSaveFormat::Tiff: return 7;
    case TSaveFormat::Jpeg: return 6;
    case TSaveFormat::Bmp: return 5;
    case TSaveFormat::Png: return 4;
    case TSaveFormat::Psd: return 3;
    case TSaveFormat::Yrv: return 2;
    default: return 1;
  }
}

void TrimLayer32(const CMangaEngine* engine, CImageTile32& tiles) { TrimLayer(engine, tiles, &CMangaLayer::img32); }
void TrimLayer8(const CMangaEngine* engine, CImageTile8& tiles) { TrimLayer(engine, tiles, &CMangaLayer::img8); }
void TrimLayer1(const CMangaEngine* engine, CImageTile1& tiles) { TrimLayer(engine, tiles, &CMangaLayer::img1); }

bool CheckDriveAlive(const std::u16string& path) {
  // Only paths starting with two slashes are probed; any other path counts as reachable without
  // touching the disk.
  if (path.size() < 2 || path[0] != u'/' || path[1] != u'/') return true;
  std::string folder;
  const std::u16string f = GetFileFolder(path);
  // A path without a folder is probed in the current directory.
  if (!ToNativePath(f.empty() ? std::u16string(u"./") : f, folder)) return false;
  // O_EXCL: the probe can never open, let alone truncate, a file that exists.
  for (int attempt = 0; attempt < 16; ++attempt) {
    // Named as a save's temporary file is, so that one left by a kill is cleared away.
    const std::string name = TempFileName(folder, "probe");
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
      close(fd);
      unlink(name.c_str());
      return true;
    }
    // Any error other than a name collision means the folder cannot be written; after 16
    // collisions in a row the probe gives up and reports false as well.
    if (errno != EEXIST) return false;
  }
  return false;
}

// Each setting is changed only when the config holds it. JPEG quality is clamped to 5..95 (100
// becomes 95), and a folder name that is not a plain file name, or is "." or "..", leaves the
// current value.
void LoadSaveOptions(const CConfigFile& config, const std::string& folder, TSaveOptions* options) {
  if (!options) return;
  TSideFileSettings& side = options->side;
  int quality = options->jpegQuality;
  if (ConfigGetNum(config, folder, "JpegQuality", quality)) options->jpegQuality = std::clamp(quality, 5, 95);
  ConfigGetBool(config, folder, "AutoBackup", side.autoBackup);
  ConfigGetBool(config, folder, "ThumbSave", side.thumbSave);
  ConfigGetBool(config, folder, "ThumbFolder", side.thumbFolder);
  ConfigGetBool(config, folder, "TextSave", side.textSave);
  ConfigGetNum(config, folder, "ThumbWidth", side.thumbWidth);
  for (auto [key, target] : {std::pair<const char*, std::u16string*>{"AutoBackupFolderName", &side.backupFolderName},
                             {"ThumbFolderName", &side.thumbFolderName}}) {
    std::u16string name;
    if (ConfigGetStrW(config, folder, key, name) && IsGoodFilename(name) && name != u"." && name != u"..") {
      *target = name;
    }
  }
}

// Unlike LoadSaveOptions, an unusable folder name is replaced by the default of a fresh
// TSideFileSettings rather than the previous value.
void SetSaveOptions(TSaveOptions* options, int jpegQuality, const TSideFileSettings& side) {
  if (!options) return;
  const TSideFileSettings defaults;
  options->jpegQuality = std::clamp(jpegQuality, 5, 95);
  options->side = side;
  const auto plainName = [](const std::u16string& name) {
    return IsGoodFilename(name) && name != u"." && name != u"..";
  };
  if (!plainName(side.backupFolderName)) options->side.backupFolderName = defaults.backupFolderName;
  if (!plainName(side.thumbFolderName)) options->side.thumbFolderName = defaults.thumbFolderName;
}

namespace {

TSaveResult Write(CMangaEngine* engine, const std::u16string& path, TSaveFormat format, ISaveQuestions* q,
                  TSaveOptions* o) {
  CMangaLayer* layer = engine->ActiveLayer();
  const int layerCount = engine->layers.Count();
  const int dpi = engine->dpi;

  // The single raster layer on the transparent background goes out at its own depth.
  const TLayerWriterRow* direct = LayerWriter(format);
  // The direct road needs exactly one layer, the transparent background and a table writer for
  // that layer's depth; otherwise Write goes on to the format roads.
  if (direct && layer && layerCount == 1 && engine->checkerBG &&
      ((layer->type == kLayer32bpp && direct->write32) || (layer->type == kLayer8bpp && direct->write8) ||
       (layer->type == kLayer1bpp && direct->write1))) {
    // A layer that exactly covers the document is written from its own tiles, with no trimmed
    // copy.
    const bool inPlace = layer->ofsx == 0 && layer->ofsy == 0 && layer->Width() == engine->width &&
                         layer->Height() == engine->height;
    CProgressScope progress(q);
    // A trimmed copy that ran short is not the layer: nothing is written then.
    const CMemoryWatch watch;
    bool ok;
    if (layer->type == kLayer32bpp) {
      CImageTile32 trimmed;
      if (!inPlace) TrimLayer32(engine, trimmed);
      // The shortage test comes first and && skips the writer, so a copy left incomplete by a
      // shortage is never written.
      ok = !watch.Short() && direct->write32(path, inPlace ? layer->img32 : trimmed, o->progress, dpi);
    } else if (layer->type == kLayer8bpp) {
      CImageTile8 trimmed;
      if (!inPlace) TrimLayer8(engine, trimmed);
      ok = !watch.Short() && direct->write8(path, inPlace ? layer->img8 : trimmed, o->progress, dpi);
    } else {
      CImageTile1 trimmed;
      if (!inPlace) TrimLayer1(engine, trimmed);
      ok = !watch.Short() && direct->write1(path, inPlace ? layer->img1 : trimmed, o->progress, dpi);
    }
    return Outcome(ok ? TSaveOutcome::Saved : TSaveOutcome::Failed);
  }

  if (format == TSaveFormat::Vyp || format == TSaveFormat::Yrv) {
    CProgressScope progress(q);
    // A caller may fix the time used for backup naming through o->now; otherwise the current local
    // time is used.
    const std::tm* now = o->now;
    std::tm local{};
    if (!now) {
      const std::time_t t = std::time(nullptr);
      localtime_r(&t, &local);
      now = &local;
    }
    const std::u16string ext = format == TSaveFormat::Vyp ? u".vyp" : u".yrv";
    // A failed backup is only reported; the save itself goes on.
    if (BackupAuto(o->side, path, ext, *now, nullptr) == TBackupResult::Failed) {
      q->ShowMessage(kSaveMsgBackupFailed, u"");
    }
    bool ok;
    CYRVSaveInfo info;
    if (format == TSaveFormat::Vyp) {
      CHeapScope heap(q);
      ok = SaveVYPProject(engine, path, true, o->progress, &info);
    } else {
      ok = SaveYRVProject(engine, path, true, o->progress, &info);
    }
    // Only this message is shown here; any other failure returns unexplained and is left to
    // ShortageTold and the callers.
    if (!ok && info.message == YRVTooLargeMessage()) {
      // No disk would help: the document itself is past what the format holds.
      q->ShowText(info.message);
      TSaveResult r = Outcome(TSaveOutcome::Failed);
      r.explained = true;
      return r;
    }
    if (!ok) return Outcome(TSaveOutcome::Failed);
    // The document is in its file: a thumbnail or text file that runs short is
    // left out, and never turns the save into a failure.
    AfterChange([&] { SaveThumbAuto(o->side, engine, path); });
    AfterChange([&] { SaveTextAuto(o->side, engine, path); });
    return Outcome(TSaveOutcome::Saved);
  }

  if (format == TSaveFormat::Psd) {
    TPSDSaveChoice choice;
    // The colour option is offered only when a coloured layer exists and combining only with more
    // than one layer; cancelling returns before any progress is shown.
    choice.colorEnabled = engine->IncludeColoredLayer();
    choice.combineEnabled = layerCount > 1;
    if (!q->PSDOptionDialog(&choice)) return Outcome(TSaveOutcome::Cancelled);
    CProgressScope progress(q);
    return Outcome(ExportPSD(engine, path, choice, o->progress) ? TSaveOutcome::Saved : TSaveOutcome::Failed);
  }

  // The flattened image.
  bool alphaPossible = format == TSaveFormat::Png && engine->checkerBG;
  bool alphaOn = alphaPossible;
  int quality = format == TSaveFormat::Jpeg ? o->jpegQuality : 0;
  // A single fully opaque 32-bit layer offers no alpha; a single 8-bit or 1-bit layer keeps the
  // offer but starts with it off. With several layers the user must agree to merge first.
  if (layerCount == 1 && layer) {
    if (layer->type == kLayer32bpp) {
      if (LayerOpaque(layer)) alphaPossible = alphaOn = false;
    } else {
      alphaOn = false;
    }
  } else if (layerCount > 1) {
    if (!q->MergeQuestion()) return Outcome(TSaveOutcome::Cancelled);
  }
  // Ask nothing about a format that cannot be written yet.
  const TFlatWriterRow* writer = FlatWriter(format);
  if (!writer) return NotAvailable(q, format);

  int w = 0;
  int h = 0;
  if (!ExportDialog(engine, q, &w, &h, alphaPossible, &alphaOn, &quality)) return Outcome(TSaveOutcome::Cancelled);
  CRasterizeOption option;
  // A default TBpp32 background when alpha is on, otherwise the document's background colour.
  option.background = alphaOn ? TBpp32() : engine->bgColor;
  if (writer->writeFlat) {
    CImage32 image;
    // A failed resize, or one that does not reach the requested size, is reported as no memory and
    // returns Cancelled rather than Failed.
    if (!image.Resize(w, h) || image.width != w || image.height != h) {
      ShowNoMemory(q, w, h);
      return Outcome(TSaveOutcome::Cancelled);
    }
    CProgressScope progress(q);
    if (!engine->raster || !engine->raster->Rasterize(&image, &option, o->progress)) {
      return Outcome(TSaveOutcome::Failed);
    }
    if (!writer->writeFlat(path, image, quality, dpi)) return Outcome(TSaveOutcome::Failed);
    // A quality changed in the dialog is kept in the options only after a successful write.
    if (quality != 0) o->jpegQuality = quality;
    return Outcome(TSaveOutcome::Saved);
  }
  CImageTile32 image;
  if (!image.Resize(w, h)) {
    ShowNoMemory(q, w, h);
    return Outcome(TSaveOutcome::Cancelled);
  }
  CProgressScope progress(q);
  // The tiled road rasterizes rows 0 to the document height into the tiled image.
  if (!engine->raster || !engine->raster->Rasterize(&image, &option, 0, engine->height, o->progress)) {
    return Outcome(TSaveOutcome::Failed);
  }
  const bool ok = writer->writeTiled(path, image, alphaOn, dpi, o->progress);
  return Outcome(ok ? TSaveOutcome::Saved : TSaveOutcome::Failed);
}

// A save that runs out of memory anywhere (a writer's buffers, an encoder, a band of
// a threaded call, a name or message on its way) fails whole, the previous file
// untouched, and says so once: it is not the disk the user should look at.
template <class F>
TSaveResult ShortageTold(ISaveQuestions* questions, F&& save) {
  // A result is reported only when it is not saved, carries no message yet and the watch saw
  // memory run short; otherwise it passes through unchanged.
  const CMemoryWatch watch;
  TSaveResult result = ShortageSafe(save, Outcome(TSaveOutcome::Failed));
  if (result.outcome != TSaveOutcome::Saved && !result.explained && watch.Short()) {
    if (!watch.Shown()) {
      // Memory may still be short: the text kept from start-up stands in for one
      // that cannot be made.
      std::u16string text;
      const std::u16string& shown = watch.TextOrKept(text);
      NoteMemoryShortageShown();
      questions->ShowText(shown);
    }
    result.explained = true;
  }
  return result;
}

TSaveResult ExportUnguarded(CMangaEngine* engine, CMangaUndo* undo, const std::u16string& path,
                            const std::u16string& extension, ISaveQuestions* questions, TSaveOptions* options) {
  // The scroll cache is cleared before anything else.
  questions->ClearScrollCache();
  if (!CheckDriveAlive(path)) {
    questions->ShowText(u"Access Failed\n\n" + GetFileFolder(path));
    return Outcome(TSaveOutcome::Cancelled);
  }
  const TSaveFormat format = SaveFormatOf(extension);
  // An unknown extension fails here without a message; SaveProject checks first and shows one.
  if (format == TSaveFormat::None) return Outcome(TSaveOutcome::Failed);
  // The document's new title is had before the file is replaced: nothing after
  // that may fail the save.
  std::u16string title = path;
  const TSaveResult result = Write(engine, path, format, questions, options);
  // Only a saved result renames the document, clears modified and zeroes the undo change count;
  // undo may be null.
  if (result.Saved()) {
    engine->title.swap(title);
    engine->modified = false;
    if (undo) undo->changeCount = 0;
  }
  return result;
}

}  // namespace

TSaveResult ExportProject(CMangaEngine* engine, CMangaUndo* undo, const std::u16string& path,
                          const std::u16string& extension, ISaveQuestions* questions, TSaveOptions* options) {
  // A null engine, questions or options fails at once, with no message.
  if (!engine || !questions || !options) return Outcome(TSaveOutcome::Failed);
  return ShortageTold(questions, [&] { return ExportUnguarded(engine, undo, path, extension, questions, options); });
}

TSaveResult SaveProject(CMangaEngine* engine, CMangaUndo* undo, const std::u16string& path,
                        ISaveQuestions* questions, TSaveOptions* options) {
  if (!engine || !questions || !options) return Outcome(TSaveOutcome::Failed);
  return ShortageTold(questions, [&] {
    // SaveProject lowers the extension itself; ExportProject passes the caller's extension
    // straight to SaveFormatOf, which matches only lower-case text with its dot.
    const std::u16string ext = LowerFileExt(path);
    if (SaveFormatOf(ext) == TSaveFormat::None) {
      questions->ShowMessage(kSaveMsgCannotOverwrite, u"");
      TSaveResult r = Outcome(TSaveOutcome::Failed);
      r.explained = true;
      return r;
    }
    return ExportUnguarded(engine, undo, path, ext, questions, options);
  });
}

}  // namespace sarn
