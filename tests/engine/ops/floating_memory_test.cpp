// A selected part moved with the move tool or transformed while memory runs out, run
// the way the canvas window runs it: each input (the press, the moves, the release,
// the transform's start, Apply, Cancel) under a watch of the document, a
// std::bad_alloc thrown out of it noted and the event hub put back to idle, and then
// the watch taking back what the input recorded. Every allocation of the process can
// fail here (see refusable_malloc.cpp): one call alone, every call from the n-th on,
// or every block of 72 KiB or more, armed at the lift (the press on selected pixels,
// the transform's start), at the commit (the release, Apply, Cancel), or across both.
// With memory back the artist goes on: a transform left pending is cancelled, a part
// left lifted is dragged again to where it was going. The page must then be exactly
// as before the gesture with no step, or exactly as the gesture makes it with memory
// there, with one step that undoes to the page before: the lifted pixels are the only
// copy of what was selected, and never vanish.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/document/manga_layer.h"
#include "engine/document/memory_rollback.h"
#include "engine/document/undo_redo_act.h"
#include "engine/input/event_view.h"
#include "engine/input/manga_tool.h"
#include "engine/ops/event_layer_move.h"
#include "engine/ops/event_ops_impl.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/refused_allocations.h"
#include "engine/view/manga_view_floating.h"
#include "tests/engine/ops/ops_fixture.h"
#include "tests/engine/ops/table_rows.h"

// A namespace of its own: the tests of this folder are compiled several to a file.
namespace sarn::floating_shortage {
namespace {

using testing::COpsDoc;

constexpr int kPageWidth = 600;
constexpr int kPageHeight = 420;
// The selection: 200 x 150, its edges graded over kSoft pixels, across the edge of
// the half-covered layer's ink (x = 384).
constexpr int kSelX = 290, kSelY = 130, kSelW = 200, kSelH = 150, kSoft = 12;
// The press, on fully selected pixels, and the drag's moves (client = page pixels).
constexpr double kPressX = 330, kPressY = 200;
struct TMove {
  double dx, dy;
};
constexpr TMove kMoves[] = {{-12.4, 7.5}, {-13.0, 8.25}, {-11.6, 7.25}};
constexpr double kDragX = -37.0, kDragY = 23.0;

// ---- the canvas as the hub sees it: a 1:1 view whose floating state is the test's

class CFloatingEventView final : public IEventView {
 public:
  explicit CFloatingEventView(CMangaViewFloating& floating) : f_(floating) {}

  double ViewAngle() const override { return 0.0; }
  bool UseRM() const override { return false; }
  int TransformMode() const override { return f_.TransformMode(); }
  double TransformOfsX() const override { return f_.TransformOfsX(); }
  double TransformOfsY() const override { return f_.TransformOfsY(); }
  double MovePartOfsX(bool lock) const override { return f_.MovePartOfsX(lock); }
  double MovePartOfsY(bool lock) const override { return f_.MovePartOfsY(lock); }
  void ClientToImage(double cx, double cy, double* x, double* y) const override {
    *x = cx;
    *y = cy;
  }
  void ImageToClient(double x, double y, double* cx, double* cy) const override {
    *cx = x;
    *cy = y;
  }
  double Zoom() const override { return 1.0; }
  bool UseMirror() const override { return false; }
  void SetRotation(double) override {}
  void ZoomStep(bool, double, double) override {}
  void ZoomStepCenter(bool) override {}
  void SetZoom(double) override {}
  void Center(double, double) override {}
  void MoveNA(double, double, double, double) override {}
  void EndDrag() override {}
  void CorrectScrollBar() override {}
  void UpdateViewPart(const NRECT&) override {}
  void AddDirty(const NRECT&) override {}
  bool BeginMovePart(bool cut) override { return f_.BeginMovePart(cut); }
  void AddMovePartOfs(double dx, double dy) override { f_.AddMovePartOfs(dx, dy); }
  TFloatingTransform* Floating() override { return f_.Transforming() ? &f_.transform : nullptr; }
  CMangaViewFloating* FloatingPixels() override { return &f_; }

