// Menu commands that run out of memory part-way: each command of the table is run
// on a small page of three layers while the pixel allocator fails from its n-th call
// on (for one call, or for every later call), for every n until the command no
// longer meets a failure. After each run the page is exactly what it was, or exactly
// the command's whole result with one step in the history that gives the page back;
// a save made then reopens to the same page.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <iterator>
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
#include "engine/ops/event_layer_stack.h"
#include "engine/ops/event_mirror.h"
#include "engine/ops/event_select.h"
#include "engine/ops/filter_colour.h"
#include "engine/ops/filter_road.h"
#include "engine/raster/image_malloc.h"
#include "engine/util/memory_shortage.h"
#include "tests/engine/ops/ops_fixture.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing::COpsDoc;
using testing_util::CScratchFolder;

constexpr int kPageWidth = 300;
constexpr int kPageHeight = 200;

// One layer as the page shows it: its kind and its pixels over the page, whatever
// its own layout.
struct TLayerState {
  int type = 0;
  std::vector<uint32_t> pixels;
  bool operator==(const TLayerState&) const = default;
};

struct TPageState {
  int width = 0;
  int height = 0;
  std::vector<TLayerState> layers;
  bool operator==(const TPageState&) const = default;
};

template <class TTile>
void PagePixels(const CMangaLayer& layer, const TTile& image, int w, int h, std::vector<uint32_t>& out) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int lx = x - layer.ofsx, ly = y - layer.ofsy;
      uint32_t v = 0;
      if (lx >= 0 && ly >= 0 && lx < image.Width() && ly < image.Height()) {
        const auto p = image.PixelGet(lx, ly);
        if constexpr (TTile::kIs32) v = p.Word();
        else if constexpr (TTile::kIs8) v = p.v;
        else v = p.Bit();
      }
      out.push_back(v);
    }
  }
}

TPageState State(const CMangaEngine& doc) {
  TPageState s;
  s.width = doc.width;
  s.height = doc.height;
  for (int i = 0; i < doc.layers.Count(); ++i) {
    const CMangaLayer& layer = *doc.LayerAt(i);
    TLayerState l;
    l.type = layer.type;
    if (layer.type == kLayer32bpp) PagePixels(layer, layer.img32, doc.width, doc.height, l.pixels);
    if (layer.type == kLayer8bpp) PagePixels(layer, layer.img8, doc.width, doc.height, l.pixels);
    if (layer.type == kLayer1bpp) PagePixels(layer, layer.img1, doc.width, doc.height, l.pixels);
    s.layers.push_back(std::move(l));
  }
  return s;
}

// What differs, briefly, for the failure message.
std::string Describe(const TPageState& s) {
  std::string out = std::to_string(s.width) + " x " + std::to_string(s.height) + ", layers";
  for (const TLayerState& l : s.layers) {
    int ink = 0;
    for (uint32_t v : l.pixels) ink += v != 0;
    out += " [type " + std::to_string(l.type) + ", " + std::to_string(ink) + " inked]";
  }
  return out;
}

