// Reading and writing files while memory runs out. Each reader and each writer runs
// while allocations fail from the n-th call on (once, for good, and for good for
// large blocks only, the way an address-space ceiling bites). In this executable
// every allocation of the process asks the failing switch: the engine's own, operator
// new, and malloc with its kin, so zlib, libpng, libjpeg, libtiff and the C library
// run short too. A read either is refused, with the shortage noted (so that the
// message is "Not enough memory", not a damaged file), or gives exactly what it
// gives with memory there. A write over an older file either is refused, with the
// older file byte for byte, no temporary file left beside it, the document still
// marked as changed and "Not enough memory" said once; or is done, with a file that
// reads back, with memory there, as the file saved with memory there does.

#include <dirent.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/files/vyp_project.h"
#include "engine/files/yrv_project.h"
#include "engine/files/yrv_thumb.h"
#include "engine/imageio/psd_reader.h"
#include "engine/ops/image_import.h"
#include "engine/ops/open_image.h"
#include "engine/ops/save_road.h"
#include "engine/palettes/brush_list_file.h"
#include "engine/palettes/brush_size_list.h"
#include "engine/palettes/palette_file.h"
#include "engine/util/config_file.h"
#include "engine/util/manga_string.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/native_path.h"
#include "engine/util/path_util.h"
#include "engine/util/refused_allocations.h"
#include "tests/engine/ops/ops_fixture.h"
#include "tests/engine/ops/table_rows.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing::COpsDoc;
using testing_util::CScratchFolder;

constexpr int kPageWidth = 320;
constexpr int kPageHeight = 240;

// ---- the page: a 32-bit layer of noise, a translucent 32-bit layer of noise over
// its left half, an 8-bit layer of noise.

void Page(COpsDoc& d) {
  CMangaEngine& e = d.doc;
  size_t at = 0;
  int index = 0;
  testing::NoiseTiles(e.LayerAt(0)->img32, 1 << 20, &at);
  e.SetActive(0);
  CMangaLayer* half = e.AddLayer32(&index, false, false);
  testing::NoiseTiles(half->img32, (half->img32.Cols() + 1) / 2, &at);
  half->alpha = 160;
  testing::NoiseTiles(e.AddLayer8(&index, false)->img8, 1 << 20, &at);
  for (int i = 0; i < e.layers.Count(); ++i) e.LayerAt(i)->OnUpdate();
  e.SetActive(0);
  e.UpdateCopy();
  e.modified = true;
}

// ---- files on disk

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PutBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* e = readdir(dir)) {
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Every file of the folder with its bytes.
std::vector<std::pair<std::string, std::string>> FolderFiles(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string& name : FolderNames(folder)) files.emplace_back(name, Bytes(folder + name));
  return files;
}

// ---- what a read gives

template <class TImage>
std::vector<uint32_t> ImagePixels(const TImage& image) {
  std::vector<uint32_t> out;
  out.reserve(size_t(image.width) * size_t(image.height) + 2);
  out.push_back(uint32_t(image.width));
  out.push_back(uint32_t(image.height));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const auto p = image.PixelGet(x, y);
      if constexpr (std::is_same_v<TImage, CImage32>)
        out.push_back(p.Word());
      else if constexpr (std::is_same_v<TImage, CImage8>)
        out.push_back(p.v);
      else
        out.push_back(p.Bit());
    }
  }
  return out;
}

template <class TTile>
std::vector<uint32_t> TilePixels(const TTile& image) {
  std::vector<uint32_t> out{uint32_t(image.Width()), uint32_t(image.Height())};
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const auto p = image.PixelGet(x, y);
      if constexpr (TTile::kIs32)
        out.push_back(p.Word());
      else if constexpr (TTile::kIs8)
        out.push_back(p.v);
      else
        out.push_back(p.Bit());
    }
  }
  return out;
}

// Everything a read handed back, as numbers: sizes, kinds, properties and pixels.
struct TRead {
  bool ok = false;
  std::vector<std::vector<uint32_t>> parts;
  bool operator==(const TRead&) const = default;
};

