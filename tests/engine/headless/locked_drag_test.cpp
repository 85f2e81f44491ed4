// The move tool's drag of a folder or a link group whole, through the event hub as
// the canvas runs it: a locked layer, or one in a locked folder, stays where it is;
// the others end exactly as with nothing locked, in one step that undoes and redoes
// exactly, or in none when nothing but locked layers would move. While the button is
// held, the layers drawn moving (those with a drag offset) are those the release moves.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/document/manga_undo.h"
#include "engine/input/manga_key_state.h"
#include "mobile_canvas.h"

namespace sarn::testing {
namespace {

// The page, from the bottom: 0 a 32-bit layer outside the folders; 1 a 32-bit, 2 an
// 8-bit and 3 a 1-bit layer in the outer folder; 4 a 32-bit layer in the inner folder;
// 5 the inner folder, in the outer one; 6 the outer folder; 7 a 32-bit layer on top.
enum : int { kBottom, kInk32, kInk8, kInk1, kInner32, kInnerFolder, kOuterFolder, kTop, kLayers };

// A layer as the artist has it: kind, place, size and pixels.
struct TLayerState {
  int type = 0, ofsx = 0, ofsy = 0, w = 0, h = 0;
  uint64_t pixels = 0;
  bool operator==(const TLayerState&) const = default;
};

void PrintTo(const TLayerState& s, std::ostream* os) {
  *os << "kind " << s.type << " at (" << s.ofsx << ", " << s.ofsy << ") " << s.w << " x " << s.h << " pixels "
      << std::hex << s.pixels << std::dec;
}

std::vector<TLayerState> PageOf(CMangaEngine& e) {
  std::vector<TLayerState> out;
  for (int i = 0; i < e.layers.Count(); ++i) {
    const CMangaLayer* l = e.LayerAt(i);
    TLayerState s{l->type, l->ofsx, l->ofsy, l->Width(), l->Height(), 0};
    if (l->type == kLayer32bpp) s.pixels = HashTiles(0, l->img32);
    if (l->type == kLayer8bpp) s.pixels = HashTiles(0, l->img8);
    if (l->type == kLayer1bpp) s.pixels = HashTiles(0, l->img1);
    out.push_back(s);
  }
  return out;
}

// A bar of ink of its own on each raster layer, so that a layer moved shows.
void Ink(CMangaLayer* l, int x0, int y0, int w, int h) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      if (l->type == kLayer32bpp)
        l->img32.PixelSet(x, y, TBpp32(0xFF000000u | static_cast<uint32_t>(x * 7 + y)));
      if (l->type == kLayer8bpp) l->img8.PixelSet(x, y, TBpp8(static_cast<uint8_t>(60 + (x + y) % 190)));
      if (l->type == kLayer1bpp) l->img1.PixelSet(x, y, TBpp1(static_cast<uint8_t>((x + y) & 1)));
    }
  l->OnUpdate();
}

struct TPage {
  CMobileCanvas c{320, 240};
  TPage() {
    CMangaEngine& e = c.Doc();
    int at = 0;
    e.AddLayer32(&at, false, false);
    e.AddLayer8(&at, false);
    e.AddLayer1(&at, false);
    e.AddLayer32(&at, false, false);
    const int inner = e.AddLayerFolder(&at, false)->id;
    const int outer = e.AddLayerFolder(&at, false)->id;
    e.AddLayer32(&at, false, false);
    EXPECT_EQ(e.layers.Count(), kLayers);
    for (int i : {kInk32, kInk8, kInk1, kInnerFolder}) e.LayerAt(i)->parentId = outer;
    e.LayerAt(kInner32)->parentId = inner;
    for (int i : {kBottom, kInk32, kInk8, kInk1, kInner32, kTop})
      Ink(e.LayerAt(i), 20 + 30 * i, 30 + 12 * i, 40, 50);
    c.m.Control->moveActive = false;
    MangaTool().SetMove();
  }
  CMangaLayer* L(int i) { return c.Doc().LayerAt(i); }
};

