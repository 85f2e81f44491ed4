// Files that memory cannot hold: the layer count is refused before anything is
// allocated, a declared size beyond what the process can have is refused before
// the pixels are asked for, and under a real address-space limit an open ends with
// "Not enough memory" while the document already open stays as it was.

#include <gtest/gtest.h>

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/document/manga_engine.h"
#include "engine/imageio/bmp_writer.h"
#include "engine/imageio/jpeg_encoder.h"
#include "engine/imageio/png_encoder.h"
#include "engine/imageio/psd_reader.h"
#include "engine/imageio/psd_util.h"
#include "engine/imageio/tiff_writer.h"
#include "engine/ops/event_add_image.h"
#include "engine/ops/image_import.h"
#include "engine/ops/open_image.h"
#include "engine/raster/image_heap_reserve.h"
#include "engine/raster/image_malloc.h"
#include "engine/raster/image_tile.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/progress.h"
#include "tests/engine/imageio/psd_fixture.h"
#include "tests/engine/ops/address_space_limit.h"
#include "tests/engine/ops/ops_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define TAVRIK_MEMORY_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRIK_MEMORY_TEST_ASAN 1
#endif
#endif

namespace sarn {
namespace {

using test::Bytes;
using testing::LimitAddressSpace;

std::u16string MemPath16(const std::filesystem::path& p) { return p.u16string(); }

// Files of empty pixels, written from tiled images that hold no tiles.
bool EmptyPng(const std::filesystem::path& p, int w, int h) {
  CImageTile32 image;
  return image.Resize(w, h) && SavePng32(MemPath16(p), image, nullptr);
}
bool EmptyBmp8(const std::filesystem::path& p, int w, int h) {
  CImageTile8 image;
  return image.Resize(w, h) && SaveBitmap8(image, MemPath16(p), 0, nullptr);
}
bool EmptyTiff8(const std::filesystem::path& p, int w, int h) {
  CImageTile8 image;
  return image.Resize(w, h) && SaveTiff8(image, 0, MemPath16(p), nullptr);
}


// PackBits rows of one value: the counts of every row, then the packed rows.
Bytes RleRows(int w, int rows, uint8_t value = 0) {
  Bytes row;
  CPSDUtil::PackRLERun(size_t(w), value, row);
  Bytes b;
  for (int y = 0; y < rows; ++y) test::Be16(b, uint32_t(row.size()));
  for (int y = 0; y < rows; ++y) b.insert(b.end(), row.begin(), row.end());
  return b;
}

// A layered RGB file whose records are w x h each, every channel packed runs of
// one value (a half-transparent colour: the layers keep their 32-bit tiles), with
// a packed merged image.
Bytes LayeredPsd(int page, int records, int w, int h) {
  std::vector<test::PsdRecord> recs(static_cast<size_t>(records));
  for (test::PsdRecord& r : recs) {
    r.bottom = h;
    r.right = w;
    for (int id : {-1, 0, 1, 2}) r.channels.push_back({id, RleRows(w, h, uint8_t(0x80 - id * 0x20)), 1});
  }
  Bytes merged;
  test::Be16(merged, 1);
  const Bytes rows = RleRows(page, page * 3);
  merged.insert(merged.end(), rows.begin(), rows.end());
  return test::PsdFile(page, page, 3, 3, recs, {}, merged);
}

// A layered RGB file of square records that are page x page each: opaque, their
// colour channels raw bytes of noise, so that no tile of them is like another and
// nothing holds them in less than their 32-bit tiles; an empty merged image.
Bytes NoisyLayeredPsd(int page, int records) {
  uint32_t state = 1;
  const auto noise = [&state](size_t n) {
    Bytes b(n);
    for (uint8_t& v : b) {
      state = state * 22695477u + 1u;
      v = uint8_t(state >> 16);
    }
    return b;
  };
  const size_t pixels = size_t(page) * size_t(page);
  std::vector<test::PsdRecord> recs(static_cast<size_t>(records));
  for (test::PsdRecord& r : recs) {
    r.bottom = page;
    r.right = page;
    r.channels.push_back({-1, Bytes(pixels, 0xFF)});
    for (int id : {0, 1, 2}) r.channels.push_back({id, noise(pixels)});
  }
  Bytes merged;
  test::Be16(merged, 1);
  const Bytes rows = RleRows(page, page * 3);
  merged.insert(merged.end(), rows.begin(), rows.end());
  return test::PsdFile(page, page, 3, 3, recs, {}, merged);
}

// An open document to check afterwards: one 32-bit layer with one known pixel.
void MakeBystander(CMangaEngine& doc) {
  ASSERT_TRUE(doc.Initialize(64, 48, kLayer32bpp));
  doc.ActiveLayer()->img32.TileAllocPosRect(0, 0, 64, 48);
  doc.ActiveLayer()->img32.PixelSet(5, 7, TBpp32(1, 2, 3, 200));
}

bool BystanderIntact(const CMangaEngine& doc) {
  if (doc.width != 64 || doc.height != 48 || doc.layers.Count() != 1) return false;
  const TBpp32 p = doc.LayerAt(0)->img32.PixelGet(5, 7);
  return p.b == 1 && p.g == 2 && p.r == 3 && p.a == 200;
}

class MemoryRefusal : public ::testing::Test {
 protected:
  void TearDown() override { SetMemoryCeiling(0); }
};

TEST_F(MemoryRefusal, TenThousandTinyLayersOnAHugePageAreRefusedByTheirCount) {
  std::vector<test::PsdRecord> records(10000);
  for (test::PsdRecord& r : records) {
    r.bottom = 1;
    r.right = 1;
  }
  const Bytes file = test::PsdFile(30000, 30000, 3, 3, records, {}, Bytes{0, 0});
  CMangaEngine open(nullptr, nullptr);
  MakeBystander(open);

  // Any measured allocation, or the measure of the records, would now be refused
  // as a shortage: the count must come first.
  SetMemoryCeiling(1 << 20);
  CByteSource src;
  src.OpenMem(file.data(), file.size());
  CMangaEngine doc(nullptr, nullptr);
  TPSDOpenInfo info;
  const CMemoryWatch watch;
  EXPECT_FALSE(OpenPSD(src, &doc, true, false, nullptr, &info));
  EXPECT_TRUE(info.tooManyLayers);
  EXPECT_FALSE(watch.Short());
  EXPECT_EQ(doc.layers.Count(), 0);
  EXPECT_EQ(PSDTooManyLayersMessage(), u"This file has more layers than a document can hold (1024).");
  EXPECT_TRUE(BystanderIntact(open));

  // One past the limit is as many too many.
  SetMemoryCeiling(0);
  records.resize(CMangaEngine::kMaxLayers + 1);
  const Bytes over = test::PsdFile(64, 64, 3, 3, records, {}, Bytes{0, 0});
  src.OpenMem(over.data(), over.size());
  EXPECT_FALSE(OpenPSD(src, &doc, false, false, nullptr, &info));
  EXPECT_TRUE(info.tooManyLayers);
}

// Each reader on the open road, with a file that declares more pixels than the
// process may have: refused cleanly, before the pixels are asked for, and the
// shortage is what the command learns, with the megabytes the file needed.
TEST_F(MemoryRefusal, ADeclaredSizeBeyondTheMemoryCheckIsRefusedByEveryReader) {
  struct Row {
    const char* name;
    std::function<void(const std::filesystem::path&)> write;
    uint64_t bytes;  // what the file's pixels need
  };
  const Row rows[] = {
      {"big.png", [](const auto& p) { ASSERT_TRUE(EmptyPng(p, 4096, 4096)); },
       uint64_t(4096) * 4096 * 4},
      {"big.bmp",
       [](const auto& p) { ASSERT_TRUE(EmptyBmp8(p, 4200, 4200)); },
       uint64_t(4200) * 4200},
      {"big.tif", [](const auto& p) { ASSERT_TRUE(EmptyTiff8(p, 4200, 4200)); },
       uint64_t(4200) * 4200},
      {"big.jpg",
       [](const auto& p) {
         CImage32 image(4096, 4096);
         image.Fill(TBpp32(0xFF808080u));
         ASSERT_TRUE(SaveJpeg(&image, MemPath16(p), 50));
       },
       uint64_t(4096) * 4096 * 4},
  };
  CMangaEngine open(nullptr, nullptr);
  MakeBystander(open);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto path = test::TempFile(row.name);
    row.write(path);
    SetMemoryCeiling(8 << 20);
    CImage32 image32;
    CImage8 image8;
    CImage1 image1;
    int depth = -1;
    const CMemoryWatch watch;
    EXPECT_FALSE(OpenImage(MemPath16(path), image32, image8, image1, &depth));
    EXPECT_EQ(depth, 0);
    EXPECT_TRUE(watch.Short());
    EXPECT_EQ(watch.Text(), NotEnoughMemoryText(row.bytes));
    // Nothing of the size was taken.
    EXPECT_LE(image32.width * image32.height, 1);
    EXPECT_LE(image8.width * image8.height, 1);
    SetMemoryCeiling(0);
    std::filesystem::remove(path);
  }

