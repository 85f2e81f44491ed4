#pragma once
// The 3D object property dialog: renames one object of the 3D editor, moves it by
// typed position and picks its line colour. Colour picks go into the editor's
// current object while the dialog is open, so the 3D view shows them; Cancel puts
// the colour and the position back.

#include <QDialog>
#include <QRect>

#include <functional>
#include <memory>

#include "engine/palettes/color_palette.h"
#include "engine/raster/image_view_win32.h"
#include "engine/raster/pixel.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace sarn {

class CObject3D;
class CObjects3DList;
class CRegisteredWindow;
class TPaintBox;

// What the dialog works on: the editor's working list, its colour for new objects
// and its redraw.
struct TObject3DPropTarget {
  CObjects3DList* list = nullptr;
  TBpp32* newObjectColor = nullptr;
  std::function<void()> UpdateView;
  // The application's background colour, behind the colour picker.
  TBpp32 background{0xFFC0C0C0u};
};

class TFormObject3DProperty : public QDialog {
  Q_OBJECT

 public:
  explicit TFormObject3DProperty(QWidget* parent = nullptr);
  ~TFormObject3DProperty() override;

  // The editor's Property command: shows the dialog modally over object `index` of
  // the target's list and stores or restores on close. Nothing for a bad index.
  // True when the user confirmed.
  static bool Prop(QWidget* parent, const TObject3DPropTarget& target, int index);

  // Prop in two steps around the modal loop. Begin fills the dialog from object
  // `index` and keeps its colour and position (false for a bad index); Finish
  // stores the name, colour and edited position on OK or restores the kept ones.
  bool Begin(const TObject3DPropTarget& target, int index);
  void Finish(bool ok);

  // Fills the dialog from an object.
  void GetProperty(const CObject3D* object);
  // The swatch, the R, G, B labels and the picker.
  void UpdateView();
  // The picker's colour becomes the dialog's and the edited object's.
  void SetActiveColor();
  // The places of the swatch and of the picker in the dialog.
  static QRect PaintBoxRect() { return QRect(12, 96, 32, 32); }
  static QRect PaintBoxGradRect() { return QRect(64, 76, 152, 128); }
  TBpp32 Color() const { return color_; }

  QLabel* LabelName = nullptr;
  QLineEdit* EditName = nullptr;
  QLabel* LabelPos = nullptr;
  QLineEdit* EditBoxX = nullptr;
  QLineEdit* EditBoxY = nullptr;
  QLineEdit* EditBoxZ = nullptr;
  QLabel* LabelCmBox = nullptr;
  QLabel* LabelColor = nullptr;
  TPaintBox* PaintBox = nullptr;
  QLabel* LabelR = nullptr;
  QLabel* LabelG = nullptr;
  QLabel* LabelB = nullptr;
  QWidget* PaintBoxGrad = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

  CColorPalette Palette;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The apply step of a pick: the picker's colour into the dialog and the object.
  void ApplyColor();
  CObject3D* Edited() const;

  TBpp32 color_{0xff000000u};
  CImageViewWin32 swatch_;
  TObject3DPropTarget target_;
  int index_ = -1;
  TBpp32 keptColor_{0xff000000u};
  double keptX_ = 0, keptY_ = 0, keptZ_ = 0;
  // The position fields the user edited since Begin: only those are stored.
  bool posEdited_[3] = {false, false, false};
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