 private:
  CMangaViewFloating& f_;
};

// ---- the page

// Layers from the bottom: a 32-bit layer of noise, a translucent 32-bit layer of
// noise over its left half, an 8-bit layer and a 1-bit layer of noise; for the
// folder rows a folder above holding the upper three. The selection has soft edges.
enum TTarget { kOn32 = 0, kOn8 = 2, kOn1 = 3, kOnFolder = 4 };

void SoftSelection(COpsDoc& d) {
  // Made once, copied into every page.
  static CImageTile8 soft;
  if (soft.Width() != kPageWidth || soft.Height() != kPageHeight) {
    ASSERT_TRUE(soft.Resize(kPageWidth, kPageHeight));
    for (int y = 0; y < kSelH; ++y) {
      for (int x = 0; x < kSelW; ++x) {
        const int edge = std::min(std::min(x, kSelW - 1 - x), std::min(y, kSelH - 1 - y)) + 1;
        soft.PixelSet(kSelX + x, kSelY + y, TBpp8(static_cast<uint8_t>(std::min(255, edge * 255 / kSoft))));
      }
    }
  }
  ASSERT_TRUE(d.Mask().Copy(soft));
  d.Select()->kind = kSelectShape;
  d.Select()->ants.GetRegion(&d.Mask());
  d.doc.UpdateCopySelect();
}

void Page(COpsDoc& d, TTarget target) {
  CMangaEngine& e = d.doc;
  size_t at = 0;
  int index = 0;
  testing::NoiseTiles(e.LayerAt(0)->img32, 1 << 20, &at);
  CMangaLayer* half = e.AddLayer32(&index, false, false);
  testing::NoiseTiles(half->img32, (half->img32.Cols() + 1) / 2, &at);
  half->alpha = 160;
  testing::NoiseTiles(e.AddLayer8(&index, false)->img8, 1 << 20, &at);
  testing::NoiseTiles(e.AddLayer1(&index, false)->img1, 1 << 20, &at);
  if (target == kOnFolder) {
    const int id = e.AddLayerFolder(&index, false)->id;
    for (int i = 1; i <= 3; ++i) e.LayerAt(i)->parentId = id;
  }
  for (int i = 0; i < e.layers.Count(); ++i) e.LayerAt(i)->OnUpdate();
  ASSERT_EQ(e.LayerAt(kOn8)->type, kLayer8bpp);
  ASSERT_EQ(e.LayerAt(kOn1)->type, kLayer1bpp);
  e.SetActive(target);
  SoftSelection(d);
  d.undo.Clear();
}

// ---- what is compared: every layer over the page, and the selection

// Each page row of the image (its bytes over the page: 4 a pixel on 32-bit layers, 1
// on the others; absent tiles read as 0) as a hash. Whole tile-row segments are
// copied at once into one row: the table takes these states tens of thousands of
// times, and a page-sized copy each time was most of its run.
template <class T>
void RowHashes(const T& image, int ofsx, int ofsy, int w, int h, std::vector<size_t>* out) {
  constexpr size_t kBytes = T::kIs32 ? 4 : 1;
  constexpr int kSize = T::kTileSize;
  static std::vector<char> row;
  // 1-bit rows are kept packed, as the tiles hold them.
  row.resize(T::kIs1 ? (size_t(w) + 7) / 8 : size_t(w) * kBytes);
  const int x0 = std::max(0, ofsx);
  const int x1 = std::min(w, ofsx + image.Width());
  for (int y = 0; y < h; ++y) {
    std::memset(row.data(), 0, row.size());
    const int ly = y - ofsy;
    for (int x = x0; ly >= 0 && ly < image.Height() && x < x1;) {
      const int lx = x - ofsx;
      const int tx = lx % kSize;
      const int n = std::min(kSize - tx, x1 - x);
      if (const unsigned char* bits = image.TileBits(lx / kSize, ly / kSize)) {
        if constexpr (T::kIs1) {
          const unsigned char* from = bits + size_t(ly % kSize) * T::kRowBytes;
          if (x % 8 == 0 && tx % 8 == 0 && n % 8 == 0) {
            std::memcpy(row.data() + x / 8, from + tx / 8, size_t(n) / 8);
          } else {
            for (int i = 0; i < n; ++i)
              if ((from[(tx + i) >> 3] >> ((tx + i) & 7)) & 1)
                row[size_t(x + i) / 8] |= char(1 << ((x + i) & 7));
          }
        } else {
          std::memcpy(row.data() + size_t(x) * kBytes,
                      bits + (size_t(ly % kSize) * kSize + size_t(tx)) * kBytes, size_t(n) * kBytes);
        }
      }
      x += n;
    }
    out->push_back(std::hash<std::string_view>{}(std::string_view(row.data(), row.size())));
  }
}

struct TState {
  std::vector<int> kinds;                   // type and offsets of each layer
  std::vector<std::vector<size_t>> layers;  // each layer's rows, the selection's last
  bool operator==(const TState&) const = default;
};

// The state into s, reusing what it holds: taken while allocations may fail, it
// allocates nothing once s has held a state of the same page.
void Take(COpsDoc& d, TState* s) {
  const CMangaEngine& e = d.doc;
  s->kinds.clear();
  s->layers.resize(size_t(e.layers.Count()) + 1);
  for (std::vector<size_t>& rows : s->layers) rows.clear();
  for (int i = 0; i < e.layers.Count(); ++i) {
    const CMangaLayer& l = *e.LayerAt(i);
    s->kinds.insert(s->kinds.end(), {l.type, l.ofsx, l.ofsy});
    std::vector<size_t>* rows = &s->layers[size_t(i)];
    if (l.type == kLayer32bpp)
      RowHashes(l.img32, l.ofsx, l.ofsy, e.width, e.height, rows);
    else if (l.type == kLayer8bpp)
      RowHashes(l.img8, l.ofsx, l.ofsy, e.width, e.height, rows);
    else if (l.type == kLayer1bpp)
      RowHashes(l.img1, l.ofsx, l.ofsy, e.width, e.height, rows);
  }
  RowHashes(d.Mask(), 0, 0, e.width, e.height, &s->layers.back());
}

TState State(COpsDoc& d) {
  TState s;
  Take(d, &s);
  return s;
}

// The layers' pixels are the same (the selection aside).
bool SameLayers(const TState& a, const TState& b) {
  return a.kinds == b.kinds && a.layers.size() == b.layers.size() &&
         std::equal(a.layers.begin(), a.layers.end() - 1, b.layers.begin());
}

// Which layers differ from a's in b, and in how many rows: what a failure says.
std::string Differences(const TState& a, const TState& b) {
  if (a.kinds != b.kinds || a.layers.size() != b.layers.size()) return " the layers' kinds or places";
  std::string out;
  for (size_t i = 0; i < a.layers.size(); ++i) {
    int rows = 0;
    for (size_t y = 0; y < a.layers[i].size() && y < b.layers[i].size(); ++y)
      rows += a.layers[i][y] != b.layers[i][y];
    if (rows == 0) continue;
    out += i + 1 == a.layers.size() ? " the selection" : " layer " + std::to_string(i);
    out += " (" + std::to_string(rows) + " rows)";
  }
  return out.empty() ? " nothing" : out;
}

// ---- the gestures

enum TGesture { kDrag, kApply, kCancel };
enum TArm { kAtLift = 1, kAtCommit = 2, kAcross = 3 };

struct TCase {
  const char* name;
  TGesture gesture;
  TTarget target;
};

const TCase kCases[] = {
    {"drag 32", kDrag, kOn32},     {"drag 8", kDrag, kOn8},
    {"drag 1", kDrag, kOn1},       {"drag folder", kDrag, kOnFolder},
    {"apply 32", kApply, kOn32},   {"apply 8", kApply, kOn8},
    {"apply 1", kApply, kOn1},     {"apply folder", kApply, kOnFolder},
    {"cancel 32", kCancel, kOn32}, {"cancel 8", kCancel, kOn8},
    {"cancel 1", kCancel, kOn1},   {"cancel folder", kCancel, kOnFolder},
};

const testing::TSchedule kSchedules[] = {
    {"OneCall", 1, 0},
    {"EveryLaterCall", -1, 0},
    {"Blocks72K", -1, 72 << 10},
    // A 32-bit tile is 64 KiB: the blocks above pass every tile.
    {"Tiles", -1, 64 << 10},
};

const char* ArmName(int arm) { return arm == kAtLift ? "Lift" : arm == kAtCommit ? "Commit" : "Across"; }

// Every call at first, where the lift and the commit make their records and copies;
// then further and further apart. A lasting shortage is started at more calls than a
// passing one, since where it starts decides what taking the step back finds missing
// too.
int64_t NextCount(int64_t n, const testing::TSchedule& s) {
  const int64_t dense = s.count == 1 ? 16 : 32;
  return n < dense ? n + 1 : n + 1 + n / 2;
}

// A document with the floating state and the hub's view over it, wired as the canvas
// window wires them.
struct TCanvas {
  COpsDoc d{kPageWidth, kPageHeight};
  CMangaViewFloating floating{nullptr};
  CFloatingEventView view{floating};
  bool thrown = false;  // a shortage was thrown out of a watch's end
  // On the page for target, the active layer `active` when not the target's own.
  explicit TCanvas(TTarget target, int active = -1) {
    Page(d, target);
    if (active >= 0) d.doc.SetActive(active);
    floating.document = &d.doc;
    d.hub.Initialize(&view, &d.doc, &MangaTool(), &d.undo, &d.control, nullptr);
    d.hub.ops = &DocumentEventOps();
  }
};

// One input as the canvas window runs it (under a watch the caller holds): a
// shortage thrown out of it is noted and the hub goes back to idle.
template <class F>
void Input(TCanvas& c, F&& input) {
  try {
    input();
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage();
    try {
      c.d.hub.InitStates(false);
    } catch (const std::bad_alloc&) {
      NoteMemoryShortage();
    }
  }
}

// The watch's end: what the input recorded is taken back when it ran short.
// Nothing may be thrown out of it (the window calls it outside its guard).
void EndWatch(TCanvas& c, CMemoryRollback& watch) {
  try {
    watch.RolledBack();
  } catch (const std::bad_alloc&) {
    c.thrown = true;
  }
}

// The switch, armed for the phases of the run's arm: from the lift's start to its
// end, from the commit's start to its end, or from the lift's start on through the
// moves to the commit's end.
struct TArming {
  const testing::TSchedule* schedule = nullptr;
  int arm = 0;
  int64_t n = 0;
  int64_t refused = 0;
  int64_t seen = 0;  // allocations counted while armed
  // Armed across both: the allocations counted by the lift's end and by the
  // commit's start.
  int64_t liftEnd = 0, commitStart = 0;
  bool armed = false;
  void Enter(int phase) {
    if (armed && phase == kAtCommit) commitStart = AllocationsSeen();
    if (!schedule || !(arm & phase) || armed) return;
    RefuseAllocations(schedule->count, n, schedule->minBytes);
    armed = true;
  }
  void Leave(int phase) {
    if (armed && phase == kAtLift) liftEnd = AllocationsSeen();
    if (!armed || (phase == kAtLift && (arm & kAtCommit))) return;
    refused += AllocationsRefused();
    seen += AllocationsSeen();
    RefuseAllocations(0);
    armed = false;
  }
};

// The drag's press on the selected pixels, under its own watch.
void Press(TCanvas& c) {
  CMemoryRollback watch(&c.d.doc, &c.d.undoView, &c.d.undo);
  Input(c, [&] { c.d.hub.OnMouseDown(1, kPressX, kPressY, 1.0); });
  EndWatch(c, watch);
}

// The drag's moves and its release, under the stroke's watch, which the window
// starts once the press is done and ends after the release.
void MovesAndRelease(TCanvas& c, std::span<const TMove> moves, TArming* arming) {
  CMemoryRollback stroke(&c.d.doc, &c.d.undoView, &c.d.undo);
  double x = kPressX, y = kPressY;
  bool strokeShort = false;
  for (const TMove& m : moves) {
    x += m.dx;
    y += m.dy;
    // A move that ran short ends the moves of this press, as in the window.
    if (strokeShort) continue;
    // The window catches a shortage out of a move without putting the hub back to
    // idle: the release still ends the gesture.
    const CMemoryWatch watch;
    try {
      c.d.hub.OnMouseMove(1, x, y, 1.0);
    } catch (const std::bad_alloc&) {
      NoteMemoryShortage();
    }
    strokeShort = watch.Short();
  }
  if (arming) arming->Enter(kAtCommit);
  Input(c, [&] { c.d.hub.OnMouseUp(1, x, y, 1.0); });
  EndWatch(c, stroke);
  if (arming) arming->Leave(kAtCommit);
}

// The transform as the panel sets it: moved, scaled 1.3 x 0.8 and turned 0.3 rad.
void Transformed(CMangaViewFloating& f) {
  f.transformOfsX = -31.4;
  f.transformOfsY = 17.2;
  f.transformZoomX = 1.3;
  f.transformZoomY = 0.8;
  f.transformRot = 0.3;
}

// One whole gesture, the switch armed at its phases; *lifted gets the page once the
// lift is done (when a part is lifted), and *wasLifted whether one was.
void Gesture(TCanvas& c, TGesture gesture, TArming& arming, TState* lifted, bool* wasLifted) {
  arming.Enter(kAtLift);
  if (gesture == kDrag) {
    Press(c);
  } else {
    // Edit > Transform, watched as the menus watch their commands.
    CMemoryRollback watch(&c.d.doc, &c.d.undoView, &c.d.undo);
    Input(c, [&] { static_cast<void>(c.floating.BeginTransform()); });
    EndWatch(c, watch);
  }
  arming.Leave(kAtLift);
  *wasLifted = c.floating.Pending();
  if (*wasLifted) Take(c.d, lifted);
  if (gesture == kDrag) {
    MovesAndRelease(c, kMoves, &arming);
  } else if (c.floating.Transforming()) {
    // A refused start shows no panel: there is nothing to apply or cancel.
    Transformed(c.floating);
    arming.Enter(kAtCommit);
    CMemoryRollback watch(&c.d.doc, &c.d.undoView, &c.d.undo);
    if (gesture == kApply)
      Input(c, [&] { static_cast<void>(EventLayerTransform(&c.d.hub, &c.floating, 1)); });
    else
      Input(c, [&] { static_cast<void>(c.floating.CancelTransform()); });
    EndWatch(c, watch);
  }
  arming.Leave(kAtCommit);
}

void Redo(COpsDoc& d) {
  int kind = 0;
  UndoRedoAct(1, nullptr, &d.doc, &d.undoView, &d.undo, &kind);
}

// How the short runs of one row ended: each well (as before, or whole), or badly in
// the first way found.
struct TEnds {
  int runs = 0;
  int asBefore = 0;  // refused or put back: the page as before, no step
  int whole = 0;     // the gesture's result, one step that undoes to the page before
  int pending = 0;   // of these, left pending and finished with memory back
  int bad = 0;
  int halfLift = 0;   // a part lifted, or left pending, on a page other than the lift's
  int lost = 0;       // neither as before nor the result: pixels gone or half drawn
  int noStep = 0;     // changed without one step to take it back, or pending with one
  int undoWrong = 0;  // the step undoes to another page
  int stuck = 0;      // still pending once memory was back
  int untold = 0;     // refused, or left pending, with no shortage noted
  int thrown = 0;     // a shortage thrown out of taking an input back
};

// The page before the gesture, once lifted, and after, with memory there; fault
// says what the gesture did wrong even then. Made once for each row.
struct TReference {
  TState before, lifted, after;
  std::string fault;
};

std::string MakeReference(const TCase& row, TReference* ref) {
  {
    TCanvas c(row.target);
    ref->before = State(c.d);
    TArming none;
    bool wasLifted = false;
    Gesture(c, row.gesture, none, &ref->lifted, &wasLifted);
    if (!wasLifted) return "nothing was lifted";
    if (SameLayers(ref->lifted, ref->before)) return "the lift cut nothing";
    ref->after = State(c.d);
    if (c.floating.Pending()) return "the part is still lifted";
    if (row.gesture == kCancel) {
      if (!(ref->after == ref->before))
        return "cancelled, the page differs in" + Differences(ref->before, ref->after);
      if (c.d.undo.steps != 0) return "cancelled, with a step";
      return "";
    }
    // The gesture's one step undoes to the page before and redoes to its result.
    if (SameLayers(ref->after, ref->lifted)) return "nothing of the lifted part came down";
    if (c.d.undo.steps != 1) return std::to_string(c.d.undo.steps) + " steps";
    c.d.Undo();
    if (!(State(c.d) == ref->before))
      return "undone, the page differs in" + Differences(ref->before, State(c.d));
    Redo(c.d);
    if (!(State(c.d) == ref->after))
      return "redone, the page differs in" + Differences(ref->after, State(c.d));
  }
  // A folder's part dragged comes down in every layer of the folder, each as the
  // same drag of that layer alone leaves it, and the selection moves with it.
  if (row.gesture == kDrag && row.target == kOnFolder) {
    TState expected = ref->before;
    for (const int layer : {1, 2, 3}) {
      TCanvas c(kOnFolder, layer);
      TArming none;
      TState unused;
      bool wasLifted = false;
      Gesture(c, kDrag, none, &unused, &wasLifted);
      const TState alone = State(c.d);
      expected.layers[size_t(layer)] = alone.layers[size_t(layer)];
      expected.layers.back() = alone.layers.back();
    }
    if (!(ref->after == expected))
      return "the folder's part dragged differs from each layer's own drag in" + Differences(expected, ref->after);
  }
  return "";
}

const TReference& Reference(size_t row) {
  static std::map<size_t, TReference> made;
  auto [at, added] = made.try_emplace(row);
  if (added) {
    at->second.fault = MakeReference(kCases[row], &at->second);
    if (!at->second.fault.empty()) at->second.fault = "with memory there: " + at->second.fault;
  }
  return at->second;
}

class FloatingMemory : public ::testing::TestWithParam<std::tuple<size_t, int, size_t>> {
 protected:
  void SetUp() override {
    tool_ = MangaTool();
    MangaTool().SetMove();
  }
  void TearDown() override {
    RefuseAllocations(0);
    MangaTool() = tool_;
  }

