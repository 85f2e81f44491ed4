// The Object and Select menus of the object palette and the rules that enable their
// items each time a menu opens.

#include <QAction>
#include <QMenu>

#include "app/canvas/mdi_child.h"
#include "app/objects/form_object.h"
#include "app/objects/object_commands.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/ops/object_commands.h"

namespace sarn {
namespace {

// Builds the object palette's Object and Select menus and sets which of their items are enabled,
// for the active vector layer, each time one opens. MakeMenus stores both menus and fills them
// through AddItem and AddSub, which give each action or submenu a Latin-1 object name and connect
// any handler passed in. The two stretch items are connected separately, to lambdas that call
// Zoom. Item finds actions by that name, first in the Object menu and then in the Select menu. The
// enabling code and the stretch connections therefore work only after MakeMenus has run, and they
// rely on each name being unique. On aboutToShow, ObjectItemClick and SelectItemClick read the
// layer's object count, lock, current object and selection.
QAction* AddItem(QMenu* menu, const char* name, const char* caption, CObjectCommands* owner,
                 void (CObjectCommands::*handler)()) {
  QAction* a = menu->addAction(QString::fromUtf8(caption));
  a->setObjectName(QString::fromLatin1(name));
  // A null handler leaves the action unconnected, so the caller connects it itself, as the stretch
  // items do.
  if (handler) QObject::connect(a, &QAction::triggered, owner, [owner, handler] { (owner->*handler)(); });
  return a;
}

QMenu* AddSub(QMenu* menu, const char* name, const char* caption) {
  QMenu* sub = menu->addMenu(QString::fromUtf8(caption));
  sub->setObjectName(QString::fromLatin1(name));
  // The submenu's own action gets the name too, so Item can find it and enabling it by name greys
  // out the whole submenu entry.
  sub->menuAction()->setObjectName(QString::fromLatin1(name));
  return sub;
}

}  // namespace

void CObjectCommands::MakeMenus(QMenu* objectMenu, QMenu* selectMenu) {
  objectMenu_ = objectMenu;
  selectMenu_ = selectMenu;
  using C = CObjectCommands;
  QMenu* add = AddSub(objectMenu, "ObjectAddItem", "追加(&A)");
  AddItem(add, "ObjectAddRectItem", "矩形(&R)...", this, &C::ObjectAddRectItemClick);
  AddItem(add, "ObjectAddEllipseItem", "楕円(&E)...", this, &C::ObjectAddEllipseItemClick);
  AddItem(add, "ObjectAddPolygonItem", "多角形(&P)...", this, &C::ObjectAddPolygonItemClick);
  AddItem(add, "ObjectAddFrameItem", "フレーム(&F)...", this, &C::ObjectAddFrameItemClick);
  AddItem(add, "ObjectAddFrameRectItem", "矩形フレーム(&K)...", this, &C::ObjectAddFrameRectItemClick);
  add->addSeparator();
  AddItem(add, "ObjectAddTextItem", "テキスト(&T)...", this, &C::ObjectAddTextItemClick);
  AddItem(add, "ObjectAddImageItem", "画像(&I)...", this, &C::ObjectAddImageItemClick);
  add->addSeparator();
  AddItem(add, "ObjectAddComicItem", "漫画補助線(&C)...", this, &C::ObjectAddComicItemClick);
  AddItem(add, "ObjectAdd3DItem", "3Dパース(&D)...", this, &C::ObjectAdd3DItemClick);
  AddItem(objectMenu, "ObjectCopyItem", "複製(&C)", this, &C::ObjectCopyItemClick);
  objectMenu->addSeparator();
  QMenu* transform = AddSub(objectMenu, "ObjectTransformItem", "移動・変形(&M)");
  AddItem(transform, "ObjectMoveItem", "移動(&M)...", this, &C::ObjectMoveItemClick);
  AddItem(transform, "ObjectCenterItem", "中央に移動(&C)", this, &C::ObjectCenterItemClick);
  AddItem(transform, "ObjectMirrorItem", "左右反転(&X)", this, &C::ObjectMirrorItemClick);
  AddItem(transform, "ObjectUpsideItem", "上下反転(&Y)", this, &C::ObjectUpsideItemClick);
  transform->addSeparator();
  AddItem(transform, "ObjectStretchItem", "拡大縮小(&S)...", this, nullptr);
  AddItem(transform, "ObjectStretchFixedItem", "拡大縮小 / 位置固定 (&F)...", this, nullptr);
  // These lookups find the stretch actions only because both menus were stored above and the items
  // were just added.
  connect(Item(QStringLiteral("ObjectStretchItem")), &QAction::triggered, this, [this] { Zoom(false); });
  connect(Item(QStringLiteral("ObjectStretchFixedItem")), &QAction::triggered, this, [this] { Zoom(true); });
  QMenu* convert = AddSub(objectMenu, "ObjectConvertItem", "変換(&T)");
  AddItem(convert, "ObjectConvertPolygonItem", "多角形に変換(&P)", this, &C::ObjectConvertPolygonItemClick);
  AddItem(convert, "ObjectConvertFrameItem", "フレームに変換(&F)", this, &C::ObjectConvertFrameItemClick);
  AddItem(convert, "ObjectConvertFrameRectItem", "矩形フレームに変換(&K)", this,
          &C::ObjectConvertFrameRectItemClick);
  convert->addSeparator();
  AddItem(convert, "ObjectConvertImageItem", "画像をクリップボードにコピー(&I)", this,
          &C::ObjectConvertImageItemClick);
  objectMenu->addSeparator();
  QMenu* import = AddSub(objectMenu, "ObjectImportItem", "インポート(&I)");
  AddItem(import, "ObjectImportFileItem", "ファイルから(&F)...", this, &C::ObjectImportFileItemClick);
  AddItem(objectMenu, "ObjectExportItem", "エクスポート(&E)...", this, &C::ObjectExportItemClick);
  objectMenu->addSeparator();
  QAction* prop = AddItem(objectMenu, "ObjectPropertyItem", "プロパティ(&P)...", this, &C::ObjectPropertyItemClick);
  prop->setStatusTip(QStringLiteral("オブジェクトのプロパティを設定します"));
  objectMenu->addSeparator();
  QAction* del = AddItem(objectMenu, "ObjectDeleteItem", "削除(&D)", this, &C::ObjectDeleteItemClick);
  del->setStatusTip(QStringLiteral("オブジェクトを削除します"));
  AddItem(selectMenu, "SelectAllItem", "全てのオブジェクトを選択(&A)", this, &C::SelectAllItemClick);
  AddItem(selectMenu, "SelectInverseItem", "選択状態の反転(&I)", this, &C::SelectInverseItemClick);
  // The states are worked out again on every opening, so they follow the layer as it is at that
  // moment.
  connect(objectMenu, &QMenu::aboutToShow, this, [this] { ObjectItemClick(); });
  connect(selectMenu, &QMenu::aboutToShow, this, [this] { SelectItemClick(); });
}

QAction* CObjectCommands::Item(const QString& name) const {
  // findChildren searches recursively, so actions inside submenus are found. The first match wins,
  // and the Object menu is searched before the Select menu.
  for (QMenu* m : {objectMenu_, selectMenu_}) {
    if (!m) continue;
    for (QAction* a : m->findChildren<QAction*>(name)) return a;
  }
  return nullptr;
}

void CObjectCommands::ObjectItemClick() {
  static const char* const kItems[] = {
      "ObjectAddItem",          "ObjectAddComicItem",     "ObjectCopyItem",         "ObjectTransformItem",
      "ObjectConvertItem",      "ObjectConvertPolygonItem", "ObjectConvertFrameItem", "ObjectConvertFrameRectItem",
      "ObjectConvertImageItem", "ObjectImportItem",       "ObjectExportItem",       "ObjectPropertyItem",
      "ObjectDeleteItem"};
  auto set = [this](const char* name, bool on) {
    if (QAction* a = Item(QString::fromLatin1(name))) a->setEnabled(on);
  };
  // Every listed item starts disabled, so a missing canvas or a non-vector layer returns with all
  // of them grey.
  for (const char* name : kItems) set(name, false);
  TMDIChild* c = nullptr;
  CMangaLayer* layer = nullptr;
  if (!VectorCanvas(&c, &layer)) return;
  const auto& list = layer->vectors;
  const int n = list.Count();
  const bool locked = layer->locked;
  // Copying, the conversions and single-object properties need exactly one selected object.
  const bool one = list.SelectedCount() == 1;
  const CMangaVector* current = list.Current();
  set("ObjectAddItem", !locked);
  set("ObjectAddComicItem", c->Engine()->ComicTemplateNum() == 0);
  set("ObjectCopyItem", n > 0 && !locked && one);
  set("ObjectTransformItem", n > 0 && !locked);
  // The move and transform subitems follow CanMoveCenter of the current object.
  if (current) {
    const bool movable = current->CanMoveCenter();
    for (const char* name : {"ObjectMoveItem", "ObjectCenterItem", "ObjectMirrorItem", "ObjectUpsideItem",
                             "ObjectStretchItem", "ObjectStretchFixedItem"})
      set(name, movable);
  }
  // kVectorNone stands for no current object, so every type test below fails. For example, with
  // one frame selected, Convert to polygon is enabled but Convert to frame and Copy as image are
  // not, and the rectangle frame item depends on ObjectIsRectFrame.
  const TVectorType type = current ? current->prop.type : kVectorNone;
  set("ObjectConvertItem", current && one);
  set("ObjectConvertPolygonItem", one && type == kVectorFrame);
  set("ObjectConvertFrameItem", one && (type == kVectorPolygon || type == kVectorFrameRect));
  set("ObjectConvertFrameRectItem", one && ObjectIsRectFrame(current));
  set("ObjectConvertImageItem", one && (type == kVectorImage || type == kVectorText));
  set("ObjectImportItem", !locked);
  set("ObjectExportItem", n > 0);
  // allText stays true unless some selected object is not text. Properties therefore open for one
  // selected object or for a selection made only of text objects: two texts enable the item, a
  // text and a rectangle do not.
  bool allText = true;
  for (int i = 0; i < n; ++i)
    if (list.IsSelected(i) && list.At(i)->prop.type != kVectorText) allText = false;
  set("ObjectPropertyItem", n > 0 && !locked && (one || allText));
  set("ObjectDeleteItem", n > 0 && !locked);
}

void CObjectCommands::SelectItemClick() {
  TMDIChild* c = nullptr;
  CMangaLayer* layer = nullptr;
  // The Select items are enabled only on a vector canvas where at least one object is unselected.
  // An empty layer gives 0 == 0 and disables them.
  const bool on = VectorCanvas(&c, &layer) && layer->vectors.SelectedCount() != layer->vectors.Count();
  for (const char* name : {"SelectAllItem", "SelectInverseItem"})
    if (QAction* a = Item(QString::fromLatin1(name))) a->setEnabled(on);
}

}  // namespace sarn
