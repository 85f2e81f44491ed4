#pragma once
// The application object of the canvas tests, and a host that records what the
// canvas windows ask of the main window.

#include <QApplication>

#include <string>
#include <vector>

#include "app/canvas/canvas_host.h"

namespace sarn::test {

QApplication& CanvasApp();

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
};

}  // namespace sarn::test
