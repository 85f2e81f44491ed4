// A locked layer end to end on a real X display (run under xvfb-run) with X input:
// an 8-bit layer with a stroke on a new page, saved. With Lock ticked in the layer
// palette, its Edit and Convert menus offer nothing that would change the layer (the
// rotations, Rotate..., Expand, the converts): the page saved again reads back the
// same and the newest step of the history is still the stroke. Unticked, Rotate
// Right, Left and 180 deg, Rotate... by 30 degrees, Expand and To 1bpp each change
// the page in one step that Undo takes back. The screenshots are written to
// TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <functional>
#include <vector>

#include "e2e_driver.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_project.h"

namespace sarn::e2e {
namespace {

// Every layer of a saved page as read back: kind, size, place and pixels.
std::vector<std::vector<int64_t>> SavedLayers(const QString& path) {
  CMangaSystem system;
  CMangaAlign align;
  CMangaEngine doc(&align, &system);
  std::vector<std::vector<int64_t>> out;
  if (!OpenVYPProject(&doc, path.toStdU16String(), nullptr, nullptr, nullptr)) return out;
  for (int i = 0; i < doc.layers.Count(); ++i) {
    const CMangaLayer* l = doc.LayerAt(i);
    std::vector<int64_t> look{l->type, l->Width(), l->Height(), l->ofsx, l->ofsy};
    for (int y = 0; y < l->Height(); ++y)
      for (int x = 0; x < l->Width(); ++x) {
        if (l->type == kLayer32bpp) look.push_back(l->img32.PixelGet(x, y).Word());
        if (l->type == kLayer8bpp) look.push_back(l->img8.PixelGet(x, y).v);
        if (l->type == kLayer1bpp) look.push_back(l->img1.PixelGet(x, y).Bit());
      }
    out.push_back(std::move(look));
  }
  return out;
}

TEST(LockedLayerEndToEnd, LockedTheMenusChangeNothingUnlockedEachCommandIsOneStep) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  ASSERT_TRUE(home.WriteConfig(2, 400));
  CProgram program(home);
  ASSERT_TRUE(StartWithPalettes(program)) << "the palettes did not show";
  Settle(1500);
  const QRect layer = WindowRect(kLayer);
  const QRect tools = WindowRect(kTools);
  const QRect list(layer.left(), layer.top() + kLayerListTop, 210, 160);
  // The Lock check box, the third of the row in the palette's top panel.
  const QPoint lock(layer.left() + 216, layer.top() + 20 + 51 + 8);
  // The palette's Edit menu, opened with its first enabled item highlighted.
  const auto editMenu = [&] {
    LayerPaletteMenu(layer);
    Keys("Right");
    Settle(400);
  };
  // The number a dialog asks for typed over its field, then OK.
  const auto answer = [](const QString& shot, const QString& number) {
    Settle(800);
    Shot(Screen(), shot);
    Keys("ctrl+a");
    Xdo({QStringLiteral("type"), number});
    Settle(300);
    Keys("Return");
  };
  ASSERT_TRUE(NewDocument());

