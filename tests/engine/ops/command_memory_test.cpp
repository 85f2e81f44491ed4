// Menu commands that run out of memory part-way: each command of the table is run
// on a small page of three layers while the pixel allocator fails from its n-th call
// on, for one call (a passing shortage) or for good (a lasting one, where taking a
// half-made step back finds no memory either), for every n until the command no
// longer meets a failure. After each run the page is exactly what it was, with no
// step and the shortage seen, or exactly the command's whole result with one step
// that undoes to the page before and redoes to the result; a save made then reopens
// to the same page. A Gaussian blur of a larger page of noise runs the same way.
// Where the build allows it, the table also runs in a child process under
// address-space limits.

#include <gtest/gtest.h>

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <ostream>
#include <tuple>
#include <string>
#include <vector>

#include "engine/document/manga_layer.h"
#include "engine/document/undo_redo_act.h"
#include "engine/files/vyp_project.h"
#include "engine/filters/filter_mono.h"
#include "engine/filters/gauss_blur.h"
#include "engine/ops/document_commands.h"
#include "engine/ops/event_canvas.h"
#include "engine/ops/event_layer_move.h"
#include "engine/ops/event_layer_stack.h"
#include "engine/ops/event_mirror.h"
#include "engine/ops/event_select.h"
#include "engine/ops/filter_colour.h"
#include "engine/ops/filter_road.h"
#include "engine/raster/image_heap_reserve.h"
#include "engine/raster/image_malloc.h"
#include "engine/util/memory_shortage.h"
#include "engine/view/manga_view_floating.h"
#include "platform/worker_pool.h"
#include "platform/worker_pool_test_seam.h"
#include "tests/engine/ops/address_space_limit.h"
#include "tests/engine/ops/ops_fixture.h"
#include "tests/engine/ops/table_rows.h"
#include "tests/engine/util/scratch_folder.h"

#if defined(__SANITIZE_ADDRESS__)
#define TAVRIK_COMMAND_MEMORY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRIK_COMMAND_MEMORY_ASAN 1
#endif
#endif

namespace sarn {
namespace {

using testing::COpsDoc;
using testing::LiftAddressSpaceLimit;
using testing::LimitAddressSpace;
using testing_util::CScratchFolder;

constexpr int kPageWidth = 300;
constexpr int kPageHeight = 200;

// One layer as the page shows it: its kind and its pixels over the page, whatever
// its own layout (4 bytes a pixel on 32-bit layers, 1 on the others).
struct TLayerState {
  int type = 0;
  std::vector<uint8_t> pixels;
  bool operator==(const TLayerState&) const = default;
};

struct TPageState {
  int width = 0;
  int height = 0;
  std::vector<TLayerState> layers;
  bool operator==(const TPageState&) const = default;
};

// The image's pixels over a w x h page, the image's (0, 0) at (ofsx, ofsy). Whole
// tile-row segments are copied at once: the table takes these states thousands of
// times.
template <class TTile>
std::vector<uint8_t> PagePixels(const TTile& image, int ofsx, int ofsy, int w, int h) {
  constexpr size_t kBytes = TTile::kIs32 ? 4 : 1;
  constexpr int kSize = TTile::kTileSize;
  std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * kBytes);
  const int x0 = std::max(0, ofsx);
  const int x1 = std::min(w, ofsx + image.Width());
  for (int y = 0; y < h; ++y) {
    const int ly = y - ofsy;
    if (ly < 0 || ly >= image.Height()) continue;
    for (int x = x0; x < x1;) {
      const int lx = x - ofsx;
      const int tx = lx % kSize;
      const int n = std::min(kSize - tx, x1 - x);
      if (const unsigned char* bits = image.TileBits(lx / kSize, ly / kSize)) {
        uint8_t* dst = out.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + x) * kBytes;
        if constexpr (TTile::kIs1) {
          for (int i = 0; i < n; ++i) dst[i] = TTile::ReadPixel(bits, tx + i, ly % kSize).Bit();
        } else {
          std::memcpy(dst, bits + (static_cast<size_t>(ly % kSize) * kSize + tx) * kBytes, n * kBytes);
        }
      }
      x += n;
    }
  }
  return out;
}

TPageState State(const CMangaEngine& doc) {
  TPageState s;
  s.width = doc.width;
  s.height = doc.height;
  for (int i = 0; i < doc.layers.Count(); ++i) {
    const CMangaLayer& layer = *doc.LayerAt(i);
    TLayerState l;
    l.type = layer.type;
    const int x = layer.ofsx, y = layer.ofsy;
    if (layer.type == kLayer32bpp) l.pixels = PagePixels(layer.img32, x, y, doc.width, doc.height);
    if (layer.type == kLayer8bpp) l.pixels = PagePixels(layer.img8, x, y, doc.width, doc.height);
    if (layer.type == kLayer1bpp) l.pixels = PagePixels(layer.img1, x, y, doc.width, doc.height);
    s.layers.push_back(std::move(l));
  }
  return s;
}

