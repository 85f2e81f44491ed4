// The taper set-up of every press: which tool and brush taper the next stroke, and
// the main window's host doing it on the shared brush state the hubs draw with.

#include "app/shell/iri_nuki.h"

#include <gtest/gtest.h>

#include "app/shell/canvas_host_link.h"
#include "engine/brush/brush_info.h"
#include "engine/brush/manga_control.h"
#include "engine/input/manga_tool.h"

namespace sarn {
namespace {

struct TTaperCase {
  const char* name;
  bool eraserTool;
  TBrushType type;
  bool iriNuki;
  int taper;
};

TEST(IriNuki, OnlyAPenBrushWithItsOptionTapersBothEnds) {
  const TTaperCase cases[] = {
      {"pen with fade", false, kBrushPen, true, 1},
      {"pen without fade", false, kBrushPen, false, 0},
      {"airbrush with fade", false, kBrushAir, true, 0},
      {"watercolour with fade", false, kBrushWaterColor, true, 0},
      {"eraser tool, pen with fade", true, kBrushPen, true, 0},
  };
  for (const TTaperCase& c : cases) {
    SCOPED_TRACE(c.name);
    CMangaTool tool;
    if (c.eraserTool) {
      tool.SetBrushEraser();
    } else {
      tool.SetBrushNormal();
    }
    CMangaControl control;
    control.normalInfo.type = c.type;
    control.normalInfo.iriNuki = c.iriNuki;
    // What an earlier press set must not survive this one.
    control.taperIn = 1 - c.taper;
    control.taperOut = 1 - c.taper;
    UpdateIriNuki(&control, tool);
    EXPECT_EQ(control.taperIn, c.taper);
    EXPECT_EQ(control.taperOut, c.taper);
  }
}

TEST(IriNuki, MainWindowHostSetsUpTheSharedBrushState) {
  CShellCanvasHost host(nullptr);
  CMangaControl* control = host.Control();
  ASSERT_NE(control, nullptr);
  CMangaTool saved;
  saved.Copy(MangaTool());
  const CBrushInfo savedBrush = control->normalInfo;
  CBrushInfo* savedNormal = control->BrushNormal();
  control->SetBrushNormal(nullptr);
  control->normalInfo.type = kBrushPen;
  control->normalInfo.iriNuki = true;
  control->taperIn = 0;
  control->taperOut = 0;
  MangaTool().SetBrushNormal();
  host.UpdateIriNuki();
  EXPECT_EQ(control->taperIn, 1);
  EXPECT_EQ(control->taperOut, 1);
  MangaTool().SetBrushEraser();
  host.UpdateIriNuki();
  EXPECT_EQ(control->taperIn, 0);
  EXPECT_EQ(control->taperOut, 0);
  MangaTool().Copy(saved);
  control->normalInfo = savedBrush;
  control->SetBrushNormal(savedNormal);
}

}  // namespace
}  // namespace sarn
