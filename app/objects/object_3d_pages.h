#pragma once
// The parameter pages of the 3D editor: one sheet per object kind (box, plane,
// camera, roof, stairway, imported mesh) showing the current object's sizes,
// division counts and settings. UpdateControl chooses and fills the sheet; every
// edit is read back into the object at once (the Effect functions) and the 3D view
// redrawn through the target's callback. The pages work on whatever list and view
// camera the target names (the editor's working copy) and own nothing of them.

#include <QStackedWidget>

#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace sarn {

class CCamera3D;
class CObject3D;
class CObjects3DList;
class CUpDownPair;

// What the pages work on.
struct TObject3DPagesTarget {
  CObjects3DList* list = nullptr;  // the objects; the current one is shown
  CCamera3D* camera = nullptr;     // the view camera (the scene's)
  // Redraws the 3D view and the object list after an edit.
  std::function<void()> UpdateView;
};

class CObject3DPages : public QStackedWidget {
  Q_OBJECT

 public:
  explicit CObject3DPages(QWidget* parent = nullptr);

  void SetTarget(TObject3DPagesTarget target);
  const TObject3DPagesTarget& Target() const { return target_; }

  // Shows the sheet of the current object's kind and fills it from the object;
  // nothing for no current object or a kind without a sheet. Filling stores
  // nothing back into the object or the view camera.
  void UpdateControl();
  // Enables ButtonCameraUpdate exactly when the view camera differs from the
  // current camera object (the editor calls it after it moves the view).
  void UpdateCameraButton();

  // Read a sheet back into the current object when it is of the sheet's kind; the
  // first field that does not convert ends the function, keeping what was stored.
  void EffectBox();
  void EffectPlane();
  void EffectRoof(bool refresh);
  void EffectStairway();
  void EffectObj();
  void EffectCamera();

  // Steps the field's integer by delta, held to 1 .. 1024; a field that does not
  // convert stays as it is.
  static void UpDownEdit(QLineEdit* edit, int delta);

  // The ButtonCameraUpdate action: the camera object takes the view camera.
  void StoreViewCamera();
  // The template action: plane item index (0 .. 4) of ComboBoxPlaneTemplate.
  void ApplyPlaneTemplate(int index);
  // The Obj sheet's proportion rule for a key released in EditObjX (axis 0),
  // EditObjY (1) or EditObjZ (2), then EffectObj.
  void ObjFieldEdited(int axis);

  // The sheets, in the order of the page control.
  QWidget* TabSheetBox = nullptr;
  QWidget* TabSheetPlane = nullptr;
  QWidget* TabSheetCamera = nullptr;
  QWidget* TabSheetRoof = nullptr;
  QWidget* TabSheetStairway = nullptr;
  QWidget* TabSheetObj = nullptr;

  // Box.
  QLabel* LabelWidth = nullptr;
  QLineEdit* EditBoxX = nullptr;
  QLineEdit* EditBoxY = nullptr;
  QLineEdit* EditBoxZ = nullptr;
  QLabel* LabelCmBox = nullptr;
  QLabel* LabelBoxLong = nullptr;
  QLineEdit* EditBoxDivLong = nullptr;
  CUpDownPair* UpDownBoxDivLong = nullptr;
  QLabel* LabelBoxShort = nullptr;
  QLineEdit* EditBoxDivShort = nullptr;
  CUpDownPair* UpDownBoxDivShort = nullptr;

  // Plane.
  QLabel* LabelXZ = nullptr;
  QLineEdit* EditPlaneX = nullptr;
  QLineEdit* EditPlaneZ = nullptr;
  QLabel* LabelCmPlane = nullptr;
  QLabel* LabelPlaneLong = nullptr;
  QLineEdit* EditPlaneDivLong = nullptr;
  CUpDownPair* UpDownPlaneDivLong = nullptr;
  QLabel* LabelPlaneLongValue = nullptr;
  QLabel* LabelPlaneShort = nullptr;
  QLineEdit* EditPlaneDivShort = nullptr;
  CUpDownPair* UpDownPlaneDivShort = nullptr;
  QLabel* LabelPlaneShortValue = nullptr;
  QLabel* LabelPlaneTemplate = nullptr;
  QComboBox* ComboBoxPlaneTemplate = nullptr;

