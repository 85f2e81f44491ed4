#pragma once
// The property dialog of image objects: name, opacity, resolution, magnification and
// repetition, beside a preview of the image. Releasing the opacity slider writes the
// settings into the current object of the active document at once; the opener keeps
// the record from before in Prop and puts the preview into PreviewImage.

#include <QDialog>

#include "app/l10n/translate/registered_window.h"
#include "app/objects/object_alpha_slider.h"
#include "engine/raster/image32.h"
#include "engine/vector/manga_vector.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace sarn {

class IPaletteHost;
class TPaintBox;
class TUpDown;

class TFormObjectImg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kPreviewWidth = 150;
  static constexpr int kPreviewHeight = 181;

  explicit TFormObjectImg(IPaletteHost* host, QWidget* parent = nullptr);
  ~TFormObjectImg() override;

  void GetStyle(const CMangaVector* object);
  void SetStyle(TMangaVectorProp& prop) const;
  // The preview: PreviewImage centred on a checkerboard, framed.
  void UpdateView();
  // SetStyle into the current object of the active layer, and the canvas redrawn.
  void ApplyStyle();

  TPaintBox* PaintBoxPreview = nullptr;
  QLineEdit* EditName = nullptr;
  CObjectAlphaSlider Alpha;
  CTrackBarWidget* PaintBoxAlpha = nullptr;
  QLabel* LabelAlpha = nullptr;
  QComboBox* ComboBoxDpi = nullptr;
  QLineEdit* EditZoom = nullptr;
  TUpDown* UpDownZoom = nullptr;
  QLineEdit* EditRepeatX = nullptr;
  QLineEdit* EditRepeatY = nullptr;
  TUpDown* UpDownRepeatX = nullptr;
  TUpDown* UpDownRepeatY = nullptr;
  QStatusBar* StatusBar = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

  CImage32 PreviewView;
  CImage32 PreviewImage;
  TMangaVectorProp Prop;

 private:
  IPaletteHost* host_;
  CRegisteredWindow registered_{"FormObjectImg", this};
};

}  // namespace sarn
