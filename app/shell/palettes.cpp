/*
 * Builds every floating palette of the main window, links them to one another through pointers and
 * callbacks, and forwards the main window's requests to them. Each forwarder first checks its
 * palette pointer, so a call whose palette is gone does nothing; queries then return -1 or false,
 * or fall back to the base class. The constructor's order matters because later palettes take
 * earlier ones. The destructor clears the cross links before it deletes the palettes they point
 * at. SaveConfigs writes every palette's settings and warns about brush and palette files that
 * could not be written.
 */
#include "app/shell/palettes.h"
#include "app/objects/object_commands.h"

#include <QCheckBox>
#include <QInputDevice>
#include <QTimer>

#include <cstring>

#include "app/canvas/canvas_host.h"
#include "app/canvas/mdi_child.h"
#include "app/tools/form_bg_color.h"
#include "app/layers/form_layer.h"
#include "app/tools/form_toolbar.h"
#include "app/palettes/palette_host.h"
#include "engine/document/manga_system.h"
#include "engine/util/show_dialog.h"
#include "platform/qt/qt_view_surface.h"

namespace sarn {

namespace {

// The hide choices' places for the palettes that exist.
constexpr int kTabNavi = 0;
// These are indexes into the flags array that HideForTab reads. They are not in palette order:
// control is 8, align is 9, undo is 11, and index 10 is not read here.
constexpr int kTabLayer = 1;
constexpr int kTabObject = 2;
constexpr int kTabBrush = 3;
constexpr int kTabBrushControl = 4;
constexpr int kTabColor = 5;
constexpr int kTabPalette = 6;
constexpr int kTabToolbar = 7;
constexpr int kTabAlign = 9;
constexpr int kTabControl = 8;
constexpr int kTabUndo = 11;

}  // namespace

// The navigator comes before the snap palette, the control window before undo, the brush palette
// before brush control, and colour before the colour palette, because each later palette is given
// the earlier one.
CPalettes::CPalettes(IPaletteHost* host, QWidget* mainWindow) {
  navi_ = new TFormNavi(host, mainWindow);
  align_ = new TFormAlign(host, mainWindow, navi_);
  layer_ = new TFormLayer(host, mainWindow);
  object_ = new TFormObject(host, mainWindow, this);
  // The text-layer bridge is owned here; the layer palette only borrows its pointer.
  textLayer_ = std::make_unique<CTextLayerBridge>(host, object_);
  layer_->textEditor = textLayer_.get();
  // The canvas host's control is shared by the control, brush, brush control, colour and colour
  // palette windows.
  CMangaControl* control = CanvasHost().Control();
  control_ = new TFormControl(host, mainWindow, control);
  undo_ = new TFormUndo(host, mainWindow, control_);
  // Without a host, the brush palette gets an empty settings folder.
  brush_ = new TFormBrush(host, mainWindow, control, host ? host->SettingsFolder() : std::u16string(), this);
  brushControl_ = new TFormBrushControl(host, mainWindow, control, brush_);
  // Back links are set only once both ends exist.
  brush_->brushControl = brushControl_;
  color_ = new TFormColor(host, mainWindow, control);
  palette_ = new TFormPalette(host, mainWindow, control, color_);
  color_->palette = palette_;
  color_->links = this;
  palette_->links = this;
  bgColor_ = new TFormBgColor(host, mainWindow);
  // These callbacks capture this and go through the checked forwarders, so they stay harmless if
  // the target palette is deleted first.
  layer_->colorFollows = [this] { ColorOnSpoit(); };
  layer_->undoFollows = [this] { UndoUpdateControl(); };
  // The control window reads the brush palette's current texture through this address.
  control_->currentTexture = &brush_->currentTexture;
  control_->updateCurrentTexture = [this] {
    if (brush_) brush_->UpdateCurrentTexture();
  };
  control_->showBrushPalette = [this] {
    if (brush_ && !brush_->isVisible()) brush_->ToggleFromMenu();
  };
  navi_->afterZoomDrag = [this] {
    if (brush_) brush_->UpdateView();
    if (brushControl_) brushControl_->UpdateView();
  };
  // The tool bar is made last because its tool-change callback reaches the snap, control and brush
  // palettes.
  toolbar_ = new TFormToolbar(host, mainWindow);
  toolbar_->onToolChanged = [this](int index) {
    if (align_) align_->UpdateSnapView();
    if (!control_) return;
    control_->EnableDisable();
    control_->UpdatePanel();
    control_->UpdateView();
    control_->SetToolImage(toolbar_->toolImage, TFormToolbar::NStr(index));
    // The control window binds the stroke to the new tool's brush: the last stroke
    // left it on the eraser's or the stamp's.
    BrushChangeMode();
  };
  // The last palette made selects the brush.
  toolbar_->SetActiveTool(0, false);
  // Start-up ends with the list's active brush as the drawing brush.
  brush_->SetCurrentBrush();
  // The brush palette's controls and the palette combo are filled only after the current brush is
  // set.
  brush_->UpdateControl();
  palette_->UpdateCombo();
  // Without a pen tablet the pressure boxes start unchecked; the option push
  // starts last, once every palette exists.
  bool tablet = false;
  // Any stylus or airbrush input device counts as a pen tablet.
  for (const QInputDevice* d : QInputDevice::devices())
    tablet |= d->type() == QInputDevice::DeviceType::Stylus || d->type() == QInputDevice::DeviceType::Airbrush;
  if (!tablet) control_->NoTablet();
  // The control window's timer starts only after every palette exists, because the option push it
  // drives reaches the other palettes.
  control_->TimerUpdate->start();
  undo_->UpdateControl();
}

// The colour palette and brush control are deleted while their partners still exist, so the
// partners' back pointers are cleared first.
CPalettes::~CPalettes() {
  delete toolbar_.data();
  delete bgColor_.data();
  if (color_) color_->palette = nullptr;
  delete palette_.data();
  delete color_.data();
  if (brush_) brush_->brushControl = nullptr;
  delete brushControl_.data();
  delete brush_.data();
  delete undo_.data();
  delete control_.data();
  delete object_.data();
  delete layer_.data();
  // The snap state is pointed to by every document: with a main window it goes with
  // the main window's other children, after the canvas windows made before it.
  if (align_ && !align_->parent()) delete align_.data();
  // The navigator goes last because the snap palette was built with a pointer to it.
  delete navi_.data();
}

void CPalettes::NaviUpdateView() {
  if (navi_) navi_->UpdateView();
}
void CPalettes::NaviFormResize() {
  if (navi_) navi_->FormResize();
}
void CPalettes::NaviUpdateToolbar() {
  if (navi_) navi_->UpdateToolbar();
}
void CPalettes::NaviUpdateControl() {
  if (navi_) navi_->UpdateControl();
}
void CPalettes::NaviCheckDirty() {
  if (navi_) navi_->CheckDirty();
}
void CPalettes::NaviFpsCaption(int ms) {
  if (navi_) navi_->FpsCaption(ms);
}
void CPalettes::NaviClearCaption() {
  if (navi_) navi_->ClearCaption();
}
void CPalettes::NaviAddLog() {
  if (navi_) navi_->AddLog();
}
void CPalettes::AlignUpdateControl() {
  if (align_) align_->UpdateControl();
}
void CPalettes::AlignUpdateView() {
  if (align_) align_->UpdateView();
}
CMangaAlign* CPalettes::Align() { return align_ ? &align_->align : nullptr; }

void CPalettes::LayerUpdateView() {
  if (layer_) layer_->UpdateView();
}
void CPalettes::LayerUpdateControl() {
  if (layer_) layer_->UpdateControl();
}
void CPalettes::LayerFormResize() {
  if (layer_) layer_->FormResize();
}
void CPalettes::LayerUpdateStatus() {
  if (layer_) layer_->UpdateStatus();
}
void CPalettes::LayerShowActiveTop() {
  if (layer_) layer_->ShowActiveTop();
}
void CPalettes::LayerAutoScroll() {
  if (layer_) layer_->AutoScroll();
}
void CPalettes::LayerCheckCursorInside() {
  if (layer_) layer_->CheckCursorInside();
}
// Gives -1 without a layer palette, without an active canvas, or when the kept index is no longer
// a valid layer.
int CPalettes::LayerPreviewIndex() {
  if (!layer_) return -1;
  // The index was kept from an earlier pointer move; the table may have changed.
  TMDIChild* c = layer_->Host() ? layer_->Host()->AC() : nullptr;
  if (!c || !c->Engine()->layers.Valid(layer_->previewLayer)) return -1;
  return layer_->previewLayer;
}
// False when the layer palette is gone.
bool CPalettes::LayerPreviewShowing() { return layer_ && layer_->LayerPreviewShowing(); }
bool CPalettes::LayerRunAction(const char* action) { return layer_ && layer_->RunAction(action); }

// Both the layer and the brush palettes are told about the shortcut, since either may show this
// action.
void CPalettes::ShowCommandKey(const char* action, const QKeySequence& key) {
  if (layer_) layer_->ShowCommandKey(action, key);
  if (brush_) brush_->ShowCommandKey(action, key);
}
// On false, *left is left unchanged.
bool CPalettes::LayerPaletteLeft(int* left) const {
  if (!layer_ || !left) return false;
  *left = layer_->frameGeometry().left();
  return true;
}

void CPalettes::LayerPopupHalftone(int layerIndex) {
  if (layer_) layer_->PopupHalftone(layerIndex);
}
void CPalettes::LayerPopupProp(int layerIndex) {
  if (layer_) layer_->PopupProp(layerIndex);
}

void CPalettes::ObjectUpdateView() {
  if (object_) object_->UpdateView();
}
void CPalettes::ObjectFormResize() {
  if (object_) object_->FormResize();
}
void CPalettes::ObjectAutoScroll() {
  if (object_) object_->AutoScroll();
}
void CPalettes::ObjectCheckCursorInside() {
  if (object_) object_->CheckCursorInside();
}
void CPalettes::ObjectSetClipboardCopy() {
  if (object_) object_->SetClipboardCopy();
}
void CPalettes::ObjectSetClipboardCut() {
  if (object_) object_->SetClipboardCut();
}
void CPalettes::ObjectPasteClipboard() {
  if (object_) object_->PasteClipboard();
}
bool CPalettes::ObjectClipboardIsVector() { return object_ && object_->ClipboardIsVector(); }
void CPalettes::ObjectChangeCutState() {
  if (object_) object_->ChangeCutState();
}
void CPalettes::ObjectDeleteItemClick() {
  if (object_) object_->ObjectDeleteItemClick();
}
void CPalettes::ObjectAddText(int x, int y) {
  if (object_) object_->AddText(x, y);
}
void CPalettes::ObjectPopupProp(int index) {
  if (object_) object_->PopupProp(index);
}

void CPalettes::BrushFormResize() {
  if (brush_) brush_->FormResize();
}
void CPalettes::BrushUpdateView() {
  if (brush_) brush_->UpdateView();
}
// The brush palette changes mode first, so that the control window then reads the brush that the
// mode selected.
void CPalettes::BrushChangeMode() {
  if (brush_) brush_->ChangeMode();
  // The control window shows the eraser's or the stamp's brush while those are the tool.
  if (brushControl_) {
    brushControl_->InitBrush();
    brushControl_->UpdateCaption(0);
  }
}
void CPalettes::BrushAutoScroll() {
  if (brush_) brush_->AutoScroll();
}
void CPalettes::BrushCheckCursorInside() {
  if (brush_) brush_->CheckCursorInside();
}
void CPalettes::BrushPrev() {
  if (brush_) brush_->OnPrevBrush();
}
void CPalettes::BrushNext() {
  if (brush_) brush_->OnNextBrush();
}
void CPalettes::BrushLarge() {
  if (brush_) brush_->OnLargeSize();
}
void CPalettes::BrushSmall() {
  if (brush_) brush_->OnSmallSize();
}
void CPalettes::BrushDropScript(const std::u16string& path) {
  if (brush_) brush_->DropBrushScript(path);
}
bool CPalettes::BrushPropPopupTexture() { return brush_ && brush_->PropPopupTexture(); }
bool CPalettes::BrushPatternCurrent() const { return brush_ && brush_->ActivePattern(); }

// The control window is resized to the new brush size before its caption is refreshed.
void CPalettes::BrushControlTakeBrushSize() {
  if (!brushControl_) return;
  brushControl_->FormResize();
  brushControl_->UpdateCaption(0);
}
void CPalettes::BrushControlFormResize() {
  if (brushControl_) brushControl_->FormResize();
}
void CPalettes::BrushControlUpdateView() {
  if (brushControl_) brushControl_->UpdateView();
}
void CPalettes::BrushControlUpdateCaption(int value) {
  if (brushControl_) brushControl_->UpdateCaption(value);
}
void CPalettes::BrushControlCheckCursorInside() {
  if (brushControl_) brushControl_->CheckCursorInside();
}

void CPalettes::ColorUpdateView() {
  if (color_) color_->UpdateView();
}
void CPalettes::ColorOnSpoit() {
  if (color_) color_->OnSpoit();
}
void CPalettes::PaletteUpdateCombo() {
  if (palette_) palette_->UpdateCombo();
}
void CPalettes::PaletteCheckCursorInside() {
  if (palette_) palette_->CheckCursorInside();
}
// Gives -1 without a colour palette.
int CPalettes::ColorPickerType() const { return color_ ? color_->type : -1; }
void CPalettes::ColorSetPickerType(int type) {
  if (!color_) return;
  color_->type = type;
  color_->ReflectType();
}
// Kind 0 resets the picker's colours and kind 1 swaps them; any other kind does nothing.
void CPalettes::ColorPickerSlots(int kind) {
  if (!color_) return;
  if (kind == 0) color_->picker.InitColor();
  if (kind == 1) color_->picker.SwapColor();
}
// 1 when locked, 0 when unlocked, -1 without a colour palette.
int CPalettes::PaletteLocked() const { return palette_ ? (palette_->view.locked ? 1 : 0) : -1; }
void CPalettes::PaletteToggleLock() {
  if (palette_) palette_->view.locked = !palette_->view.locked;
}

// Gives 1 for OK and 0 for cancel, after the dialog is reverted to its colour from before. Gives
// -1 when the dialog is gone. paperWord is converted to a colour by the TBpp32 constructor.
int CPalettes::BgColorExecute(uint32_t paperWord) {
  if (!bgColor_) return -1;
  bgColor_->InitColor(TBpp32(paperWord));
  if (bgColor_->exec() == QDialog::Accepted) return 1;
  bgColor_->RevertColor();
  return 0;
}

void CPalettes::ControlUpdateView() {
  if (control_) control_->UpdateView();
}
void CPalettes::ControlSetFillWidth() {
  if (control_) control_->SetFillWidth();
}
bool CPalettes::ControlTextAA() const {
  // Without the palette or its checkbox, the base class's default answer is used.
  if (!control_ || !control_->CheckBoxTextAA) return CPaletteLinks::ControlTextAA();
  return control_->CheckBoxTextAA->isChecked();
}

void CPalettes::UndoUpdateControl() {
  if (undo_) undo_->UpdateControl();
}

void CPalettes::ToolbarUpdateView() {
  if (toolbar_) toolbar_->UpdateView();
}
void CPalettes::ToolbarSetActiveToolAuto() {
  if (toolbar_) toolbar_->SetActiveToolAuto();
}
void CPalettes::ToolbarReselectTool() {
  if (toolbar_) toolbar_->SetActiveTool();
}
void CPalettes::ToolbarCheckCursorInside() {
  if (toolbar_) toolbar_->CheckCursorInside();
}

// Picks the eraser brush unless the system's selectPen flag is set, then lets the tool bar choose
// the tool automatically.
void CPalettes::ToolbarSelectEraserAuto() {
  if (!toolbar_) return;
  if (!toolbar_->Host()->MangaSystem().selectPen) MangaTool().SetBrushEraser();
  toolbar_->SetActiveToolAuto();
}

// The remembered tool is copied back into the current tool before the tool bar reselects it.
void CPalettes::ToolbarRestoreRememberedTool() {
  if (!toolbar_) return;
  MangaTool().Copy(toolbar_->rememberedTool);
  toolbar_->SetActiveTool();
}

// False only when the tool bar is gone.
bool CPalettes::ToolbarSetActiveTool(int index) {
  if (!toolbar_) return false;
  toolbar_->SetActiveTool(index, false);
  return true;
}

// Each palette that still exists writes its own settings, and failures are collected per group.
void CPalettes::SaveConfigs() {
  if (navi_) navi_->SaveConfig();
  if (undo_) undo_->SaveConfig();
  if (layer_) layer_->SaveConfig();
  if (object_) object_->SaveConfig();
  if (brush_) {
    brush_->SaveConfig();
    // The lists are replaced atomically; a list that could not be written is
    // named, so the user knows the old one is still what the next start reads.
    brushSaveFailure.clear();
    // Both file names can fail: the message then lists the brush list and the brush size list, one
    // path per line, after "Could not save:".
    if (!brush_->SaveBrushFile()) brushSaveFailure = brush_->SettingsFolder() + u"brush.xml";
    if (!brush_->SaveBrushSizeFile()) {
      if (!brushSaveFailure.empty()) brushSaveFailure += u"\n";
      brushSaveFailure += brush_->SettingsFolder() + u"brush_size.xml";
    }
    if (!brushSaveFailure.empty())
      ShowDialog(ToViewWindow(brush_), u"Could not save:\n" + brushSaveFailure, kDialogWarning, kDialogOk);
  }
  if (brushControl_) brushControl_->SaveConfig();
  if (color_) color_->SaveConfig();
  if (palette_) {
    palette_->SaveConfig();
    // Each slot file is replaced atomically; those that could not be written or
    // deleted are named, so the user knows what the next start will read.
    paletteSaveFailure.clear();
    // SavePalettes writes the names of the slot files it could not handle into paletteSaveFailure,
    // and the warning shows them.
    if (!palette_->SavePalettes(&paletteSaveFailure))
      ShowDialog(ToViewWindow(palette_), u"Could not save:\n" + paletteSaveFailure, kDialogWarning, kDialogOk);
  }
  if (align_) align_->SaveConfig();
  if (control_) control_->SaveConfig();
  if (toolbar_) toolbar_->SaveConfig();
}

// Hides each palette that still exists; none of them are deleted.
void CPalettes::HideAll() {
  if (navi_) navi_->hide();
  if (align_) align_->hide();
  if (layer_) layer_->hide();
  if (object_) object_->hide();
  if (brush_) brush_->hide();
  if (brushControl_) brushControl_->hide();
  if (color_) color_->hide();
  if (palette_) palette_->hide();
  if (toolbar_) toolbar_->hide();
  if (control_) control_->hide();
  if (undo_) undo_->hide();
}

// Maps a Window menu item's object name to its palette. A null or unknown name gives nullptr.
TPaletteForm* CPalettes::ByItem(const char* item) const {
  if (!item) return nullptr;
  if (std::strcmp(item, "WindowNaviItem") == 0) return navi_;
  if (std::strcmp(item, "WindowAlignItem") == 0) return align_;
  if (std::strcmp(item, "WindowLayerItem") == 0) return layer_;
  if (std::strcmp(item, "WindowObjectItem") == 0) return object_;
  if (std::strcmp(item, "WindowToolItem") == 0) return toolbar_;
  if (std::strcmp(item, "WindowBrushItem") == 0) return brush_;
  if (std::strcmp(item, "WindowBrushControlItem") == 0) return brushControl_;
  if (std::strcmp(item, "WindowColorItem") == 0) return color_;
  if (std::strcmp(item, "WindowPaletteItem") == 0) return palette_;
  if (std::strcmp(item, "WindowControlItem") == 0) return control_;
  if (std::strcmp(item, "WindowUndoItem") == 0) return undo_;
  return nullptr;
}

void CPalettes::TogglePalette(const char* item) {
  if (TPaletteForm* f = ByItem(item)) f->ToggleFromMenu();
}

// 1 when shown, 0 when hidden, -1 for an unknown item or a deleted palette.
int CPalettes::PaletteShown(const char* item) const {
  const TPaletteForm* f = ByItem(item);
  return f ? (f->isVisible() ? 1 : 0) : -1;
}

// hide must not be null and must have at least 12 entries, since index 11 is read. Only palettes
// whose flag is set are hidden.
void CPalettes::HideForTab(const bool* hide) {
  if (navi_ && hide[kTabNavi]) navi_->HideForTab();
  if (align_ && hide[kTabAlign]) align_->HideForTab();
  if (layer_ && hide[kTabLayer]) layer_->HideForTab();
  if (object_ && hide[kTabObject]) object_->HideForTab();
  if (brush_ && hide[kTabBrush]) brush_->HideForTab();
  if (brushControl_ && hide[kTabBrushControl]) brushControl_->HideForTab();
  if (color_ && hide[kTabColor]) color_->HideForTab();
  if (palette_ && hide[kTabPalette]) palette_->HideForTab();
  if (toolbar_ && hide[kTabToolbar]) toolbar_->HideForTab();
  if (control_ && hide[kTabControl]) control_->HideForTab();
  if (undo_ && hide[kTabUndo]) undo_->HideForTab();
}

// Every palette that still exists is restored, whatever the flags were when they were hidden.
void CPalettes::RestoreFromTab() {
  if (navi_) navi_->RestoreFromTab();
  if (align_) align_->RestoreFromTab();
  if (layer_) layer_->RestoreFromTab();
  if (object_) object_->RestoreFromTab();
  if (brush_) brush_->RestoreFromTab();
  if (brushControl_) brushControl_->RestoreFromTab();
  if (color_) color_->RestoreFromTab();
  if (palette_) palette_->RestoreFromTab();
  if (toolbar_) toolbar_->RestoreFromTab();
  if (control_) control_->RestoreFromTab();
  if (undo_) undo_->RestoreFromTab();
}

void CPalettes::InitWindowPositions() {
  // The order of the reset: navigator, snap, tool options, undo, layer, object,
  // brush, brush control, colour, colour palette, tool bar.
  if (navi_) navi_->InitWindowPos();
  if (align_) align_->InitWindowPos();
  if (control_) control_->InitWindowPos();
  if (undo_) undo_->InitWindowPos();
  if (layer_) layer_->InitWindowPos();
  if (object_) object_->InitWindowPos();
  if (brush_) brush_->InitWindowPos();
  if (brushControl_) brushControl_->InitWindowPos();
  if (color_) color_->InitWindowPos();
  if (palette_) palette_->InitWindowPos();
  // The tool bar is placed last, after every other palette.
  if (toolbar_) toolbar_->InitWindowPos();
}

}  // namespace sarn