  // An 8-bit layer from the button below the list, and a stroke on it that no turn
  // gives back.
  QImage before = Screen();
  Click(layer.left() + 30, layer.bottom() - 19 - 11);
  ASSERT_TRUE(WaitFor([&] { return Differs(before, Screen(), list); })) << "no new row";
  PointerAway();
  const QImage blank = Settled(kCanvasArea);
  Click(tools.left() + 12, tools.top() + 12);
  Stroke({{90, 130}, {330, 150}, {320, 330}});
  PointerAway();
  const QImage stroked = Settled(kCanvasArea);
  ASSERT_TRUE(Differs(blank, stroked, kCanvasArea)) << "the pen drew nothing";
  const QString saved = home.FilePath(QStringLiteral("before.vyp"));
  ASSERT_TRUE(SaveAsTyped(saved));
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(saved); }));
  Settle(800);

  // Lock ticked: the Edit menu (its Rotate submenu with it) and the Convert menu
  // offer nothing that would change the layer.
  Click(lock.x(), lock.y());
  Shot(Screen(), QStringLiteral("locked_1_ticked.png"));
  editMenu();
  Shot(Screen(), QStringLiteral("locked_2_edit_menu.png"));
  Keys("Right");
  Settle(400);
  Shot(Screen(), QStringLiteral("locked_3_convert_menu.png"));
  Keys("Escape Escape Escape");
  Settle(400);
  EXPECT_TRUE(NothingUp()) << Describe(StrayWindows()).toStdString();
  PointerAway();
  EXPECT_FALSE(Differs(stroked, Settled(kCanvasArea), kCanvasArea)) << "the locked layer changed";
  const QString again = home.FilePath(QStringLiteral("locked.vyp"));
  ASSERT_TRUE(SaveAsTyped(again));
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(again); }));
  Settle(800);
  const auto first = SavedLayers(saved);
  ASSERT_EQ(first.size(), 2u) << "the saved page does not read back";
  EXPECT_TRUE(SavedLayers(again) == first) << "the locked page saved differently";
  // The newest step is still the stroke: Undo takes it, Redo brings it back.
  UndoButton();
  PointerAway();
  EXPECT_FALSE(Differs(blank, Settled(kCanvasArea), kCanvasArea)) << "Undo did not take the stroke";
  const QRect buttons = WindowRect(kUndoButtons);
  Click(buttons.left() + 48 + 12, buttons.top() + 12);
  PointerAway();
  ASSERT_FALSE(Differs(stroked, Settled(kCanvasArea), kCanvasArea)) << "Redo did not bring the stroke back";

  // Unticked: each command changes the page in one step that Undo takes back.
  Click(lock.x(), lock.y());
  Shot(Screen(), QStringLiteral("locked_4_unticked.png"));
  struct TRun {
    const char* name;
    std::function<void()> run;
  };
  const auto rotateItem = [&](const QString& downs) {
    editMenu();
    Keys("Down Down Right");
    Settle(300);
    Keys(downs);
  };
  const TRun runs[] = {
      {"right", [&] { rotateItem("Down Down Return"); }},
      {"left", [&] { rotateItem("Down Down Down Return"); }},
      {"180", [&] { rotateItem("Down Down Down Down Return"); }},
      {"angle",
       [&] {
         rotateItem("Down Down Down Down Down Return");
         ASSERT_TRUE(UpNamed(QStringLiteral("rotation angle|回転角の指定")));
         answer(QStringLiteral("locked_5_angle_dialog.png"), QStringLiteral("30"));
       }},
      {"expand",
       [&] {
         editMenu();
         Keys("Down Down Down Return");
         answer(QStringLiteral("locked_6_expand_dialog.png"), QStringLiteral("4"));
       }},
      {"to 1bpp",
       [&] {
         LayerPaletteMenu(layer);
         Keys("Right Right");
         Settle(300);
         Keys("Return");
         Settle(800);
         Keys("Return");
       }},
  };
  for (const TRun& r : runs) {
    SCOPED_TRACE(r.name);
    r.run();
    PointerAway();
    EXPECT_TRUE(WaitFor([&] { return Differs(stroked, Screen(), kCanvasArea); }, 10000)) << "it changed nothing";
    EXPECT_TRUE(NothingUp()) << Describe(StrayWindows()).toStdString();
    Shot(Screen(), QStringLiteral("locked_7_%1.png").arg(QString::fromLatin1(r.name).replace(' ', '_')));
    UndoButton(200);
    PointerAway();
    EXPECT_TRUE(WaitFor([&] { return !Differs(stroked, Screen(), kCanvasArea); }, 10000))
        << "one Undo did not take it back";
  }
  EXPECT_TRUE(QuitUnsaved(program));
}

}  // namespace
}  // namespace sarn::e2e
