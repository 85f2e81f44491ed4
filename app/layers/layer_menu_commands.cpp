// The layer palette's Edit and Convert menus, the Layer menu's Duplicate, Rasterize
// and Mask items, the colour pop-up, and the entry points the main window's layer
// actions call. Each change is one undo step, pushed before the document changes.
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cstring>

#include "app/canvas/canvas_host.h"
#include "app/canvas/mdi_child.h"
#include "app/l10n/layer_str.h"
#include "app/layers/form_layer.h"
#include "app/layers/layer_dialogs.h"
#include "app/palettes/command_key_item.h"
#include "app/palettes/palette_host.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_undo.h"
#include "engine/document/progress_link.h"
#include "engine/ops/event_layer_stack.h"
#include "engine/ops/event_mirror.h"
#include "engine/ops/manga_after.h"
#include "engine/ops/op_target.h"
#include "engine/palettes/layer_menu_state.h"
#include "engine/util/manga_string.h"
#include "engine/util/show_dialog.h"
#include "engine/util/size_constraint.h"
#include "engine/util/system.h"
#include "engine/view/manga_view.h"
#include "platform/qt/qt_view_surface.h"

namespace sarn {

namespace {

// Without a canvas control the colour falls back to opaque black, so Fore2Layer and the homogenise
// and line-art commands still get a defined colour.
TBpp32 ForeColor() {
  CMangaControl* control = CanvasHost().Control();
  return control ? control->Color() : TBpp32(0xFF000000u);
}

// The active layer when a command may change it. A locked one is refused before any
// question or dialog: the command would refuse it after them, silently.
CMangaLayer* ChangeableLayer(CMangaEngine* e) {
  // A null engine gives null here too, so callers need only one check.
  CMangaLayer* L = e ? e->ActiveLayer() : nullptr;
  return LayerChangeable(L) ? L : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- menus

void TFormLayer::MakeEditMenus() {
  // The object name equals the item name, so AnyMenuItem, the caption table and the enabling
  // tables find the action by it. The command runs through RunWatched with the child that is
  // active when the item is triggered, not when the menu was built.
  auto add = [this](QMenu* menu, const char* name, std::function<void()> run) {
    QAction* a = menu->addAction(QString::fromLatin1(name));
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, [this, run = std::move(run)] { RunWatched(AC(), run); });
    return a;
  };
  // The name goes on the menu's action as well, because AnyMenuItem searches only QActions; that
  // action is what gets captioned.
  EditItem = MainMenu->addMenu(QStringLiteral("Edit"));
  EditItem->setObjectName(QStringLiteral("EditItem"));
  EditItem->menuAction()->setObjectName(QStringLiteral("EditItem"));
  add(EditItem, "EditMergeItem", [this] { OnMergeDown(); });
  add(EditItem, "EditMergeFolderItem", [this] { OnMergeFolder(); });
  EditItem->addSeparator();
  add(EditItem, "EditStretchItem", [this] { EditStretchItemClick(); });
  EditRotateItem = EditItem->addMenu(QStringLiteral("Rotate"));
  EditRotateItem->setObjectName(QStringLiteral("EditRotateMenu"));
  EditRotateItem->menuAction()->setObjectName(QStringLiteral("EditRotateItem"));
  add(EditRotateItem, "EditRotateMirrorItem", [this] { EditRotateMirrorItemClick(); });
  add(EditRotateItem, "EditRotateUpsideItem", [this] { EditRotateUpsideItemClick(); });
  EditRotateItem->addSeparator();
  add(EditRotateItem, "EditRotateRightItem", [this] { EditRotateQuarterClick(0); });
  add(EditRotateItem, "EditRotateLeftItem", [this] { EditRotateQuarterClick(1); });
  add(EditRotateItem, "EditRotate180Item", [this] { EditRotateQuarterClick(2); });
  EditRotateItem->addSeparator();
  add(EditRotateItem, "EditRotateRadItem", [this] { EditRotateRadItemClick(); });
  add(EditItem, "EditExpandItem", [this] { EditExpandItemClick(); });
  add(EditItem, "EditContractItem", [this] { EditContractItemClick(); });
  add(EditItem, "EditHomogenItem", [this] { EditHomogenItemClick(); });
  EditItem->addSeparator();
  add(EditItem, "EditFore2LayerItem", [this] { OnFore2Layer(); });
  add(EditItem, "EditLayer2ForeItem", [this] { OnLayer2Fore(); });
  EditItem->addSeparator();
  // Its check mark is set from layerView->detailView each time the Edit menu opens.
  add(EditItem, "EtcDetailViewItem", [this] { EtcDetailViewItemClick(); })->setCheckable(true);
  // Enabling is worked out again each time the menu is about to show, so it follows the current
  // layer and any pending transform.
  connect(EditItem, &QMenu::aboutToShow, this, [this] { EditItemClick(); });

  ConvertItem = MainMenu->addMenu(QStringLiteral("Convert"));
  ConvertItem->setObjectName(QStringLiteral("ConvertItem"));
  ConvertItem->menuAction()->setObjectName(QStringLiteral("ConvertItem"));
  add(ConvertItem, "Convert1bppItem", [this] { Convert1bppItemClick(); });
  add(ConvertItem, "Convert8bppItem", [this] { Convert8bppItemClick(); });
  add(ConvertItem, "Convert32bppItem", [this] { Convert32bppItemClick(); });
  ConvertItem->addSeparator();
  add(ConvertItem, "ConvertHalftoneItem", [this] { ConvertHalftoneItemClick(); });
  add(ConvertItem, "ConvertAlphaItem", [this] { ConvertAlphaItemClick(); });
  add(ConvertItem, "ConvertBrightItem", [this] { ConvertBrightItemClick(); });
  connect(ConvertItem, &QMenu::aboutToShow, this, [this] { ConvertItemClick(); });

  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  add(PopupMenu, "PopupFore2Layer", [this] { PopupFore2LayerClick(); });
  add(PopupMenu, "PopupLayer2Fore", [this] { PopupLayer2ForeClick(); });

  // The Layer menu's items of these commands exist already.
  const std::pair<const char*, std::function<void()>> layerItems[] = {
      {"LayerCopyItem", [this] { OnDuplicate(); }},
      {"LayerRasterItem", [this] { OnRasterize(); }},
      {"LayerMaskItem", [this] { OnMask(); }},
      {"LayerMaskInverseItem", [this] { OnMaskInv(); }},
  };
  // An item MenuItem cannot find is left unconnected; each connected lambda keeps its own copy of
  // the command.
  for (const auto& [name, run] : layerItems)
    if (QAction* a = MenuItem(name)) connect(a, &QAction::triggered, this, [this, run = run] { RunWatched(AC(), run); });
}

void TFormLayer::SetMenuDesignCaptions() {
  const std::pair<const char*, QString> items[] = {
      {"EditItem", QStringLiteral("編集(&E)")},
      {"EditMergeItem", QStringLiteral("下のレイヤに統合(&C)")},
      {"EditMergeFolderItem", QStringLiteral("フォルダ内の結合(&G)")},
      {"EditStretchItem", QStringLiteral("拡大縮小(&Z)...")},
      {"EditRotateItem", QStringLiteral("レイヤーの回転(&R)")},
      {"EditRotateMirrorItem", QStringLiteral("左右反転(&M)")},
      {"EditRotateUpsideItem", QStringLiteral("上下反転(&U)")},
      {"EditRotateRightItem", QStringLiteral("右に90度回転(&R)")},
      {"EditRotateLeftItem", QStringLiteral("左に90度回転(&L)")},
      {"EditRotate180Item", QStringLiteral("180度回転(&1)")},
      {"EditRotateRadItem", QStringLiteral("回転角の指定(&N)...")},
      {"EditExpandItem", QStringLiteral("領域の拡張(&E)...")},
      {"EditContractItem", QStringLiteral("領域の収縮(&S)...")},
      {"EditHomogenItem", QStringLiteral("領域の均一化(&H)...")},
      {"EditFore2LayerItem", QStringLiteral("前景色をレイヤーカラーに")},
      {"EditLayer2ForeItem", QStringLiteral("レイヤーカラーを前景色に")},
      {"EtcDetailViewItem", QStringLiteral("レイヤーの詳細表示(&D)")},
      {"ConvertItem", QStringLiteral("変換(&T)")},
      {"Convert1bppItem", QStringLiteral("&1bppレイヤーに変換...")},
      {"Convert8bppItem", QStringLiteral("&8bppレイヤーに変換...")},
      {"Convert32bppItem", QStringLiteral("&32bppレイヤーに変換...")},
      {"ConvertHalftoneItem", QStringLiteral("ハーフトーンを定着させる(&H)...")},
      {"ConvertAlphaItem", QStringLiteral("透過部分の不透明化(&O)...")},
      {"ConvertBrightItem", QStringLiteral("主線に変換(&L)...")},
      {"PopupFore2Layer", QStringLiteral("前景色をレイヤーカラーに(&L)")},
      {"PopupLayer2Fore", QStringLiteral("レイヤーカラーを前景色に(&F)")},
      {"LayerAddCustomCurrentItem", QStringLiteral("アクティブレイヤーの設定を保存(&A)...")},
  };
  // Names with no action are skipped, so the table may list items that have not been built.
  for (const auto& [name, text] : items)
    if (QAction* a = AnyMenuItem(name)) a->setText(text);
}

// Linear search over every QAction child, returning the first one with that object name, or null.
QAction* TFormLayer::AnyMenuItem(const char* name) const {
  const QString n = QString::fromLatin1(name);
  for (QAction* a : findChildren<QAction*>())
    if (a->objectName() == n) return a;
  return nullptr;
}

void TFormLayer::EditItemClick() {
  const TLayerEditMenuState s = LayerEditMenuState(Engine(), TransformPending());
  const std::pair<const char*, bool> items[] = {
      {"EditMergeItem", s.mergeDown},      {"EditMergeFolderItem", s.mergeFolder},
      {"EditStretchItem", s.stretch},      {"EditRotateItem", s.rotateMenu},
      {"EditRotateMirrorItem", s.flip},    {"EditRotateUpsideItem", s.flip},
      {"EditRotateRightItem", s.rotate},   {"EditRotateLeftItem", s.rotate},
      {"EditRotate180Item", s.rotate},     {"EditRotateRadItem", s.rotate},
      {"EditExpandItem", s.expand},        {"EditContractItem", s.expand},
      {"EditHomogenItem", s.homogen},      {"EditFore2LayerItem", s.layerColor},
      {"EditLayer2ForeItem", s.layerColor},
  };
  // The result is used without a null check, so MakeEditMenus must have built every listed item
  // before the menu opens.
  for (const auto& [name, on] : items) AnyMenuItem(name)->setEnabled(on);
  AnyMenuItem("EtcDetailViewItem")->setChecked(layerView->detailView);
}

void TFormLayer::ConvertItemClick() {
  const TLayerConvertMenuState s = LayerConvertMenuState(Engine(), TransformPending());
  const std::pair<const char*, bool> items[] = {
      {"Convert1bppItem", s.to1},           {"Convert8bppItem", s.to8},       {"Convert32bppItem", s.to32},
      {"ConvertHalftoneItem", s.fixHalftone}, {"ConvertAlphaItem", s.opaque}, {"ConvertBrightItem", s.lineart},
  };
  for (const auto& [name, on] : items) AnyMenuItem(name)->setEnabled(on);
}

// The Layer menu's items of this file, after the menu's own enabling.
void TFormLayer::LayerCommandItemsEnable() {
  // With no active layer or a pending transform the items keep whatever the Layer menu's own
  // enabling set.
  CMangaEngine* e = Engine();
  const CMangaLayer* L = e ? e->ActiveLayer() : nullptr;
  if (!L || TransformPending()) return;
  MenuItem("LayerCopyItem")->setEnabled(e->CanDuplicateLayer());
  // Rasterize applies only to vector and folder layers and needs room for one more layer.
  MenuItem("LayerRasterItem")
      ->setEnabled((L->type == kLayerVector || L->type == kLayerFolder) && e->CanAddLayer());
  QAction* mask = MenuItem("LayerMaskItem");
  QAction* maskInv = MenuItem("LayerMaskInverseItem");
  // Masking stays available while the layer is already masked, so it can be switched off, and
  // never for a clipping layer. The check marks show maskingType 0 on the plain item and 1 on the
  // inverted one.
  const bool on = (e->Maskable(e->ActiveIndex()) || L->masking) && !L->clipping;
  mask->setEnabled(on);
  maskInv->setEnabled(on);
  mask->setChecked(on && L->masking && L->maskingType == 0);
  maskInv->setChecked(on && L->masking && L->maskingType == 1);
}

// ---------------------------------------------------------------- helpers

bool TFormLayer::Ask(const std::u16string& text, bool yesNo) {
  // A yes/no question is true only on Yes; otherwise an information box is shown and is true only
  // on OK.
  if (yesNo) return ShowDialog(ToViewWindow(this), text, kDialogQuestion, kDialogYesNo) == kDialogResultYes;
  return ShowDialog(ToViewWindow(this), text, kDialogInformation, kDialogOkCancel) == kDialogResultOk;
}

bool TFormLayer::RunDialog(QDialog& dialog) {
  // When the runDialog hook is set it decides the result in place of a modal exec.
  if (runDialog) return runDialog(dialog);
  return dialog.exec() == QDialog::Accepted;
}

template <class TWork>
void TFormLayer::WithProgress(TWork work) {
  // The bracket lives for the whole of work, so the callback it hands out is valid for every
  // progress report.
  CProgressBracket bracket(false);
  work(bracket.Callback());
}

// ---------------------------------------------------------------- the layer stack

bool TFormLayer::RunAction(const char* action) {
  // The palette's own switches are flipped as their check boxes would be.
  static const std::pair<const char*, void (*)(TFormLayer&)> kActions[] = {
      {"ActionLayerAdd1", [](TFormLayer& f) { f.AddLayer1(); }},
      {"ActionLayerAdd8", [](TFormLayer& f) { f.AddLayer8(); }},
      {"ActionLayerAdd32", [](TFormLayer& f) { f.AddLayer32(); }},
      {"ActionLayerAddVector", [](TFormLayer& f) { f.AddLayerVector(); }},
      {"ActionLayerAddFolder", [](TFormLayer& f) { f.AddLayerFolder(); }},
      {"ActionLayerDup", [](TFormLayer& f) { f.OnDuplicate(); }},
      {"ActionLayerRaster", [](TFormLayer& f) { f.OnRasterize(); }},
      {"ActionLayerMask", [](TFormLayer& f) { f.OnMask(); }},
      {"ActionLayerMaskInv", [](TFormLayer& f) { f.OnMaskInv(); }},
      {"ActionLayerMergeDown", [](TFormLayer& f) { f.OnMergeDown(); }},
      {"ActionLayerMergeFolder", [](TFormLayer& f) { f.OnMergeFolder(); }},
      {"ActionLayerFore2Layer", [](TFormLayer& f) { f.OnFore2Layer(); }},
      {"ActionLayerLayer2Fore", [](TFormLayer& f) { f.OnLayer2Fore(); }},
      {"ActionLayerProtectAlpha", [](TFormLayer& f) { f.OnProtectAlpha(false); }},
      {"ActionLayerClipping", [](TFormLayer& f) { f.OnClipping(false); }},
      {"ActionLayerLock", [](TFormLayer& f) { f.OnLock(false); }},
      {"ActionLayerProp", [](TFormLayer& f) { f.OnProp(); }},
      {"ActionLayerDelete", [](TFormLayer& f) { f.OnDelete(); }},
  };
  // Names are compared in order and the first match runs; an unknown action returns false so the
  // caller can handle it elsewhere.
  for (const auto& [name, run] : kActions) {
    if (std::strcmp(name, action) != 0) continue;
    run(*this);
    return true;
  }
  return false;
}

void TFormLayer::ShowCommandKey(const char* action, const QKeySequence& key) {
  // The items that stand for the main window's layer commands.
  static const std::pair<const char*, const char*> kItems[] = {
      {"ActionLayerAdd1", "LayerAdd1Item"},           {"ActionLayerAdd8", "LayerAdd8Item"},
      {"ActionLayerAdd32", "LayerAdd32Item"},         {"ActionLayerAddVector", "LayerAddVectorItem"},
      {"ActionLayerAddFolder", "LayerAddFolderItem"}, {"ActionLayerProp", "LayerPropertyItem"},
      {"ActionLayerFore2Layer", "EditFore2LayerItem"}, {"ActionLayerLayer2Fore", "EditLayer2ForeItem"},
  };
  // Only these eight commands have an item on the palette; other actions show no key here.
  for (const auto& [command, item] : kItems)
    if (std::strcmp(command, action) == 0) sarn::ShowCommandKey(AnyMenuItem(item), key);
}

// Does nothing without an active child; the event acts on that child's document.
void TFormLayer::StackCommand(void (*event)(CMangaEvent*)) {
  TMDIChild* c = AC();
  if (!c) return;
  event(&c->event);
  Host()->FormUpdate(0xAA0);
}

void TFormLayer::OnMergeDown() { StackCommand(EventLayerMergeDown); }
void TFormLayer::OnMergeFolder() { StackCommand(EventLayerMergeFolder); }
void TFormLayer::OnDuplicate() { StackCommand(EventLayerDuplicate); }

// Renders the active vector layer, or a folder when the engine has a raster helper, into a scratch
// tile of document size. It then adds a 32-bit layer for the result; any other layer type adds
// nothing.
void TFormLayer::OnRasterize() {
  TMDIChild* c = AC();
  if (!c) return;
  CMangaEngine* e = c->Engine();
  CMangaLayer* source = e->ActiveLayer();
  CursorHandle cursor = BeginWaitCursor();
  CImageTile32 scratch;
  CMangaLayer* added = nullptr;
  int index = -1;
  if (source && source->type == kLayerVector) {
    scratch.Resize(e->width, e->height);
    source->RenderObjects(&scratch, nullptr);
    added = e->AddLayer32(&index, true, false);
  } else if (source && source->type == kLayerFolder && e->raster) {
    scratch.Resize(e->width, e->height);
    // The folder is read before the new layer is added, and the folder's parent is taken before
    // the add too.
    e->raster->RasterizeFolder(&scratch, source);
    const int parent = source->parentId;
    added = e->AddLayer32(&index, false, false);
    // Beside the folder, at its level.
    if (added) added->parentId = parent;
  }
  // The wait cursor ends before the early return, so it is never left showing when nothing was
  // added.
  EndWaitCursor(cursor);
  if (!added) return;
  // The undo step records the add at the index the engine reports as active after AddLayer32,
  // before the pixels are copied in.
  c->undo.PushUndoLayerAdd(e->ActiveIndex(), "Layer (Rasterize)");
  added->img32.Copy(scratch);
  added->OnUpdate();
  CMangaAfter::LayerEdit(&c->event, added);
  Host()->FormUpdate(0xAA0);
}

void TFormLayer::MaskCommand(bool invert) {
  TMDIChild* c = AC();
  CMangaEngine* e = Engine();
  CMangaLayer* L = e ? e->ActiveLayer() : nullptr;
  if (!c || !L) return;
  // The whole property set is saved first, so undo restores both masking and maskingType, whatever
  // MaskCycle changes.
  c->undo.PushUndoLayerProp(e->ActiveIndex(), L->GetProp(), "Mask");
  MaskCycle(invert, &L->masking, &L->maskingType);
  UpdateControl();
  c->view.AddDirty();
  Host()->FormUpdate(0x120);
}

void TFormLayer::OnMask() { MaskCommand(false); }
void TFormLayer::OnMaskInv() { MaskCommand(true); }

// ---------------------------------------------------------------- layer colour

void TFormLayer::Fore2Layer(int index) {
  TMDIChild* c = AC();
  CMangaEngine* e = Engine();
  // index -1 or any index outside the stack is ignored, which covers an empty document and a popup
  // opened over no row.
  if (!c || !e || !e->layers.Valid(index)) return;
  CMangaLayer* L = e->LayerAt(index);
  c->undo.PushUndoLayerProp(index, L->GetProp(), "LayerColor");
  L->color = ForeColor();
  // The ink colour changes every pixel the layer shows.
  c->view.AddDirty();
  // undoFollows runs after the step is pushed, so an undo display sees it.
  Host()->FormUpdate(0x221);
  if (undoFollows) undoFollows();
}

// Only the tool colour changes here, so no undo step is pushed; colorFollows lets the colour
// display catch up.
void TFormLayer::Layer2Fore(int index) {
  CMangaEngine* e = Engine();
  if (!e || !e->layers.Valid(index)) return;
  if (CMangaControl* control = CanvasHost().Control()) control->SetColor(e->LayerAt(index)->color);
  if (colorFollows) colorFollows();
}

void TFormLayer::OnFore2Layer() {
  // An empty stack passes -1, which Fore2Layer rejects.
  if (CMangaEngine* e = Engine()) Fore2Layer(e->layers.Count() > 0 ? e->ActiveIndex() : -1);
}

void TFormLayer::OnLayer2Fore() {
  if (CMangaEngine* e = Engine()) Layer2Fore(e->layers.Count() > 0 ? e->ActiveIndex() : -1);
}

int TFormLayer::RowUnderCursor() const {
  CMangaView* v = ActView();
  CMangaEngine* e = Engine();
  if (!v || !e) return -1;
  // CurrentPos is a position in the palette's list; AbsIndex turns it into a layer index, and
  // anything invalid becomes -1.
  const int pos = layerView->CurrentPos(v);
  const int index = pos < 0 ? -1 : CMangaViewLayer::AbsIndex(v, pos);
  return e->layers.Valid(index) ? index : -1;
}

void TFormLayer::PopupColorMenu(const QPoint& globalPos) {
  // The row is stored when the menu opens, so the item acts on that row even if the pointer moves
  // before the click.
  popupRow_ = RowUnderCursor();
  CMangaEngine* e = Engine();
  const CMangaLayer* L = popupRow_ >= 0 && e ? e->LayerAt(popupRow_) : nullptr;
  // Only 1-bit and 8-bit layers have an ink colour, so both items are off for other kinds and for
  // no row.
  const bool ink = L && (L->type == kLayer1bpp || L->type == kLayer8bpp);
  AnyMenuItem("PopupFore2Layer")->setEnabled(ink);
  AnyMenuItem("PopupLayer2Fore")->setEnabled(ink);
  if (popupMenu)
    popupMenu(PopupMenu, globalPos);
  else
    PopupMenu->popup(globalPos);
}

void TFormLayer::PopupFore2LayerClick() { Fore2Layer(popupRow_); }
void TFormLayer::PopupLayer2ForeClick() { Layer2Fore(popupRow_); }

// ---------------------------------------------------------------- Edit menu

void TFormLayer::FlipCommand(TFormUpdateFlag (*event)(CMangaEvent*)) {
  TMDIChild* c = AC();
  if (!c) return;
  CursorHandle cursor = BeginWaitCursor();
  // The event returns the update flags, which are passed on unchanged.
  const int flags = event(&c->event);
  EndWaitCursor(cursor);
  Host()->FormUpdate(flags);
}

void TFormLayer::EditRotateMirrorItemClick() { FlipCommand(EventLayerMirror); }
void TFormLayer::EditRotateUpsideItemClick() { FlipCommand(EventLayerUpsideDown); }

void TFormLayer::EditRotateQuarterClick(int n) {
  // Rotation is left to the main window, which makes its own undo step and refresh; without a
  // child or dialogs nothing happens.
  ILayerDialogs* d = Host() ? Host()->LayerDialogs() : nullptr;
  if (AC() && d) d->RotateLayer(n);
}

void TFormLayer::EditRotateRadItemClick() {
  ILayerDialogs* d = Host() ? Host()->LayerDialogs() : nullptr;
  if (AC() && d) d->RotateLayerRad();
}

void TFormLayer::EditStretchItemClick() {
  TMDIChild* c = AC();
  ILayerDialogs* d = Host() ? Host()->LayerDialogs() : nullptr;
  CMangaEngine* e = Engine();
  CMangaLayer* L = ChangeableLayer(e);
  // A locked layer is refused before the size dialog opens.
  if (!c || !d || !L) return;
  const int oldW = L->Width();
  const int oldH = L->Height();
  double w = 0, h = 0;
  if (!d->LayerSize(e, oldW, oldH, &w, &h)) return;
  int newW = 0, newH = 0;
  SizeFromDialog(w, h, &newW, &newH);
  const std::u16string question = ExpandQuestion(oldW, oldH, newW, newH);
  // ExpandQuestion asks for confirmation only when it returns text; Cancel stops before any
  // change.
  if (!question.empty() && !Ask(question, false)) return;
  // An unchanged size records no undo step.
  if (newW == oldW && newH == oldH) return;
  WithProgress([&](ProgressCallback progress) {
    c->undo.PushUndoLayer(L, e->ActiveIndex(), "Layer (Resize)");
    // Scale factors are new over old size, with max(…, 1) keeping a zero size from dividing by
    // zero. For example, 200 x 100 to 300 x 50 gives 1.5 and 0.5.
    L->Resample(double(newW) / std::max(oldW, 1), double(newH) / std::max(oldH, 1), false, progress);
    CMangaAfter::LayerEdit(&c->event, L);
    Host()->FormUpdate(0x221);
  });
}

void TFormLayer::DistanceCommand(int captionId, void (*event)(CMangaEvent*, int, ProgressCallback)) {
  TMDIChild* c = AC();
  ILayerDialogs* d = Host() ? Host()->LayerDialogs() : nullptr;
  int pixels = 0;
  // The checks run in order, so the distance dialog opens only for a changeable layer.
  if (!c || !d || !ChangeableLayer(Engine()) || !d->LayerDistance(captionId, &pixels)) return;
  WithProgress([&](ProgressCallback progress) { event(&c->event, pixels, progress); });
  c->FormResize();
}

void TFormLayer::EditExpandItemClick() { DistanceCommand(35, EventLayerExtend); }
void TFormLayer::EditContractItemClick() { DistanceCommand(36, EventLayerShrink); }

void TFormLayer::EditHomogenItemClick() {
  TMDIChild* c = AC();
  ILayerDialogs* d = Host() ? Host()->LayerDialogs() : nullptr;
  int value = 0;
  if (!c || !d || !ChangeableLayer(Engine()) || !d->LayerHomogen(ForeColor(), &value)) return;
  // The value is clamped again before it is narrowed to a byte, so 300 becomes 255 rather than
  // wrapping around.
  const uint8_t level = static_cast<uint8_t>(std::clamp(value, 0, 255));
  WithProgress([&](ProgressCallback progress) { EventLayerHomogen(&c->event, level, progress); });
  c->FormResize();
}

void TFormLayer::EtcDetailViewItemClick() {
  // Flips the palette's detail mode and lays it out again, which changes the row height.
  layerView->detailView = !layerView->detailView;
  FormResize();
}

// ---------------------------------------------------------------- Convert menu

void TFormLayer::To1bpp() {
  if (TMDIChild* c = AC()) EventLayerConvert1(&c->event);
  // The controls are refreshed even when there is no child.
  UpdateControl();
}

void TFormLayer::To8bpp(bool applyLayerColor) {
  if (TMDIChild* c = AC()) EventLayerConvert8(&c->event, applyLayerColor);
  UpdateControl();
}

void TFormLayer::To32bpp() {
  if (TMDIChild* c = AC()) EventLayerConvert32(&c->event);
  UpdateControl();
}

namespace {

// The layer's name in place of "%0".
std::u16string LayerQuestion(int id, const CMangaLayer* layer) {
  // SParam must come before SReplace, which puts parameter 0 into the text; a null layer gives an
  // empty name.
  SParam(0, layer ? layer->name : std::u16string());
  std::u16string text = LayerStr(id);
  SReplace(text);
  return text;
}

}  // namespace

void TFormLayer::Convert1bppItemClick() {
  CMangaEngine* e = Engine();
  if (!ChangeableLayer(e) || !Ask(LayerQuestion(0, e->ActiveLayer()), false)) return;
  To1bpp();
  Host()->RefreshAll();
}

void TFormLayer::Convert8bppItemClick() {
  CMangaEngine* e = Engine();
  if (!ChangeableLayer(e) || !Ask(LayerQuestion(1, e->ActiveLayer()), false)) return;
  const CMangaLayer* L = e->ActiveLayer();
  bool applyLayerColor = false;
  // The colour question is asked only for a 1-bit layer whose colour is not opaque black; in every
  // other case the colour is not applied.
  if (L && L->type == kLayer1bpp && L->color.Word() != 0xFF000000u) applyLayerColor = Ask(LayerStr(2), true);
  To8bpp(applyLayerColor);
  Host()->RefreshAll();
}

void TFormLayer::Convert32bppItemClick() {
  CMangaEngine* e = Engine();
  if (!ChangeableLayer(e) || !Ask(LayerQuestion(3, e->ActiveLayer()), false)) return;
  To32bpp();
  Host()->RefreshAll();
}

// Pushes a full layer undo inside the progress bracket, right before the work, with the wait
// cursor shown around both.
void TFormLayer::RecordedConvert(const char* label,
                                 const std::function<void(CMangaEngine*, ProgressCallback)>& work) {
  TMDIChild* c = AC();
  CMangaEngine* e = Engine();
  CMangaLayer* L = ChangeableLayer(e);
  if (!c || !L) return;
  CursorHandle cursor = BeginWaitCursor();
  WithProgress([&](ProgressCallback progress) {
    c->undo.PushUndoLayer(L, e->ActiveIndex(), label);
    work(e, progress);
  });
  EndWaitCursor(cursor);
}

void TFormLayer::FixHalftone() {
  RecordedConvert("Layer (fix)", [](CMangaEngine* e, ProgressCallback p) { e->ConvertFixHalftone(p); });
  UpdateControl();
}

void TFormLayer::ConvertHalftoneItemClick() {
  CMangaEngine* e = Engine();
  if (!ChangeableLayer(e) || !Ask(LayerQuestion(6, e->ActiveLayer()), false)) return;
  FixHalftone();
  Host()->RefreshAll();
}

void TFormLayer::ConvertAlphaItemClick() {
  CMangaEngine* e = Engine();
  if (!ChangeableLayer(e) || !Ask(LayerQuestion(4, e->ActiveLayer()), false)) return;
  RecordedConvert("Layer (Opaque)", [](CMangaEngine* doc, ProgressCallback p) { doc->ConvertLayerDisableAlpha(p); });
  Host()->RefreshAll();
}

void TFormLayer::ConvertBrightItemClick() {
  CMangaEngine* e = Engine();
  if (!ChangeableLayer(e) || !Ask(LayerQuestion(5, e->ActiveLayer()), false)) return;
  // The colour is read once, at the click, and captured, so the conversion uses that value.
  const TBpp32 color = ForeColor();
  RecordedConvert("Layer (Lineart)",
                  [color](CMangaEngine* doc, ProgressCallback p) { doc->ConvertLayerBright(color, p); });
  Host()->RefreshAll();
}

}  // namespace sarn