  // The layered reader measures its records before the document takes memory.
  const auto psd = test::TempFile("big.psd");
  test::WriteBytes(psd, LayeredPsd(4096, 1, 4096, 4096));
  SetMemoryCeiling(8 << 20);
  CMangaEngine doc(nullptr, nullptr);
  const CMemoryWatch watch;
  EXPECT_FALSE(OpenPSD(MemPath16(psd), &doc, true, false, nullptr));
  EXPECT_TRUE(watch.Short());
  EXPECT_EQ(watch.Text(), u"Not enough memory\n\n64 MB");
  EXPECT_EQ(doc.layers.Count(), 0);
  EXPECT_TRUE(BystanderIntact(open));
  std::filesystem::remove(psd);
}

TEST_F(MemoryRefusal, MessageNamesTheMegabytesOnlyWhenThereAreAny) {
  EXPECT_EQ(NotEnoughMemoryText(), u"Not enough memory");
  EXPECT_EQ(NotEnoughMemoryText(1048575), u"Not enough memory");
  EXPECT_EQ(NotEnoughMemoryText(uint64_t(3) << 30), u"Not enough memory\n\n3072 MB");
}

// A pasted or imported picture whose layer runs out of memory on the way: the
// layer goes again, no step is recorded, and the document is as it was; once
// memory is there the same picture goes in as one step.
TEST_F(MemoryRefusal, APictureWhoseLayerRunsOutOfMemoryLeavesTheDocumentAsItWas) {
  for (int failures : {1, 2, 5, 1000}) {
    SCOPED_TRACE(failures);
    testing::COpsDoc d(300, 200);
    d.Layer()->img32.TileAllocPosRect(0, 0, 300, 200);
    d.Layer()->img32.PixelSet(9, 9, TBpp32(0xFF112233u));
    const auto before = testing::Snapshot(d.Layer()->img32);
    CImage32 picture(40, 30);
    picture.Fill(TBpp32(0xFF405060u));

    NImageMallocFailNext(failures);
    const CMemoryWatch watch;
    const bool added = EventAddImageAt(&d.hub, &picture, 5, 5, "Paste (32bpp)");
    NImageMallocFailNext(0);
    EXPECT_FALSE(added);
    EXPECT_TRUE(watch.Short());
    EXPECT_EQ(d.doc.layers.Count(), 1);
    EXPECT_EQ(d.doc.ActiveIndex(), 0);
    EXPECT_EQ(d.undo.steps, 0);
    EXPECT_EQ(d.undo.changeCount, 0);
    EXPECT_EQ(testing::Snapshot(d.doc.LayerAt(0)->img32), before);

    EXPECT_TRUE(EventAddImageAt(&d.hub, &picture, 5, 5, "Paste (32bpp)"));
    EXPECT_EQ(d.doc.layers.Count(), 2);
    EXPECT_EQ(d.undo.steps, 1);
    EXPECT_EQ(d.doc.ActiveLayer()->img32.PixelGet(5, 5).Word(), 0xFF405060u);
  }
}

TEST_F(MemoryRefusal, AnImportedFileThatDoesNotFitAddsNothing) {
  const auto path = test::TempFile("import.png");
  ASSERT_TRUE(EmptyPng(path, 4096, 4096));
  testing::COpsDoc d(300, 200);
  SetMemoryCeiling(8 << 20);
  const CMemoryWatch watch;
  EXPECT_EQ(AddLayerFile(&d.hub, MemPath16(path)), 0);
  EXPECT_TRUE(watch.Short());
  EXPECT_EQ(d.doc.layers.Count(), 1);
  EXPECT_EQ(d.undo.steps, 0);
  std::filesystem::remove(path);
}

// ---- under a real address-space limit, in a child process of its own

// The noisy file of the child: its records' pixels, which pass the measure with
// the room it leaves, and the room the child leaves once they are measured.
constexpr int kNoisyPsdPage = 512;
constexpr int kNoisyPsdRecords = 24;
constexpr uint64_t kNoisyPsdPixelBytes = uint64_t{kNoisyPsdRecords} * kNoisyPsdPage * kNoisyPsdPage * 4;
constexpr uint64_t kNoisyPsdMeasureRoom = 2 * kNoisyPsdPixelBytes;
constexpr uint64_t kNoisyPsdPixelRoom = 2 << 20;

// 1 once the first progress step of the records lowered the limit; 2 when the
// records could still fit in what the heaps hold free and the room left, 3 when
// the limit could not be set.
int g_tightened = 0;

// The records are measured and the document made: what is left from here on is
// less than half of what their pixels need, whatever the heaps had kept free.
bool TightenAtFirstRecord(CProgressCallbackInfo) {
  if (g_tightened != 0) return true;
  StopImageHeapReserve();
  const uint64_t available = kNoisyPsdPixelRoom + static_cast<uint64_t>(mallinfo2().fordblks);
  if (kNoisyPsdPixelBytes < 2 * available) {
    g_tightened = 2;
  } else {
    g_tightened = LimitAddressSpace(kNoisyPsdPixelRoom) ? 1 : 3;
  }
  return true;
}

// The child's part; its result is the exit code the parent checks (0: all held).
int OpenUnderLimit(const std::u16string& png, const std::u16string& psd, const std::u16string& small) {
  // The heaps grow by what is asked for, not by the program's large steps, so that
  // what they hold free stays small beside the files below.
  TuneImageAllocator();
  mallopt(M_TOP_PAD, 0);
  CMangaEngine open(nullptr, nullptr);
  MakeBystander(open);
  if (!BystanderIntact(open)) return 10;

  // 64 MB of pixels with 32 MB to spare: refused by the measure.
  if (!LimitAddressSpace(32 << 20)) return 11;
  {
    CImage32 image32;
    CImage8 image8;
    CImage1 image1;
    int depth = 0;
    const CMemoryWatch watch;
    if (OpenImage(png, image32, image8, image1, &depth)) return 12;
    if (!watch.Short() || watch.Text().rfind(u"Not enough memory", 0) != 0) return 13;
  }
  // Records that pass the measure, where room for their pixels then runs out: the
  // allocations themselves fail, and the open with them.
  if (!LimitAddressSpace(kNoisyPsdMeasureRoom)) return 14;
  {
    CMangaEngine doc(nullptr, nullptr);
    const CMemoryWatch watch;
    SetLastProgressTick(0);
    const bool opened = OpenPSD(psd, &doc, false, false, TightenAtFirstRecord);
    if (g_tightened != 1) return 20 + g_tightened;
    if (opened) return 15;
    if (!watch.Short() || watch.Text().rfind(u"Not enough memory", 0) != 0) return 16;
  }
  if (!BystanderIntact(open)) return 17;
  // The command that failed took only itself down: a file that fits still opens.
  CImage32 image32;
  CImage8 image8;
  CImage1 image1;
  int depth = 0;
  if (!OpenImage(small, image32, image8, image1, &depth) || image32.width != 300) return 18;
  CMangaEngine doc(nullptr, nullptr);
  if (!doc.SetImage(image32) || doc.layers.Count() != 1) return 19;
  return 0;
}

// The paths the parent hands to the child process, by environment.
constexpr const char* kChildPng = "TAVRIK_MEMORY_CHILD_PNG";
constexpr const char* kChildPsd = "TAVRIK_MEMORY_CHILD_PSD";
constexpr const char* kChildSmall = "TAVRIK_MEMORY_CHILD_SMALL";

std::u16string ChildPath(const char* name) {
  const char* value = std::getenv(name);
  const std::string s = value ? value : "";
  return std::u16string(s.begin(), s.end());
}

// Runs only in the fresh process the test below starts (a forked copy would carry
// the heap earlier tests left, which an address-space limit does not count); its
// exit code is the result.
TEST(MemoryLimitChild, OpensUnderTheLimitInTheChildProcess) {
  if (!std::getenv(kChildPng)) GTEST_SKIP() << "started by the address-space limit test only";
  std::_Exit(OpenUnderLimit(ChildPath(kChildPng), ChildPath(kChildPsd), ChildPath(kChildSmall)));
}

TEST(MemoryLimit, OpeningWhatDoesNotFitEndsWithTheMessageUnderAnAddressSpaceLimit) {
#ifdef TAVRIK_MEMORY_TEST_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#endif
  const auto png = test::TempFile("limit.png");
  const auto psd = test::TempFile("limit.psd");
  const auto small = test::TempFile("small.png");
  ASSERT_TRUE(EmptyPng(png, 4096, 4096));
  test::WriteBytes(psd, NoisyLayeredPsd(kNoisyPsdPage, kNoisyPsdRecords));
  ASSERT_TRUE(EmptyPng(small, 300, 200));

  const pid_t pid = fork();
  ASSERT_NE(pid, -1);
  if (pid == 0) {
    // On one core the child's pool has one thread, so its heaps and what they hold
    // free are the same on every machine.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu() >= 0 ? sched_getcpu() : 0, &one);
    sched_setaffinity(0, sizeof one, &one);
    setenv(kChildPng, png.c_str(), 1);
    setenv(kChildPsd, psd.c_str(), 1);
    setenv(kChildSmall, small.c_str(), 1);
    execl("/proc/self/exe", "tests_ops", "--gtest_filter=MemoryLimitChild.*", static_cast<char*>(nullptr));
    std::_Exit(99);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (const auto& p : {png, psd, small}) std::filesystem::remove(p);
}

}  // namespace
}  // namespace sarn
