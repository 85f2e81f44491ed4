// The layer palette's own menus end to end on a real X display (run under
// xvfb-run) with xdotool: File > New, an 8-bit layer with a stroke on it, the Edit
// and Convert menus as they open, Convert > To 1bpp Layer..., Edit > Rotate > Flip
// Horizontal, the active layer saved as a custom preset and added again from the
// custom button, and after a restart the preset still in config.xml. The
// screenshots are written to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

TEST(LayerMenuEndToEnd, ConvertFlipAndACustomPresetThatOutlivesARestart) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram first(home);
  ASSERT_TRUE(StartWithPalettes(first)) << "the palettes did not show";
  Settle(1500);
  const QRect layer = WindowRect(kLayer);
  const QRect tools = WindowRect(kTools);
  const QRect list(layer.left(), layer.top() + kLayerListTop, 210, 160);

  Menu(kFileMenu);
  Keys("n");
  ASSERT_TRUE(Up(QStringLiteral("(New Document|新規作成)")));
  Keys("Return");
  ASSERT_TRUE(
      WaitFor([&] { return Screen().copy(list).pixel(100, 20) != Screen().copy(list).pixel(100, 150); }));
  Settle(800);

  // An 8-bit layer from the button below the list, and a stroke on it.
  const int buttons = layer.bottom() - 19 - 11;
  QImage before = Screen();
  Click(layer.left() + 30, buttons);
  ASSERT_TRUE(WaitFor([&] { return Differs(before, Screen(), list); })) << "no new row";
  Click(tools.left() + 12, tools.top() + 12);
  Drag({120, 150}, {260, 330}, 12);
  Settle(500);
  const QImage stroked = Screen();

  // The Edit and Convert menus as they open for an 8-bit layer.
  LayerPaletteMenu(layer);
  Keys("Right");
  Settle(500);
  Shot(Screen(), QStringLiteral("laymenu_1_edit.png"));
  Keys("Right");
  Settle(500);
  Shot(Screen(), QStringLiteral("laymenu_2_convert.png"));
  Keys("Escape Escape Escape");
  Settle(300);

  // Convert > To 1bpp Layer... (its first item), then OK to the question. The
  // palette's menus were translated at its first use: keys, not mnemonics.
  before = Screen();
  LayerPaletteMenu(layer);
  Keys("Right Right");
  Settle(400);
  Keys("Return");
  Settle(800);
  Shot(Screen(), QStringLiteral("laymenu_3_ask.png"));
  Keys("Return");
  Settle(1000);
  ASSERT_TRUE(WaitFor([&] { return Differs(before, Screen(), list); })) << "the row did not change";
  Shot(Screen(), QStringLiteral("laymenu_4_1bpp.png"));

  // Edit > Rotate > Flip Horizontal turns the stroke over.
  before = Screen();
  LayerPaletteMenu(layer);
  Keys("Right");
  Settle(400);
  Keys("Down Down Right");
  Settle(400);
  Shot(Screen(), QStringLiteral("laymenu_5_rotate.png"));
  Keys("Return");
  ASSERT_TRUE(WaitFor([&] { return Differs(before, Screen(), kCanvasArea); })) << "no flip";
  Settle(500);
  Shot(Screen(), QStringLiteral("laymenu_6_flipped.png"));
  EXPECT_TRUE(Differs(stroked, Screen(), kCanvasArea));

  // Layer > Add Custom Layer > Save Current Layer' Setting...: named "Tone".
  LayerPaletteMenu(layer);
  Keys("Down Down Down Down Down Down Right");
  Settle(400);
  Shot(Screen(), QStringLiteral("laymenu_7_custom_menu.png"));
  Keys("Return");
  ASSERT_TRUE(Up(QStringLiteral("(Custom Layer Settings|カスタム設定)")));
  Settle(300);
  Keys("ctrl+a");
  Xdo({QStringLiteral("type"), QStringLiteral("Tone")});
  Settle(300);
  Shot(Screen(), QStringLiteral("laymenu_8_save.png"));
  Keys("Return");
  ASSERT_TRUE(WaitFor([] { return WindowRect(QStringLiteral("(Custom Layer Settings|カスタム設定)")).isEmpty(); }));

  // The custom button's pop-up lists it first; "1" adds the layer.
  before = Screen();
  Click(layer.left() + 94, buttons);
  Settle(500);
  Shot(Screen(), QStringLiteral("laymenu_9_popup.png"));
  Keys("1");
  ASSERT_TRUE(WaitFor([&] { return Differs(before, Screen(), list); })) << "no layer added";
  Settle(500);
  Shot(Screen(), QStringLiteral("laymenu_10_added.png"));

  Menu(kFileMenu);
  Keys("q");
  Settle(800);
  if (!WindowRect(QStringLiteral("tavrik\\+")).isEmpty()) Keys("n");
  ASSERT_TRUE(first.Finished()) << "the program did not quit";
  QFile config(home.FilePath(QStringLiteral("config/tavrik++/config.xml")));
  ASSERT_TRUE(config.open(QIODevice::ReadOnly));
  const QByteArray xml = config.readAll();
  EXPECT_TRUE(xml.contains("<CustomLayerName0 type=\"str\" value=\"Tone\""));
  EXPECT_TRUE(xml.contains("<CustomLayerType0 type=\"num\" value=\"0\""));

  // After a restart the pop-up offers it again.
  CProgram second(home);
  ASSERT_TRUE(StartWithPalettes(second));
  Settle(1500);
  Menu(kFileMenu);
  Keys("n");
  ASSERT_TRUE(Up(QStringLiteral("(New Document|新規作成)")));
  Keys("Return");
  Settle(1500);
  before = Screen();
  Click(layer.left() + 94, buttons);
  Settle(500);
  Keys("1");
  EXPECT_TRUE(WaitFor([&] { return Differs(before, Screen(), list); })) << "the preset was lost";
  Settle(500);
  Shot(Screen(), QStringLiteral("laymenu_11_restart.png"));
  Menu(kFileMenu);
  Keys("q");
  Settle(800);
  if (!WindowRect(QStringLiteral("tavrik\\+")).isEmpty()) Keys("n");
  second.Finished();
}

}  // namespace
}  // namespace sarn::e2e