void PageParts(const CMangaEngine& e, TRead* r) {
  r->parts.push_back({uint32_t(e.width), uint32_t(e.height), uint32_t(e.dpi), uint32_t(e.ActiveIndex()),
                      uint32_t(e.layers.Count())});
  for (int i = 0; i < e.layers.Count(); ++i) {
    const CMangaLayer& l = *e.LayerAt(i);
    r->parts.push_back({uint32_t(l.type), uint32_t(l.ofsx), uint32_t(l.ofsy), uint32_t(l.mode), l.alpha,
                        uint32_t(l.visible), uint32_t(l.parentId), uint32_t(l.id), uint32_t(l.color.Word())});
    r->parts.push_back(std::vector<uint32_t>(l.name.begin(), l.name.end()));
    if (l.type == kLayer32bpp || l.type == kLayerText) r->parts.push_back(TilePixels(l.img32));
    if (l.type == kLayer8bpp) r->parts.push_back(TilePixels(l.img8));
    if (l.type == kLayer1bpp) r->parts.push_back(TilePixels(l.img1));
  }
}

using FRead = std::function<TRead(const std::u16string& path)>;

TRead ReadImage(const std::u16string& path) {
  TRead r;
  CImage32 i32;
  CImage8 i8;
  CImage1 i1;
  int depth = 0;
  int dpi = 0;
  r.ok = OpenImage(path, i32, i8, i1, &depth, &dpi);
  if (!r.ok) return r;
  r.parts.push_back({uint32_t(depth), uint32_t(dpi)});
  if (depth == 1)
    r.parts.push_back(ImagePixels(i1));
  else if (depth == 8)
    r.parts.push_back(ImagePixels(i8));
  else
    r.parts.push_back(ImagePixels(i32));
  return r;
}

TRead ReadPsdMerged(const std::u16string& path) {
  TRead r;
  CImage32 image;
  r.ok = OpenPSD(path, &image);
  if (r.ok) r.parts.push_back(ImagePixels(image));
  return r;
}

TRead ReadPsdLayers(const std::u16string& path) {
  TRead r;
  COpsDoc d(8, 8);
  TPSDOpenInfo info;
  r.ok = OpenPSD(path, &d.doc, false, false, nullptr, &info);
  if (r.ok) {
    r.parts.push_back({uint32_t(info.layersUnread), uint32_t(info.tooManyLayers)});
    PageParts(d.doc, &r);
  }
  return r;
}

TRead ReadNative(const std::u16string& path) {
  TRead r;
  COpsDoc d(8, 8);
  CYRVOpenInfo info;
  r.ok = OpenVYPProject(&d.doc, path, nullptr, &info, nullptr);
  if (r.ok) PageParts(d.doc, &r);
  return r;
}

// The split form: the document's XML and its records beside it, as the open road
// reads them.
TRead ReadNativeSplit(const std::u16string& path) {
  TRead r;
  COpsDoc d(8, 8);
  CYRVOpenInfo info;
  const std::u16string records = ChangeFileExt(path, u".yrvbin");
  std::string native;
  if (!ToNativePath(records, native)) return r;
  const std::string bytes = Bytes(native);
  r.ok = !bytes.empty() &&
         OpenYRVProject(&d.doc, path, records, 0, static_cast<int>(bytes.size()), nullptr, &info, nullptr);
  if (r.ok) PageParts(d.doc, &r);
  return r;
}

// The picture the file and project panels show of a native file: its stored
// thumbnail.
TRead ReadNativeThumb(const std::u16string& path) {
  TRead r;
  CImage32 image;
  int w = 0, h = 0;
  r.ok = OpenVYPThumb(&image, path, &w, &h);
  if (r.ok) r.parts = {{uint32_t(w), uint32_t(h)}, ImagePixels(image)};
  return r;
}

// ---- saving

class CSaveAnswers final : public ISaveQuestions {
 public:
  // Every question answered yes: merged for the flat formats, with transparency
  // where it is offered, layered for PSD.
  bool ExportDialog(int*, int*, bool, bool*, int*) override { return true; }
  bool MergeQuestion() override { return true; }
  bool PSDOptionDialog(TPSDSaveChoice* choice) override {
    choice->combine = false;
    return true;
  }
  // Counts the messages, the memory message apart. It allocates nothing itself: it
  // may be called while allocations still fail.
  void ShowMessage(int id, const std::u16string&) override {
    ++messages;
    memory += id == kSaveMsgNoMemory;
  }
  void ShowText(const std::u16string& text) override {
    ++messages;
    memory += text.compare(0, 17, u"Not enough memory") == 0;
  }
  int messages = 0;
  int memory = 0;
};

TSaveResult Save(COpsDoc& d, const std::u16string& path, CSaveAnswers* answers, TSaveOptions* options) {
  return SaveProject(&d.doc, &d.undo, path, answers, options);
}

