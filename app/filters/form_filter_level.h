#pragma once
// The Levels dialog: three input arrows (black point, middle, white point) and two
// output arrows over a histogram of the active layer remap the tones of an 8-bit or
// 32-bit layer. The canvas previews every change of the arrows at once; OK applies
// the levels under one undo record "Filter (Level)".

#include <QDialog>

#include <string>
#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "app/filters/filter_level_arrows.h"
#include "app/filters/filter_level_hist.h"
#include "engine/ops/filter_road.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sarn {

class TFormFilterLevel : public QDialog {
  Q_OBJECT

 public:
  explicit TFormFilterLevel(QWidget* parent = nullptr);

  // Counts the active layer's histograms (at each opening, not while open).
  void UpdateHist();
  // Arrows back to 0, 128, 255 and 0, 255, read-outs refreshed.
  void InitParams();
  // The five arrow values and the gamma read-out.
  void UpdateControl();
  double Gamma() const { return arrows.Gamma(); }
  TLevelTableInfo TableInfo() const { return arrows.TableInfo(); }
  // Redraws the histogram and both arrow bars.
  void UpdateView();
  // The levels on the canvas's work copy over the visible area.
  void UpdateChild();
  // Applies the levels to the active layer.
  void Filter();
  // The filter as it runs on each layer kind, with the arrows as they stand.
  TFilterRun Run() const;

  static std::u16string Str(int id);
  static QString NStr(int id);

  // Pointer events in client coordinates.
  void FormMouseDown(int x, int y);
  void FormMouseMove(int x, int y);
  void FormMouseUp(int x, int y);

  QLabel* LabelInput = nullptr;
  QLabel* LabelOutput = nullptr;
  QLabel* LabelHistogram = nullptr;
  QComboBox* ComboBoxHist = nullptr;
  QLabel* LabelGamma = nullptr;
  QLineEdit* EditLow = nullptr;
  QLineEdit* EditMid = nullptr;
  QLineEdit* EditHigh = nullptr;
  QLineEdit* EditLow2 = nullptr;
  QLineEdit* EditHigh2 = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

  CFilterLevelArrows arrows;
  TLevelHistograms hist;
  CImage32 histImage;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void AfterPointer(bool follow);

  std::unique_ptr<CRegisteredWindow> registered_;
};

// The one Levels dialog of the run, made at its first use.
TFormFilterLevel* FormFilterLevel();

// Opens the Levels dialog on the active canvas. histogram: -1 keeps the last
// histogram choice, 0 shows the combined histogram, 1 the colour one.
void FilterLevelExecute(int histogram);

}  // namespace sarn
