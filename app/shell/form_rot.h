#pragma once
// The layer rotation dialog: the angle typed in degrees (clockwise or not) or swept
// by dragging on a preview of the layer, with or without filtering.

#include <QDialog>
#include <QImage>
#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "app/shell/rot_model.h"
#include "engine/raster/image32.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace sarn {

class TFormRot : public QDialog {
  Q_OBJECT

 public:
  explicit TFormRot(QWidget* parent = nullptr);
  // Angle from the degrees text and the clockwise switch.
  void UpdateRad();
  void UpdateView();
  double Angle() const { return model.angle; }

  QImage previewView;
  CImage32 source;  // the picture the preview turns
  CRotModel model;

  QLineEdit* EditDeg = nullptr;
  QCheckBox* CheckBoxClock = nullptr;
  QCheckBox* CheckBoxAA = nullptr;
  QWidget* PaintBox = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