// What differs, briefly, for the failure message.
std::string Describe(const TPageState& s) {
  std::string out = std::to_string(s.width) + " x " + std::to_string(s.height) + ", layers";
  for (const TLayerState& l : s.layers) {
    const size_t bytes = l.type == kLayer32bpp ? 4 : 1;
    int ink = 0;
    for (size_t i = 0; i + bytes <= l.pixels.size(); i += bytes) {
      bool any = false;
      for (size_t k = 0; k < bytes; ++k) any = any || l.pixels[i + k] != 0;
      ink += any;
    }
    out += " [type " + std::to_string(l.type) + ", " + std::to_string(ink) + " inked]";
  }
  return out;
}

template <class TTile>
void Rect(TTile& image, int x, int y, int w, int h, typename TTile::PixelType color) {
  CFillInfo<typename TTile::PixelType> fill;
  fill.mode = kFillSet;
  fill.opacity = 255;
  fill.color = color;
  image.Fill(&fill, x, y, w, h);
}

// How much larger than the table's own page d is: its ink scales with it.
int Scale(const COpsDoc& d) { return std::max(1, d.doc.width / kPageWidth); }

// The page: a 32-bit layer of coloured ink at the bottom, an 8-bit layer and a
// 1-bit layer above it, each with some ink placed so that no turn or flip gives it
// back; the 32-bit layer active. On a larger page the ink is larger by as much.
void Page(COpsDoc& d) {
  CMangaEngine& e = d.doc;
  const int k = Scale(d);
  auto rect = [k](auto& image, int x, int y, int w, int h, auto color) {
    Rect(image, k * x, k * y, k * w, k * h, color);
  };
  CImageTile32& i32 = e.LayerAt(0)->img32;
  rect(i32, 30, 20, 200, 130, TBpp32(40, 90, 160, 192));
  rect(i32, 60, 40, 40, 90, TBpp32(200, 30, 10, 255));
  rect(i32, 150, 100, 70, 40, TBpp32(10, 220, 30, 255));
  int index = 0;
  e.SetActive(0);
  CImageTile8& i8 = e.AddLayer8(&index, false)->img8;
  rect(i8, 100, 60, 190, 130, TBpp8(90));
  rect(i8, 120, 70, 40, 30, TBpp8(200));
  CImageTile1& i1 = e.AddLayer1(&index, false)->img1;
  rect(i1, 5, 5, 135, 2, TBpp1(1));
  rect(i1, 5, 20, 60, 10, TBpp1(1));
  rect(i1, 10, 150, 100, 3, TBpp1(1));
  for (int i = 0; i < e.layers.Count(); ++i) e.LayerAt(i)->OnUpdate();
  e.SetActive(0);
  e.UpdateCopy();
}

TFilterRun Gauss(double sigma) {
  TFilterRun run;
  run.run32 = [sigma](CFilterInfo* info, CImageTile32* img) { GaussBlur(info, *img, sigma); };
  run.run8 = [sigma](CFilterInfo* info, CImageTile8* img) { GaussBlur(info, *img, sigma); };
  return run;
}

struct TCommand {
  const char* name;
  std::function<void(COpsDoc&)> prepare;  // after the page is made; may be empty
  std::function<void(COpsDoc&)> run;
};

void Active(COpsDoc& d, int index) { d.doc.SetActive(index); }
void Selected(COpsDoc& d) {
  const int k = Scale(d);
  d.SelectRect(50 * k, 40 * k, 150 * k, 100 * k);
}