// The drag (31, -17) in page pixels, given as client pixels, with the button still
// held when `held` looks at the page; then the release.
void Drag(TPage& p, bool shift, const std::function<void()>& held) {
  CMobileCanvas& c = p.c;
  if (shift) {
    c.m.Event->OnKeyDown(CMangaKeyState::kShift);
    c.Doc().shiftDown = true;
  }
  double x0, y0, x1, y1;
  c.m.View->ImageToClient(150, 120, &x0, &y0);
  c.m.View->ImageToClient(150 + 31, 120 - 17, &x1, &y1);
  c.m.Event->OnMouseDown(1, x0, y0, 1.0);
  c.m.Event->OnMouseMove(1, (x0 + x1) * 0.5, (y0 + y1) * 0.5, 1.0);
  c.m.Event->OnMouseMove(1, x1, y1, 1.0);
  held();
  c.m.Event->OnMouseUp(1, x1, y1, 1.0);
  if (shift) {
    c.m.Event->OnKeyUp(CMangaKeyState::kShift);
    c.Doc().shiftDown = false;
  }
}

struct TCase {
  const char* name;
  int active;
  std::function<void(TPage&)> locks;  // the locks the artist ticked
  std::function<void(TPage&)> setup;  // what else the page has (applied locked or not)
  bool shift;
  bool moves;  // a step is recorded
};

const TCase kCases[] = {
    {"folder with a locked child", kOuterFolder, [](TPage& p) { p.L(kInk8)->locked = true; }, nullptr, false,
     true},
    {"folder with a locked sub-folder", kOuterFolder, [](TPage& p) { p.L(kInnerFolder)->locked = true; },
     nullptr, false, true},
    {"folder with every layer locked", kOuterFolder,
     [](TPage& p) {
       for (int i : {kInk32, kInk8, kInk1, kInnerFolder}) p.L(i)->locked = true;
     },
     nullptr, false, false},
    {"folder with a hidden child", kOuterFolder, nullptr, [](TPage& p) { p.L(kInk8)->visible = false; },
     false, true},
    {"folder with a locked child, Shift held", kOuterFolder, [](TPage& p) { p.L(kInk1)->locked = true; },
     nullptr, true, true},
    {"inner folder with a locked child", kInnerFolder, [](TPage& p) { p.L(kInner32)->locked = true; },
     [](TPage& p) {
       // A second layer in the inner folder, that moves.
       p.L(kInk1)->parentId = p.L(kInnerFolder)->id;
     },
     false, true},
    {"link group with a locked member", kTop, [](TPage& p) { p.L(kBottom)->locked = true; },
     [](TPage& p) {
       p.L(kTop)->group = 3;
       p.L(kBottom)->group = 3;
       p.L(kInk32)->group = 3;
     },
     false, true},
    {"layer linked to a folder with a locked child", kTop, [](TPage& p) { p.L(kInk8)->locked = true; },
     [](TPage& p) {
       p.L(kTop)->group = 4;
       p.L(kOuterFolder)->group = 4;
     },
     false, true},
    {"link group whose other members are all locked", kTop, [](TPage& p) { p.L(kBottom)->locked = true; },
     [](TPage& p) {
       p.L(kTop)->group = 5;
       p.L(kBottom)->group = 5;
     },
     false, true},
    {"active layer locked", kTop, [](TPage& p) { p.L(kTop)->locked = true; },
     [](TPage& p) {
       p.L(kTop)->group = 6;
       p.L(kBottom)->group = 6;
     },
     false, false},
    {"active layer in a locked folder", kInk32, [](TPage& p) { p.L(kOuterFolder)->locked = true; }, nullptr,
     false, false},
    {"an unlinked layer alone", kTop, nullptr, nullptr, false, true},
};

void PrintTo(const TCase& k, std::ostream* os) { *os << k.name; }

class LockedDrag : public ::testing::TestWithParam<TCase> {};

