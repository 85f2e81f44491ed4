/*
 * Tests `RunAtFirstActivation`, which runs a callback once, the first time a widget becomes active
 * in its own right. For a floating tool window that means being activated; for a docked child it
 * means a click or focus landing inside it. Events go through `processEvents` and `QTest` clicks.
 * The ASSERTs on activation and focus stop a test when the platform does not deliver them, instead
 * of reporting a false count. A widget destroyed before it is activated never runs its callback,
 * and neither does a null widget.
 */
#include "app/l10n/translate/first_activation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <memory>

#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

// Makes the window the active one, as the window system does when it is clicked.
void Activate(QWidget* window) {
  // `activateWindow` only asks for activation. `processEvents` lets the resulting events arrive
  // before the caller checks anything.
  window->activateWindow();
  QApplication::processEvents();
}

class FirstActivationTest : public ::testing::Test {
 protected:
  void SetUp() override { test::App(); }
};

TEST_F(FirstActivationTest, AFloatingPaletteRunsAtItsFirstActivationOnly) {
  QWidget main;
  main.show();
  // The `Qt::Tool` flag with a parent makes the palette its own top-level window, so it gets
  // activations of its own.
  QWidget palette(&main, Qt::Tool);
  palette.show();
  QApplication::processEvents();
  Activate(&main);
  int runs = 0;
  RunAtFirstActivation(&palette, [&runs] { ++runs; });
  QApplication::processEvents();
  // Registering the callback while the palette is shown but not active runs nothing yet.
  EXPECT_EQ(runs, 0);
  Activate(&palette);
  ASSERT_TRUE(palette.isActiveWindow()) << "the platform did not activate the window";
  EXPECT_EQ(runs, 1);
  Activate(&main);
  // Activating again after the main window took activation does not run the callback a second
  // time.
  Activate(&palette);
  EXPECT_EQ(runs, 1);
}

TEST_F(FirstActivationTest, ADockedPaletteRunsAtTheFirstClickOrFocusInsideIt) {
  QWidget main;
  auto* clicked = new QWidget(&main);
  auto* button = new QPushButton(QStringLiteral("b"), clicked);
  // The two areas are moved apart from each other and from `outside`, so each click lands in only
  // one of them.
  auto* focused = new QWidget(&main);
  focused->move(0, 100);
  auto* edit = new QLineEdit(focused);
  auto* outside = new QPushButton(QStringLiteral("o"), &main);
  outside->move(200, 0);
  main.resize(400, 300);
  main.show();
  QApplication::processEvents();
  int clicks = 0;
  int focuses = 0;
  RunAtFirstActivation(clicked, [&clicks] { ++clicks; });
  RunAtFirstActivation(focused, [&focuses] { ++focuses; });
  // The main window's activation is not the docked palettes' own.
  Activate(&main);
  QTest::mouseClick(outside, Qt::LeftButton);
  EXPECT_EQ(clicks + focuses, 0);
  QTest::mouseClick(button, Qt::LeftButton);
  // A second click inside the same area leaves the count at 1.
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(focuses, 0);
  // Focus without any click is enough to run the callback of the area holding the edit.
  edit->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(edit->hasFocus()) << "the platform gave no focus";
  EXPECT_EQ(focuses, 1);
  QTest::mouseClick(edit, Qt::LeftButton);
  EXPECT_EQ(focuses, 1);
}

TEST_F(FirstActivationTest, AWindowThatGoesFirstNeverRuns) {
  int runs = 0;
  {
    auto palette = std::make_unique<QWidget>(nullptr, Qt::Tool);
    // This palette is never shown and is destroyed at the end of the block, before any activation
    // happens.
    RunAtFirstActivation(palette.get(), [&runs] { ++runs; });
  }
  QWidget other;
  other.show();
  Activate(&other);
  QTest::mouseClick(&other, Qt::LeftButton);
  EXPECT_EQ(runs, 0);
  // A null widget is accepted, and the callback is not run at registration.
  RunAtFirstActivation(nullptr, [&runs] { ++runs; });
  EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace sarn
