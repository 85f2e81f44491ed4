#pragma once
// The style dialog of shapes, frames, lines and strokes: name, opacity, fill colour,
// anti-aliasing, line width and rounding. While it is open, the opacity (on release),
// the colour and the shape settings are written at once into the current object of
// the active document, so the user sees them before OK; the opener keeps the record
// from before in Prop and makes OK and Cancel final.

#include <QDialog>

#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "app/objects/object_alpha_slider.h"
#include "engine/raster/pixel.h"
#include "engine/util/unit_size_manager.h"
#include "engine/vector/manga_vector.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace sarn {

class CQtUnitCombo;
class CQtUnitEdit;
class IPaletteHost;
class TPaintBox;
class TUpDown;

class TFormObjectProperty : public QDialog {
  Q_OBJECT

 public:
  explicit TFormObjectProperty(IPaletteHost* host, QWidget* parent = nullptr);
  ~TFormObjectProperty() override;

  void GetStyle(const CMangaVector* object);
  void SetStyle(TMangaVectorProp& prop) const;
  // SetStyle into the current object of the active layer, and the canvas redrawn.
  void ApplyStyle();
  void UpdateView();
  // The width arrows (pixels only); the unit list.
  void StepLineWidth(bool up);
  void SelectWidthUnit();
  // The colour dialog on the swatch; the style is applied whatever the answer.
  void PickColor();

  QLineEdit* EditName = nullptr;
  CObjectAlphaSlider Alpha;
  CTrackBarWidget* PaintBoxAlpha = nullptr;
  QLabel* LabelAlpha = nullptr;
  TPaintBox* PaintBox = nullptr;
  QCheckBox* CheckBoxAA = nullptr;
  QGroupBox* GroupBox = nullptr;
  QLineEdit* EditLineWidth = nullptr;
  QComboBox* ComboBoxWidth = nullptr;
  QWidget* UpDownLineWidth = nullptr;
  QToolButton* UpDownLineWidthUp = nullptr;
  QToolButton* UpDownLineWidthDown = nullptr;
  QCheckBox* CheckBoxRound = nullptr;
  QComboBox* ComboBoxFillRound = nullptr;
  TUpDown* UpDownFillRound = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

  CUnitSizeManager LineWidthUnits;
  TBpp32 FillColor = TBpp32(0xFFFFFFFFu);
  TMangaVectorProp Prop;
  bool Updating = false;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int ActiveDpi() const;
  void RoundChanged();

  IPaletteHost* host_;
  TVectorType shownType_ = kVectorNone;
  std::unique_ptr<CQtUnitEdit> widthEdit_;
  std::unique_ptr<CQtUnitCombo> widthUnit_;
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
