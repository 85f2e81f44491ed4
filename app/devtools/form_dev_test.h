#pragma once
// The developer's test window "Dev Test": pictures of the span and disc kernels
// drawn straight into the window, the time of a replayed brush stroke on a headless
// canvas, and how much memory the process can still allocate. Results appear in
// the window or its caption.

#include <QDialog>

#include "engine/raster/image_view_win32.h"

class QPushButton;

namespace sarn {

class TFormDevTest : public QDialog {
  Q_OBJECT

 public:
  explicit TFormDevTest(QWidget* parent = nullptr);
  ~TFormDevTest() override;

  // Shows testImage at the window's top-left corner.
  void UpdateView();
  void ButtonLineClick();
  void ButtonCircleClick();
  void ButtonStrokeClick();
  void Stroke();
  void ButtonLeakPossibleClick();
  void ButtonLeakRoughClick();
  void Leak(bool fine);

  // Kept at the size of the client area.
  CImageViewWin32 testImage;

  QPushButton* ButtonLine = nullptr;
  QPushButton* ButtonCircle = nullptr;
  QPushButton* ButtonStroke = nullptr;
  QPushButton* ButtonLeakPossible = nullptr;
  QPushButton* ButtonLeakRough = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace sarn
