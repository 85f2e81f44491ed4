#pragma once
// The 3D guide dialog as far as the object commands need it: a scene of its own (an
// object list and a camera) loaded from an object or started empty, and written back
// on OK. The editor of the scene itself is not here yet: the dialog offers OK and
// Cancel over the scene it holds.

#include <QDialog>

#include "engine/3d/objects_3d_list.h"
#include "engine/3d/scene_3d.h"
#include "engine/raster/rect.h"

class QLabel;
class QPushButton;

namespace sarn {

class CMangaVector;

class TFormObject3D : public QDialog {
  Q_OBJECT

 public:
  explicit TFormObject3D(QWidget* parent = nullptr);

  // A new scene: an empty list seen by the default camera.
  void InitScene();
  // The object's list and camera, copied into the dialog's own.
  void GetStyle(const CMangaVector* object);
  // The dialog's list and camera, copied into the object (which gets a list if it
  // had none) and bound to each other there.
  void SetStyle(CMangaVector* object) const;

  // Where a new 3D object goes, in image pixels.
  NRECT Rect{0, 0, 640, 480};
  CObjects3DList List;
  CScene3D Scene;

  QLabel* LabelCount = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowCount();
  // Not registered for its translator yet: none of the menu items and page controls
  // its caption rows name are here, so the translation pass would only report them
  // missing. The editor registers as "FormObject3D" when it is built. Until then the
  // Cancel button, which those rows do not name, takes the run's language itself.
  bool cancelTranslated_ = false;
};

}  // namespace sarn
