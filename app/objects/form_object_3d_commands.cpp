// The 3D editor's Object, Camera and Scene menus: the rules that enable their items
// each time a menu opens (and before a shortcut runs its command), and the commands,
// which all work on the window's own list and scene.

#include <QAction>
#include <QFileDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "app/objects/form_object_3d.h"
#include "engine/3d/model_import.h"
#include "engine/util/show_dialog.h"
#include "engine/util/string_util.h"
#include "engine/util/system.h"
#include "platform/qt/qt_view_surface.h"

namespace sarn {

namespace {

// Every item a menu's rule decides on, so that after the menu closes they can be
// enabled again for the shortcuts, whose command runs the rule itself.
const char* const kObject3DRuledItems[] = {
    "ObjectAddBoxItem",        "ObjectAddPlaneItem",   "ObjectAddRoofItem",      "ObjectAddStairwayItem",
    "ObjectAddFileItem",       "ObjectGroundItem",     "ObjectBillboardItem",    "ObjectDupItem",
    "ObjectConvertItem",       "ObjectConvertBoxItem", "ObjectConvertPlaneItem", "ObjectConvertRoofItem",
    "ObjectConvertNormalItem", "ObjectConvertXItem",   "ObjectConvertYItem",     "ObjectConvertZItem",
    "ObjectRotXItem",          "ObjectRotYItem",       "ObjectRotZItem",         "ObjectDeleteItem",
    "ObjectPropItem",          "CameraAddItem",        "CameraDefaultItem",      "CameraActiveItem",
    "CameraInitItem",
};

// Creates a submenu inside parent, or a top-level menu owned by owner when parent is null. The
// name goes on both the menu and its menuAction, so Item can find a submenu by name and
// ObjectItemClick can enable or disable it as a whole, as it does with ObjectConvertItem.
QMenu* AddObject3DMenu(QWidget* owner, QMenu* parent, const char* name, const char* caption) {
  QMenu* menu =
      parent ? parent->addMenu(QString::fromUtf8(caption)) : new QMenu(QString::fromUtf8(caption), owner);
  menu->setObjectName(QString::fromLatin1(name));
  menu->menuAction()->setObjectName(QString::fromLatin1(name));
  return menu;
}

}  // namespace

// Each item runs its menu's rule before its command, whether it was clicked in an open menu or
// fired by a shortcut while no menu is open. The rule's verdict is read from the action's enabled
// state, and the handler runs only if the rule left it enabled.
QAction* TFormObject3D::AddItem(QMenu* menu, const char* name, const char* caption,
                                void (TFormObject3D::*rule)(), void (TFormObject3D::*handler)()) {
  QAction* a = menu->addAction(QString::fromUtf8(caption));
  a->setObjectName(QString::fromLatin1(name));
  connect(a, &QAction::triggered, this, [this, a, rule, handler] {
    // A shortcut opens no menu: the menu's rule decides first, as when it opens.
    (this->*rule)();
    // Read before EnableAllItems, which would overwrite the rule's verdict.
    const bool allowed = a->isEnabled();
    // Re-enabled straight away so the next shortcut still fires, because a disabled QAction does
    // not respond to its shortcut.
    EnableAllItems();
    if (allowed) (this->*handler)();
  });
  return a;
}

// Builds the Object, Camera and Scene menus in that order on MainMenu. Each item is tied to its
// menu's rule: ObjectItemClick, CameraItemClick or SceneItemClick. MainMenu must already exist.
void TFormObject3D::MakeMenus() {
  using F = TFormObject3D;
  objectMenu_ = AddObject3DMenu(this, nullptr, "ObjectItem", "オブジェクト(&O)");
  cameraMenu_ = AddObject3DMenu(this, nullptr, "CameraItem", "カメラ(&C)");
  sceneMenu_ = AddObject3DMenu(this, nullptr, "SceneItem", "シーン(&S)");
  MainMenu->addMenu(objectMenu_);
  MainMenu->addMenu(cameraMenu_);
  MainMenu->addMenu(sceneMenu_);

  QMenu* o = objectMenu_;
  // Every Object item shares this rule, including the items in the Convert submenu.
  const auto rule = &F::ObjectItemClick;
  AddItem(o, "ObjectAddBoxItem", "ボックスの追加(&B)", rule, &F::ObjectAddBoxItemClick)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
  AddItem(o, "ObjectAddPlaneItem", "平面の追加(&P)", rule, &F::ObjectAddPlaneItemClick)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  AddItem(o, "ObjectAddRoofItem", "屋根の追加(&R)", rule, &F::ObjectAddRoofItemClick)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  AddItem(o, "ObjectAddStairwayItem", "階段の追加(&S)", rule, &F::ObjectAddStairwayItemClick)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  o->addSeparator();
  AddItem(o, "ObjectAddFileItem", "ファイルから追加(&F)...", rule, &F::ObjectAddFileItemClick)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  o->addSeparator();
  AddItem(o, "ObjectGroundItem", "接地させる(&G)", rule, &F::ObjectGroundItemClick)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  // For checkable items the rule rewrites the check mark from the model each time it runs, so the
  // mark follows the object rather than Qt's own toggling.
  AddItem(o, "ObjectBillboardItem", "常に手前に向ける(&M)", rule, &F::ObjectBillboardItemClick)
      ->setCheckable(true);
  o->addSeparator();
  AddItem(o, "ObjectDupItem", "複製(&C)", rule, &F::ObjectDupItemClick);
  // The Convert submenu lives inside the Object menu, so it opens under ObjectItemClick, which can
  // disable the whole submenu.
  QMenu* convert = AddObject3DMenu(this, o, "ObjectConvertItem", "変換/変形(&T)");
  AddItem(convert, "ObjectConvertBoxItem", "ボックスに変換(&B)", rule, &F::ObjectConvertBoxItemClick);
  AddItem(convert, "ObjectConvertPlaneItem", "平面に変換(&P)", rule, &F::ObjectConvertPlaneItemClick);
  AddItem(convert, "ObjectConvertRoofItem", "屋根に変換(&R)", rule, &F::ObjectConvertRoofItemClick);
  convert->addSeparator();
  AddItem(convert, "ObjectConvertNormalItem", "法線を反転(&N)", rule, &F::ObjectConvertNormalItemClick);
  convert->addSeparator();
  AddItem(convert, "ObjectConvertXItem", "X軸で反転(&X)", rule, &F::ObjectConvertXItemClick);
  AddItem(convert, "ObjectConvertYItem", "Y軸で反転(&Y)", rule, &F::ObjectConvertYItemClick);
  AddItem(convert, "ObjectConvertZItem", "Z軸で反転(&Z)", rule, &F::ObjectConvertZItemClick);
  convert->addSeparator();
  AddItem(convert, "ObjectRotXItem", "X軸を中心に90度回転(&1)", rule, &F::ObjectRotXItemClick);
  AddItem(convert, "ObjectRotYItem", "Y軸を中心に90度回転(&2)", rule, &F::ObjectRotYItemClick);
  AddItem(convert, "ObjectRotZItem", "Z軸を中心に90度回転(&3)", rule, &F::ObjectRotZItemClick);
  AddItem(o, "ObjectDeleteItem", "削除(&D)", rule, &F::ObjectDeleteItemClick);
  o->addSeparator();
  AddItem(o, "ObjectPropItem", "プロパティ(&O)...", rule, &F::ObjectPropItemClick);

  QMenu* c = cameraMenu_;
  const auto camRule = &F::CameraItemClick;
  AddItem(c, "CameraAddItem", "現在の視点を保存(&A)", camRule, &F::CameraAddItemClick);
  c->addSeparator();
  AddItem(c, "CameraDefaultItem", "標準カメラを設定(&C)", camRule, &F::CameraDefaultItemClick)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  AddItem(c, "CameraActiveItem", "オブジェクトに注目(&O)", camRule, &F::CameraActiveItemClick);
  AddItem(c, "CameraInitItem", "カメラの初期化(&I)", camRule, &F::CameraInitItemClick);

  QMenu* s = sceneMenu_;
  const auto sceneRule = &F::SceneItemClick;
  AddItem(s, "SceneCullingItem", "裏面を表示しない(&C)", sceneRule, &F::SceneCullingItemClick)
      ->setCheckable(true);
  AddItem(s, "SceneShadowingItem", "影を落とす(&S)", sceneRule, &F::SceneShadowingItemClick)
      ->setCheckable(true);
  s->addSeparator();
  // Overlay is the only Scene item with a shortcut; SceneOverlayItemClick sets its check mark
  // itself.
  QAction* overlay =
      AddItem(s, "SceneOverlayItem", "キャンバスを重ねて表示(&O)", sceneRule, &F::SceneOverlayItemClick);
  overlay->setCheckable(true);
  overlay->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));

  // The rules also run when a menu opens, so the items a user sees reflect the current object, the
  // list and the scene.
  connect(objectMenu_, &QMenu::aboutToShow, this, [this] { ObjectItemClick(); });
  connect(cameraMenu_, &QMenu::aboutToShow, this, [this] { CameraItemClick(); });
  connect(sceneMenu_, &QMenu::aboutToShow, this, [this] { SceneItemClick(); });
  // Once a menu closes, the ruled items are enabled again so that their shortcuts keep working.
  for (QMenu* m : {objectMenu_, cameraMenu_, sceneMenu_}) {
    connect(m, &QMenu::aboutToHide, this, [this] { EnableAllItems(); });
  }
}

