#pragma once
// The halftone dialog: the screen of the active 8-bit layer (dots, row lines or
// column lines at a number of lines per inch) with a ramp that shows it. Every change
// of its controls goes to the layer at once; the layer palette's PopupHalftone keeps
// or puts back the result when it closes.

#include <QDialog>
#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "engine/raster/image32.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace sarn {

class CMangaLayer;
class IPaletteHost;
class TPaintBox;

class TFormLayerHalftone : public QDialog {
  Q_OBJECT

 public:
  TFormLayerHalftone(IPaletteHost* host, QWidget* parent);
  ~TFormLayerHalftone() override;

  TPaintBox* PaintBox = nullptr;
  QLabel* LabelHalftone = nullptr;
  QCheckBox* CheckBoxHalftone = nullptr;
  QComboBox* ComboBoxHalftoneLine = nullptr;
  QLabel* LabelLine = nullptr;
  QComboBox* ComboBoxHalftoneType = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

  CImage32 previewImage;

  // The controls from a layer's screen, without applying them.
  void LoadControls(int type, int lines);
  // The controls' screen on the active layer (nothing for a line text that is not a
  // whole number).
  void UpdateHalftone();
  void UpdateView();

  void CheckBoxHalftoneClick();
  void ComboBoxHalftoneLineSelect();
  void ComboBoxHalftoneLineKeyUp();
  void ComboBoxHalftoneTypeSelect();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CMangaLayer* ActiveLayer() const;
  IPaletteHost* host_;
  std::unique_ptr<CRegisteredWindow> registered_;
};

// The halftone type list of either layer dialog, in the language of the run.
void FillHalftoneTypes(QComboBox* box, std::u16string (*text)(int id));
// The line count list: "80" down to "10", showing "59" until a layer is loaded.
void FillHalftoneLines(QComboBox* box);

}  // namespace sarn
