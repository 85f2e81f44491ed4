#pragma once
// What the artist's walks share: the program started in English with its palettes,
// tool bar and undo buttons up and a new page open, the blank page photographed.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include "e2e_driver.h"

namespace sarn::e2e {

class CArtistWalk : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartOnNewPage()); }

  // New pages `side` pixels square (at `dpi` when given); `palette` (a title, as Up
  // takes it) waited for besides the tool bar and the undo buttons.
  void StartOnNewPage(int side = 600, int dpi = 0, const QString& palette = QString()) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
    ASSERT_TRUE(home.IsValid());
    ASSERT_TRUE(home.WriteConfig(2, side, dpi));
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(PalettesShown());
    ASSERT_TRUE(Up(kTools) && Up(kUndoButtons) && (palette.isEmpty() || Up(palette)));
    tools = WindowRect(kTools);
    layer = WindowRect(kLayer);
    Click(1000, 800);
    ASSERT_TRUE(NewDocument());
    PointerAway();
    blank = Settled(kCanvasArea);
  }

  CHome home;
  CProgram program{home};
  QRect tools, layer;
  QImage blank;
};

}  // namespace sarn::e2e