// Looks through the three top menus, stopping at the first match. A top menu's own action is
// matched by name; otherwise the first descendant action with that object name is taken, which
// covers submenu items and the submenu's own action.
QAction* TFormObject3D::Item(const char* name) const {
  const QString n = QString::fromLatin1(name);
  for (QMenu* m : {objectMenu_, cameraMenu_, sceneMenu_}) {
    if (!m) continue;
    if (m->menuAction()->objectName() == n) return m->menuAction();
    // Returns the first match, if there is one; otherwise the search moves on to the next menu.
    for (QAction* a : m->findChildren<QAction*>(n)) return a;
  }
  return nullptr;
}

// Touches only the names in kObject3DRuledItems. The Scene items are never disabled by their rule,
// so they are not listed.
void TFormObject3D::EnableAllItems() {
  for (const char* name : kObject3DRuledItems) {
    if (QAction* a = Item(name)) a->setEnabled(true);
  }
}

// --- Enabling rules ---

void TFormObject3D::ObjectItemClick() {
  // A name with no matching action is skipped quietly.
  auto set = [this](const char* name, bool on) {
    if (QAction* a = Item(name)) a->setEnabled(on);
  };
  // Everything that depends on the current object starts disabled and is enabled again below, case
  // by case.
  for (const char* name :
       {"ObjectBillboardItem", "ObjectConvertItem", "ObjectConvertBoxItem", "ObjectConvertPlaneItem",
        "ObjectConvertRoofItem", "ObjectConvertNormalItem", "ObjectConvertXItem", "ObjectConvertYItem",
        "ObjectConvertZItem", "ObjectRotXItem", "ObjectRotYItem", "ObjectRotZItem", "ObjectDeleteItem",
        "ObjectGroundItem", "ObjectDupItem"}) {
    set(name, false);
  }
  // A full list disables all five add items, and later Duplicate as well.
  const bool full = List.Full();
  for (const char* name : {"ObjectAddBoxItem", "ObjectAddPlaneItem", "ObjectAddRoofItem",
                           "ObjectAddStairwayItem", "ObjectAddFileItem"}) {
    set(name, !full);
  }
  set("ObjectPropItem", true);
  const CObject3D* o = Current();
  // Without a current object the Billboard mark is cleared.
  if (QAction* a = Item("ObjectBillboardItem")) a->setChecked(o && o->billboard);
  // With no current object, only the add items and Properties stay enabled.
  if (!o) return;
  const bool stage = o->IsStage();
  const bool camera = o->type == kPrimitive3DCamera;
  const TPrimitive3D t = o->type;
  set("ObjectConvertItem", !stage);
  set("ObjectDeleteItem", !stage);
  set("ObjectGroundItem", !stage && !camera);
  set("ObjectDupItem", !stage && !camera && !full);
  set("ObjectBillboardItem", !stage && !camera);
  // The stage is a plane: it is never converted, whatever its kind says.
  const bool shape = !stage;
  set("ObjectConvertBoxItem", shape && (t == kPrimitive3DPlaneXZ || t == kPrimitive3DRoof));
  set("ObjectConvertPlaneItem", shape && (t == kPrimitive3DBox || t == kPrimitive3DRoof));
  set("ObjectConvertRoofItem", shape && (t == kPrimitive3DBox || t == kPrimitive3DPlaneXZ));
  // The mesh edits apply only to kPrimitive3DObj. With a box current, for example, Convert to
  // Plane and Convert to Roof are enabled, Convert to Box is not, and all seven mesh items are
  // off.
  for (const char* name : {"ObjectConvertNormalItem", "ObjectConvertXItem", "ObjectConvertYItem",
                           "ObjectConvertZItem", "ObjectRotXItem", "ObjectRotYItem", "ObjectRotZItem"}) {
    set(name, t == kPrimitive3DObj);
  }
}