 private:
  CMangaTool tool_;
};

TEST_P(FloatingMemory, AMoveOrTransformThatRunsShortKeepsEverySelectedPixel) {
  const TCase& row = kCases[std::get<0>(GetParam())];
  const int arm = std::get<1>(GetParam());
  const testing::TSchedule& schedule = kSchedules[std::get<2>(GetParam())];
  const auto start = std::chrono::steady_clock::now();

  const TReference& ref = Reference(std::get<0>(GetParam()));
  ASSERT_TRUE(ref.fault.empty()) << ref.fault;
  const TState& before = ref.before;
  const TState& lifted = ref.lifted;
  const TState& after = ref.after;

  // One call alone failing across both is the lift's one call or the commit's, which
  // the other two arms run, or one of the calls between them (the drag's moves):
  // across both, one call alone fails at each of those.
  const bool between = arm == kAcross && schedule.count == 1;
  int64_t first = 0, last = std::numeric_limits<int64_t>::max();
  if (between) {
    static const testing::TSchedule counting = {"Counting", 1, 0};
    TCanvas c(row.target);
    TArming arming{&counting, kAcross, std::numeric_limits<int64_t>::max() / 2};
    TState unused = before;
    bool wasLifted = false;
    Gesture(c, row.gesture, arming, &unused, &wasLifted);
    first = arming.liftEnd;
    last = arming.commitStart - 1;
  }

  TEnds ends;
  bool ended = false;
  int64_t allocations = 0;
  int told = 0;  // bad runs described in full; the rest are counted
  // Sized as states of the page before arming, so that taking them allocates nothing.
  TState liftedNow = before, now = before;
  for (int64_t n = first; !ended && n <= last && n < 1000000; n = between ? n + 1 : NextCount(n, schedule)) {
    TCanvas c(row.target);
    TArming arming{&schedule, arm, n};
    const uint64_t shortages = MemoryShortageCount();
    bool wasLifted = false;
    Gesture(c, row.gesture, arming, &liftedNow, &wasLifted);
    ended = arming.refused == 0;
    if (ended) {
      // No allocation failed: the gesture is whole.
      allocations = arming.seen;
      EXPECT_FALSE(c.floating.Pending());
      EXPECT_TRUE(State(c.d) == after)
          << "with memory there, the page differs in" << Differences(after, State(c.d));
      EXPECT_EQ(c.d.undo.steps, row.gesture == kCancel ? 0 : 1);
      continue;
    }
    ++ends.runs;
    const bool noted = MemoryShortageCount() != shortages;
    std::string fault;
    auto bad = [&](int* counter, const std::string& what) {
      if (fault.empty()) ++*counter, fault = what;
    };
    if (c.thrown) bad(&ends.thrown, "a shortage was thrown out of taking an input back");
    // A part is lifted whole or not at all; a part left pending floats over the page
    // the lift left, with no step, and the artist was told why.
    if (wasLifted && !(liftedNow == lifted))
      bad(&ends.halfLift, "lifted half, differing in" + Differences(lifted, liftedNow));
    const bool pending = c.floating.Pending();
    if (pending) {
      Take(c.d, &now);
      if (!(now == lifted))
        bad(&ends.halfLift,
            "left pending on a page other than the lift's, differing in" + Differences(lifted, now));
      if (c.d.undo.steps != 0) bad(&ends.noStep, "left pending with a step recorded");
      if (!noted) bad(&ends.untold, "left pending with no shortage noted");
    }

    // With memory back the artist goes on: a transform is cancelled, a lifted part
    // dragged again to where the drag was taking it.
    if (c.floating.Transforming()) {
      CMemoryRollback watch(&c.d.doc, &c.d.undoView, &c.d.undo);
      Input(c, [&] { static_cast<void>(c.floating.CancelTransform()); });
      EndWatch(c, watch);
    } else if (c.floating.MoveActive()) {
      Press(c);
      // From wherever the press left the part, the rest of the way.
      const bool moving = c.floating.MoveActive();
      const double dx = kDragX - (moving ? c.floating.MovePartOfsX(false) : 0.0);
      const double dy = kDragY - (moving ? c.floating.MovePartOfsY(false) : 0.0);
      const TMove rest[] = {{dx, dy}};
      TArming none;
      MovesAndRelease(c, std::span<const TMove>(rest, dx != 0.0 || dy != 0.0 ? 1 : 0), &none);
    }
    if (c.floating.Pending()) bad(&ends.stuck, "still pending once memory was back");

    Take(c.d, &now);
    const bool asBefore = now == before && c.d.undo.steps == 0;
    const bool whole = row.gesture != kCancel && now == after && c.d.undo.steps == 1;
    if (asBefore && row.gesture != kCancel && !pending && !noted)
      bad(&ends.untold, "refused with no shortage noted");
    if (whole) {
      c.d.Undo();
      Take(c.d, &now);
      if (!(now == before)) bad(&ends.undoWrong, "undo gave a page differing in" + Differences(before, now));
    } else if (!asBefore && (now == before || now == after)) {
      bad(&ends.noStep, std::string(now == before ? "as before" : "the result") + " with " +
                            std::to_string(c.d.undo.steps) + " steps");
    } else if (!asBefore) {
      bad(&ends.lost, "neither as before (differing in" + Differences(before, now) + ") nor the result (in" +
                          Differences(after, now) + ")");
    }
    if (fault.empty()) {
      ends.asBefore += asBefore;
      ends.whole += whole;
      ends.pending += pending;
    } else {
      ++ends.bad;
      if (told++ < 3)
        ADD_FAILURE() << (schedule.count == 1 ? "failing at allocation " : "failing from allocation ") << n
                      << (pending ? ", left pending: " : ": ") << fault;
    }
  }
  EXPECT_TRUE(ended || between) << "still failing after the last count tried";
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (between) allocations = last - first + 1;
  std::printf(
      "  %s, %s, armed at the %s (%lld allocations%s): %d short runs, %d as before, %d whole (%d of them "
      "left "
      "pending and finished with memory back), %d bad: %d half lifted, %d lost pixels, %d without one "
      "step, %d undo wrong, %d stuck, %d untold, %d thrown (%.1f s)\n",
      row.name, schedule.name, ArmName(arm), static_cast<long long>(allocations),
      between ? " between the lift and the commit" : "", ends.runs, ends.asBefore, ends.whole, ends.pending,
      ends.bad, ends.halfLift, ends.lost, ends.noStep, ends.undoWrong, ends.stuck, ends.untold, ends.thrown,
      seconds);
  EXPECT_EQ(ends.bad, 0) << ends.bad << " of " << ends.runs << " short runs ended badly";
}

std::vector<std::tuple<size_t, int, size_t>> Cases() {
  std::vector<std::tuple<size_t, int, size_t>> out;
  for (size_t row = 0; row < std::size(kCases); ++row)
    for (const int arm : {kAtLift, kAtCommit, kAcross})
      for (size_t k = 0; k < std::size(kSchedules); ++k) out.emplace_back(row, arm, k);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Floating, FloatingMemory, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, int, size_t>>& info) {
                           return testing::CamelName(kCases[std::get<0>(info.param)].name) + "_" +
                                  ArmName(std::get<1>(info.param)) + "_" +
                                  kSchedules[std::get<2>(info.param)].name;
                         });

}  // namespace
}  // namespace sarn::floating_shortage