  // Camera.
  QLabel* LabelCameraAngle = nullptr;
  QSlider* TrackBarCameraAngle = nullptr;
  QLabel* LabelCameraAngleValue = nullptr;
  QLabel* LabelCameraRot = nullptr;
  QSlider* TrackBarCameraRot = nullptr;
  QLabel* LabelCameraRotValue = nullptr;
  QCheckBox* CheckBoxDefaultCamera = nullptr;
  QPushButton* ButtonCameraUpdate = nullptr;

  // Roof.
  QLabel* Label1 = nullptr;
  QLineEdit* EditRoofX = nullptr;
  QLineEdit* EditRoofY = nullptr;
  QLineEdit* EditRoofZ = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* LabelRoofLong = nullptr;
  QLineEdit* EditRoofDivLong = nullptr;
  CUpDownPair* UpDownRoofDivLong = nullptr;
  QLabel* LabelRoofShort = nullptr;
  QLineEdit* EditRoofDivShort = nullptr;
  CUpDownPair* UpDownRoofDivShort = nullptr;
  QLabel* LabelRoofCenter = nullptr;
  QSlider* TrackBarRoofCenter = nullptr;
  QLabel* LabelRoofCenterValue = nullptr;

  // Stairway.
  QLabel* Label3 = nullptr;
  QLineEdit* EditStairwayX = nullptr;
  QLineEdit* EditStairwayY = nullptr;
  QLineEdit* EditStairwayZ = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* LabelStairwayLong = nullptr;
  QLineEdit* EditStairwayDivLong = nullptr;
  CUpDownPair* UpDownStairwayDivLong = nullptr;
  QLabel* LabelStairwayShort = nullptr;
  QLineEdit* EditStairwayDivShort = nullptr;
  CUpDownPair* UpDownStairwayDivShort = nullptr;
  QLabel* LabelStairwayStep = nullptr;
  QLineEdit* EditStairwayStep = nullptr;
  CUpDownPair* UpDownStairwayStep = nullptr;

  // Imported mesh.
  QLabel* Label6 = nullptr;
  QLineEdit* EditObjX = nullptr;
  QLineEdit* EditObjY = nullptr;
  QLineEdit* EditObjZ = nullptr;
  QLabel* Label5 = nullptr;
  QCheckBox* CheckBoxObjAspect = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildBox();
  void BuildPlane();
  void BuildCamera();
  void BuildRoof();
  void BuildStairway();
  void BuildObj();
  // Sizes the captioned controls for their longest text in any language, in the
  // font the pages are drawn with.
  void FitCaptions();
  QWidget* Sheet(const char* name, const char* caption);
  // A field that runs `keyUp` with the virtual key of every key released in it.
  QLineEdit* Field(QWidget* sheet, const char* name, const char* text, std::function<void(int vk)> keyUp);
  // An up-down beside `edit` that steps it and then runs `effect`.
  CUpDownPair* UpDown(QWidget* sheet, const char* name, QLineEdit* edit, std::function<void()> effect);

  // The current object when it is of the kind (a plane also when it is the stage).
  CObject3D* Current(int kind) const;
  void Redraw();
  void FillBox(CObject3D* o);
  void FillPlane(CObject3D* o);
  void FillCamera(CObject3D* o);
  void FillRoof(CObject3D* o);
  void FillStairway(CObject3D* o);
  void FillObj(CObject3D* o);
  void TrackBarCameraChange();
  void CheckBoxDefaultCameraClick();

  TObject3DPagesTarget target_;
  std::vector<std::pair<QObject*, std::function<void(int)>>> keyUps_;
  // While UpdateControl fills a sheet, the handlers do nothing.
  bool filling_ = false;
};

}  // namespace sarn
