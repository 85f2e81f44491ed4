// The main window's layer actions run the layer palette's commands through the
// palettes' set.
#include <gtest/gtest.h>

#include "app/shell/palettes.h"
#include "tests/app/layers/layer_menu_env.h"

namespace sarn::test {
namespace {

TEST_F(LayerMenuTest, MainWindowActionsRunTheCommands) {
  CPalettes palettes(&host, mainWindow.get());
  palettes.Layer()->popupMenu = [](QMenu*, const QPoint&) {};
  const int count = Doc()->layers.Count();
  EXPECT_TRUE(palettes.LayerRunAction("ActionLayerDup"));
  EXPECT_EQ(Doc()->layers.Count(), count + 1);
  EXPECT_EQ(LastLabel(), "Layer (Copy)");
  EXPECT_TRUE(palettes.LayerRunAction("ActionLayerMergeDown"));
  EXPECT_EQ(Doc()->layers.Count(), count);
  EXPECT_TRUE(palettes.LayerRunAction("ActionLayerMask"));
  EXPECT_EQ(LastLabel(), "Mask");
  EXPECT_FALSE(palettes.LayerRunAction("ActionLayerNothing"));
  host.child = nullptr;
  EXPECT_TRUE(palettes.LayerRunAction("ActionLayerDup"));  // no canvas: nothing, no crash
}

}  // namespace
}  // namespace sarn::test
