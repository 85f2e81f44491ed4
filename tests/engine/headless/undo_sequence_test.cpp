// Undo and redo give back every page and selection exactly: after a moved Select All,
// and along random sequences of the commands an artist runs, each undone step by step
// to the start and redone to the end.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/document/manga_undo.h"
#include "engine/ops/document_commands.h"
#include "engine/ops/event_canvas.h"
#include "engine/ops/event_layer_stack.h"
#include "engine/ops/event_select.h"
#include "mobile_canvas.h"

namespace sarn::testing {
namespace {

// What the artist sees of a document: the layers in order with their kind, place and
// pixels, and the active selection's mask.
struct TState {
  int width = 0, height = 0;
  std::vector<uint64_t> layers;
  uint64_t mask = 0;
  bool selected = false;
  bool operator==(const TState&) const = default;
};

void PrintTo(const TState& s, std::ostream* os) {
  *os << s.width << " x " << s.height << ", selected " << s.selected << " mask " << std::hex << s.mask << ", layers";
  for (uint64_t l : s.layers) *os << " " << l;
  *os << std::dec;
}

TState StateOf(CMangaEngine& e) {
  TState s;
  s.width = e.width;
  s.height = e.height;
  for (int i = 0; i < e.layers.Count(); ++i) {
    const CMangaLayer* l = e.LayerAt(i);
    uint64_t h = Mix(Mix(Mix(0xCBF29CE484222325ull, static_cast<uint64_t>(l->type)), static_cast<uint64_t>(l->ofsx)),
                     static_cast<uint64_t>(l->ofsy));
    h = Mix(h, static_cast<uint64_t>(l->parentId + 1));
    if (l->type == kLayer32bpp) h = HashTiles(h, l->img32);
    if (l->type == kLayer8bpp) h = HashTiles(h, l->img8);
    if (l->type == kLayer1bpp) h = HashTiles(h, l->img1);
    s.layers.push_back(h);
  }
  s.mask = HashTiles(0, e.ActiveSelect()->mask);
  // Whether there is a selection: a step's redo gives back its mask exactly but calls
  // any mask a shape, whatever made it.
  s.selected = e.ActiveSelect()->kind != kSelectNone;
  return s;
}

// Select All, the move tool drags the part, then a selection command records the
// moved selection: its undo gives back the moved selection, not everything.
TEST(UndoSequence, AMovedSelectAllUndoesAsMoved) {
  struct TCase {
    const char* then;
    void (*run)(CMobileCanvas&);
  };
  const TCase cases[] = {
      {"Select All", [](CMobileCanvas& c) { EventSelectAll(c.m.Event); }},
      {"Select None", [](CMobileCanvas& c) { EventSelectClear(c.m.Event); }},
      {"Invert", [](CMobileCanvas& c) { EventSelectInverse(c.m.Event); }},
      {"a rectangle selection",
       [](CMobileCanvas& c) {
         MangaTool().SetSelectRect();
         c.Drag(10, 10, 50, 40);
       }},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.then);
    CMobileCanvas c(300, 200);
    MangaTool().SetFillRect();
    c.Drag(20, 20, 200, 150);
    EventSelectAll(c.m.Event);
    MangaTool().SetMove();
    c.Drag(100, 80, 134, 104);
    const TState moved = StateOf(c.Doc());
    EXPECT_EQ(c.Select().kind, kSelectShape);
    // The strip the move uncovered is not selected.
    EXPECT_EQ(c.Select().mask.PixelGet(10, 10).v, 0);
    EXPECT_EQ(c.Select().mask.PixelGet(40, 30).v, 255);
    t.run(c);
    c.m.Undo(nullptr);
    EXPECT_EQ(StateOf(c.Doc()), moved);
    EXPECT_EQ(c.Select().mask.PixelGet(10, 10).v, 0);
    c.m.Redo(nullptr);
    c.m.Undo(nullptr);
    EXPECT_EQ(StateOf(c.Doc()), moved);
  }
}

// A canvas grown round a Select All leaves the new margin unselected, and a later
// selection step's undo gives back that selection.
TEST(UndoSequence, ACanvasGrownRoundSelectAllUndoesAsGrown) {
  CMobileCanvas c(300, 200);
  EventSelectAll(c.m.Event);
  c.m.CanvasResize(340, 260, 4);
  const TState grown = StateOf(c.Doc());
  EXPECT_EQ(c.Select().mask.PixelGet(5, 5).v, 0);
  EXPECT_EQ(c.Select().kind, kSelectShape);
  EventSelectAll(c.m.Event);
  c.m.Undo(nullptr);
  EXPECT_EQ(StateOf(c.Doc()), grown);
}

// One command of the random sequences: what the artist does at the menus, the layer
// palette and on the canvas, with positions drawn from the generator.
void RandomCommand(CMobileCanvas& c, std::mt19937& rng, std::string* name) {
  auto pos = [&](int n) { return static_cast<double>(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
  CMangaEvent* e = c.m.Event;
  const int w = c.Doc().width, h = c.Doc().height;
  switch (std::uniform_int_distribution<int>(0, 21)(rng)) {
    case 0: *name = "Select All"; EventSelectAll(e); break;
    case 1: *name = "Select None"; EventSelectClear(e); break;
    case 2: *name = "Invert"; EventSelectInverse(e); break;
    case 3:
      *name = "select rectangle";
      MangaTool().SetSelectRect();
      c.Drag(pos(w), pos(h), pos(w), pos(h));
      break;
    case 4:
    case 5:
      *name = "move tool";
      MangaTool().SetMove();
      c.Drag(pos(w), pos(h), pos(w), pos(h));
      break;
    case 6:
      *name = "fill rectangle";
      MangaTool().SetFillRect();
      c.Drag(pos(w), pos(h), pos(w), pos(h));
      break;
    case 7:
      *name = "stroke";
      MangaTool().SetBrushNormal();
      c.Drag(pos(w), pos(h), pos(w), pos(h));
      break;
    case 8: *name = "Gaussian blur"; c.m.FilterGauss(2.0f); break;
    case 9: *name = "new 8-bit layer"; EventLayerAdd(e, 8); break;
    case 10: *name = "new 32-bit layer"; EventLayerAdd(e, 32); break;
    case 11: *name = "Delete Layer"; if (c.Doc().layers.Count() > 1) EventLayerRemove(e); break;
    case 12: *name = "Merge Down"; EventLayerMergeDown(e); break;
    case 13: *name = "Duplicate"; EventLayerDuplicate(e); break;
    case 14: *name = "layer up"; EventLayerInsertUpper(e); break;
    case 15: *name = "layer down"; EventLayerInsertLower(e); break;
    case 16: *name = "to 1 bit"; EventLayerConvert1(e); break;
    case 17: *name = "turn the canvas"; EventRotate(e, std::uniform_int_distribution<int>(0, 4)(rng)); break;
    case 18: *name = "Edit > Fill"; EventFillSelect(e, TBpp32(40, 90, 200, 255)); break;
    case 19: *name = "Edit > Clear"; EventClearSelect(e); break;
    case 20: *name = "Merge Down in the facade"; c.m.LayerMergeDown(); break;
    default:
      *name = "canvas size";
      ResizeDocument(&c.Doc(), c.m.History, w + 16, h + 8, std::uniform_int_distribution<int>(0, 8)(rng), nullptr);
      break;
  }
}

TEST(UndoSequence, RandomSequencesUndoAndRedoExactly) {
  for (uint32_t seed : {1u, 7u, 23u, 99u, 2024u, 31337u}) {
    CMobileCanvas c(192, 160);
    std::mt19937 rng(seed);
    MangaTool().SetFillRect();
    c.Drag(10, 10, 120, 90);
    std::vector<TState> states{StateOf(c.Doc())};
    std::vector<std::string> names{"start"};
    const int64_t first = c.m.History->pushCount;
    for (int i = 0; i < 28; ++i) {
      std::string name;
      const int64_t before = c.m.History->pushCount;
      RandomCommand(c, rng, &name);
      const int64_t pushed = c.m.History->pushCount - before;
      ASSERT_LE(pushed, 1) << name;
      if (pushed == 1) {
        states.push_back(StateOf(c.Doc()));
        names.push_back(name);
      } else {
        // A command that recorded nothing changed nothing.
        EXPECT_EQ(StateOf(c.Doc()), states.back()) << "seed " << seed << ": " << name;
      }
    }
    ASSERT_EQ(static_cast<size_t>(c.m.History->pushCount - first) + 1, states.size());
    for (size_t k = states.size() - 1; k > 0; --k) {
      c.m.Undo(nullptr);
      ASSERT_EQ(StateOf(c.Doc()), states[k - 1]) << "seed " << seed << ": undo of " << names[k];
    }
    for (size_t k = 1; k < states.size(); ++k) {
      c.m.Redo(nullptr);
      ASSERT_EQ(StateOf(c.Doc()), states[k]) << "seed " << seed << ": redo of " << names[k];
    }
    // A branch: undo half way, a new step, undo it.
    for (size_t k = 0; k < states.size() / 2; ++k) c.m.Undo(nullptr);
    const TState middle = StateOf(c.Doc());
    EventSelectAll(c.m.Event);
    c.m.Undo(nullptr);
    EXPECT_EQ(StateOf(c.Doc()), middle) << "seed " << seed;
  }
}

}  // namespace
}  // namespace sarn::testing
