#pragma once
// A layer stack seen through a canvas view, a layer list of 230 x 400 on it, keys
// the test holds, and a text renderer that records what the list writes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/palettes/manga_view_layer.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"
#include "platform/text_render.h"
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

// A fixed-advance box font: every character a filled box of size/2 x size.
class CBoxFont final : public ITextRenderer {
 public:
  struct TLine {
    int x, y;
    std::u16string text;
    int size;
    bool bold;
  };
  std::vector<TLine> lines;
  bool DrawString(const TTextTarget& t, int x, int y, const std::u16string& text,
                  const TTextStyle& s) override {
    lines.push_back({x, y, text, s.size, s.bold});
    const int adv = s.size / 2;
    for (size_t i = 0; i < text.size(); ++i)
      for (int yy = y; yy < y + s.size && yy < t.height; ++yy)
        for (int xx = x + static_cast<int>(i) * adv + 1;
             xx < x + static_cast<int>(i + 1) * adv && xx < t.width; ++xx)
          if (xx >= 0 && yy >= 0) {
            uint8_t* p = t.bits + yy * t.stride + xx * 4;
            p[0] = p[1] = p[2] = 0;
            p[3] = 255;
          }
    return true;
  }
};

class LayerListTest : public ::testing::Test {
 protected:
  CHeldKeys keys;
  CBoxFont font;
  TScrollBarState bar;
  CMangaViewLayer list;

  void SetUp() override {
    SetUiServices(&keys);
    SetTextRenderer(&font);
  }
  void TearDown() override {
    SetTextRenderer(nullptr);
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
