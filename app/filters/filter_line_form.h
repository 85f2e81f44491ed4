#pragma once
// What the three effect-line dialogs share: the rows of track bars from "長さ" to
// "波の位相" with their value labels, the random seed, and the quiet-period previews
// (a fast preview on every track bar move, one full preview 800 ms after the last
// change).

#include <QDialog>

#include <cstdint>
#include <vector>

#include "app/filters/filter_line_draw.h"
#include "app/filters/filter_line_values.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace sarn {

class CDeferredPreview;
class TUpDown;

class TFormFilterLine : public QDialog {
  Q_OBJECT

 public:
  // The rows are added to grid from row 0; lenDefault is "長さ"'s position; waves
  // adds the wave rows.
  TFormFilterLine(QWidget* parent, int lenDefault, bool waves);

  // The shared rows' positions.
  TLineControls LineControls() const;
  // Sets the shared rows (change handlers stay silent).
  void SetLineControls(const TLineControls& c);

  // The generator filled from the controls, and how it is drawn.
  virtual TLineFigure Figure() = 0;
  // The undo label of OK.
  virtual const char* UndoLabel() const { return "Filter (Line)"; }
  // Lines per inch of the halftone finish on 1-bit layers, 0 for none; it may adjust
  // the figure made just before for it.
  virtual int HalftoneLpi() { return 0; }
  // What the entry prepares before the dialog shows.
  virtual void Initialize() = 0;
  // The entry's preparation, then the snapshot.
  void Prepare();
  // The preview on the canvas; fast draws without the wait cursor.
  void UpdateChild(bool fast);
  // OK: the lines on the active layer under the dialog's label.
  void Filter();
  // The positions compared against the snapshot.
  virtual std::vector<int> State() const;
  // The value labels.
  virtual void UpdateLabel();
  // True when a mouse-up on the paint box or a control differs from the snapshot.
  bool StateChanged() const;
  // Takes the snapshot and restarts the quiet period.
  void InitState();
  // One 100 ms tick: the wave controls follow the wave count, then the full preview
  // when its time has come.
  void TimerTimer();
  // Wave amplitude and phase (and their labels) are enabled exactly when the wave
  // count is not 0.
  void UpdateWaveEnabled();
  // A track bar moved.
  void TrackBarLenChange();
  // "乱数初期化": a new seed and a full preview.
  void ButtonRndClick();

  QGridLayout* Grid = nullptr;
  QSlider* TrackBarLen = nullptr;
  QSlider* TrackBarWidth = nullptr;
  QSlider* TrackBarDensity = nullptr;
  QSlider* TrackBarLenRandom = nullptr;
  QSlider* TrackBarWidthRandom = nullptr;
  QSlider* TrackBarDensityRandom = nullptr;
  QLineEdit* EditWaveNum = nullptr;
  TUpDown* UpDownWaveNum = nullptr;
  QSlider* TrackBarWavePower = nullptr;
  QSlider* TrackBarWavePhase = nullptr;
  QLabel* LabelWavePower = nullptr;
  QLabel* LabelWavePhase = nullptr;
  QLabel* LabelLenValue = nullptr;
  QLabel* LabelWidthValue = nullptr;
  QLabel* LabelDensityValue = nullptr;
  QLabel* LabelLenRandomValue = nullptr;
  QLabel* LabelWidthRandomValue = nullptr;
  QLabel* LabelDensityRandomValue = nullptr;
  QLabel* LabelWavePowerValue = nullptr;
  QLabel* LabelWavePhaseValue = nullptr;
  QCheckBox* CheckBoxAADraw = nullptr;
  QPushButton* ButtonReset = nullptr;
  QPushButton* ButtonRnd = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  CDeferredPreview* Timer = nullptr;

  uint32_t seed = 0;
  bool dragDone = false;
  bool resetting = false;
  uint32_t lastPreviewMs = 0;
  std::vector<int> snapshot;

 protected:
  // A track bar row at the grid's next row: its caption, the bar and its value label;
  // the bar's moves are wired to TrackBarLenChange.
  QSlider* AddRow(const char* barName, const char* captionName, const QString& caption, int min, int max,
                  int position, const char* valueName, QLabel** value, QLabel** label = nullptr);
  // Appends the buttons row (ButtonReset, ButtonRnd, OK, Cancel) under the grid.
  QLayout* ButtonRow();
  void showEvent(QShowEvent* event) override;
  // The antialias box by the active layer's kind, and the figure's centre: the
  // document's, or that of the selected pixels.
  void InitializeCentre(double* x, double* y);

 private:
  int nextRow_ = 0;
};

// The document's resolution, 600 without a canvas.
int LineDialogDpi();

}  // namespace sarn
