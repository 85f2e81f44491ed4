#pragma once
// The layer property dialog: name, opacity, blend mode and draft flag of any layer,
// the colour of 1-bit and 8-bit layers, the halftone screen of 8-bit layers, the
// watercolour edge of 32-bit layers and the anti-aliasing of vector layers, with a
// preview of the layer. Most controls act on the active layer at once, so that the
// canvas shows them; the layer palette's PopupProp keeps the layer's properties from
// before and records them on OK or puts them back on Cancel.

#include <QDialog>

#include <array>
#include <functional>
#include <string>
#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "engine/document/manga_layer.h"
#include "engine/palettes/color_palette.h"
#include "engine/util/trackbar/multi_track_bar.h"
#include "engine/util/trackbar/step_track_bar.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace sarn {

class IPaletteHost;
class TMDIChild;
class TPaintBox;

class TFormLayerProperty : public QDialog {
  Q_OBJECT

 public:
  TFormLayerProperty(IPaletteHost* host, QWidget* parent);
  ~TFormLayerProperty() override;

  // The places of the drawn parts in the dialog.
  static QRect PaintBoxAlpha() { return QRect(72, 36, 145, 21); }
  static QRect PaintBoxGrad() { return QRect(72, 98, 145, 128); }
  static QRect PaintBoxEffect() { return QRect(319, 264, 120, 20); }
  static QRect PaintBoxEffect2() { return QRect(319, 288, 120, 20); }

  QLabel* LabelName = nullptr;
  QLineEdit* EditName = nullptr;
  QToolButton* SpeedButton = nullptr;
  QLabel* LabelTrans = nullptr;
  QLabel* LabelAlpha = nullptr;
  QLabel* LabelOp = nullptr;
  QComboBox* ComboBoxMode = nullptr;
  QLabel* LabelColor = nullptr;
  TPaintBox* PaintBox = nullptr;
  QLabel* LabelR = nullptr;
  QLabel* LabelG = nullptr;
  QLabel* LabelB = nullptr;
  QLabel* LabelDensity = nullptr;
  TPaintBox* PaintBoxPreview = nullptr;
  QLabel* LabelHalftone = nullptr;
  QCheckBox* CheckBoxHalftone = nullptr;
  QComboBox* ComboBoxHalftoneLine = nullptr;
  QLabel* LabelLine = nullptr;
  QComboBox* ComboBoxHalftoneType = nullptr;
  QLabel* LabelEffect = nullptr;
  QComboBox* ComboBoxEffect = nullptr;
  QLabel* LabelEffectValue = nullptr;
  QLabel* LabelEffectValue2 = nullptr;
  QCheckBox* CheckBoxDraft = nullptr;
  QLabel* LabelAA = nullptr;
  QComboBox* ComboBoxAA = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  QLabel* StatusBar = nullptr;
  QMenu* PopupMenu = nullptr;
  std::array<QAction*, 14> LayerItem{};

  CMultiTrackBar alphaBar;
  CStepTrackBar widthBar;
  CMultiTrackBar strengthBar;
  CColorPalette colorPicker;
  CImage32 swatchImage;
  CImage32 previewBox;
  CImage32 previewImage;
  int previewX = 0;
  int previewY = 0;
  TMangaLayerProp savedProp;

  // The system colour dialog (tests answer it): true with the chosen 0x00BBGGRR.
  std::function<bool(uint32_t* colour)> chooseColor;
  // Shows the preset menu; the default pops it up at the cursor.
  std::function<void(QMenu* menu)> showPresets;

  void Initialize(CMangaLayer* layer);
  void ControlToProp(TMangaLayerProp& prop, bool folder);
  void UpdateView();
  static std::u16string Str(int id);
  static QString NStr(int id);
  void SetActiveColor();
  void UpdateControl();
  bool ColorEnabled() const;

  // Pointer handling in dialog coordinates; buttons as TButtonType.
  void FormMouseDown(int x, int y, int button);
  void FormMouseMove(int x, int y, bool held);
  void FormMouseUp(int x, int y, int button);
  void PaintBoxClick();
  // In the preview's coordinates, with the left button held.
  void PaintBoxPreviewMouseDown(int x, int y);
  void PaintBoxPreviewMouseMove(int x, int y) { PaintBoxPreviewMouseDown(x, y); }
  void ComboBoxModeSelect();
  void ComboBoxAASelect() { ComboBoxModeSelect(); }
  void ComboBoxEffectSelect();
  void CheckBoxHalftoneClick();
  void SpeedButtonClick();
  // Preset item 0..13.
  void LayerItemClick(int item);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TMDIChild* AC() const;
  CMangaLayer* ActiveLayer() const;
  // The control values into the active layer.
  void ControlToLayer(CMangaLayer* layer);
  void RefreshCanvas();
  void DrawSwatch(const CMangaLayer* layer);
  void DrawPreview();
  void SetText(QLabel* label, const std::u16string& text);

  IPaletteHost* host_;
  std::array<std::u16string, 14> presetNames_;
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
