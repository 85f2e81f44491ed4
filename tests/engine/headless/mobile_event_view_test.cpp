#include "engine/headless/mobile_event_view.h"

#include <gtest/gtest.h>

#include "engine/headless/manga_mobile.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"

namespace sarn {
namespace {

// The window-less canvas answers the event hub from the view's own floating state,
// so that a part moved or transformed there is the part the drop commits.
TEST(MobileEventView, MoveAndTransformAreTheViewsFloatingState) {
  CMangaMobile m;
  CMobileEventView ev(m.View, nullptr);
  CMangaViewFloating& f = *m.View->floating;
  EXPECT_EQ(ev.FloatingPixels(), &f);

  ev.BeginMovePart(true);
  EXPECT_TRUE(f.MoveActive());
  ev.AddMovePartOfs(3.5, -1.25);
  ev.AddMovePartOfs(1.0, -1.0);
  EXPECT_DOUBLE_EQ(f.moveOfsX, 4.5);
  EXPECT_DOUBLE_EQ(f.moveOfsY, -2.25);
  EXPECT_DOUBLE_EQ(ev.MovePartOfsX(false), 4.5);
  EXPECT_DOUBLE_EQ(ev.MovePartOfsY(false), -2.25);
  // Shift keeps the larger component only.
  EXPECT_DOUBLE_EQ(ev.MovePartOfsX(true), 4.5);
  EXPECT_DOUBLE_EQ(ev.MovePartOfsY(true), 0.0);
  f.CancelMovePart();

  EXPECT_EQ(ev.Floating(), nullptr);  // no transform yet
  f.transformMode = 1;
  TFloatingTransform* t = ev.Floating();
  ASSERT_EQ(t, &f.transform);
  t->ofsX = 12.0;
  t->ofsY = -7.0;
  EXPECT_DOUBLE_EQ(ev.TransformOfsX(), 12.0);
  EXPECT_DOUBLE_EQ(ev.TransformOfsY(), -7.0);
  f.transformMode = 0;
}

}  // namespace
}  // namespace sarn
