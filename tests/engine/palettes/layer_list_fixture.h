#pragma once
// A layer stack seen through a canvas view, a layer list of 230 x 400 on it, keys
// the test holds, and a box font that records what the list writes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/palettes/manga_view_layer.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"
#include "tests/engine/vector/box_font_source.h"
#include "platform/ui_services.h"
#include "tests/engine/ops/layer_stack_fixture.h"

namespace sarn::testing {

constexpr uint16_t kShift = 0x10;
constexpr uint16_t kCtrl = 0x11;
constexpr uint16_t kAlt = 0x12;

class CHeldKeys final : public IUiServices {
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


class LayerListTest : public ::testing::Test {
 protected:
  CHeldKeys keys;
  test::CBoxFontSource font;
  TScrollBarState bar;
  CMangaViewLayer list;

  void SetUp() override {
    SetUiServices(&keys);
  }
  void TearDown() override {
    SetUiServices(nullptr);
  }

  // A stack with a view on it; the list sized 230 x 400.
  struct TSetup {
    CStackDoc stack;
    CMangaView view;
    TSetup(const std::vector<TRow>& rows, int active) : stack(rows, active) { view.Initialize(&stack.doc); }
  };
  void Attach(TSetup& s) {
    list.Initialize(&bar, 0);
    list.OnResize(&s.view, 230, 400);
  }
  // y of the row of list position p, plus an offset inside the row.
  static int RowY(int n, int p, int inRow) { return (n - 1 - p) * 40 + inRow; }
  void Hold(uint16_t k) { keys.down.push_back(k); }
  void ReleaseAll() { keys.down.clear(); }
};

}  // namespace sarn::testing
