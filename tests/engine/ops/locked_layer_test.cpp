// The commands that change the active layer's pixels, size, place or kind, each on
// a page of three noise layers (32, 8 and 1 bits): on the layer locked, the page and
// the history stay exactly as they were; on the same layer unlocked, and on it hidden
// (which these commands do not ask about), one step changes it and undoes back.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ops/document_commands.h"
#include "engine/ops/event_clipboard.h"
#include "engine/ops/event_layer_stack.h"
#include "engine/ops/event_material.h"
#include "engine/ops/event_mirror.h"
#include "engine/raster/clipboard_image.h"
#include "platform/clipboard.h"
#include "tests/engine/ops/ops_fixture.h"
#include "tests/engine/ops/table_rows.h"

namespace sarn {
namespace {

using testing::COpsDoc;
using testing::Snapshot;

// One layer as a command may leave it: kind, the size of its image, its place and
// every tile of its image.
struct TLayerLook {
  int type = 0;
  int width = 0;
  int height = 0;
  int ofsx = 0;
  int ofsy = 0;
  std::vector<std::vector<unsigned char>> tiles;
  bool operator==(const TLayerLook&) const = default;
};

struct TPageLook {
  std::vector<TLayerLook> layers;
  std::vector<std::vector<unsigned char>> selection;
  bool operator==(const TPageLook&) const = default;
};

TLayerLook Look(const CMangaLayer& l) {
  TLayerLook out{l.type, l.Width(), l.Height(), l.ofsx, l.ofsy, {}};
  if (l.type == kLayer32bpp) out.tiles = Snapshot(l.img32);
  if (l.type == kLayer8bpp) out.tiles = Snapshot(l.img8);
  if (l.type == kLayer1bpp) out.tiles = Snapshot(l.img1);
  return out;
}

TPageLook Look(COpsDoc& d) {
  TPageLook out;
  for (int i = 0; i < d.doc.layers.Count(); ++i) out.layers.push_back(Look(*d.doc.LayerAt(i)));
  out.selection = Snapshot(d.Mask());
  return out;
}

void PrintTo(const TPageLook& p, std::ostream* os) {
  for (const TLayerLook& l : p.layers)
    *os << "[type " << l.type << ", " << l.width << " x " << l.height << " at " << l.ofsx << ", " << l.ofsy << "] ";
}

// 32-bit (0), 8-bit (1) and 1-bit (2) layers of noise in their first two tile
// columns, the third left empty for what grows.
void NoisePage(COpsDoc& d) {
  size_t at = 0;
  testing::NoiseTiles(d.doc.LayerAt(0)->img32, 2, &at);
  int index = 0;
  testing::NoiseTiles(d.doc.AddLayer8(&index, false)->img8, 2, &at);
  testing::NoiseTiles(d.doc.AddLayer1(&index, false)->img1, 2, &at);
  for (int i = 0; i < d.doc.layers.Count(); ++i) d.doc.LayerAt(i)->OnUpdate();
}

struct TCommand {
  const char* name;
  int active;                             // the layer the command runs on
  std::function<void(COpsDoc&)> prepare;  // after the page is made and the layer active; may be empty
  std::function<void(COpsDoc&)> run;
  int locks = -1;  // the layer locked, -1 the active one
};

void Selected(COpsDoc& d) { d.SelectRect(40, 30, 150, 100); }

void WithMaterial(COpsDoc& d) {
  CImage32 picture(20, 12);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) *picture.PixelAddress(x, y) = TBpp32(0xFF2040C0u);
  ASSERT_TRUE(EventAddMaterial(&d.hub, &picture, 30, 40, "Add Material"));
}

const TCommand kCommands[] = {
    {"turn right", 0, nullptr, [](COpsDoc& d) { RotateLayerQuarter(&d.doc, &d.undo, 0); }},
    {"turn left", 1, nullptr, [](COpsDoc& d) { RotateLayerQuarter(&d.doc, &d.undo, 1); }},
    {"turn half", 2, nullptr, [](COpsDoc& d) { RotateLayerQuarter(&d.doc, &d.undo, 2); }},
    {"rotate by an angle", 0, nullptr, [](COpsDoc& d) { RotateLayerAngle(&d.doc, &d.undo, 0.4, true, nullptr); }},
    {"rotate 8 by an angle", 1, nullptr,
     [](COpsDoc& d) { RotateLayerAngle(&d.doc, &d.undo, -1.1, false, nullptr); }},
    {"extend", 1, nullptr, [](COpsDoc& d) { EventLayerExtend(&d.hub, 3, nullptr); }},
    {"shrink", 1, nullptr, [](COpsDoc& d) { EventLayerShrink(&d.hub, 2, nullptr); }},
    {"extend 1", 2, nullptr, [](COpsDoc& d) { EventLayerExtend(&d.hub, 2, nullptr); }},
    {"homogenise", 1, nullptr, [](COpsDoc& d) { EventLayerHomogen(&d.hub, 200, nullptr); }},
    {"convert 8 to 32", 1, nullptr, [](COpsDoc& d) { EventLayerConvert32(&d.hub); }},
    {"convert 32 to 8", 0, nullptr, [](COpsDoc& d) { EventLayerConvert8(&d.hub, false); }},
    {"convert 32 to 1", 0, nullptr, [](COpsDoc& d) { EventLayerConvert1(&d.hub); }},
    {"mirror", 0, nullptr, [](COpsDoc& d) { EventLayerMirror(&d.hub); }},
    {"upside down 1", 2, nullptr, [](COpsDoc& d) { EventLayerUpsideDown(&d.hub); }},
    {"mirror selected 8", 1, Selected, [](COpsDoc& d) { EventLayerMirror(&d.hub); }},
    {"cut", 0, Selected, [](COpsDoc& d) { EventCut(&d.hub); }},
    {"mono", 0, nullptr, [](COpsDoc& d) { MonoLayer(&d.hub, 1, nullptr); }},
    {"cloud 8", 1, nullptr, [](COpsDoc& d) { CloudLayer(&d.hub, 0, 7, nullptr); }},
    {"sand selected", 0, Selected, [](COpsDoc& d) { CloudLayer(&d.hub, 1, 7, nullptr); }},
    {"merge materials", 0, WithMaterial, [](COpsDoc& d) { EventMergeMaterial(&d.hub, "Merge Material"); }},
    {"merge folder", 0, testing::FolderOfTheLowerTwo, [](COpsDoc& d) { EventLayerMergeFolder(&d.hub); }},
    // Merging ends the layers inside as layers: one of them locked keeps the folder.
    {"merge folder with a locked layer", 0, testing::FolderOfTheLowerTwo,
     [](COpsDoc& d) { EventLayerMergeFolder(&d.hub); }, 1},
};

enum TState { kLocked, kUnlocked, kHidden };

class LockedLayer : public ::testing::Test {
 protected:
  CMemoryClipboard clip;
  void SetUp() override { SetClipboardService(&clip); }
  void TearDown() override { SetClipboardService(nullptr); }