// ---- the formats

struct TFormat {
  const char* name;
  const char* extension;  // the file saved and read
  FRead read;
};

const TFormat kReads[] = {
    {"jpeg", ".jpg", ReadImage},           {"png", ".png", ReadImage},
    {"tiff", ".tif", ReadImage},           {"bmp", ".bmp", ReadImage},
    {"psd merged", ".psd", ReadPsdMerged}, {"psd layers", ".psd", ReadPsdLayers},
    {"native", ".vyp", ReadNative},        {"native thumbnail", ".vyp", ReadNativeThumb},
};

const TFormat kWrites[] = {
    {"jpeg", ".jpg", ReadImage},
    {"png", ".png", ReadImage},
    {"tiff", ".tif", ReadImage},
    {"bmp", ".bmp", ReadImage},
    {"psd layers", ".psd", ReadPsdLayers},
    {"native", ".vyp", ReadNative},
    {"native split", ".yrv", ReadNativeSplit},
};

// The files of the page, saved once with memory there.
struct TSaved {
  CScratchFolder folder;
  std::string Path(const char* extension) const { return folder.Native("page") + extension; }
  TSaved() {
    for (const TFormat& f : kWrites) {
      COpsDoc d(kPageWidth, kPageHeight);
      Page(d);
      CSaveAnswers answers;
      TSaveOptions options;
      EXPECT_TRUE(Save(d, utf8_to_unicode(Path(f.extension)), &answers, &options).Saved()) << f.name;
    }
  }
};

const TSaved& Saved() {
  static const TSaved saved;
  return saved;
}

using testing::TSchedule;

const TSchedule kSchedules[] = {
    {"OneCall", 1, 0},
    {"EveryLaterCall", -1, 0},
    {"Blocks72K", -1, 72 << 10},
};

// Every call at first, then further and further apart, as the undo table does.
int64_t NextCount(int64_t n, const TSchedule& s) {
  const int64_t dense = 32;
  const int64_t spread = s.count == 1 ? 10 : 6;
  return n < dense ? n + 1 : n + 1 + n / spread;
}

std::string CaseName(const char* format, const TSchedule& s) {
  return testing::CamelName(format) + "_" + s.name;
}

// A row of a table under one schedule; the switch is disarmed whatever ends the run.
class CShortRun : public ::testing::TestWithParam<std::tuple<size_t, size_t>> {
 protected:
  void TearDown() override { RefuseAllocations(0); }
};

// Each of `rows` rows under each schedule.
std::vector<std::tuple<size_t, size_t>> Cases(size_t rows) {
  std::vector<std::tuple<size_t, size_t>> out;
  for (size_t row = 0; row < rows; ++row)
    for (size_t k = 0; k < std::size(kSchedules); ++k) out.emplace_back(row, k);
  return out;
}

// ---- reads

class ReadMemory : public CShortRun {};

TEST_P(ReadMemory, AShortReadIsRefusedAsAShortageOrGivesTheFileExactly) {
  const TFormat& format = kReads[std::get<0>(GetParam())];
  const TSchedule& schedule = kSchedules[std::get<1>(GetParam())];
  const std::u16string path = utf8_to_unicode(Saved().Path(format.extension));
  const TRead whole = format.read(path);
  ASSERT_TRUE(whole.ok) << "the file does not read with memory there";

  bool ended = false;
  for (int64_t n = 0; !ended && n < 2000000; n = NextCount(n, schedule)) {
    SCOPED_TRACE("failing from allocation " + std::to_string(n));
    const CMemoryWatch watch;
    RefuseAllocations(schedule.count, n, schedule.minBytes);
    TRead got = ShortageSafe([&] { return format.read(path); });
    const int64_t refused = AllocationsRefused();
    RefuseAllocations(0);
    ended = refused == 0;
    if (got.ok) {
      ASSERT_TRUE(got == whole) << "a read that ran short gave something other than the file";
    } else {
      ASSERT_GT(refused, 0) << "refused with memory there";
      ASSERT_TRUE(watch.Short()) << "a read that ran out of memory was not told as a shortage";
    }
  }
  EXPECT_TRUE(ended) << "still failing after the last count tried";
}

INSTANTIATE_TEST_SUITE_P(Files, ReadMemory, ::testing::ValuesIn(Cases(std::size(kReads))),
                         [](const auto& info) {
                           return CaseName(kReads[std::get<0>(info.param)].name,
                                           kSchedules[std::get<1>(info.param)]);
                         });

