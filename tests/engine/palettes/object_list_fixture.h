#pragma once
// A document whose active layer is a vector layer of given objects, seen through a
// canvas view, and an object list of 200 x 300 on it, with held keys and a box font
// that keeps the captions written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/palettes/manga_view_object.h"
#include "engine/view/manga_view.h"
#include "tests/engine/ops/ops_fixture.h"
#include "tests/engine/vector/box_font_source.h"
#include "tests/engine/palettes/layer_list_fixture.h"

namespace sarn::testing {

class CObjectDoc : public COpsDoc {
 public:
  CMangaView view;
  CMangaLayer* layer = nullptr;
  int layerIndex = -1;

  // n rectangles named "R0", "R1", ... on a new vector layer.
  explicit CObjectDoc(int n = 0) : COpsDoc(200, 200) {
    layer = doc.AddLayerVector(&layerIndex, false);
    for (int i = 0; i < n; ++i) AddRect(u"R" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
    view.Initialize(&doc);
  }
  CMangaVector* Add() {
    int index = -1;
    CMangaVector* o = layer->vectors.add(&index);
    o->SetParent(&doc);
    return o;
  }
  CMangaVector* AddRect(const std::u16string& name) {
    CMangaVector* o = Add();
    o->SetRect(10, 10, 50, 30);
    o->prop.name = name;
    o->ResizeThumb();
    o->UpdateThumb();
    return o;
  }
  TVectorList& List() { return layer->vectors; }
  std::vector<std::u16string> Names() {
    std::vector<std::u16string> out;
    for (int i = 0; i < List().Count(); ++i) out.push_back(List().At(i)->prop.name);
    return out;
  }
  std::vector<bool> Visible() {
    std::vector<bool> out;
    for (int i = 0; i < List().Count(); ++i) out.push_back(List().At(i)->prop.visible);
    return out;
  }
  std::vector<int> Selected() {
    std::vector<int> out;
    for (int i = 0; i < List().Count(); ++i)
      if (List().IsSelected(i)) out.push_back(i);
    return out;
  }
};

class ObjectListTest : public ::testing::Test {
 protected:
  CHeldKeys keys;
  test::CBoxFontSource font;
  TScrollBarState bar;
  CMangaViewObject list;

  void SetUp() override {
    SetUiServices(&keys);
    SetFontSource(&font);
  }
  void TearDown() override {
    SetFontSource(nullptr);
    SetUiServices(nullptr);
  }
  void Attach(CObjectDoc& d, int width = 200, int height = 300) {
    list.Initialize(&bar);
    list.OnResize(&d.view, width, height);
  }
  // A click as the window delivers it: the move to the place, then the press.
  TFormUpdateFlag Press(CObjectDoc& d, int x, int y) {
    list.OnMouseMove(&d.view, x, y);
    return list.OnMouseDown(&d.view, x, y, true);
  }
  TFormUpdateFlag Release(CObjectDoc& d) { return list.OnMouseUp(&d.view, &d.undo, 0, 0, true); }
  void Hold(uint16_t k) { keys.down.push_back(k); }
  void ReleaseKeys() { keys.down.clear(); }
  bool Wrote(const std::u16string& text) const { return font.Wrote(text); }
};

}  // namespace sarn::testing