  // Runs every command on a fresh page with its layer in the given state; checks
  // the page and the history after it.
  void RunAll(TState state) {
    for (const TCommand& c : kCommands) {
      SCOPED_TRACE(c.name);
      COpsDoc d(300, 200);
      NoisePage(d);
      d.doc.SetActive(c.active);
      if (c.prepare) c.prepare(d);
      d.undo.Clear();
      CMangaLayer* target = c.locks < 0 ? d.Layer() : d.doc.LayerAt(c.locks);
      target->locked = state == kLocked;
      target->visible = state != kHidden;
      const TPageLook before = Look(d);
      c.run(d);
      if (state == kLocked) {
        EXPECT_EQ(Look(d), before);
        EXPECT_EQ(d.undo.steps, 0);
        continue;
      }
      EXPECT_NE(Look(d), before);
      ASSERT_EQ(d.undo.steps, 1);
      d.Undo();
      EXPECT_EQ(Look(d), before);
    }
  }
};

TEST_F(LockedLayer, RefusesEveryCommandThatWouldChangeIt) { RunAll(kLocked); }

TEST_F(LockedLayer, UnlockedTheSameCommandsChangeItInOneStepThatUndoes) { RunAll(kUnlocked); }

TEST_F(LockedLayer, HiddenTheSameCommandsStillChangeIt) { RunAll(kHidden); }

// Copying and duplicating leave the layer as it is: a locked layer allows them.
TEST_F(LockedLayer, CopyAndDuplicateStillWork) {
  COpsDoc d(300, 200);
  NoisePage(d);
  d.doc.SetActive(1);
  Selected(d);
  d.Layer()->locked = true;
  const TPageLook before = Look(d);
  EventCopy(&d.hub);
  CImage32 i32;
  CImage8 i8;
  CImage1 i1;
  int bpp = 0;
  ASSERT_TRUE(GetClipImage(&i32, &i8, &i1, &bpp));
  EXPECT_EQ(bpp, 8);
  EXPECT_EQ(Look(d), before);
  EventLayerDuplicate(&d.hub);
  EXPECT_EQ(d.doc.layers.Count(), 4);
  EXPECT_EQ(d.undo.steps, 1);
}

}  // namespace
}  // namespace sarn