void TFormObject3D::CameraItemClick() {
  // -1 from DefaultCameraIndex means there is no default camera to jump to.
  if (QAction* a = Item("CameraDefaultItem")) a->setEnabled(List.DefaultCameraIndex() != -1);
  if (QAction* a = Item("CameraAddItem")) a->setEnabled(!List.Full());
  if (QAction* a = Item("CameraActiveItem")) a->setEnabled(true);
  if (QAction* a = Item("CameraInitItem")) a->setEnabled(true);
}

void TFormObject3D::SceneItemClick() {
  if (QAction* a = Item("SceneCullingItem")) a->setChecked(Scene.culling);
  if (QAction* a = Item("SceneShadowingItem")) a->setChecked(Scene.shadowing);
  if (QAction* a = Item("SceneOverlayItem")) a->setChecked(overlayOn_);
}

// --- Object commands ---

CObject3D* TFormObject3D::AddPrimitive(TPrimitive3D kind, int nameId) {
  // Checks Full first, then still guards against Add returning null.
  if (List.Full()) return nullptr;
  CObject3D* o = List.Add(nullptr);
  if (!o) return nullptr;
  o->color = NewColor;
  // Alpha is forced to 255 whatever alpha NewColor carries.
  o->color.a = 255;
  // Each kind has its own counter at primitiveCount[kind - 1], raised before naming. If the box
  // counter stood at 2, the new box gets string 13 followed by 3.
  const int counter = ++List.primitiveCount[kind - 1];
  o->name = Str(nameId) + IntToStringN(counter);
  return o;
}

