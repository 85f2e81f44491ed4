// The road of the filter dialogs: the deferred preview's clock, the entry road
// around a modal dialog (Cancel restores by doing nothing, OK applies and refreshes
// once) and the canvas previews, which change only the work copy.

#include <gtest/gtest.h>

#include <QDialog>

#include "app/filters/deferred_preview.h"
#include "app/filters/filter_entries.h"
#include "app/filters/filter_entry.h"
#include "app/filters/filter_host.h"
#include "app/filters/filter_preview.h"
#include "engine/filters/filter_table.h"
#include "engine/view/manga_view_filter.h"
#include "engine/view/manga_view_info.h"
#include "tests/app/filters/filter_env.h"

namespace sarn::test {
namespace {

// A visible form with a deferred preview on a fake clock.
struct CAppFirst {
  // Runs PaletteApp() from a base class, so it happens before any member widget of a derived
  // fixture, such as form, is constructed.
  CAppFirst() { PaletteApp(); }
};

struct CDeferredFixture : CAppFirst {
  QWidget form;
  // The fake clock: the tick function set in the constructor returns it, and Set and TickAt move
  // it.
  uint64_t now = 0;
  // The last value a preview was drawn for; -1 differs from every value the tests set, so the
  // first change always counts as new.
  int shownValue = -1;
  int value = 0;
  int previews = 0;
  bool enabled = true;
  // The three callbacks gate the preview on enabled, decide whether the current value still needs
  // a preview, and count previews drawn.
  CDeferredPreview deferred{&form,
                            {[this] { return enabled; },
                             [this] {
                               // Returning false here is what skips a render for a value already
                               // on screen; recording shownValue before returning true makes the
                               // next identical value skip.
                               if (value == shownValue) return false;
                               shownValue = value;
                               return true;
                             },
                             [this] { ++previews; }}};
  CDeferredFixture() {
    // Set after construction because deferred is built from the initializer list first; the tests
    // then control time only through now.
    deferred.tick = [this] { return now; };
    form.show();
  }
  // The clock moves before Changed so the change is stamped with the given time.
  void Set(int v, uint64_t at) {
    now = at;
    value = v;
    deferred.Changed();
  }
  void TickAt(uint64_t at) {
    now = at;
    deferred.OnTick();
  }
};

TEST(DeferredPreviewTest, ADragPreviewsOnceAfterItRestsAndNotForAnUnchangedValue) {
  CDeferredFixture f;
  EXPECT_EQ(f.deferred.timer.interval(), 100);
  EXPECT_TRUE(f.deferred.timer.isActive());
  // A drag: a change every 100 ms, with ticks in between.
  for (int i = 0; i < 10; ++i) {
    // Changes fall at 10000, 10100 … 10900 and ticks 50 ms after each, so the quiet time is never
    // reached during the drag.
    f.Set(i, 10000 + i * 100);
    f.TickAt(10000 + i * 100 + 50);
  }
  EXPECT_EQ(f.previews, 0);
  f.TickAt(10900 + 500);  // exactly 500 ms: not more than the quiet time yet
  EXPECT_EQ(f.previews, 0);
  f.TickAt(10900 + 501);
  EXPECT_EQ(f.previews, 1);
  // Only the last value of the drag is shown; the nine earlier ones never render.
  EXPECT_EQ(f.shownValue, 9);
  f.TickAt(20000);
  EXPECT_EQ(f.previews, 1);
  // Released on the value already shown: nothing renders.
  f.Set(9, 30000);
  f.TickAt(31000);
  EXPECT_EQ(f.previews, 1);
}

TEST(DeferredPreviewTest, WrapOfTheTickCountsAsElapsedAndHiddenOrUntickedFormsWait) {
  CDeferredFixture f;
  f.Set(1, 0xFFFFFF00u);
  f.TickAt(0x100);  // the 32-bit counter wrapped: 512 ms later
  EXPECT_EQ(f.previews, 1);
  f.Set(2, 1000);
  // With enabled false the preview is held even though 4000 ms have passed since the change.
  f.enabled = false;
  f.TickAt(5000);
  EXPECT_EQ(f.previews, 1);
  f.enabled = true;
  f.form.hide();
  f.TickAt(6000);
  EXPECT_EQ(f.previews, 1);
  f.form.show();
  // Once the form is enabled and visible again, the change made at 1000 is still pending and
  // renders on this tick.
  f.TickAt(7000);
  EXPECT_EQ(f.previews, 2);
}

class FilterRoadTest : public CFilterCanvasTest {
 protected:
  QDialog dialog;
  // Only run32 is filled, calling FilterPoster with 2, so the run fits the 32-bit layer the canvas
  // fixture uses.
  static TFilterRun Poster() {
    TFilterRun run;
    run.run32 = [](CFilterInfo* i, CImageTile32* img) { FilterPoster(i, img, 2); };
    return run;
  }
};

TEST_F(FilterRoadTest, CancelAfterPreviewsLeavesTheLayerAndHistory) {
  const auto before = Layer()->img32.PixelGet(150, 50).Word();
  bool previewing = false;
  // runDialog stands in for the modal loop; its return value is the OK (true) or Cancel (false)
  // answer.
  FilterHost().runDialog = [&](QDialog*) {
    // Read inside the dialog to show that the road turns preview mode on before showing it.
    previewing = Work()->previewActive;
    PreviewVisible(canvas->child, Poster());
    PreviewVisible(canvas->child, Poster());
    // The preview changed the work copy only.
    EXPECT_NE(Work()->work32.PixelGet(150, 50).Word(), before);
    return false;
  };
  int filtered = 0;
  // The fields are the dialog, a prepare step, the filter step run on OK, and a finish step;
  // Cancel makes RunFilterDialog return false.
  EXPECT_FALSE(RunFilterDialog({&dialog, nullptr, [&] { ++filtered; }, nullptr}));
  EXPECT_TRUE(previewing);
  EXPECT_EQ(filtered, 0);
  EXPECT_TRUE(flags.empty());
  EXPECT_FALSE(Work()->previewActive);
  EXPECT_EQ(Layer()->img32.PixelGet(150, 50).Word(), before);
  EXPECT_FALSE(canvas->child->CanUndo());
}

TEST_F(FilterRoadTest, OkAppliesOnceAndRefreshesInOrder) {
  std::vector<std::string> order;
  FilterHost().runDialog = [&](QDialog* d) {
    EXPECT_EQ(d, &dialog);
    order.push_back("shown");
    return true;
  };
  FilterHost().formUpdate = [&](int f) { order.push_back("update " + std::to_string(f)); };
  EXPECT_TRUE(RunFilterDialog({&dialog, [&] { order.push_back("prepare"); },
                               [&] {
                                 order.push_back("filter");
                                 EventFilterRun(&canvas->child->event, "Filter (Poster)", Poster());
                               },
                               [&] { order.push_back("finish"); }}));
  // The prepare step runs before the dialog is shown; after OK come the filter, then one form
  // refresh with 33, then finish.
  EXPECT_EQ(order, (std::vector<std::string>{"prepare", "shown", "filter", "update 33", "finish"}));
  EXPECT_FALSE(Work()->previewActive);
  ASSERT_TRUE(canvas->child->CanUndo());
  // The label handed to EventFilterRun becomes the label of the undo record.
  EXPECT_EQ(canvas->child->undo.NextUndo()->label, "Filter (Poster)");
}

TEST_F(FilterRoadTest, WithoutACanvasNothingOpens) {
  FilterHost().activeCanvas = [] { return static_cast<TMDIChild*>(nullptr); };
  bool shown = false;
  // The assignment flips shown if the dialog is ever reached.
  FilterHost().runDialog = [&](QDialog*) { return shown = true; };
  EXPECT_FALSE(RunFilterDialog({&dialog, nullptr, nullptr, nullptr}));
  EXPECT_FALSE(shown);
}

TEST_F(FilterRoadTest, SelectionPreviewGetsTheLevelScaleAndTheFilterRect) {
  // With zoom 0.25 the run maker is expected to receive exactly 0.25 as its scale.
  canvas->child->view.info->zoom = 0.25;
  double got = 0;
  CFilterInfo seen;
  PreviewSelection(canvas->child, [&](double s) {
    got = s;
    TFilterRun run;
    // Copies the info the preview passes in, so its rect and mask can be checked after the run.
    run.run32 = [&](CFilterInfo* i, CImageTile32*) { seen = *i; };
    return run;
  });
  EXPECT_DOUBLE_EQ(got, 0.25);
  EXPECT_EQ(seen.rect, Work()->FilterRect());
  EXPECT_EQ(seen.mask, nullptr);
}

TEST(FilterEntriesTest, NumbersOutsideTheTableAreIgnored) {
  CFilterEntries e;
  int runs = 0;
  // Numbers 0 and 20 are dropped and 19 is kept; 18 was never set, so it also reads back as null.
  e.Set(0, [&] { ++runs; });
  e.Set(20, [&] { ++runs; });
  e.Set(19, [&] { ++runs; });
  EXPECT_EQ(e.Get(0), nullptr);
  EXPECT_EQ(e.Get(20), nullptr);
  EXPECT_EQ(e.Get(18), nullptr);
  ASSERT_NE(e.Get(19), nullptr);
  (*e.Get(19))();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace sarn::test