const TCommand kCommands[] = {
    {"merge layer", nullptr, [](COpsDoc& d) { CombineLayers(&d.doc, &d.undo, TRenderRequest{}, nullptr); }},
    {"merge layer grey", nullptr,
     [](COpsDoc& d) {
       TRenderRequest r;
       r.depth = 1;
       CombineLayers(&d.doc, &d.undo, r, nullptr);
     }},
    {"rotate right", nullptr, [](COpsDoc& d) { EventRotate(&d.hub, 0); }},
    {"rotate left", nullptr, [](COpsDoc& d) { EventRotate(&d.hub, 1); }},
    {"mirror page", nullptr, [](COpsDoc& d) { EventRotate(&d.hub, 2); }},
    {"page upside down", nullptr, [](COpsDoc& d) { EventRotate(&d.hub, 3); }},
    {"rotate 180", nullptr, [](COpsDoc& d) { EventRotate(&d.hub, 4); }},
    {"image size up", nullptr,
     [](COpsDoc& d) { ResampleDocument(&d.doc, &d.undo, 420, 280, d.doc.dpi, true, false, nullptr); }},
    {"image size down", nullptr,
     [](COpsDoc& d) { ResampleDocument(&d.doc, &d.undo, 150, 100, d.doc.dpi, true, false, nullptr); }},
    {"canvas size", nullptr, [](COpsDoc& d) { ResizeDocument(&d.doc, &d.undo, 360, 260, 4, nullptr); }},
    {"crop", Selected, [](COpsDoc& d) { TrimDocument(&d.hub, nullptr); }},
    {"merge without text", nullptr, [](COpsDoc& d) { EventMergeWithoutTextLayer(&d.hub); }},
    {"gaussian blur", nullptr, [](COpsDoc& d) { EventFilterRun(&d.hub, "Filter (Gauss)", Gauss(20.0)); }},
    {"gaussian blur 8", [](COpsDoc& d) { Active(d, 1); },
     [](COpsDoc& d) { EventFilterRun(&d.hub, "Filter (Gauss)", Gauss(8.0)); }},
    {"gaussian blur selected", Selected,
     [](COpsDoc& d) { EventFilterRun(&d.hub, "Filter (Gauss)", Gauss(6.0)); }},
    {"hsv", nullptr, [](COpsDoc& d) { EventFilterHSV(&d.hub, 90, 20, -10); }},
    {"poster", nullptr, [](COpsDoc& d) { EventFilterPoster(&d.hub, 3); }},
    {"mono", nullptr, [](COpsDoc& d) { MonoLayer(&d.hub, 0, nullptr); }},
    {"cloud", nullptr, [](COpsDoc& d) { CloudLayer(&d.hub, 0, 7, nullptr); }},
    {"layer turn right", nullptr, [](COpsDoc& d) { RotateLayerQuarter(&d.doc, &d.undo, 0); }},
    {"layer turn half 8", [](COpsDoc& d) { Active(d, 1); },
     [](COpsDoc& d) { RotateLayerQuarter(&d.doc, &d.undo, 2); }},
    {"layer rotate", nullptr, [](COpsDoc& d) { RotateLayerAngle(&d.doc, &d.undo, 0.4, true, nullptr); }},
    {"layer mirror", nullptr, [](COpsDoc& d) { EventLayerMirror(&d.hub); }},
    {"layer upside down 1", [](COpsDoc& d) { Active(d, 2); }, [](COpsDoc& d) { EventLayerUpsideDown(&d.hub); }},
    {"layer mirror selected", Selected, [](COpsDoc& d) { EventLayerMirror(&d.hub); }},
    {"merge down", [](COpsDoc& d) { Active(d, 1); }, [](COpsDoc& d) { EventLayerMergeDown(&d.hub); }},
    {"merge down 1 into 8", [](COpsDoc& d) { Active(d, 2); },
     [](COpsDoc& d) { EventLayerMergeDown(&d.hub); }},
    {"convert to 8", nullptr, [](COpsDoc& d) { EventLayerConvert8(&d.hub, false); }},
    {"convert to 1", nullptr, [](COpsDoc& d) { EventLayerConvert1(&d.hub); }},
    {"convert 8 to 32", [](COpsDoc& d) { Active(d, 1); }, [](COpsDoc& d) { EventLayerConvert32(&d.hub); }},
    {"convert 1 to 8", [](COpsDoc& d) { Active(d, 2); },
     [](COpsDoc& d) { EventLayerConvert8(&d.hub, false); }},
    {"selection extend", Selected, [](COpsDoc& d) { EventSelectExtend(&d.hub, 6, nullptr); }},
    {"selection contract", Selected, [](COpsDoc& d) { EventSelectShrink(&d.hub, 6, nullptr); }},
    {"selection gauss", Selected, [](COpsDoc& d) { EventSelectGauss(&d.hub, 6, nullptr); }},
    {"selection invert", Selected, [](COpsDoc& d) { EventSelectInverse(&d.hub); }},
    {"selection from layer", nullptr, [](COpsDoc& d) { EventSelectImportLayer(&d.hub, 1, 0, false, nullptr); }},
    // The selection is replaced: its tiles go before the layer's come.
    {"selection from layer replacing", Selected,
     [](COpsDoc& d) { EventSelectImportLayer(&d.hub, 1, 0, false, nullptr); }},
    // The move tool's release after a drag of the active layer, off the tile grid.
    {"layer move", nullptr,
     [](COpsDoc& d) {
       d.Layer()->SetMoving(37.2, -23);
       EventLayerMove(&d.hub, false);
     }},
    // The same for a folder holding the 32-bit and 8-bit layers: the drag moves the
    // folder and both.
    {"folder move", testing::FolderOfTheLowerTwo, [](COpsDoc& d) { testing::DragReleased(d, 3, -45, 19.4); }},
};

// The page with the selection, for the selection commands.
struct TFullState {
  TPageState page;
  std::vector<uint8_t> mask;
  bool operator==(const TFullState&) const = default;
};

void PrintTo(const TPageState& s, std::ostream* os) { *os << Describe(s); }
void PrintTo(const TFullState& s, std::ostream* os) {
  int selected = 0;
  for (uint8_t v : s.mask) selected += v != 0;
  *os << Describe(s.page) << ", " << selected << " selected";
}

TFullState Full(COpsDoc& d) {
  const CImageTile8& mask = d.Mask();
  return {State(d.doc), PagePixels(mask, 0, 0, mask.Width(), mask.Height())};
}

void Make(COpsDoc& d, const TCommand& c) {
  Page(d);
  if (c.prepare) c.prepare(d);
  d.undo.Clear();
}

// A save of the page now reopens to the same layers.
void ExpectSaveReopensEqual(COpsDoc& d, const CScratchFolder& folder) {
  const std::u16string path = folder.Wide("page.vyp");
  ASSERT_TRUE(SaveVYPProject(&d.doc, path, true, nullptr));
  COpsDoc reopened(16, 16);
  ASSERT_TRUE(OpenVYPProject(&reopened.doc, path, nullptr, nullptr, nullptr));
  EXPECT_EQ(State(reopened.doc), State(d.doc)) << Describe(State(reopened.doc));
}

void Redo(COpsDoc& d) {
  int kind = 0;
  UndoRedoAct(1, nullptr, &d.doc, &d.undoView, &d.undo, &kind);
}