void TFormObject3D::ObjectAddBoxItemClick() {
  CObject3D* o = AddPrimitive(kPrimitive3DBox, 13);
  if (!o) return;
  // A 100-unit cube; SetBottom(0) then lifts or lowers it so that it stands on the ground.
  o->SetBox(100, 100, 100);
  o->SetBottom(0);
  UpdateControl();
  OnResize();
}

void TFormObject3D::ObjectAddPlaneItemClick() {
  CObject3D* o = AddPrimitive(kPrimitive3DPlaneXZ, 14);
  if (!o) return;
  o->SetPlaneXZ(200, 200, 1, 1);
  o->SetBottom(0);
  UpdateControl();
  OnResize();
}

void TFormObject3D::ObjectAddRoofItemClick() {
  CObject3D* o = AddPrimitive(kPrimitive3DRoof, 16);
  if (!o) return;
  o->SetRoof(100, 20, 30, 0.5);
  o->SetBottom(0);
  UpdateControl();
  OnResize();
}

void TFormObject3D::ObjectAddStairwayItemClick() {
  CObject3D* o = AddPrimitive(kPrimitive3DStairway, 17);
  if (!o) return;
  o->SetStairway(100, 20, 20, 5);
  o->SetBottom(0);
  UpdateControl();
  OnResize();
}

