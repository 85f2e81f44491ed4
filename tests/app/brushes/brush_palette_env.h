#pragma once
// A brush palette on a fresh settings folder, in English, with the control state it
// hands its brush to and recorded answers to its questions.

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "app/brushes/form_brush.h"
#include "engine/brush/brush_script.h"
#include "engine/brush/manga_control.h"
#include "engine/util/manga_string.h"
#include "tests/app/palettes/palette_env.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn::test {

class BrushPaletteTest : public CPaletteWindowTest {
 protected:
  testing_util::CScratchFolder dir;
  CMangaControl control;
  std::unique_ptr<TFormBrush> form;
  std::vector<std::u16string> messages;
  std::vector<std::u16string> questions;
  bool answer = true;
  // What the design dialog does before OK or Cancel.
  std::function<void(QDialog*)> inDialog;
  bool dialogOk = true;
  int savedLocale = 0;

  void SetUp() override {
    CPaletteWindowTest::SetUp();
    savedLocale = SLocale();
    SetSLocale(kLocaleEnglish);
  }
  void TearDown() override {
    form.reset();
    CBrushScript::SetRoot(u"");
    SetSLocale(savedLocale);
    CPaletteWindowTest::TearDown();
  }
  TFormBrush* Open() {
    form.reset();
    form = std::make_unique<TFormBrush>(&host, mainWindow.get(), &control, dir.Wide());
    form->tellMessage = [this](const std::u16string& t) { messages.push_back(t); };
    form->askDelete = [this](const std::u16string& t) {
      questions.push_back(t);
      return answer;
    };
    form->runDialog = [this](QDialog* d) {
      if (inDialog) inDialog(d);
      return dialogOk;
    };
    form->show();
    form->SetCurrentBrush();
    return form.get();
  }
  // The drawing brush is the list's active entry itself.
  bool DrawsWithActive() const {
    CBrushInfo* cur = form->CurrentBrush();
    return cur ? control.BrushNormal() == cur : control.BrushNormal() == &control.normalInfo;
  }
  // y in the window of list row r (no scrolling).
  int RowY(int r) const { return form->ListTop() + r * 20 + 10; }
  void Click(int r, int button = 1) {
    form->FormMouseDown(40, RowY(r), button);
    form->FormMouseUp(40, RowY(r), button);
  }
  int IndexOf(const std::u16string& name) const {
    for (size_t i = 0; i < form->brushes.size(); ++i)
      if (form->brushes[i].name == name) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace sarn::test
