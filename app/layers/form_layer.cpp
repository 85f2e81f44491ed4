/*
 * Builds the layer palette: a menu bar, a panel with the blend combo, the opacity slider and three
 * check boxes, a layer list drawn by CMangaViewLayer into an image that TEngineListArea shows, a
 * row of add and remove buttons, and a status line. Commands act on the active child window from
 * AC(): they push an undo record, change the engine's layer and tell the host which parts to
 * refresh through FormUpdate. UpdateControl copies the active layer into the controls with their
 * signals blocked, so only the user's own actions write to a layer. Pointer events on the list go
 * to layerView, which returns refresh flags and requests; CarryOut applies those requests.
 * previewLayer tracks the hover preview shown on the canvas.
 */
#include "app/layers/form_layer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "app/canvas/mdi_child.h"
#include "app/l10n/layer_str.h"
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/longest_caption.h"
#include "app/layers/blend_combo.h"
#include "app/palettes/engine_image.h"
#include "app/layers/layer_cursor.h"
#include "app/layers/layer_icons.h"
#include "app/layers/layer_palette_model.h"
#include "app/palettes/palette_host.h"
#include "app/palettes/palette_place.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_undo.h"
#include "engine/files/vyp_project.h"
#include "engine/files/yrv_project.h"
#include "engine/input/manga_event.h"
#include "engine/ops/event_layer_stack.h"
#include "engine/ops/event_select.h"
#include "engine/util/config_file.h"
#include "engine/util/manga_string.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/show_dialog.h"
#include "engine/util/system.h"
#include "engine/util/tick.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"
#include "platform/qt/qt_view_surface.h"
#include "platform/qt/trackbar_widget.h"
#include "platform/qt/key_map.h"
#include "platform/qt/qt_text.h"