void TFormObject3D::ObjectAddFileItemClick() {
  // An empty name means the dialog was cancelled.
  const QString file = QFileDialog::getOpenFileName(
      this, QString(), QString(), QStringLiteral("3D-Model (*.obj *.mqo);;obj (*.obj);;mqo (*.mqo)"));
  if (file.isEmpty()) return;
  AddFromFile(file.toStdU16String());
}

void TFormObject3D::AddFromFile(const std::u16string& path) {
  // The wait cursor covers only the import itself.
  const CursorHandle cursor = BeginWaitCursor();
  const TModelImport result = ImportModel3D(&List, path);
  EndWaitCursor(cursor);
  // Only the Unsupported result brings up the warning (string 3); other results pass without a
  // message.
  if (result == TModelImport::Unsupported) ShowDialog(ToViewWindow(this), Str(3), kDialogWarning, kDialogOk);
  // The page and the layout are refreshed whatever the import result.
  UpdateControl();
  OnResize();
}

void TFormObject3D::ObjectGroundItemClick() {
  CObject3D* o = Current();
  // Fixed objects such as the stage fail CanMove, so this command does nothing on them.
  if (!o || !o->CanMove()) return;
  o->SetBottom(0);
  UpdateView();
}

void TFormObject3D::ObjectBillboardItemClick() {
  CObject3D* o = Current();
  if (!o || !o->CanMove()) return;
  o->billboard = !o->billboard;
  UpdateControl();
  UpdateView();
}

void TFormObject3D::ObjectDupItemClick() {
  const CObject3D* o = Current();
  if (!o || !o->CanMove()) return;
  // The view is refreshed afterwards, as for the other edits in place.
  List.Duplicate(nullptr);
  UpdateControl();
  UpdateView();
}

// The old dimensions are copied out before the setter rewrites the shape. A 100×50×30 box becomes
// SetRoof(100, 50, 30, 0.5); a plane becomes a box one unit high. Same-kind requests or other
// source kinds change nothing but still refresh.
void TFormObject3D::ConvertCurrent(TPrimitive3D to) {
  CObject3D* o = Current();
  if (o && !o->IsStage()) {
    const TPrimitive3D from = o->type;
    if (from == kPrimitive3DBox) {
      const TPrimitive3DBox b = o->box;
      if (to == kPrimitive3DPlaneXZ) o->SetPlaneXZ(b.x, b.z, 1, 1);
      if (to == kPrimitive3DRoof) o->SetRoof(b.x, b.y, b.z, 0.5);
    } else if (from == kPrimitive3DPlaneXZ) {
      const TPrimitive3DPlaneXZ p = o->plane;
      if (to == kPrimitive3DBox) o->SetBox(p.x, 1, p.z);
      if (to == kPrimitive3DRoof) o->SetRoof(p.x, 10, p.z, 0.5);
    } else if (from == kPrimitive3DRoof) {
      const TPrimitive3DRoof r = o->roof;
      if (to == kPrimitive3DBox) o->SetBox(r.x, r.y, r.z);
      if (to == kPrimitive3DPlaneXZ) o->SetPlaneXZ(r.x, r.z, 1, 1);
    }
  }
  UpdateControl();
  UpdateView();
}

void TFormObject3D::ObjectConvertBoxItemClick() { ConvertCurrent(kPrimitive3DBox); }
void TFormObject3D::ObjectConvertPlaneItemClick() { ConvertCurrent(kPrimitive3DPlaneXZ); }
void TFormObject3D::ObjectConvertRoofItemClick() { ConvertCurrent(kPrimitive3DRoof); }

// The captureless lambdas below convert to this function pointer. Objects that are not
// kPrimitive3DObj are left alone and the view is not redrawn.
void TFormObject3D::MeshCommand(void (*change)(CObject3D*)) {
  CObject3D* o = Current();
  if (!o || o->type != kPrimitive3DObj) return;
  change(o);
  UpdateView();
}

