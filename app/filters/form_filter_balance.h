#pragma once
// The colour balance dialog: three sliders between cyan and red, magenta and green,
// yellow and blue (-255 .. 255), drawn by the form on its own client area, and the
// mode (mix, add, subtract). The canvas previews when a slider is let go, the mode
// changes or Reset is pressed. Without multi-channel operation only one slider is
// ever off zero.

#include <QDialog>
#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "engine/filters/filter_color.h"
#include "engine/util/trackbar/multi_track_bar.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace sarn {

class TFormFilterBalance : public QDialog {
  Q_OBJECT

 public:
  explicit TFormFilterBalance(QWidget* parent = nullptr);

  // Mode 0, the three sliders at 0, the edits refreshed; no preview.
  void InitParam();
  TColorBalance GetBalance() const;
  // The three edits show the sliders' values.
  void UpdateControl();
  void UpdateChild();
  // "Filter (Balance)" on the active layer.
  void Filter();

  // The form's mouse in client pixels (the window's handlers call them).
  void FormMouseDown(int x, int y);
  void FormMouseMove(int x, int y);
  void FormMouseUp(int x, int y);

  CMultiTrackBar barCyanRed;
  CMultiTrackBar barMagentaGreen;
  CMultiTrackBar barYellowBlue;
  QLabel* LabelCyan = nullptr;
  QLabel* LabelRed = nullptr;
  QLabel* LabelMazenda = nullptr;
  QLabel* LabelGreen = nullptr;
  QLabel* LabelYellow = nullptr;
  QLabel* LabelBlue = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QCheckBox* CheckBox = nullptr;
  QComboBox* ComboBoxType = nullptr;
  QPushButton* ButtonReset = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  QStatusBar* StatusBar = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

TFormFilterBalance* FormFilterBalance();
// Filter > Color > Balance...
void FilterBalanceExecute();

}  // namespace sarn
