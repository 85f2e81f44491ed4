// Gestures in a view turned by a right angle, or mirrored, give the page the same
// gesture gives in the upright view: the same selection, kind and bounds, the same
// pixels.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <numbers>
#include <string>

#include "engine/view/manga_view_event.h"
#include "mobile_canvas.h"

namespace sarn::testing {
namespace {

constexpr double kPi = std::numbers::pi;

// A named way of turning or mirroring a view, run on a canvas's own view.
struct TView {
  const char* name;
  std::function<void(CMangaView&)> turn;
};

// The views, each reached as the program reaches it.
const TView kViews[] = {
    {"90 degrees", [](CMangaView& v) { v.event->OnSetRot(nullptr, kPi / 2, false, true); }},
    {"180 degrees by twelve 15-degree steps",
     [](CMangaView& v) {
       // Twelve turns of 15 degrees add up to 180 degrees, so small turns summed must still land
       // on the upright axes.
       for (int i = 0; i < 12; ++i) v.event->OnAddRot(nullptr, 15.0 / 180.0 * kPi);
     }},
    {"270 degrees", [](CMangaView& v) { v.event->OnSetRot(nullptr, 270.0 / 180.0 * kPi, false, true); }},
    {"180 degrees by a free turn and the rest",
     [](CMangaView& v) {
       // 1.1 radians is no right angle; only the two turns together make a half turn.
       v.event->OnAddRot(nullptr, 1.1);
       v.event->OnAddRot(nullptr, kPi - 1.1);
     }},
    {"mirrored", [](CMangaView& v) { v.event->OnReverse(nullptr); }},
    {"mirrored and 180 degrees",
     [](CMangaView& v) {
       v.event->OnReverse(nullptr);
       v.event->OnSetRot(nullptr, kPi, false, true);
     }},
};

struct TGesture {
  const char* name;
  std::function<void(CMobileCanvas&)> run;
};

// Each gesture sets its tool before dragging between page points.
const TGesture kGestures[] = {
    {"rectangle selection",
     [](CMobileCanvas& c) {
       MangaTool().SetSelectRect();
       c.Drag(110, 80, 280, 230);
     }},
    {"rectangle selection dragged back",
     [](CMobileCanvas& c) {
       MangaTool().SetSelectRect();
       // The same rectangle is dragged from the far corner, starting one pixel further out on each
       // side.
       c.Drag(281, 231, 109, 79);
     }},
    {"rectangle fill",
     [](CMobileCanvas& c) {
       MangaTool().SetFillRect();
       c.Drag(50, 40, 201, 133);
     }},
    {"ellipse fill",
     [](CMobileCanvas& c) {
       MangaTool().SetFillEllipse();
       c.Drag(60, 200, 300, 380);
     }},
    {"line",
     [](CMobileCanvas& c) {
       MangaTool().SetBrushNormal();
       // lineMode is set only for this drag and reset, so the next gesture draws without it.
       c.m.Control->lineMode = 1;
       c.Drag(360, 110, 520, 330);
       c.m.Control->lineMode = 0;
     }},
    {"rectangle selection filled",
     [](CMobileCanvas& c) {
       MangaTool().SetSelectRect();
       c.Drag(110, 80, 280, 230);
       MangaTool().SetFillRect();
       // A fill drag over the whole 600 x 420 page follows the selection.
       c.Drag(0, 0, 600, 420);
     }},
};

// Sizes are compared first, then every pixel byte for byte.
bool SameLayer(CMangaLayer& a, CMangaLayer& b) {
  if (a.img32.Width() != b.img32.Width() || a.img32.Height() != b.img32.Height()) return false;
  for (int y = 0; y < a.img32.Height(); ++y)
    for (int x = 0; x < a.img32.Width(); ++x) {
      const TBpp32 p = a.img32.PixelGet(x, y), q = b.img32.PixelGet(x, y);
      if (std::memcmp(&p, &q, sizeof p) != 0) return false;
    }
  return true;
}

TEST(TurnedViewGesture, GivesTheUprightViewsPage) {
  for (const TGesture& g : kGestures) {
    // A fresh canvas for each gesture and each view keeps one run from leaking into the next.
    CMobileCanvas upright(600, 420);
    g.run(upright);
    const NRECT bounds = InkBounds(upright.Select().mask);
    for (const TView& v : kViews) {
      SCOPED_TRACE(std::string(g.name) + " in the view " + v.name);
      CMobileCanvas turned(600, 420);
      v.turn(*turned.m.View);
      // Zoom and position are reset after the turn, so only rotation or mirroring differs from the
      // upright canvas.
      turned.m.View->info->zoom = 1.0;
      turned.m.View->info->SetView(0.0, 0.0);
      g.run(turned);
      EXPECT_TRUE(SameMask(turned.Select().mask, upright.Select().mask));
      EXPECT_EQ(turned.Select().kind, upright.Select().kind);
      EXPECT_EQ(InkBounds(turned.Select().mask), bounds);
      EXPECT_TRUE(SameLayer(turned.Layer(), upright.Layer()));
      // Each view must also record as many history steps as the upright one.
      EXPECT_EQ(turned.m.History->pushCount, upright.m.History->pushCount);
    }
  }
}

// The upright rectangle selection is the dragged rectangle itself.
TEST(TurnedViewGesture, TheUprightRectangleIsTheDraggedOne) {
  CMobileCanvas c(600, 420);
  MangaTool().SetSelectRect();
  c.Drag(110, 80, 280, 230);
  // The drag spans 110 to 280 by 80 to 230, that is 170 by 150 pixels from (110, 80).
  EXPECT_EQ(InkBounds(c.Select().mask), NRECT(110, 80, 170, 150));
  EXPECT_EQ(c.Select().kind, kSelectRect);
}

}  // namespace
}  // namespace sarn::testing
