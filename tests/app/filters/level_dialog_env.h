#pragma once
// The Levels and tone curve dialogs' road on the filter canvas: the host answers the modal dialog
// through `answer`, which plays the user's part and returns true for OK.

#include <functional>
#include <string>

#include "tests/app/filters/filter_env.h"

namespace sarn::test {

template <class Form>
class CFilterFormTest : public CFilterCanvasTest {
 protected:
  std::function<bool(Form*)> answer;

  void SetUp() override {
    CFilterCanvasTest::SetUp();
    FilterHost().runDialog = [this](QDialog* d) { return answer(static_cast<Form*>(d)); };
  }
  CMangaEngine* Doc() { return canvas->Doc(); }
  // A new layer of the kind made active.
  CMangaLayer* AddActive(int kind) {
    int index = 0;
    CMangaLayer* layer = kind == kLayer8bpp   ? Doc()->AddLayer8(&index, false)
                         : kind == kLayer1bpp ? Doc()->AddLayer1(&index, false)
                                              : Doc()->AddLayer32(&index, false, false);
    Doc()->SetActive(index);
    return layer;
  }
  int Steps() const { return canvas->child->undo.steps; }
  const std::string& LastLabel() const { return canvas->child->undo.NextUndo()->label; }
};

}  // namespace sarn::test
