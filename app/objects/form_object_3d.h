#pragma once
// The 3D guide editor: a modal window over a scene of its own (an object list and a
// camera) that the object palette fills from a 3D object or starts afresh, and
// copies back into the object after OK. The 3D view fills the left of the window;
// the side panel holds the tool bar row, the page of the current object, the object
// list with its scroll bar and the OK button. Nothing reaches the vector object
// while the window is open, so Cancel or the close box leave it as it was.

#include <QDialog>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "engine/3d/manga_view_list_3d.h"
#include "engine/3d/objects_3d_list.h"
#include "engine/3d/scene_3d.h"
#include "engine/3d/scene_3d_view.h"
#include "engine/raster/image32.h"
#include "engine/raster/image_view_win32.h"
#include "engine/raster/rect.h"
#include "platform/qt/hook_message.h"

class QAction;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollBar;
class QStatusBar;
class QTimer;

namespace sarn {

class CMangaVector;
class CObject3DPages;
class CRegisteredWindow;
class IPaletteHost;
class CObject3DScrollBar;
class TObject3DArea;

class TFormObject3D : public QDialog {
  Q_OBJECT

 public:
  explicit TFormObject3D(QWidget* parent = nullptr);
  // The host gives the canvas under the object for the overlay option.
  TFormObject3D(IPaletteHost* host, QWidget* parent);
  ~TFormObject3D() override;

  // A new scene: the stage alone, seen by the default camera.
  void InitScene();
  // The object's list and scene (camera and options), copied into the window's own.
  void GetStyle(const CMangaVector* object);
  // The window's list and scene, copied into the object (which gets a list if it had
  // none) and bound to each other there.
  void SetStyle(CMangaVector* object) const;

  // Renders the scene and shows it, when the window is visible.
  void UpdateView();
  // Puts the last rendered view, the list and the tool bar on the window.
  void UpdateDisplay();
  void OnResize();
  void UpdateStatus();
  void UpdateCaption();
  void UpdateCursor();
  // Shows the page of the current object and fills it.
  void UpdateControl();
  // The property dialog for object index.
  void Prop(int index);
  std::u16string Str(int id) const;
  QString NStr(int id) const;

  // The Object, Camera and Scene menus: their enabling rules, then the commands.
  void ObjectItemClick();
  void CameraItemClick();
  void SceneItemClick();
  void ObjectAddBoxItemClick();
  void ObjectAddPlaneItemClick();
  void ObjectAddRoofItemClick();
  void ObjectAddStairwayItemClick();
  void ObjectAddFileItemClick();
  // The import behind "Add From File...", once a file is chosen.
  void AddFromFile(const std::u16string& path);
  void ObjectGroundItemClick();
  void ObjectBillboardItemClick();
  void ObjectDupItemClick();
  void ObjectConvertBoxItemClick();
  void ObjectConvertPlaneItemClick();
  void ObjectConvertRoofItemClick();
  void ObjectConvertNormalItemClick();
  void ObjectConvertXItemClick();
  void ObjectConvertYItemClick();
  void ObjectConvertZItemClick();
  void ObjectRotXItemClick();
  void ObjectRotYItemClick();
  void ObjectRotZItemClick();
  void ObjectDeleteItemClick();
  void ObjectPropItemClick();
  void CameraAddItemClick();
  void CameraDefaultItemClick();
  void CameraActiveItemClick();
  void CameraInitItemClick();
  void SceneCullingItemClick();
  void SceneShadowingItemClick();
  void SceneOverlayItemClick();
  // The menu item of that name; null when there is none.
  QAction* Item(const char* name) const;

  // Input over the window's client area (below the menu, above the status bar).
  void FormMouseDown(int button, int x, int y);
  void FormMouseMove(int x, int y);
  void FormMouseUp(int button, int x, int y);
  void FormDblClick();
  void FormMouseWheel(bool up);
  void FormKeyDown(int virtualKey);
  void FormResize();

  // The width of the 3D view: the client width left of the side panel.
  int ViewWidth() const;
  // The client area that the view, the list and the tool bar are drawn on.
  QWidget* ClientArea() const;

  // Where the 3D object lies on the canvas, in document pixels.
  NRECT Rect{0, 0, 640, 480};
  CObjects3DList List;
  CScene3D Scene;
  // The colour of every box, plane, roof and stairway added (0xAARRGGBB).
  TBpp32 NewColor{0xff40ff40u};
  int StatusMode = 0;  // 0 camera, 1 rotation, 2 cannot move

  QMenuBar* MainMenu = nullptr;
  // The page control: one sheet per kind of object.
  CObject3DPages* PageControl = nullptr;
  QScrollBar* ScrollBar = nullptr;
  QWidget* Panel = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QStatusBar* StatusBar = nullptr;
  QTimer* Timer = nullptr;

  std::unique_ptr<CScene3DView> View;
  CMangaViewList3D ListPanel;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void MakeMenus();
  QAction* AddItem(QMenu* menu, const char* name, const char* caption, void (TFormObject3D::*rule)(),
                   void (TFormObject3D::*handler)());
  void EnableAllItems();
  void TakeKeys();
  CObject3D* Current() const;
  // A new primitive in the new-object colour, standing on the ground; null when full.
  CObject3D* AddPrimitive(TPrimitive3D kind, int nameId);
  void MeshCommand(void (*change)(CObject3D*));
  void ConvertCurrent(TPrimitive3D to);
  void CameraUpdateRule();
  void SampleOverlay(const NRECT& frame);
  bool Shown() const;

  IPaletteHost* host_ = nullptr;
  TObject3DArea* area_ = nullptr;
  std::unique_ptr<CObject3DScrollBar> barLink_;
  QMenu* objectMenu_ = nullptr;
  QMenu* cameraMenu_ = nullptr;
  QMenu* sceneMenu_ = nullptr;
  int button_ = kButton3DLeft;
  int lastX_ = 0;
  bool overlayOn_ = false;
  CImage32 axisImages_[3];
  CImage32 toolImages_[3];
  CImage32 kindIcons_[6];
  CImageViewWin32 toolBarImage_;
  CImage32 overlayImage_;
  CHookMessage okHook_;
  // The page fields and bars pass the wheel on to the view.
  std::vector<std::unique_ptr<CHookMessage>> pageHooks_;
  std::unique_ptr<CRegisteredWindow> registered_;
  int cursorShape_ = -1;
  bool placed_ = false;
};

}  // namespace sarn