// After one run of a command under a shortage: either the shortage was seen and
// the page is as it was with no step, or the page is the whole result with one
// step that undoes to the page before and redoes to the result. Returns whether the
// run met no failure at all (then it must have made the whole result).
template <class TState, class FState>
bool ExpectAsItWasOrWhole(COpsDoc& d, const CMemoryWatch& watch, const TState& before, const TState& after,
                          FState&& state) {
  const TState now = state(d);
  if (!watch.Short()) {
    EXPECT_EQ(now, after) << "no allocation failed, yet the result differs";
    return true;
  }
  // The command ends with the memory message.
  EXPECT_EQ(watch.Text().substr(0, 17), u"Not enough memory");
  if (now == before) {
    EXPECT_EQ(d.undo.steps, 0) << "a step recorded for a command that changed nothing";
    return false;
  }
  EXPECT_TRUE(now == after) << "half made: " << ::testing::PrintToString(now)
                            << "; whole: " << ::testing::PrintToString(after);
  if (now != after) return false;
  EXPECT_EQ(d.undo.steps, 1) << "the page changed with no step to take it back";
  if (d.undo.steps != 1) return false;
  d.Undo();
  EXPECT_TRUE(state(d) == before) << "undo gave " << ::testing::PrintToString(state(d));
  Redo(d);
  EXPECT_TRUE(state(d) == after) << "redo gave " << ::testing::PrintToString(state(d));
  return false;
}

// The page before the command and the command's whole result, with memory there,
// on a fresh page of w x h; the run records one step.
void WholeResult(const TCommand& c, int w, int h, TFullState* before, TFullState* after) {
  COpsDoc whole(w, h);
  Make(whole, c);
  *before = Full(whole);
  const CMemoryWatch watch;
  c.run(whole);
  ASSERT_FALSE(watch.Short());
  *after = Full(whole);
  ASSERT_NE(*after, *before);
  ASSERT_EQ(whole.undo.steps, 1);
}

class CommandMemory : public ::testing::TestWithParam<std::tuple<size_t, int>> {
 protected:
  void TearDown() override {
    NImageMallocFailNext(0);
    SetMemoryCeiling(0);
  }
};

// The parameters: the command's row, and how many calls fail from the n-th on.
TEST_P(CommandMemory, ACommandThatRunsShortLeavesThePageAsItWasOrWhole) {
  const TCommand& c = kCommands[std::get<0>(GetParam())];
  const int failing = std::get<1>(GetParam());
  CScratchFolder folder;
  ASSERT_TRUE(folder.ok());
  TFullState before, after;
  ASSERT_NO_FATAL_FAILURE(WholeResult(c, kPageWidth, kPageHeight, &before, &after));

  int shortRuns = 0;
  bool ended = false;
  // One failing call is tried at many points. A lasting failure is started at
  // every call: where it starts decides which part of the work, and of taking it
  // back, finds no memory.
  for (int n = 0; n < 4000 && !ended; n += failing == 1 ? 1 + n / 2 : 1) {
    SCOPED_TRACE("failing from call " + std::to_string(n));
    COpsDoc d(kPageWidth, kPageHeight);
    Make(d, c);
    const CMemoryWatch watch;
    NImageMallocFailNext(failing, n);
    c.run(d);
    NImageMallocFailNext(0);
    ended = ExpectAsItWasOrWhole(d, watch, before, after, Full);
    if (ended) continue;
    ++shortRuns;
    // Saves are slow beside the rest: one in a few runs is enough.
    if (shortRuns % (failing == 1 ? 4 : 8) == 1) ExpectSaveReopensEqual(d, folder);
    if (HasFailure()) return;
  }
  EXPECT_TRUE(ended) << "still failing after the last count tried";
  EXPECT_GT(shortRuns, 0);
}

// A row's name as a test name: "merge layer" is MergeLayer.
std::string CamelName(size_t row) { return testing::CamelName(kCommands[row].name); }

std::string RowName(const ::testing::TestParamInfo<std::tuple<size_t, int>>& info) {
  return CamelName(std::get<0>(info.param)) + (std::get<1>(info.param) == 1 ? "_OneCall" : "_EveryLaterCall");
}

constexpr int kEveryLaterCall = 1 << 30;