// ---- writes

class WriteMemory : public CShortRun {};

TEST_P(WriteMemory, AShortSaveKeepsTheOlderFileOrWritesTheWholePage) {
  const TFormat& format = kWrites[std::get<0>(GetParam())];
  const TSchedule& schedule = kSchedules[std::get<1>(GetParam())];
  const TRead whole = format.read(utf8_to_unicode(Saved().Path(format.extension)));
  ASSERT_TRUE(whole.ok);

  CScratchFolder folder;
  const std::string target = folder.Native("page") + format.extension;
  const std::u16string wideTarget = utf8_to_unicode(target);
  const std::string older = "the artist's older file, which a failed save must leave as it is";
  // The split form's record file is the older one's too.
  const std::string companion = folder.Native("page.yrvbin");

  bool ended = false;
  for (int64_t n = 0; !ended && n < 2000000; n = NextCount(n, schedule)) {
    SCOPED_TRACE("failing from allocation " + std::to_string(n));
    PutBytes(target, older);
    if (std::strcmp(format.extension, ".yrv") == 0) PutBytes(companion, older + " (records)");
    COpsDoc d(kPageWidth, kPageHeight);
    Page(d);
    const auto filesBefore = FolderFiles(folder.Native());
    CSaveAnswers answers;
    TSaveOptions options;

    RefuseAllocations(schedule.count, n, schedule.minBytes);
    const TSaveResult result = Save(d, wideTarget, &answers, &options);
    const int64_t refused = AllocationsRefused();
    RefuseAllocations(0);
    ended = refused == 0;

    const auto filesAfter = FolderFiles(folder.Native());
    ASSERT_EQ(filesAfter.size(), filesBefore.size()) << "a file was left beside the target";
    if (result.Saved()) {
      EXPECT_EQ(answers.messages, 0);
      EXPECT_FALSE(d.doc.modified);
      ASSERT_TRUE(format.read(wideTarget) == whole) << "a save said done for a file that is not the page";
    } else {
      ASSERT_GT(refused, 0) << "refused with memory there";
      ASSERT_TRUE(filesAfter == filesBefore) << "a refused save changed the older file";
      EXPECT_TRUE(d.doc.modified) << "a refused save marked the document as saved";
      EXPECT_EQ(answers.memory, 1) << "the shortage was not said once";
      EXPECT_EQ(answers.messages, answers.memory) << "a shortage was told as something else";
    }
    if (HasFailure()) return;
  }
  EXPECT_TRUE(ended) << "still failing after the last count tried";
}

INSTANTIATE_TEST_SUITE_P(Files, WriteMemory, ::testing::ValuesIn(Cases(std::size(kWrites))),
                         [](const auto& info) {
                           return CaseName(kWrites[std::get<0>(info.param)].name,
                                           kSchedules[std::get<1>(info.param)]);
                         });

// ---- the settings files: written whole over the older one, or not at all

struct TSettingsFile {
  const char* name;
  std::function<bool(const std::u16string& path)> save;
};

const TSettingsFile kSettingsFiles[] = {
    {"palette",
     [](const std::u16string& path) {
       std::vector<CMangaPalette> list(6);
       for (size_t i = 0; i < list.size(); ++i) {
         list[i].color = Bpp32(0xFF000000u | uint32_t(i * 0x102030u));
         list[i].name = u"slot " + std::u16string(1, char16_t(u'1' + i));
       }
       return SavePalette(path, list);
     }},
    {"brush sizes",
     [](const std::u16string& path) {
       return SaveBrushSize(path, {1, 2.5, 4, 8, 16, 32, 64});
     }},
    {"brush list",
     [](const std::u16string& path) {
       std::vector<CBrushInfo> brushes(4);
       for (size_t i = 0; i < brushes.size(); ++i)
         brushes[i].name = u"brush " + std::u16string(1, char16_t(u'a' + i));
       return SaveBrush(path, brushes, {}, 2);
     }},
    {"settings",
     [](const std::u16string& path) {
       CConfigFile config;
       for (int i = 0; i < 40; ++i)
         ConfigSetNum(config, "Folder" + std::to_string(i % 4), "Value" + std::to_string(i), i * 7);
       return config.Save(path);
     }},
};

class SettingsFileMemory : public CShortRun {};

