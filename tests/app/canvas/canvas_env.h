#pragma once
// The application object of the canvas tests, and a host that records what the
// canvas windows ask of the main window.

#include <QApplication>
#include <QMdiArea>

#include <string>
#include <vector>

#include "app/canvas/canvas_host.h"
#include "app/canvas/mdi_child.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_system.h"

namespace sarn::test {

QApplication& CanvasApp();

// A canvas window on a new w x h 32-bit document, shown in the area, with the
// document's before-stroke copy in step and the window's first events handled.
TMDIChild* ShowCanvasWindow(QMdiArea& area, CMangaSystem* system, CMangaAlign* align, int w, int h);

class CRecordingHost final : public ICanvasHost {
 public:
  std::vector<int> flags;
  std::u16string status[2];
  QRect placement{0, 0, 550, 550};
  bool progress = false;
  void FormUpdate(int f) override { flags.push_back(f); }
  void SetStatusText(int panel, const std::u16string& text) override {
    if (panel == 0 || panel == 1) status[panel] = text;
  }
  QRect ChildPlacement() const override { return placement; }
  bool ProgressVisible() const override { return progress; }
  std::vector<int> frameTimes;
  int captionClears = 0;
  void NaviFpsCaption(int ms) override { frameTimes.push_back(ms); }
  void NaviClearCaption() override { ++captionClears; }
  int taperSetUps = 0;
  void UpdateIriNuki() override { ++taperSetUps; }
};

}  // namespace sarn::test