void TFormObject3D::ObjectConvertNormalItemClick() {
  // The Invert Normal command.
  MeshCommand([](CObject3D* o) { o->mesh.Inverse(); });
}
void TFormObject3D::ObjectConvertXItemClick() {
  MeshCommand([](CObject3D* o) {
    // A mirror on one axis reverses the mesh's orientation, so each mirror is paired with the same
    // mesh.Inverse that Invert Normal runs.
    o->vertices.Mirror(true, false, false);
    o->mesh.Inverse();
  });
}
void TFormObject3D::ObjectConvertYItemClick() {
  MeshCommand([](CObject3D* o) {
    o->vertices.Mirror(false, true, false);
    o->mesh.Inverse();
  });
}
void TFormObject3D::ObjectConvertZItemClick() {
  MeshCommand([](CObject3D* o) {
    o->vertices.Mirror(false, false, true);
    o->mesh.Inverse();
  });
}
void TFormObject3D::ObjectRotXItemClick() {
  // A quarter turn keeps orientation, so the rotations do not call Inverse.
  MeshCommand([](CObject3D* o) { o->vertices.Rotate90(true, false, false); });
}
void TFormObject3D::ObjectRotYItemClick() {
  MeshCommand([](CObject3D* o) { o->vertices.Rotate90(false, true, false); });
}
void TFormObject3D::ObjectRotZItemClick() {
  MeshCommand([](CObject3D* o) { o->vertices.Rotate90(false, false, true); });
}

void TFormObject3D::ObjectDeleteItemClick() {
  const CObject3D* o = Current();
  // CanDelete decides; the stage is among the objects this command cannot delete.
  if (!o || !o->CanDelete()) return;
  List.DeleteActive();
  // After the delete, if the object that became current is a camera, the view moves to that
  // camera.
  if (const CObject3D* now = Current(); now && now->type == kPrimitive3DCamera) Scene.camera.Set(now->camera);
  UpdateControl();
  // OnResize is called, as after the add commands, because the number of entries changed.
  OnResize();
}

void TFormObject3D::ObjectPropItemClick() {
  // Prop is given the list's current index, not the object.
  if (!Current()) return;
  Prop(List.current);
}

// --- Camera commands ---

void TFormObject3D::CameraAddItemClick() {
  // Saves the present view as a new camera object in the list.
  if (List.Full()) return;
  CObject3D* o = List.Add(nullptr);
  if (!o) return;
  o->SetCamera(&Scene.camera);
  const int counter = ++List.primitiveCount[kPrimitive3DCamera - 1];
  o->name = Str(15) + IntToStringN(counter);
  // The first camera in the list becomes the default camera.
  if (List.ObjectNum(kPrimitive3DCamera) == 1) o->camera.defaultCamera = true;
  UpdateControl();
  UpdateView();
}

void TFormObject3D::CameraDefaultItemClick() {
  const int i = List.DefaultCameraIndex();
  // Without a default camera only the refresh happens.
  if (i != -1) Scene.camera.Set(List.At(i)->camera);
  UpdateControl();
  UpdateView();
}

void TFormObject3D::CameraActiveItemClick() {
  if (const CObject3D* o = Current()) {
    // The camera is reset first, then aimed at the current object's position; SetAim applies the
    // new aim.
    Scene.camera.Initialize();
    Scene.camera.aim = o->Position();
    Scene.camera.SetAim();
  }
  UpdateControl();
  UpdateView();
}

void TFormObject3D::CameraInitItemClick() {
  // Resets the view only; saved camera objects are untouched.
  Scene.camera.Initialize();
  UpdateControl();
  UpdateView();
}

// --- Scene commands ---

void TFormObject3D::SceneCullingItemClick() {
  // The check mark is rewritten by SceneItemClick the next time the menu opens.
  Scene.culling = !Scene.culling;
  UpdateView();
}

void TFormObject3D::SceneShadowingItemClick() {
  Scene.shadowing = !Scene.shadowing;
  UpdateView();
}

void TFormObject3D::SceneOverlayItemClick() {
  overlayOn_ = !overlayOn_;
  // The rule ran just before with the old value, so the mark is written again here to show the new
  // state.
  if (QAction* a = Item("SceneOverlayItem")) a->setChecked(overlayOn_);
  // Turning the overlay off drops the view's overlay image; OnResize follows in both cases.
  if (!overlayOn_) View->overlay = nullptr;
  OnResize();
}

}  // namespace sarn
