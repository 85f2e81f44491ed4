#pragma once
// The custom layer dialog: the slot to save the active layer's settings into and
// the preset's name; OK is enabled only while the name is not empty. The status
// line says what will be saved.

#include <QDialog>

#include <string>

#include "engine/palettes/custom_layer_preset.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sarn {

class CMangaLayer;

// The summary of a layer in the dialog's status line: its kind word (none for a
// text layer), opacity, blend mode and " ...", e.g. "32bpp 100% [Normal] ...".
std::u16string CustomLayerStatus(const CMangaLayer& layer);

class TFormCustomLayer : public QDialog {
  Q_OBJECT

 public:
  explicit TFormCustomLayer(QWidget* parent = nullptr);
  ~TFormCustomLayer() override;

  // Fills the controls for the layer and the presets as they are.
  void Prepare(const CMangaLayer& layer, const TCustomLayers& presets);
  int Slot() const;
  std::u16string Name() const;

  QLabel* LabelUpdate = nullptr;
  QComboBox* ComboBox = nullptr;
  QLabel* LabelName = nullptr;
  QLineEdit* EditName = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  QLabel* StatusBar = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void EditNameChange();
};

}  // namespace sarn