// The page: a 32-bit layer of coloured ink at the bottom, an 8-bit layer and a
// 1-bit layer above it, each with some ink; the 32-bit layer active.
void Page(COpsDoc& d) {
  CMangaEngine& e = d.doc;
  CMangaLayer* l32 = e.LayerAt(0);
  for (int y = 20; y < 150; ++y)
    for (int x = 30; x < 230; ++x)
      l32->img32.PixelSet(x, y, TBpp32(uint8_t(x), uint8_t(y), uint8_t(x + y), uint8_t(128 + (x * 7 + y) % 128)));
  int index = 0;
  e.SetActive(0);
  CMangaLayer* l8 = e.AddLayer8(&index, false);
  for (int y = 60; y < 190; ++y)
    for (int x = 100; x < 290; ++x)
      if ((x - 190) * (x - 190) + (y - 120) * (y - 120) < 3600) l8->img8.PixelSet(x, y, TBpp8(uint8_t(40 + x % 200)));
  CMangaLayer* l1 = e.AddLayer1(&index, false);
  for (int y = 5; y < 195; y += 3)
    for (int x = 5; x < 140; ++x) l1->img1.PixelSet(x, y, TBpp1(1));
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
  d.SelectRect(50, 40, 150, 100);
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
    {"merge down 1 into 8", [](COpsDoc& d) { Active(d, 2); }, [](COpsDoc& d) { EventLayerMergeDown(&d.hub); }},
    {"convert to 8", nullptr, [](COpsDoc& d) { EventLayerConvert8(&d.hub, false); }},
    {"convert to 1", nullptr, [](COpsDoc& d) { EventLayerConvert1(&d.hub); }},
    {"selection extend", Selected, [](COpsDoc& d) { EventSelectExtend(&d.hub, 6, nullptr); }},
    {"selection contract", Selected, [](COpsDoc& d) { EventSelectShrink(&d.hub, 6, nullptr); }},
    {"selection gauss", Selected, [](COpsDoc& d) { EventSelectGauss(&d.hub, 6, nullptr); }},
    {"selection invert", Selected, [](COpsDoc& d) { EventSelectInverse(&d.hub); }},
    {"selection from layer", nullptr, [](COpsDoc& d) { EventSelectImportLayer(&d.hub, 1, 0, false, nullptr); }},
};

// The page with the selection, for the selection commands.
struct TFullState {
  TPageState page;
  std::vector<uint32_t> mask;
  bool operator==(const TFullState&) const = default;
};

TFullState Full(COpsDoc& d) { return {State(d.doc), testing::Pixels(d.Mask())}; }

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
  // The whole result, with memory there.
  COpsDoc whole(kPageWidth, kPageHeight);
  Make(whole, c);
  const TFullState before = Full(whole);
  {
    const CMemoryWatch watch;
    c.run(whole);
    ASSERT_FALSE(watch.Short());
  }
  const TFullState after = Full(whole);
  ASSERT_NE(after, before);
  ASSERT_EQ(whole.undo.steps, 1);

  int shortRuns = 0;
  bool ended = false;
  for (int n = 0; n < 4000 && !ended; n += 1 + n / 24) {
    SCOPED_TRACE("failing from call " + std::to_string(n));
    COpsDoc d(kPageWidth, kPageHeight);
    Make(d, c);
    const CMemoryWatch watch;
    NImageMallocFailNext(failing, n);
    c.run(d);
    NImageMallocFailNext(0);
    const TFullState now = Full(d);
    if (!watch.Short()) {
      // No allocation failed: the command is past its last one.
      ended = true;
      EXPECT_EQ(now, after);
      continue;
    }
    ++shortRuns;
    if (now == before) {
      EXPECT_EQ(d.undo.steps, 0) << "a step recorded for a command that changed nothing";
    } else {
      ASSERT_EQ(now.page, after.page) << "half made: " << Describe(now.page) << "; whole: " << Describe(after.page);
      EXPECT_EQ(now, after);
      ASSERT_EQ(d.undo.steps, 1);
      d.Undo();
      ASSERT_EQ(Full(d), before) << "undo gave " << Describe(State(d.doc));
    }
    // Saves are slow beside the rest: one in a few runs is enough.
    if (shortRuns % 5 == 1) ExpectSaveReopensEqual(d, folder);
    if (HasFatalFailure()) return;
  }
  EXPECT_TRUE(ended) << "still failing after the last count tried";
  EXPECT_GT(shortRuns, 0);
}

std::string RowName(const ::testing::TestParamInfo<std::tuple<size_t, int>>& info) {
  std::string name;
  bool upper = true;
  for (const char* p = kCommands[std::get<0>(info.param)].name; *p; ++p) {
    if (*p == ' ') {
      upper = true;
      continue;
    }
    name += upper ? char(std::toupper(static_cast<unsigned char>(*p))) : *p;
    upper = false;
  }
  return name + (std::get<1>(info.param) == 1 ? "_OneCall" : "_EveryLaterCall");
}

INSTANTIATE_TEST_SUITE_P(Rows, CommandMemory,
                         ::testing::Combine(::testing::Range(size_t{0}, std::size(kCommands)),
                                            ::testing::Values(1, 1 << 30)),
                         RowName);

}  // namespace
}  // namespace sarn
