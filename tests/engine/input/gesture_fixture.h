#pragma once
// A canvas for gesture tests: a 400 x 300 document with one 32-bit layer, a 1:1
// view, the recording operations and a key history the test presses keys into.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/brush/manga_control.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/manga_tool.h"
#include "engine/input/tablet.h"
#include "fake_event_ops.h"
#include "fake_event_view.h"
#include "platform/ui_services.h"

namespace sarn::testing {

// Live keys for the parts that read the keyboard directly.
class CLiveKeys final : public IUiServices {
 public:
  std::vector<uint16_t> down;
  CursorHandle BeginWaitCursor() override { return nullptr; }
  void EndWaitCursor(CursorHandle) override {}
  void ProcessMessages() override {}
  bool IsKeyDown(uint16_t k) override {
    for (uint16_t d : down)
      if (d == k) return true;
    return false;
  }
};

class GestureTest : public ::testing::Test {
 protected:
  CMangaAlign align;
  CMangaSystem system;
  CMangaEngine doc{&align, &system};
  CMangaUndo undo;
  CMangaControl control;
  CMangaTool tool;
  CTablet tablet;
  CFakeEventView view;
  CFakeEventOps ops;
  CLiveKeys keys;
  CMangaEvent hub;

  void SetUp() override {
    ASSERT_TRUE(doc.Initialize(400, 300, kLayer32bpp));
    doc.UpdateCopy();
    control.normalInfo.width = 10.0;
    hub.Initialize(&view, &doc, &tool, &undo, &control, &tablet);
    hub.ops = &ops;
    SetUiServices(&keys);
  }
  void TearDown() override { SetUiServices(nullptr); }

  // Keys held in the canvas (and on the live keyboard).
  void Hold(uint16_t vk) {
    hub.OnKeyDown(vk);
    keys.down.push_back(vk);
  }
  void Release(uint16_t vk) {
    std::erase(keys.down, vk);
    hub.OnKeyUp(vk);
  }

  TFormUpdateFlag Down(double x, double y, int button = 1) { return hub.OnMouseDown(button, x, y, 1.0); }
  TFormUpdateFlag Move(double x, double y, int button = 1) { return hub.OnMouseMove(button, x, y, 1.0); }
  TFormUpdateFlag Up(double x, double y, int button = 1) { return hub.OnMouseUp(button, x, y, 1.0); }
  TFormUpdateFlag Drag(double x0, double y0, double x1, double y1, int button = 1) {
    Down(x0, y0, button);
    Move((x0 + x1) / 2, (y0 + y1) / 2, button);
    Move(x1, y1, button);
    return Up(x1, y1, button);
  }
  // A click; a double click is a click, the double-click event and the second
  // press and release.
  TFormUpdateFlag Click(double x, double y, int button = 1) {
    Down(x, y, button);
    return Up(x, y, button);
  }
  TFormUpdateFlag DoubleClick(double x, double y) {
    Click(x, y);
    const TFormUpdateFlag f = hub.OnMouseDouble();
    Down(x, y);
    Up(x, y);
    return f;
  }
};

}  // namespace sarn::testing