// Every row with one failing call, and with every later call failing.
std::vector<std::tuple<size_t, int>> RowsAndModes() {
  std::vector<std::tuple<size_t, int>> out;
  for (size_t i = 0; i < std::size(kCommands); ++i) {
    out.emplace_back(i, 1);
    out.emplace_back(i, kEveryLaterCall);
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Rows, CommandMemory, ::testing::ValuesIn(RowsAndModes()), RowName);

// ---- the drop of a lifted part and a folder's transform commit

// The part is lifted with memory there (the drag began); its drop, or the
// transform's commit, then runs short. It ends whole with one step, or with the part
// still lifted and the page as the lift left it (a cancel with memory back then
// gives the page from before), or put back as a cancel would, with no step.
struct TDrop {
  const char* name;
  std::function<void(COpsDoc&)> prepare;
  std::function<void(CMangaViewFloating&)> lift;
  std::function<void(COpsDoc&, CMangaViewFloating&)> commit;
};

void Moved(CMangaViewFloating& f, bool cut) {
  f.BeginMovePart(cut);
  f.AddMovePartOfs(23, -11);
}
void Turned(CMangaViewFloating& f) {
  f.BeginTransform();
  f.transformOfsX = 17;
  f.transformOfsY = -9;
  f.transformRot = 0.3;
  f.transformZoomX = 1.2;
}
void Drop(COpsDoc& d, CMangaViewFloating& f) { EventLayerMovePart(&d.hub, &f); }
void Commit(COpsDoc& d, CMangaViewFloating& f) { EventLayerTransform(&d.hub, &f, 1); }

const TDrop kDrops[] = {
    {"move selected", Selected, [](CMangaViewFloating& f) { Moved(f, true); }, Drop},
    {"move selected 8",
     [](COpsDoc& d) {
       Active(d, 1);
       Selected(d);
     },
     [](CMangaViewFloating& f) { Moved(f, true); }, Drop},
    {"copy selected", Selected, [](CMangaViewFloating& f) { Moved(f, false); }, Drop},
    {"folder transform", testing::FolderOfTheLowerTwo, Turned, Commit},
    {"folder transform selected",
     [](COpsDoc& d) {
       testing::FolderOfTheLowerTwo(d);
       Selected(d);
     },
     Turned, Commit},
};

class DropMemory : public ::testing::TestWithParam<std::tuple<size_t, int>> {
 protected:
  void TearDown() override { NImageMallocFailNext(0); }
};

TEST_P(DropMemory, ADropThatRunsShortIsWholeOrLeavesThePartLiftedOrPutBack) {
  const TDrop& c = kDrops[std::get<0>(GetParam())];
  const int failing = std::get<1>(GetParam());
  auto make = [&](COpsDoc& d, CMangaViewFloating& f) {
    Page(d);
    c.prepare(d);
    d.undo.Clear();
    f.document = &d.doc;
  };
  TFullState before, after;
  {
    COpsDoc whole(kPageWidth, kPageHeight);
    CMangaViewFloating f(nullptr);
    make(whole, f);
    before = Full(whole);
    c.lift(f);
    c.commit(whole, f);
    after = Full(whole);
    ASSERT_NE(after, before);
    ASSERT_EQ(whole.undo.steps, 1);
    ASSERT_FALSE(f.Pending());
  }
  int lifted = 0, shortRuns = 0;
  bool ended = false;
  for (int n = 0; n < 4000 && !ended; n += failing == 1 ? 1 + n / 2 : 1) {
    SCOPED_TRACE("failing from call " + std::to_string(n));
    COpsDoc d(kPageWidth, kPageHeight);
    CMangaViewFloating f(nullptr);
    make(d, f);
    c.lift(f);
    const TFullState floating = Full(d);
    const CMemoryWatch watch;
    NImageMallocFailNext(failing, n);
    c.commit(d, f);
    NImageMallocFailNext(0);
    if (f.Pending()) {
      ASSERT_TRUE(watch.Short()) << "the part stayed lifted with memory there";
      EXPECT_TRUE(Full(d) == floating) << "left lifted, yet changed: " << ::testing::PrintToString(Full(d));
      EXPECT_EQ(d.undo.steps, 0);
      if (f.Transforming())
        f.CancelTransform();
      else
        f.CancelMovePart();
      EXPECT_TRUE(Full(d) == before) << "cancelled with memory back: " << ::testing::PrintToString(Full(d));
      ++lifted;
    } else {
      ended = ExpectAsItWasOrWhole(d, watch, before, after, Full);
      shortRuns += !ended;
    }
    if (HasFailure()) return;
  }
  EXPECT_TRUE(ended) << "still failing after the last count tried";
  EXPECT_GT(lifted + shortRuns, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, DropMemory,
    ::testing::Combine(::testing::Range(size_t{0}, std::size(kDrops)), ::testing::Values(1, kEveryLaterCall)),
    [](const ::testing::TestParamInfo<std::tuple<size_t, int>>& info) {
      return testing::CamelName(kDrops[std::get<0>(info.param)].name) +
             (std::get<1>(info.param) == 1 ? "_OneCall" : "_EveryLaterCall");
    });

// ---- a Gaussian blur of a page of noise under a lasting shortage

// Every layer's tiles, byte for byte (all-zero tiles count as absent): on a page of
// noise far quicker to take than its pixels one by one.
struct TTileState {
  std::vector<std::vector<std::vector<unsigned char>>> layers;
  bool operator==(const TTileState&) const = default;
};

void PrintTo(const TTileState& s, std::ostream* os) {
  for (const auto& layer : s.layers) {
    int tiles = 0;
    uint64_t sum = 0;
    for (const auto& tile : layer) {
      tiles += !tile.empty();
      for (unsigned char b : tile) sum = sum * 31 + b;
    }
    *os << "[" << tiles << " tiles, sum " << sum << "] ";
  }
}

TTileState Tiles(COpsDoc& d) {
  TTileState s;
  for (int i = 0; i < d.doc.layers.Count(); ++i) s.layers.push_back(testing::Snapshot(d.doc.LayerAt(i)->img32));
  return s;
}

// Two 32-bit layers of noise over every pixel, the upper one active. The noise is
// made once and copied into each page.
void NoisePage(COpsDoc& d) {
  constexpr size_t kTile = CImageTile32::kTileBytes;
  const std::vector<unsigned char>& noise =
      testing::NoiseBytes(2 * static_cast<size_t>(d.Layer()->img32.TileCount()) * kTile);
  int index = 0;
  d.doc.AddLayer32(&index, false, false);
  size_t at = 0;
  for (int i = 0; i < 2; ++i) {
    CImageTile32& img = d.doc.LayerAt(i)->img32;
    for (int r = 0; r < img.Rows(); ++r) {
      for (int c = 0; c < img.Cols(); ++c, at += kTile) {
        unsigned char* bits = img.TileAllocUncleared(c, r);
        ASSERT_NE(bits, nullptr);
        ASSERT_LE(at + kTile, noise.size());
        std::memcpy(bits, noise.data() + at, kTile);
      }
    }
    d.doc.LayerAt(i)->OnUpdate();
  }
  d.doc.SetActive(1);
  d.doc.UpdateCopy();
  d.undo.Clear();
}

// The blur takes its step back with memory that the failed work did not give back
// (the zero tiles it dropped, the buffers of the unpacking), so everything that
// needs is there before the first pixel changes.
TEST(CommandMemoryLasting, AGaussianBlurOfANoisePageIsWholeOrAsItWasFromEveryCallOn) {
  constexpr int kWide = 1100;
  constexpr int kTall = 900;
  const auto blur = [](COpsDoc& d) { return EventFilterRun(&d.hub, "Filter (Gauss)", Gauss(6.0)); };
  COpsDoc whole(kWide, kTall);
  NoisePage(whole);
  const TTileState before = Tiles(whole);
  {
    const CMemoryWatch watch;
    ASSERT_TRUE(blur(whole));
    ASSERT_FALSE(watch.Short());
  }
  const TTileState after = Tiles(whole);
  ASSERT_NE(after, before);

  int shortRuns = 0;
  bool ended = false;
  // Every early call, where the work and what taking it back needs are allocated;
  // then further apart (the blur's tiles, one like the next) until the blur ends.
  for (int n = 0; n < 4000 && !ended; n += n < 40 ? 1 : 1 + n / 2) {
    SCOPED_TRACE("failing from call " + std::to_string(n));
    COpsDoc d(kWide, kTall);
    NoisePage(d);
    if (HasFatalFailure()) return;
    const CMemoryWatch watch;
    NImageMallocFailNext(kEveryLaterCall, n);
    blur(d);
    NImageMallocFailNext(0);
    ended = ExpectAsItWasOrWhole(d, watch, before, after, Tiles);
    shortRuns += !ended;
    if (HasFailure()) break;
  }
  NImageMallocFailNext(0);
  EXPECT_TRUE(ended) << "still failing after the last count tried";
  // Premise: the failures started early enough to meet the blur's own work.
  EXPECT_GT(shortRuns, 34);
}

// A merge that runs short names what the flattened page needs, not the small tile
// it failed on.
TEST(CommandMemoryMessage, MergeLayerNamesTheFlattenedPage) {
  constexpr int kWide = 2000;
  constexpr int kTall = 1500;
  for (const int depth : {0, 1}) {
    SCOPED_TRACE(depth);
    const uint64_t page = uint64_t{kWide} * kTall * (depth == 1 ? 1 : 4);
    COpsDoc d(kWide, kTall);
    Page(d);
    TRenderRequest r;
    r.depth = depth;
    const CMemoryWatch watch;
    NImageMallocFailNext(1 << 20, 0);
    EXPECT_FALSE(CombineLayers(&d.doc, &d.undo, r, nullptr));
    NImageMallocFailNext(0);
    EXPECT_TRUE(watch.Short());
    EXPECT_GE(watch.Bytes(), page);
  }
}

// ---- a shortage on one worker thread while the others have memory

// The pixel allocator fails on one worker thread of the pool alone, from its n-th
// call on (NImageMallocFailNextHere), once or for good, while the calls stay on the
// threads however the machine's load has them fare. A band of that worker runs short
// part way, possibly in the middle of making its thread's scratch, and neither a
// band it takes next nor anything kept for later may trust what it left. Every run
// ends whole or as it was, as in the table. The race this guards against (a later
// band on a half-made scratch) shows in only some runs, so every case runs several
// times, each time on another worker.
class CommandMemoryWorker : public ::testing::Test {
 protected:
  void SetUp() override {
    if (CWorkerPool::Global().ThreadCount() < 1) GTEST_SKIP() << "the pool has no worker threads";
    CWorkerPoolTestSeam::KeepThreads(CWorkerPool::Global(), true);
  }
  void TearDown() override {
    FailOnWorker(-1, 0, 0);
    CWorkerPoolTestSeam::KeepThreads(CWorkerPool::Global(), false);
  }

  // Worker `worker` fails `count` calls after `skip` (-1: every thread stops failing).
  static void FailOnWorker(int worker, int count, int skip) {
    CWorkerPool::Global().RunOnEachThread([&](int t) {
      if (worker < 0 || t == worker + 1) NImageMallocFailNextHere(count, skip);
    });
  }
  static int Worker(int repeat) { return repeat % CWorkerPool::Global().ThreadCount(); }

  // Runs the command on fresh pages with the failures starting at calls 0, 1, 2, 3,
  // 4, 6, 9, ... of a worker, until two runs in a row meet none, `repeats` times for
  // each way of failing; returns the runs that met one. make builds the page, state
  // takes it.
  template <class TState, class FMake, class FRun, class FState>
  int ShortRuns(int repeats, int wide, int tall, const FMake& make, const FRun& run, const TState& before,
                const TState& after, const FState& state) {
    int shortRuns = 0;
    for (int repeat = 0; repeat < repeats; ++repeat) {
      for (const int failing : {1, kEveryLaterCall}) {
        int clean = 0;
        for (int n = 0; n < 4000 && clean < 2; n += 1 + n / 2) {
          SCOPED_TRACE(::testing::Message()
                       << "worker " << Worker(repeat) << " failing " << (failing == 1 ? "once" : "for good")
                       << " from its call " << n);
          COpsDoc d(wide, tall);
          make(d);
          if (HasFatalFailure()) return shortRuns;
          const CMemoryWatch watch;
          FailOnWorker(Worker(repeat), failing, n);
          run(d);
          FailOnWorker(-1, 0, 0);
          ExpectAsItWasOrWhole(d, watch, before, after, state);
          clean = watch.Short() ? 0 : clean + 1;
          shortRuns += watch.Short();
          if (HasFailure()) return shortRuns;
        }
      }
    }
    return shortRuns;
  }
};

// The blur of a page of noise: ten column bands and four row bands, so that the
// failing worker has bands to take after its scratch ran short.
TEST_F(CommandMemoryWorker, AGaussianBlurOfANoisePageIsWholeOrAsItWas) {
  constexpr int kWide = 1280;
  constexpr int kTall = 512;
  const auto blur = [](COpsDoc& d) { EventFilterRun(&d.hub, "Filter (Gauss)", Gauss(6.0)); };
  COpsDoc whole(kWide, kTall);
  NoisePage(whole);
  const TTileState before = Tiles(whole);
  blur(whole);
  const TTileState after = Tiles(whole);
  ASSERT_NE(after, before);
  EXPECT_GT(ShortRuns(2, kWide, kTall, NoisePage, blur, before, after, Tiles), 0);
}

// Every command of the table, on a page twice as large as the table's, where
// their threaded paths run.
class CommandMemoryWorkerRows : public CommandMemoryWorker, public ::testing::WithParamInterface<size_t> {};

TEST_P(CommandMemoryWorkerRows, ACommandWhoseWorkerRunsShortLeavesThePageAsItWasOrWhole) {
  constexpr int kWide = 2 * kPageWidth;
  constexpr int kTall = 2 * kPageHeight;
  const TCommand& c = kCommands[GetParam()];
  TFullState before, after;
  ASSERT_NO_FATAL_FAILURE(WholeResult(c, kWide, kTall, &before, &after));
  ShortRuns(
      2, kWide, kTall, [&](COpsDoc& d) { Make(d, c); }, c.run, before, after, Full);
}

INSTANTIATE_TEST_SUITE_P(Rows, CommandMemoryWorkerRows, ::testing::Range(size_t{0}, std::size(kCommands)),
                         [](const ::testing::TestParamInfo<size_t>& info) { return CamelName(info.param); });

// ---- under address-space limits, in a child process of its own

// The rooms the limits leave above what the process maps, the first none at all.
constexpr uint64_t kRooms[] = {0, uint64_t{1} << 20, uint64_t{4} << 20, uint64_t{16} << 20,
                               uint64_t{64} << 20};

// One run of a command on page d under a limit of what the process maps plus room,
// with memory given back to the system first where the heaps can: the page is then
// what it was (before) with no step, or whole (after(), made once memory is back)
// with one step that undoes to what it was. Returns 0 when it held, 1 when it did
// not (told on the standard error), 2 when the limit could not be set or lifted, 4
// when it did not bite (a block beyond the room could still be had); a run that met
// a shortage counts in *shortRuns.
template <class TState, class FRun, class FState, class FAfter>
int RunUnderLimit(const char* name, uint64_t room, COpsDoc& d, const FRun& run, const FState& state,
                  const FAfter& after, uint64_t* shortRuns) {
  const TState before = state(d);
  WaitImageHeapReserve();
  malloc_trim(0);
  const CMemoryWatch watch;
  if (!LimitAddressSpace(room)) return 2;
  // Where a command enters the engine, std::bad_alloc is caught as the menus do.
  ShortageSafe([&] {
    run(d);
    return true;
  });
  void* beyond = std::malloc(room + (size_t{64} << 20));
  std::free(beyond);
  if (!LiftAddressSpaceLimit()) return 2;
  if (beyond) return 4;
  *shortRuns += watch.Short();
  const TState now = state(d);
  bool ok = now == before ? d.undo.steps == 0 : now == after() && d.undo.steps == 1;
  if (ok && now != before) {
    d.Undo();
    ok = state(d) == before;
  }
  if (ok) return 0;
  std::fprintf(stderr, "%s with %llu MiB of room: %s\n", name, (unsigned long long)(room >> 20),
               ::testing::PrintToString(now).c_str());
  return 1;
}

// The child's part for the table: every command on a page twice the table's under
// each room in turn, twice (a shortage inside a worker thread races with the other
// threads' work, so one run proves little). Exits 0 when every run held, 1 when one did not,
// 2 or 4 as RunUnderLimit. The heaps keep the memory earlier runs gave back and the
// image heap reserve lays some ahead, both mapped already, so that most of these
// commands find what they need under any room; the blur below, in processes of its
// own, is where the limits bite most.
int TableUnderLimits() {
  int faults = 0;
  uint64_t shortRuns = 0;
  for (const TCommand& c : kCommands) {
    COpsDoc whole(2 * kPageWidth, 2 * kPageHeight);
    Make(whole, c);
    ShortageSafe([&] {
      c.run(whole);
      return true;
    });
    const TFullState after = Full(whole);
    for (int repeat = 0; repeat < 2; ++repeat) {
      for (const uint64_t room : kRooms) {
        COpsDoc d(2 * kPageWidth, 2 * kPageHeight);
        Make(d, c);
        const int held = RunUnderLimit<TFullState>(
            c.name, room, d, c.run, Full, [&] { return after; }, &shortRuns);
        if (held > 1) return held;
        faults += held;
      }
    }
  }
  return faults ? 1 : 0;
}

// The child's part for the blur of a page of noise (whose worker threads once met a
// scratch half made): one run under one room, in a process just started, whose heaps
// hold no memory that earlier work gave back, as when the program has just opened
// the page. Exits as TableUnderLimits, or 3 when the run met no shortage (the heap
// reserve laid for the page can be enough).
int NoiseBlurUnderLimit(uint64_t room) {
  constexpr int kWide = 2000, kTall = 1500;
  const auto blur = [](COpsDoc& d) { EventFilterRun(&d.hub, "Filter (Gauss)", Gauss(6.0)); };
  COpsDoc d(kWide, kTall);
  NoisePage(d);
  // The whole blur is made afterwards, so that the memory it used is no help here.
  const auto after = [&] {
    COpsDoc whole(kWide, kTall);
    NoisePage(whole);
    blur(whole);
    return Tiles(whole);
  };
  uint64_t shortRuns = 0;
  const int held =
      RunUnderLimit<TTileState>("gaussian blur of noise", room, d, blur, Tiles, after, &shortRuns);
  return held != 0 ? held : shortRuns > 0 ? 0 : 3;
}

constexpr const char* kChildFlag = "TAVRIK_COMMAND_MEMORY_CHILD";

// Runs only in the fresh processes the test below starts (a forked copy would carry
// the heap earlier tests left, which an address-space limit does not count). The
// flag says the pool's worker threads (0: as many as the processors give), and the
// room in MiB for a blur of noise, or "table".
TEST(CommandMemoryLimitChild, RunsTheCommandsUnderTheLimit) {
  const char* flag = std::getenv(kChildFlag);
  if (!flag) GTEST_SKIP() << "started by the address-space limit test only";
  const int threads = std::atoi(flag);
  const char* what = std::strchr(flag, ':');
  if (!what) std::_Exit(5);
  if (threads > 0 && !CWorkerPool::SetGlobalThreads(threads)) std::_Exit(5);
  TuneImageAllocator();
  mallopt(M_TOP_PAD, 0);
  std::_Exit(std::strcmp(what + 1, "table") == 0 ? TableUnderLimits()
                                                 : NoiseBlurUnderLimit(uint64_t(std::atoi(what + 1)) << 20));
}

// Runs a child process on `cpus` processors (the first ones this process may use)
// with the flag `flag`; its exit code, or -1 when it ended by a signal.
int RunChild(int cpus, const std::string& flag) {
  const pid_t pid = fork();
  if (pid == -1) return -2;
  if (pid == 0) {
    cpu_set_t mine, some;
    CPU_ZERO(&some);
    if (sched_getaffinity(0, sizeof mine, &mine) == 0) {
      for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cpus; ++cpu) {
        if (CPU_ISSET(cpu, &mine)) CPU_SET(cpu, &some), ++taken;
      }
      sched_setaffinity(0, sizeof some, &some);
    }
    setenv(kChildFlag, flag.c_str(), 1);
    execl("/proc/self/exe", "tests_ops", "--gtest_filter=CommandMemoryLimitChild.*",
          static_cast<char*>(nullptr));
    std::_Exit(99);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -2;
  if (WIFSIGNALED(status))
    std::fprintf(stderr, "%s: the child ended by signal %d\n", flag.c_str(), WTERMSIG(status));
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// On one processor the pool keeps its one worker thread, so the heaps are the same
// on every machine; on two, with three worker threads, shortages meet the threads
// in the middle of their bands. The blur runs under each room in a process of its
// own (the race it guards against shows in some runs only: running this test many
// times over is the way to look for it).
TEST(CommandMemoryLimit, ACommandUnderAnAddressSpaceLimitLeavesThePageAsItWasOrWhole) {
#ifdef TAVRIK_COMMAND_MEMORY_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#endif
  int shortRuns = 0;
  for (const auto& [cpus, threads] : {std::pair{1, 0}, std::pair{2, 3}}) {
    EXPECT_EQ(RunChild(cpus, std::to_string(threads) + ":table"), 0)
        << cpus << " processors: -1 a signal, 1 a page half made (see above), 4 a limit that did not bite";
    for (const uint64_t room : kRooms) {
      const int code = RunChild(cpus, std::to_string(threads) + ":" + std::to_string(room >> 20));
      EXPECT_TRUE(code == 0 || code == 3) << cpus << " processors, " << (room >> 20)
                                          << " MiB: -1 a signal, 1 a page half made (see above), 4 a limit "
                                             "that did not bite";
      shortRuns += code == 0;
    }
  }
  RecordProperty("BlurRunsShort", shortRuns);
}

}  // namespace
}  // namespace sarn