namespace sarn {

namespace {

// Config section holding the window's placement, the DetailView flag and the custom layer presets.
constexpr const char* kSection = "LayerWindow";
// Height of the blend, opacity and check box panel; the list starts below the menu bar plus this
// panel.
constexpr int kPanelHeight = 73;
// The palette's own menu bar, of a fixed height so that the controls below it sit
// at the same places whatever the style.
constexpr int kMenuHeight = 20;
constexpr int kButtonPanelHeight = 22;
constexpr int kStatusHeight = 19;
// Width of the list's scroll bar; the list takes the rest of the width.
constexpr int kScrollWidth = 17;



}  // namespace


// ---------------------------------------------------------------- the window

TFormLayer::TFormLayer(IPaletteHost* host, QWidget* mainWindow)
    : TPaletteForm(host, mainWindow, kSection, true) {
  // The translation registry knows this window as "FormLayer". Find matches that registered name,
  // not this object name.
  setObjectName(QStringLiteral("TFormLayer"));
  setWindowTitle(QStringLiteral("Layer"));
  QFont f = font();
  // A fixed pixel size, because the controls are laid out at fixed pixel positions.
  f.setPixelSize(12);
  setFont(f);
  resize(234, 365);
  FormCreate();
}

TFormLayer::~TFormLayer() = default;

void TFormLayer::FormCreate() {
  // -1 means no layer preview is showing on the canvas.
  previewLayer = -1;
  pressTick = 0;
  setAcceptDrops(true);

  MakeMenu();
  FormCustomLayer();
  Panel = new QWidget(this);
  Panel->setObjectName(QStringLiteral("Panel"));
  LabelMode = new QLabel(QStringLiteral("Blend"), Panel);
  LabelMode->setObjectName(QStringLiteral("LabelMode"));
  LabelMode->move(8, 10);
  ComboBoxMode = new QComboBox(Panel);
  ComboBoxMode->setObjectName(QStringLiteral("ComboBoxMode"));
  ComboBoxMode->setGeometry(68, 6, 100, 20);
  // Twelve, so that a folder's list (string 98 plus 99 to 109) shows without scrolling.
  ComboBoxMode->setMaxVisibleItems(12);
  LabelAlpha = new QLabel(QStringLiteral("Opacity"), Panel);
  LabelAlpha->setObjectName(QStringLiteral("LabelAlpha"));
  LabelAlpha->move(8, 32);
  PaintBoxAlpha = new CTrackBarWidget(Panel);
  PaintBoxAlpha->setObjectName(QStringLiteral("PaintBoxAlpha"));
  PaintBoxAlpha->move(68, 28);
  LabelAlphaValue = new QLabel(QStringLiteral("100%"), Panel);
  LabelAlphaValue->setObjectName(QStringLiteral("LabelAlphaValue"));
  LabelAlphaValue->setGeometry(174, 32, 40, 14);
  CheckBoxProtect = new QCheckBox(QStringLiteral("Lock Alpha"), Panel);
  CheckBoxProtect->setObjectName(QStringLiteral("CheckBoxProtect"));
  CheckBoxClipping = new QCheckBox(QStringLiteral("Clipping"), Panel);
  CheckBoxClipping->setObjectName(QStringLiteral("CheckBoxClipping"));
  CheckBoxLock = new QCheckBox(QStringLiteral("Lock"), Panel);
  CheckBoxLock->setObjectName(QStringLiteral("CheckBoxLock"));
  for (QWidget* w :
       std::initializer_list<QWidget*>{ComboBoxMode, CheckBoxProtect, CheckBoxClipping, CheckBoxLock})
    HookControl(w);

  ScrollBarY = new QScrollBar(Qt::Vertical, this);
  ScrollBarY->setObjectName(QStringLiteral("ScrollBarY"));
  // Starts disabled. ShowActiveTop and AutoScrollAt do not scroll while it stays disabled.
  ScrollBarY->setEnabled(false);
  TEngineListHandlers list;
  // The list area is created before layerView (made further down), so the image handler has to
  // cope with a null view.
  list.image = [this]() -> CImage32* { return layerView ? &layerView->image : nullptr; };
  list.press = [this](int x, int y, int b) { FormMouseDown(x, y, b); };
  list.move = [this](int x, int y) { FormMouseMove(x, y); };
  list.release = [this](int x, int y, int b, QPoint global) {
    FormMouseUp(x, y, b);
    // A right-button release first finishes the list's own handling, then opens the color menu at
    // the global point.
    if (b == kButtonRight) PopupColorMenu(global);
  };
  list.doubleClick = [this] { FormDblClick(); };
  list.leave = [this] { ListLeft(); };
  ListArea = new TEngineListArea(this, std::move(list));

  PanelLayerOp = new QWidget(this);
  PanelLayerOp->setObjectName(QStringLiteral("PanelLayerOp"));
  auto button = [this](const char* name, const char* text, const char* hint, int x) {
    auto* b = new QToolButton(PanelLayerOp);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromLatin1(text));
    b->setToolTip(QString::fromLatin1(hint));
    b->setAutoRaise(true);
    b->setGeometry(x, 1, 20, 20);
    // No focus, so clicking a button leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  SpeedButtonAdd1 = button("SpeedButtonAdd1", "1", "Add 1 bpp Layer", 0);
  SpeedButtonAdd8 = button("SpeedButtonAdd8", "8", "Add 8 bpp Layer", 20);
  SpeedButtonAdd32 = button("SpeedButtonAdd32", "32", "Add 32 bpp Layer", 40);
  SpeedButtonAddVector = button("SpeedButtonAddVector", "V", "Add Vector Layer", 60);
  SpeedButtonAddCustom = button("SpeedButtonAddCustom", "C", "Add Custom Layer", 84);
  SpeedButtonAddFolder = button("SpeedButtonAddFolder", "F", "Add Layer Folder", 110);
  // Placed at 0 for now; FormResize moves it to 22 px from the right edge each time the window's
  // size changes.
  SpeedButtonRemove = button("SpeedButtonRemove", "X", "Delete Layer", 0);
  // A caption wider than its square in the interface font widens its button and moves
  // the buttons right of it.
  std::vector<TDesignedPlace> adds;
  for (QToolButton* b : {SpeedButtonAdd1, SpeedButtonAdd8, SpeedButtonAdd32, SpeedButtonAddVector,
                         SpeedButtonAddCustom, SpeedButtonAddFolder})
    adds.push_back({b, {}, b->x(), b->y(), b->width(), b->height()});
  // Each button's designed geometry goes in, so a widened caption shifts only the buttons to its
  // right from their designed places.
  PlaceGrownForCaptions(adds);
  connect(SpeedButtonAdd1, &QToolButton::clicked, this, [this] { AddLayer1(); });
  connect(SpeedButtonAdd8, &QToolButton::clicked, this, [this] { AddLayer8(); });
  connect(SpeedButtonAdd32, &QToolButton::clicked, this, [this] { AddLayer32(); });
  connect(SpeedButtonAddVector, &QToolButton::clicked, this, [this] { AddLayerVector(); });
  connect(SpeedButtonAddFolder, &QToolButton::clicked, this, [this] { AddLayerFolder(); });
  connect(SpeedButtonAddCustom, &QToolButton::clicked, this, [this] { SpeedButtonAddCustomClick(); });
  // The button asks before deleting; the menu's Delete item passes false and deletes without
  // asking.
  connect(SpeedButtonRemove, &QToolButton::clicked, this, [this] { RemoveLayer(true); });

  StatusBar = new QLabel(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setIndent(4);

  // The opacity slider: the layer changes once, when the button comes up.
  alphaBar.InitPos(0, 0, 100, 17);
  // The slider covers opacity 0 to 255, with its one handle (position 0, read back as Pos(0))
  // starting at 255.
  alphaBar.InitRange(0, 255, 255);
  alphaBar.AddPos(255);
  PaintBoxAlpha->SetHandlers([this](int x, int y) { AlphaDown(x, y); },
                             [this](int x, int y) { AlphaMove(x, y); },
                             [this](int x, int y) { AlphaUp(x, y); },
                             [this](QPainter* painter) {
                               // Repaints redraw the bar into its own image before copying it onto
                               // the painter.
                               alphaBar.UpdateView();
                               alphaBar.DisplayDC(ToViewDevice(painter), 0, 0);
                             });
  PaintBoxAlpha->setFixedSize(100, 17);

  layerView = std::make_unique<CMangaViewLayer>();
  // The view draws the list below the designed menu bar and panel, and shares barState with the
  // scroll bar.
  layerView->Initialize(&barState, kMenuHeight + kPanelHeight);

  // Controls write to the layer only when the user works them: selecting a layer
  // sets them with their signals blocked.
  connect(ComboBoxMode, &QComboBox::activated, this, [this](int index) { ComboBoxModeSelect(index); });
  connect(CheckBoxProtect, &QCheckBox::clicked, this, [this] { OnProtectAlpha(true); });
  connect(CheckBoxLock, &QCheckBox::clicked, this, [this] { OnLock(true); });
  connect(CheckBoxClipping, &QCheckBox::clicked, this, [this] { OnClipping(true); });
  connect(ScrollBarY, &QScrollBar::valueChanged, this, [this](int v) {
    // barState.position follows the scroll bar, and the list is redrawn from it.
    barState.position = v;
    UpdateView();
  });

  // Before the window first shows, so that its controls take their size from them.
  SetDesignCaptions();
  // The check boxes side by side, each as wide as the longest of its captions in the
  // three languages: none runs into the next in any language, and the palette is
  // never made narrower than their row.
  const TCaptionTable rows = LayerCaptions();
  // Returns the right edge of the row; the palette's minimum width becomes that edge plus 8.
  const int right = PlaceSideBySide({{CheckBoxProtect, CaptionsInEveryLanguage(CheckBoxProtect, rows)},
                                     {CheckBoxClipping, CaptionsInEveryLanguage(CheckBoxClipping, rows)},
                                     {CheckBoxLock, CaptionsInEveryLanguage(CheckBoxLock, rows)}},
                                    8, 51, 6);
  setMinimumWidth(std::max(minimumWidth(), right + 8));
  if (CConfigFile* c = Host() ? Host()->Config() : nullptr) {
    // The presets are read whether or not the window's place was kept.
    LoadCustomLayers(*c, kSection, &customLayers);
    // The DetailView flag is read only when a saved placement was restored; otherwise the window
    // takes its default place.
    if (LoadPlacement())
      ConfigGetBool(*c, kSection, "DetailView", layerView->detailView);
    else
      InitWindowPos();
  } else {
    InitWindowPos();
  }
  // Needs layerView, which already exists at this point.
  MakeIcons();
  MakeDialogs();
  // Registered before the first show, so a translation pass can reach the window from then on.
  RegisterTranslatedWindow("FormLayer", this);
  ShowOnceMade();
  // Once shown: the list takes its size for a visible window only.
  FormResize();
}

void TFormLayer::MakeMenu() {
  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  // Kept inside the palette rather than moved to a platform-wide menu bar, so the layout below it
  // holds on every platform.
  MainMenu->setNativeMenuBar(false);
  LayerItem = MainMenu->addMenu(QStringLiteral("Layer"));
  LayerItem->setObjectName(QStringLiteral("LayerItem"));
  // An item given no function gets no handler here. One that has a function runs through
  // RunWatched with the active child.
  auto item = [this](const char* name, const char* text, std::function<void()> run) {
    QAction* a = LayerItem->addAction(QString::fromLatin1(text));
    a->setObjectName(QString::fromLatin1(name));
    if (run) connect(a, &QAction::triggered, this, [this, run = std::move(run)] { RunWatched(AC(), run); });
    return a;
  };
  item("LayerAdd1Item", "Add 1bpp Layer", [this] { AddLayer1(); });
  item("LayerAdd8Item", "Add 8bpp Layer", [this] { AddLayer8(); });
  item("LayerAdd32Item", "Add Color Layer", [this] { AddLayer32(); });
  item("LayerAddVectorItem", "Add Vector Layer", [this] { AddLayerVector(); });
  item("LayerAddFolderItem", "Add Folder Layer", [this] { AddLayerFolder(); });
  LayerItem->addSeparator();
  LayerAddCustomItem = LayerItem->addMenu(QStringLiteral("Add Custom Layer"));
  // The submenu appears in LayerItem->actions() as its menu action, so naming that action lets
  // MenuItem and the caption tables find it.
  LayerAddCustomItem->menuAction()->setObjectName(QStringLiteral("LayerAddCustomItem"));
  item("LayerAddFileItem", "Add From File...", [this] { LayerAddFileItemClick(); });
  LayerItem->addSeparator();
  item("LayerCopyItem", "Duplicate", nullptr);
  item("LayerRasterItem", "Rasterize", nullptr);
  LayerItem->addSeparator();
  item("LayerMaskItem", "Mask", nullptr)->setCheckable(true);
  item("LayerMaskInverseItem", "Mask (Invert)", nullptr)->setCheckable(true);
  LayerItem->addSeparator();
  item("LayerPropertyItem", "Property...", [this] { OnProp(); });
  LayerItem->addSeparator();
  item("LayerDeleteItem", "Delete", [this] { RemoveLayer(false); });
  // Enabled states are worked out afresh each time the menu opens.
  connect(LayerItem, &QMenu::aboutToShow, this, [this] { LayerItemClick(); });
  MakeEditMenus();
  MakeCustomMenus();
}

// Returns null for an unknown name. LayerItemClick uses the result without checking, so every name
// it passes must be one that MakeMenu created.
QAction* TFormLayer::MenuItem(const char* name) const {
  for (QAction* a : LayerItem->actions())
    if (a->objectName() == QLatin1String(name)) return a;
  return nullptr;
}

void TFormLayer::LayerItemClick() {
  // Everything starts disabled and unchecked, so with no document or a transform pending every
  // item stays off.
  for (QAction* a : LayerItem->actions()) {
    if (a->isSeparator()) continue;
    a->setEnabled(false);
    if (a->isCheckable()) a->setChecked(false);
  }
  CMangaEngine* e = Engine();
  if (!e || TransformPending()) return;
  const bool room = e->CanAddLayer();
  for (const char* name : {"LayerAdd1Item", "LayerAdd8Item", "LayerAdd32Item", "LayerAddVectorItem",
                           "LayerAddFolderItem", "LayerAddFileItem"})
    MenuItem(name)->setEnabled(room);
  const CMangaLayer* L = e->ActiveLayer();
  // Deleting needs an active, unlocked layer and the engine's permission.
  MenuItem("LayerDeleteItem")->setEnabled(e->CanRemoveLayer() && L && !L->locked);
  MenuItem("LayerAddCustomItem")->setEnabled(room);
  FillCustomItems(addCustomItems);
  LayerCommandItemsEnable();
  // The property item needs an active layer that is not locked.
  MenuItem("LayerPropertyItem")->setEnabled(L && !L->locked);
}

void TFormLayer::LayerAddFileItemClick() {
  if (!AC()) return;
  // chooseFile, when set, supplies the path instead of the file dialog. An empty path, as from a
  // cancel, adds nothing.
  const QString file = chooseFile ? chooseFile()
                                  : QFileDialog::getOpenFileName(this, QString(), QString(),
                                                                 QStringLiteral("tavrik+ (*.vyp)"));
  if (!file.isEmpty()) AddLayerFile(file.toStdU16String());
}

void TFormLayer::MakeIcons() {
  MakeLayerIcons(&layerIconImages_, &pinImages_, &draftImage_, &lockImage_, &clipImage_, &folderImages_);
  // Seven layer icons, two pin icons and two folder icons, passed by index. Lock, draft and clip
  // each have one.
  for (int i = 0; i < 7; ++i) layerView->SetLayerIcon(&layerIconImages_[static_cast<size_t>(i)], i);
  for (int i = 0; i < 2; ++i) layerView->SetPinIcon(&pinImages_[static_cast<size_t>(i)], i);
  layerView->SetDraftIcon(&draftImage_);
  layerView->SetLockIcon(&lockImage_);
  layerView->SetClipIcon(&clipImage_);
  for (int i = 0; i < 2; ++i) layerView->SetFolderIcon(&folderImages_[static_cast<size_t>(i)], i);
}

void TFormLayer::SetDesignCaptions() {
  // Japanese is the design language; the caption translator sets the others.
  setWindowTitle(QStringLiteral("レイヤー"));
  LabelMode->setText(QStringLiteral("ブレンド"));
  LabelAlpha->setText(QStringLiteral("不透明度"));
  CheckBoxProtect->setText(QStringLiteral("透明度保護"));
  CheckBoxClipping->setText(QStringLiteral("クリッピング"));
  CheckBoxLock->setText(QStringLiteral("ロック"));
  const std::pair<QToolButton*, QString> hints[] = {
      {SpeedButtonAdd1, QStringLiteral("1 bpp レイヤーを追加")},
      {SpeedButtonAdd8, QStringLiteral("8 bpp レイヤーを追加")},
      {SpeedButtonAdd32, QStringLiteral("32 bpp レイヤーを追加")},
      {SpeedButtonAddVector, QStringLiteral("ベクターレイヤーを追加")},
      {SpeedButtonAddCustom, QStringLiteral("カスタムレイヤーを追加")},
      {SpeedButtonAddFolder, QStringLiteral("フォルダーを追加")},
      {SpeedButtonRemove, QStringLiteral("レイヤーを削除")},
  };
  for (const auto& [button, hint] : hints) button->setToolTip(hint);
  LayerItem->setTitle(QStringLiteral("レイヤー(&L)"));
  const std::pair<const char*, QString> items[] = {
      {"LayerAdd1Item", QStringLiteral("追加・1bpp / モノクロ(&M)")},
      {"LayerAdd8Item", QStringLiteral("追加・8bpp / グレー(&G)")},
      {"LayerAdd32Item", QStringLiteral("追加・32bpp / カラー(&T)")},
      {"LayerAddVectorItem", QStringLiteral("追加・ベクター(&V)")},
      {"LayerAddFolderItem", QStringLiteral("追加・フォルダー(&F)")},
      {"LayerAddCustomItem", QStringLiteral("追加・カスタム(&A)")},
      {"LayerAddFileItem", QStringLiteral("追加・ファイルから(I)...")},
      {"LayerCopyItem", QStringLiteral("複製(&C)")},
      {"LayerRasterItem", QStringLiteral("ラスタライズ(&R)...")},
      {"LayerMaskItem", QStringLiteral("下のレイヤーのマスクにする(&K)")},
      {"LayerMaskInverseItem", QStringLiteral("下のレイヤーの逆マスクにする(&I)")},
      {"LayerPropertyItem", QStringLiteral("プロパティ(&P)...")},
      {"LayerDeleteItem", QStringLiteral("削除(&D)")},
  };
  // The items are looked up by name, so a name missing from the menu is skipped.
  for (const auto& [name, text] : items)
    if (QAction* a = MenuItem(name)) a->setText(text);
  SetMenuDesignCaptions();
}

void TFormLayer::InitWindowPos() {
  IPaletteHost* h = Host();
  if (!h) return;
  const QRect main = h->MainRect();
  // The top is the default for the main window's rectangle and status bar height, capped by the
  // host's MaxTop.
  const int top = h->MaxTop(LayerDefaultTopWanted(main, h->MainStatusBarHeight()));
  // Where its check boxes need more than the default width it grows to the left, still
  // against the main window's right edge so that it stays on the screen; the object
  // and brush palettes take their default places left of wherever it stands.
  QRect place = LayerDefaultRect(main, top);
  // The right edge stays put while the width grows to the minimum. For example, a default
  // rectangle with right 1000 and width 200, under a minimum of 240, becomes left 761 with width
  // 240, still ending at 1000.
  place.setLeft(place.right() + 1 - std::max(place.width(), minimumWidth()));
  PlaceAndShow(place);
}

// Writes what FormCreate reads: the placement, the DetailView flag and the presets.
void TFormLayer::SaveConfig() {
  SavePlacement();
  if (CConfigFile* c = Host() ? Host()->Config() : nullptr) {
    ConfigSetBool(*c, kSection, "DetailView", layerView->detailView);
    SaveCustomLayers(*c, kSection, customLayers);
  }
}

// Null when there is no host or no active child; Engine and ActView follow from it.
TMDIChild* TFormLayer::AC() const { return Host() ? Host()->AC() : nullptr; }
CMangaView* TFormLayer::ActView() const { return AC() ? &AC()->view : nullptr; }
CMangaEngine* TFormLayer::Engine() const { return AC() ? AC()->Engine() : nullptr; }

bool TFormLayer::TransformPending() const {
  const CMangaView* v = ActView();
  // True while a floating selection is in a nonzero transform mode. The add, remove and menu
  // commands refuse to run while it holds.
  return v && v->floating && v->floating->TransformMode() != 0;
}

void TFormLayer::resizeEvent(QResizeEvent* event) {
  TPaletteForm::resizeEvent(event);
  FormResize();
}

void TFormLayer::showEvent(QShowEvent* event) {
  TPaletteForm::showEvent(event);
  // Shown only now, the list can be sized; UpdateControl then brings the controls in line with the
  // active layer.
  FormResize();
  UpdateControl();
}

void TFormLayer::FormResize() {
  if (!layerView) return;
  const int w = width();
  const int h = height();
  // As tall as its font needs: a Chinese or Japanese face is taller than the
  // design's 20 px, and a menu bar hides whatever does not fit behind its arrow.
  const int menuH = std::max(kMenuHeight, MainMenu->sizeHint().height());
  MainMenu->setGeometry(0, 0, w, menuH);
  Panel->setGeometry(0, menuH, w, kPanelHeight);
  StatusBar->setGeometry(0, h - kStatusHeight, w, kStatusHeight);
  PanelLayerOp->setGeometry(0, h - kStatusHeight - kButtonPanelHeight, w, kButtonPanelHeight);
  SpeedButtonRemove->move(w - 22, 1);
  // From top to bottom: menu bar, panel, list, button row, status line. For example, at 234 by 365
  // with a 20 px menu bar, the list is 365 - 19 - 20 - 73 - 22 = 231 tall and 234 - 17 = 217 wide.
  // The max with 1 keeps both sizes positive in a very small window.
  const int listH = std::max(1, h - kStatusHeight - menuH - kPanelHeight - kButtonPanelHeight);
  const int listW = std::max(1, w - kScrollWidth);
  ScrollBarY->setGeometry(listW, menuH + kPanelHeight, kScrollWidth, listH);
  ListArea->setGeometry(0, menuH + kPanelHeight, listW, listH);
  // While hidden, only the geometry is set. Sizing the view, the scroll bar and the redraw wait
  // until the window is visible.
  if (!isVisible()) return;
  layerView->OnResize(ActView(), listW, listH);
  ApplyScrollBar();
  UpdateView();
}

void TFormLayer::ApplyScrollBar() {
  ApplyScrollBarState(ScrollBarY, barState);
}

void TFormLayer::UpdateView() {
  if (!layerView || !isVisible()) return;
  layerView->UpdateView(ActView());
  ListArea->update();
  PaintBoxAlpha->update();
}

void TFormLayer::UpdateControl() {
  CMangaEngine* e = Engine();
  CMangaLayer* L = e ? e->ActiveLayer() : nullptr;
  // The blockers last for the whole function, so none of the settings below reach any handler
  // connected to these controls.
  const QSignalBlocker b0(ComboBoxMode), b1(CheckBoxProtect), b2(CheckBoxClipping), b3(CheckBoxLock);
  QToolButton* adds[] = {SpeedButtonAdd1,      SpeedButtonAdd8,      SpeedButtonAdd32,
                         SpeedButtonAddVector, SpeedButtonAddCustom, SpeedButtonAddFolder};
  if (L) {
    ComboBoxMode->setEnabled(true);
    SetBlendCombo(ComboBoxMode, L);
    alphaBar.SetPosForce(0, L->alpha);
    LabelAlphaValue->setText(Q(Per(L->alpha)));
    LabelAlphaValue->setVisible(true);
    CheckBoxLock->setEnabled(true);
    CheckBoxLock->setChecked(L->locked);
    const int a = e->ActiveIndex();
    // Enabled while the layer already clips, so it can be turned off, or while it could clip;
    // never on a masking layer.
    CheckBoxClipping->setEnabled((L->clipping || e->Clippable(a)) && !L->masking);
    CheckBoxClipping->setChecked(L->clipping);
    // Shown only: a layer that is not 32-bit keeps its flag until the user clicks.
    CheckBoxProtect->setEnabled(L->type == kLayer32bpp);
    CheckBoxProtect->setChecked(L->type == kLayer32bpp && L->protectAlpha);
    for (QToolButton* b : adds) b->setEnabled(e->CanAddLayer());
    SpeedButtonRemove->setEnabled(e->CanRemoveLayer());
  } else {
    ComboBoxMode->clear();
    ComboBoxMode->setEnabled(false);
    // With no layer, the slider sits at full and the value label is hidden.
    alphaBar.SetPosForce(0, 255);
    LabelAlphaValue->setText(QStringLiteral("255"));
    LabelAlphaValue->setVisible(false);
    for (QCheckBox* c : {CheckBoxLock, CheckBoxClipping, CheckBoxProtect}) {
      c->setEnabled(false);
      c->setChecked(false);
    }
    for (QToolButton* b : adds) b->setEnabled(false);
    SpeedButtonRemove->setEnabled(false);
  }
  PaintBoxAlpha->update();
}

void TFormLayer::UpdateStatus() {
  std::u16string text;
  // Empty when there is no active child. The label is set only when the text changes.
  if (TMDIChild* c = AC()) text = LayerStatusText(c->undo.Size(), c->Engine()->Size(), c->view.Size());
  if (text == statusText_) return;
  statusText_ = text;
  StatusBar->setText(Q(text));
}

// ---------------------------------------------------------------- commands

void TFormLayer::AddLayer(int code) {
  TMDIChild* c = AC();
  // Does nothing without an active child or while a transform is pending.
  if (!c || TransformPending()) return;
  EventLayerAdd(&c->event, code);
  Host()->FormUpdate(0xAA0);
}

void TFormLayer::RemoveLayer(bool ask) {
  TMDIChild* c = AC();
  CMangaEngine* e = Engine();
  if (!c || !e || TransformPending() || !e->CanRemoveLayer()) return;
  // Pixels lifted from a layer go back before the stack changes.
  if (FloatingPending(&c->view) && !Host()->EndTransforming()) return;
  if (FloatingPending(&c->view)) return;
  if (ask) {
    // The question comes from LayerStr(7), then a blank line and the active layer's name.
    const std::u16string text = LayerStr(7) + u"\n\n" + e->ActiveLayer()->name;
    // askRemove, when set, answers in place of the message box.
    const bool ok = askRemove ? askRemove(text)
                              : ShowDialog(ToViewWindow(this), text, kDialogInformation, kDialogOkCancel) ==
                                    kDialogResultOk;
    if (!ok) return;
  }
  EventLayerRemove(&c->event);
  Host()->FormUpdate(0xAA0);
}

void TFormLayer::OnProtectAlpha(bool fromControl) {
  CMangaEngine* e = Engine();
  if (!e || !e->ActiveLayer()) return;
  // A call from the menu or keyboard toggles the box first; a click has already toggled it. Either
  // way the layer takes the box's state.
  if (!fromControl) CheckBoxProtect->setChecked(!CheckBoxProtect->isChecked());
  e->ActiveLayer()->protectAlpha = CheckBoxProtect->isChecked();
}

void TFormLayer::OnLock(bool fromControl) {
  CMangaEngine* e = Engine();
  if (!e || !e->ActiveLayer()) return;
  // While a selection floats, the click is undone by resetting the controls from the layer.
  if (FloatingPending(ActView())) {
    UpdateControl();
    return;
  }
  if (!fromControl) CheckBoxLock->setChecked(!CheckBoxLock->isChecked());
  e->ActiveLayer()->locked = CheckBoxLock->isChecked();
  UpdateView();
}

void TFormLayer::OnClipping(bool) {
  TMDIChild* c = AC();
  CMangaEngine* e = Engine();
  if (!c || !e || !e->ActiveLayer()) return;
  CursorHandle cursor = BeginWaitCursor();
  CMangaLayer* L = e->ActiveLayer();
  // The undo record holds the properties as they were before the toggle. The layer's own flag is
  // flipped rather than read from the box.
  c->undo.PushUndoLayerProp(e->ActiveIndex(), L->GetProp(), "Clipping");
  L->clipping = !L->clipping;
  c->view.AddDirty();
  EndWaitCursor(cursor);
  Host()->FormUpdate(0x121);
}

void TFormLayer::ComboBoxModeSelect(int index) {
  TMDIChild* c = AC();
  CMangaEngine* e = Engine();
  if (!c || !e || !e->ActiveLayer()) return;
  CursorHandle cursor = BeginWaitCursor();
  CMangaLayer* L = e->ActiveLayer();
  c->undo.PushUndoLayerProp(e->ActiveIndex(), L->GetProp(), "Layer Property (Mode)");
  // The folder flag matters because a folder's list has one extra entry ahead of the others, so
  // the same index names a different mode.
  L->mode = Index2LayerMode(index, L->type == kLayerFolder);
  Host()->FormUpdate(0x20);
  c->UpdateViewDirty();
  EndWaitCursor(cursor);
  UpdateView();
}

void TFormLayer::AlphaDown(int x, int y) {
  if (!AC()) return;
  alphaBar.OnMouseDown(x, y);
  // Moves straight away, so a click with no drag still updates the label.
  AlphaMove(x, y);
}

void TFormLayer::AlphaMove(int x, int y) {
  alphaBar.OnMouseMove(x, y);
  // While dragging, only the bar and the label change; the layer changes on release.
  if (alphaBar.dragging) {
    PaintBoxAlpha->update();
    LabelAlphaValue->setText(Q(Per(alphaBar.Pos(0))));
  }
}

void TFormLayer::AlphaUp(int x, int y) {
  TMDIChild* c = AC();
  CMangaEngine* e = Engine();
  // Commits only a drag that was in progress. The position is clamped into a byte, so a position
  // of 300 would store 255.
  if (alphaBar.dragging && c && e && e->ActiveLayer()) {
    CursorHandle cursor = BeginWaitCursor();
    CMangaLayer* L = e->ActiveLayer();
    c->undo.PushUndoLayerProp(e->ActiveIndex(), L->GetProp(), "Layer Property (Opacity)");
    L->alpha = static_cast<uint8_t>(std::clamp(static_cast<int>(alphaBar.Pos(0)), 0, 255));
    c->UpdateViewDirty();
    EndWaitCursor(cursor);
    UpdateView();
    Host()->FormUpdate(0x20);
  }
  // Ended after the commit, because the commit reads the dragging state.
  alphaBar.OnMouseUp(x, y);
  PaintBoxAlpha->update();
}

bool TFormLayer::AddLayerFile(const std::u16string& path) {
  TMDIChild* c = AC();
  if (!c) return false;
  const QString name = Q(path);
  // The extension is checked without regard to case: "b.VYP" is imported as layers, while anything
  // else, such as "a.png", goes to AddImage and counts as success.
  if (!name.toLower().endsWith(QStringLiteral(".vyp"))) {
    c->AddImage(path);
    return true;
  }
  CMangaEngine* e = c->Engine();
  CursorHandle cursor = BeginWaitCursor();
  // The document as it was, for the undo record and for a failed read, which may
  // leave part of the file behind.
  const CMemoryWatch watch;
  std::unique_ptr<CMangaEngine> before;
  bool ok = false;
  CYRVOpenInfo info;
  try {
    before = std::make_unique<CMangaEngine>(e->align, e->system);
    before->Copy(*e);
    info.import = true;
    // A memory shortage already seen before reading counts as failure.
    ok = !watch.Short() && OpenVYPProject(e, path, Host()->Fonts(), &info, nullptr);
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage();
  }
  if (!ok) {
    // A read that ran out of memory has taken its own layers out again; copying the
    // whole document back would need the memory that was missing.
    if (before && !watch.Short()) {
      e->Copy(*before);
      // The active index is restored along with the layers.
      e->SetActive(before->ActiveIndex());
    }
    EndWaitCursor(cursor);
    // A memory shortage takes first place, then too many layers, then a general read failure; each
    // message ends with the path.
    const std::u16string text = watch.Short()       ? watch.Text() + u"\n\n" + path
                                : info.tooManyLayers ? info.message + u"\n\n" + path
                                                     : u"Failed to read the file\n\n" + path;
    if (watch.Shown()) {
      // The reader has told the user already.
    } else if (tellFailure) {
      tellFailure(text);
    } else {
      ShowDialog(ToViewWindow(this), text, kDialogWarning, kDialogOk);
    }
    // Refreshed on failure too, because a failed read may have changed the document.
    Host()->RefreshAll();
    return false;
  }
  // before is non-null here, because ok can only be true after it was made.
  c->undo.PushUndoCore(before.get(), "Import Layers");
  EndWaitCursor(cursor);
  Host()->RefreshAll();
  return true;
}

void TFormLayer::DropFiles(const std::vector<std::u16string>& paths) {
  if (!AC()) return;
  // Each file is tried on its own, so one failure does not stop the rest.
  for (const std::u16string& p : paths) AddLayerFile(p);
}

void TFormLayer::dragEnterEvent(QDragEnterEvent* event) {
  // Only drags that carry URLs are accepted.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TFormLayer::dropEvent(QDropEvent* event) {
  std::vector<std::u16string> paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdU16String());
  event->acceptProposedAction();
  DropFiles(paths);
}

// ---------------------------------------------------------------- pointer on the list

void TFormLayer::CarryOut(const CMangaViewLayerEvent& request) {
  TMDIChild* c = AC();
  CMangaEngine* e = Engine();
  // The index came from the list before this call; check it against the table.
  if (!c || !e || !e->layers.Valid(request.layer)) return;
  CMangaLayer* L = e->LayerAt(request.layer);
  // Action 0 toggles clipping and 1 toggles masking, each after an undo record. Action 2 links the
  // layer into a group. Any other action is ignored.
  switch (request.action) {
    case 0:
      c->undo.PushUndoLayerProp(request.layer, L->GetProp(), "Clipping");
      L->clipping = !L->clipping;
      break;
    case 1:
      c->undo.PushUndoLayerProp(request.layer, L->GetProp(), "Mask");
      L->masking = !L->masking;
      break;
    case 2:
      // Only a layer other than the active one, and only one the engine allows into the group.
      if (request.layer != e->ActiveIndex() && e->CanSetGroup(request.layer)) {
        c->undo.PushUndoGroup(e, "Link");
        e->SetGroup(request.layer);
      }
      break;
    default:
      break;
  }
}

void TFormLayer::FormMouseDown(int x, int y, int button) {
  // Stamped before anything else, so the hover preview waits after every press, even one refused
  // by EndTransforming.
  pressTick = NTick();
  if (Host() && !Host()->EndTransforming()) return;
  pressButton = button;
  CMangaViewLayerEvent request;
  int flags = layerView->OnMouseDown(ActView(), x, y, button, &request);
  TMDIChild* c = AC();
  if (c) {
    // A press in region 3 while a preview is showing and no key is down sends fuLayerPreview to
    // the host instead of fuCanvasView.
    if (previewLayer != -1 && layerView->CurrentRegion(ActView()) == 3 && (flags & fuCanvasView) &&
        c->event.NoKeydown()) {
      flags = (flags & ~fuCanvasView) | fuLayerPreview;
    }
    if (request.layer != -1) CarryOut(request);
    // A Ctrl press also selects from the layer under the pointer, with Shift passed on, then
    // resizes the child and asks the navigator to resize.
    if (IsKeydown(kVkControl)) {
      const int index = layerView->AbsIndex(ActView(), layerView->CurrentPos(ActView()));
      CursorHandle cursor = BeginWaitCursor();
      EventSelectImportLayer(&c->event, index, 0, IsKeydown(kVkShift), nullptr);
      EndWaitCursor(cursor);
      c->FormResize();
      flags |= fuNaviResize;
    }
  }
  ListArea->update();
  Host()->FormUpdate(flags);
}

void TFormLayer::FormMouseMove(int x, int y) {
  const int flags = layerView->OnMouseMove(ActView(), x, y);
  Host()->FormUpdate(flags);
  UpdateView();
  UpdateCursor();
  TMDIChild* c = AC();
  // With no child, or with previews turned off in the host, only the inside flag is kept.
  if (!c || !Host()->LayerPreviewEnabled()) {
    cursorInside = true;
    return;
  }
  CMangaView* v = ActView();
  const int region = layerView->CurrentRegion(v);
  const int pos = layerView->CurrentPos(v);
  const int index = pos < 0 ? -1 : layerView->AbsIndex(v, pos);
  const int drag = layerView->dragLayer;
  auto endPreview = [&] {
    c->UpdateView();
    previewLayer = -1;
  };
  // A preview ends when the pointer is in region 0 or 1, when a drag moves over another row, or
  // when it leaves the rows.
  if ((region == 0 || region == 1) && previewLayer != -1) {
    endPreview();
  } else if (drag != -1 && drag != index && previewLayer != -1) {
    endPreview();
  } else if (pos == -1) {
    endPreview();
  } else {
    // A new preview starts only in region 3, on a row not yet previewed, with no button down and
    // no drag, and at least 400 ticks after the last press.
    if (region == 3 && index != -1 && !layerView->pressed && index != previewLayer && drag == -1 &&
        NTick() - pressTick >= 400) {
      c->DisplayLayerPreview(index);
      previewLayer = index;
    }
    cursorInside = true;
  }
}

void TFormLayer::FormMouseUp(int x, int y, int button) {
  TMDIChild* c = AC();
  const int flags = layerView->OnMouseUp(ActView(), c ? &c->event : nullptr, x, y, button);
  Host()->FormUpdate(flags);
  UpdateView();
}

void TFormLayer::FormDblClick() {
  // A double click with Shift, Alt or Ctrl held does nothing.
  if (IsKeydown(kVkShift) || IsKeydown(kVkMenu) || IsKeydown(kVkControl)) return;
  const int index = layerView->OnDoubleClick(ActView());
  if (index != -1) PopupProp(index);
}

void TFormLayer::ListLeft() { CheckCursorInside(); }

void TFormLayer::UpdateCursor() {
  int id = kCursorArrow;
  TMDIChild* c = AC();
  // The arrow stays in the visibility column; to its right the cursor depends on the row and the
  // keys held.
  if (c && c->viewReady && layerView->hoverX >= CMangaViewLayer::VISIBLE_W()) {
    const int pos = layerView->CurrentPos(ActView());
    const int index = pos < 0 ? -1 : CMangaViewLayer::AbsIndex(ActView(), pos);
    id = LayerCursorId(Engine(), index, IsKeydown(kVkControl), IsKeydown(kVkShift), IsKeydown(kVkMenu));
  }
  // Set only when it changes, so that the timer's checks cause no flicker.
  if (id == cursorId) return;
  cursorId = id;
  ListArea->setCursor(LayerCursor(id));
}

void TFormLayer::ShowActiveTop() {
  CMangaEngine* e = Engine();
  if (!e) return;
  if (ScrollBarY->isEnabled()) {
    std::vector<CMangaLayer*> rows;
    std::vector<int> indexes;
    CMangaViewLayer::LayerList(ActView(), rows, indexes);
    const int active = e->ActiveIndex();
    const int u = CMangaViewLayer::UIIndex(indexes, active);
    if (e->LayerOpened(active) && u != -1) {
      // Rows are counted from the bottom of the list, so the active row at list index u of n sits
      // at (n - 1 - u) rows from the top. For example, u = 1 of 5 scrolls to 3 * H(). This happens
      // only when the row is listed and its folder is open.
      ForceSetScrollBar(&barState, (static_cast<int>(indexes.size()) - 1 - u) * CMangaViewLayer::H());
      ApplyScrollBar();
    }
  }
  UpdateView();
}

void TFormLayer::AutoScroll() { AutoScrollAt(ListArea->mapFromGlobal(QCursor::pos()).y()); }

void TFormLayer::AutoScrollAt(int y) {
  // Scrolls only while a layer is being dragged in a visible, scrollable list.
  if (!isVisible() || !layerView->pressed || layerView->dragLayer == -1 || !ScrollBarY->isEnabled()) return;
  // Half a row each time, in both directions.
  const int step = CMangaViewLayer::H() / 2;
  // Above the list it scrolls up and below it scrolls down; a single call cannot do both.
  if (y < 0) {
    ForceSetScrollBar(&barState, barState.position - step);
    ApplyScrollBar();
    UpdateView();
  }
  if (y > layerView->image.height) {
    ForceSetScrollBar(&barState, barState.position + step);
    ApplyScrollBar();
    UpdateView();
  }
}

bool TFormLayer::CursorIsInsideView() const {
  const QPoint p = ListArea->mapFromGlobal(QCursor::pos());
  // Tests the pointer against the list image's size, not against the widget's own size.
  return p.x() >= 0 && p.y() >= 0 && p.x() < layerView->image.width && p.y() < layerView->image.height;
}

void TFormLayer::CheckCursorInside() {
  // Nothing changes while a button is held, so a drag that leaves the list keeps its hover state.
  if (layerView->pressed) return;
  UpdateCursor();
  const bool inside = CursorIsInsideView();
  if (!inside && cursorInside) {
    // A move to (-1, -1) clears the list's hover; any canvas preview then ends as well.
    layerView->OnMouseMove(ActView(), -1, -1);
    UpdateView();
    if (TMDIChild* c = AC(); c && previewLayer != -1) {
      c->UpdateView();
      previewLayer = -1;
    }
  }
  cursorInside = inside;
}

void TFormLayer::ClearLayerPreview() {
  TMDIChild* c = AC();
  // Without a preview or an active child there is nothing to clear.
  if (previewLayer == -1 || !c) return;
  c->UpdateView();
  previewLayer = -1;
}

}  // namespace sarn