TEST_P(LockedDrag, LockedLayersStayTheOthersMoveAsWithNothingLockedInOneStep) {
  const TCase& k = GetParam();
  // The same drag with nothing locked: what the layers that move become.
  TPage free;
  if (k.setup) k.setup(free);
  free.c.Doc().SetActive(k.active);
  Drag(free, k.shift, [] {});
  const std::vector<TLayerState> unlocked = PageOf(free.c.Doc());

  TPage p;
  if (k.setup) k.setup(p);
  if (k.locks) k.locks(p);
  CMangaEngine& e = p.c.Doc();
  e.SetActive(k.active);
  const std::vector<TLayerState> before = PageOf(e);
  const int64_t pushes = p.c.m.History->pushCount;
  std::vector<int> drawnMoving;
  Drag(p, k.shift, [&] {
    for (int i = 0; i < e.layers.Count(); ++i) {
      const bool offset = e.LayerAt(i)->MovingX() != 0.0 || e.LayerAt(i)->MovingY() != 0.0;
      if (offset) drawnMoving.push_back(i);
      if (offset) EXPECT_FALSE(e.LayerLocked(i)) << "locked layer " << i << " is drawn moving";
    }
  });
  const std::vector<TLayerState> after = PageOf(e);
  for (int i = 0; i < e.layers.Count(); ++i) {
    EXPECT_EQ(e.LayerAt(i)->MovingX(), 0.0) << "layer " << i << " kept a drag offset";
    EXPECT_EQ(e.LayerAt(i)->MovingY(), 0.0) << "layer " << i << " kept a drag offset";
  }

  // Every locked layer as it was; every other one as the drag leaves it with nothing
  // locked (or as it was, when the drag is refused or reaches only locked layers);
  // the layers the canvas drew moving are those that moved.
  std::vector<int> movedLayers, drawnLayers;
  for (int i = 0; i < e.layers.Count(); ++i) {
    const TLayerState& want = e.LayerLocked(i) || !k.moves ? before[size_t(i)] : unlocked[size_t(i)];
    EXPECT_EQ(after[size_t(i)], want) << "layer " << i << (e.LayerLocked(i) ? " (locked)" : "");
    if (after[size_t(i)] != before[size_t(i)]) movedLayers.push_back(i);
  }
  for (int i : drawnMoving)
    if (e.LayerAt(i)->type != kLayerFolder) drawnLayers.push_back(i);
  EXPECT_EQ(drawnLayers, movedLayers) << "the canvas drew other layers moving than the release moved";

  if (!k.moves) {
    EXPECT_EQ(p.c.m.History->pushCount, pushes) << "a step was recorded for a drag that moved nothing";
    EXPECT_TRUE(movedLayers.empty());
    return;
  }
  ASSERT_EQ(p.c.m.History->pushCount, pushes + 1);
  EXPECT_FALSE(movedLayers.empty());
  const TUndoData* step = p.c.m.History->NextUndo();
  ASSERT_NE(step, nullptr);
  const bool several = e.LayerAt(k.active)->type == kLayerFolder || e.LayerAt(k.active)->group != -1;
  EXPECT_EQ(step->label, several ? "Move Layers" : "Move Layer");
  if (several) EXPECT_EQ(step->list, drawnMoving) << "the step's layers are not those that moved";

  p.c.m.Undo(nullptr);
  EXPECT_EQ(PageOf(e), before) << "undone";
  p.c.m.Redo(nullptr);
  EXPECT_EQ(PageOf(e), after) << "redone";
  p.c.m.Undo(nullptr);
  EXPECT_EQ(PageOf(e), before) << "undone again";
}

INSTANTIATE_TEST_SUITE_P(Cases, LockedDrag, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  bool up = true;
  for (const char* s = info.param.name; *s; ++s) {
    if (*s == ' ' || *s == ',' || *s == '-') {
      up = true;
      continue;
    }
    name += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(*s))) : *s;
    up = false;
  }
  return name;
});

}  // namespace
}  // namespace sarn::testing
