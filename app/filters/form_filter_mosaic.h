#pragma once
// The mosaic dialog: cell width and height (linked at first), the cell shape when a
// selection is present, and a canvas preview that waits until the sizes rest.

#include <QDialog>

#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "engine/ops/filter_road.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sarn {

class CDeferredPreview;
class TUpDown;

class TFormFilterMosaic : public QDialog {
  Q_OBJECT

 public:
  explicit TFormFilterMosaic(QWidget* parent = nullptr);

  // Mosaic cells of cw x ch with the shape mode, from a copy of the tiles into them.
  static TFilterRun Run(int cw, int ch, int mode);
  // The entry's preparation: the shape combo follows the selection.
  void Initialize();
  // The cell sizes in force (typed numbers held to 2 .. 255).
  int CellWidth() const;
  int CellHeight() const;
  void UpdateChild();
  // OK: the mosaic on the active layer under "Filter (Mosaic)".
  void Filter();
  // A change of edit (0 width, 1 height): the quiet period restarts and, linked, the
  // other size follows.
  void SizeChanged(int which);

  QLineEdit* EditX = nullptr;
  QLineEdit* EditY = nullptr;
  TUpDown* UpDownX = nullptr;
  TUpDown* UpDownY = nullptr;
  QLabel* LabelWidth = nullptr;
  QLabel* LabelHeight = nullptr;
  QCheckBox* CheckBoxSync = nullptr;
  QLabel* LabelShape = nullptr;
  QComboBox* ComboBoxType = nullptr;
  QCheckBox* CheckBoxPreview = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  CDeferredPreview* TimerUpdate = nullptr;
  int shownX = 0;
  int shownY = 0;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Made once the controls exist, so that a translation made now finds them.
  std::unique_ptr<CRegisteredWindow> registered_;
};

TFormFilterMosaic* FormFilterMosaic();
// The Filter menu's mosaic.
void FilterMosaicExecute();

}  // namespace sarn