TEST_P(SettingsFileMemory, AShortSaveKeepsTheOlderFileOrWritesItWhole) {
  const TSettingsFile& file = kSettingsFiles[std::get<0>(GetParam())];
  const TSchedule& schedule = kSchedules[std::get<1>(GetParam())];
  CScratchFolder folder;
  ASSERT_TRUE(file.save(folder.Wide("whole.xml")));
  const std::string whole = Bytes(folder.Native("whole.xml"));
  const std::string target = folder.Native("file.xml");
  const std::u16string wideTarget = utf8_to_unicode(target);
  const std::string older = "<older/>";

  bool ended = false;
  for (int64_t n = 0; !ended && n < 2000000; n = NextCount(n, schedule)) {
    SCOPED_TRACE("failing from allocation " + std::to_string(n));
    PutBytes(target, older);
    const std::vector<std::string> namesBefore = FolderNames(folder.Native());
    const CMemoryWatch watch;
    RefuseAllocations(schedule.count, n, schedule.minBytes);
    // Where a command enters the engine, std::bad_alloc is caught as the windows do.
    const bool saved = ShortageSafe([&] { return file.save(wideTarget); });
    const int64_t refused = AllocationsRefused();
    RefuseAllocations(0);
    ended = refused == 0;
    ASSERT_EQ(FolderNames(folder.Native()), namesBefore) << "a file was left beside the target";
    if (saved) {
      ASSERT_EQ(Bytes(target), whole) << "a save said done for a file that is not whole";
    } else {
      ASSERT_GT(refused, 0) << "refused with memory there";
      ASSERT_EQ(Bytes(target), older) << "a refused save changed the older file";
      ASSERT_TRUE(watch.Short()) << "a save that ran out of memory was not told as a shortage";
    }
  }
  EXPECT_TRUE(ended) << "still failing after the last count tried";
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsFileMemory, ::testing::ValuesIn(Cases(std::size(kSettingsFiles))),
                         [](const auto& info) {
                           return CaseName(kSettingsFiles[std::get<0>(info.param)].name,
                                           kSchedules[std::get<1>(info.param)]);
                         });

// ---- files dropped on a page: a new layer whole, or the page and its history as
// they were

const char* const kDropped[] = {".jpg", ".png", ".tif", ".bmp", ".vyp"};

class FileDropMemory : public CShortRun {};

TEST_P(FileDropMemory, AShortDropAddsTheFileWholeOrNothing) {
  const char* extension = kDropped[std::get<0>(GetParam())];
  const TSchedule& schedule = kSchedules[std::get<1>(GetParam())];
  const std::u16string path = utf8_to_unicode(Saved().Path(extension));
  const auto page = [](const COpsDoc& d) {
    TRead r;
    PageParts(d.doc, &r);
    return r;
  };
  TRead before, after;
  {
    COpsDoc d(kPageWidth, kPageHeight);
    Page(d);
    before = page(d);
    ASSERT_NE(AddLayerFile(&d.hub, path), 0);
    after = page(d);
    ASSERT_EQ(d.undo.steps, 1);
  }

  bool ended = false;
  for (int64_t n = 0; !ended && n < 2000000; n = NextCount(n, schedule)) {
    SCOPED_TRACE("failing from allocation " + std::to_string(n));
    COpsDoc d(kPageWidth, kPageHeight);
    Page(d);
    const CMemoryWatch watch;
    RefuseAllocations(schedule.count, n, schedule.minBytes);
    const TFormUpdateFlag added = AddLayerFile(&d.hub, path);
    const int64_t refused = AllocationsRefused();
    RefuseAllocations(0);
    ended = refused == 0;
    if (added != 0) {
      ASSERT_TRUE(page(d) == after) << "a drop that ran short added something other than the file";
      ASSERT_EQ(d.undo.steps, 1);
    } else {
      ASSERT_GT(refused, 0) << "refused with memory there";
      ASSERT_TRUE(page(d) == before) << "a refused drop changed the page";
      ASSERT_EQ(d.undo.steps, 0) << "a refused drop left a step behind";
      ASSERT_TRUE(watch.Short()) << "a drop that ran out of memory was not told as a shortage";
    }
  }
  EXPECT_TRUE(ended) << "still failing after the last count tried";
}

INSTANTIATE_TEST_SUITE_P(Files, FileDropMemory, ::testing::ValuesIn(Cases(std::size(kDropped))),
                         [](const auto& info) {
                           return CaseName(kDropped[std::get<0>(info.param)] + 1,
                                           kSchedules[std::get<1>(info.param)]);
                         });

}  // namespace
}  // namespace sarn
