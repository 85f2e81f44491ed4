/*
 * Builds the five palette windows and forwards each link call to the matching window, but only
 * while that window still exists. Each QPointer reads null once its window is destroyed, so every
 * forwarding method tests it first. The same null test guards the group operations: save, hide,
 * tab hide and restore, position reset and the Window menu. Those operations visit the palettes in
 * a fixed order.
 */
#include "app/palettes/palettes.h"

#include <cstring>

#include "app/canvas/canvas_host.h"
#include "app/canvas/mdi_child.h"
#include "app/palettes/form_layer.h"
#include "app/palettes/form_toolbar.h"
#include "app/palettes/palette_host.h"
#include "engine/document/manga_system.h"
#include "engine/util/show_dialog.h"
#include "platform/qt/qt_view_surface.h"

namespace sarn {

namespace {

// The hide choices' places for the palettes that exist.
constexpr int kTabLayer = 1;
constexpr int kTabObject = 2;
constexpr int kTabBrush = 3;
constexpr int kTabBrushControl = 4;
// HideForTab reads only places 1, 2, 3, 4 and 7 of the hide choices.
constexpr int kTabToolbar = 7;

}  // namespace

// The creation order matters: the brush control needs the brush, and the brush then gets a back
// pointer to the control.
CPalettes::CPalettes(IPaletteHost* host, QWidget* mainWindow) {
  layer_ = new TFormLayer(host, mainWindow);
  object_ = new TFormObject(host, mainWindow, this);
  CMangaControl* control = CanvasHost().Control();
  // With no host, the brush palette gets an empty settings folder.
  brush_ = new TFormBrush(host, mainWindow, control, host ? host->SettingsFolder() : std::u16string());
  brushControl_ = new TFormBrushControl(host, mainWindow, control, brush_);
  brush_->brushControl = brushControl_;
  toolbar_ = new TFormToolbar(host, mainWindow);
  // The last palette made selects the brush.
  toolbar_->SetActiveTool(0, false);
  // Start-up ends with the list's active brush as the drawing brush.
  brush_->SetCurrentBrush();
  brush_->UpdateControl();
}

// The brush's pointer to the control is cleared before the control is deleted, so the brush never
// holds a freed control. If a window was already destroyed, data() is null and its delete does
// nothing.
CPalettes::~CPalettes() {
  delete toolbar_.data();
  if (brush_) brush_->brushControl = nullptr;
  delete brushControl_.data();
  delete brush_.data();
  delete object_.data();
  delete layer_.data();
}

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
// Returns -1 when there is no layer palette or no active document, or when the stored index is no
// longer valid in that document's layer table.
int CPalettes::LayerPreviewIndex() {
  if (!layer_) return -1;
  // The index was kept from an earlier pointer move; the table may have changed.
  TMDIChild* c = layer_->Host() ? layer_->Host()->AC() : nullptr;
  if (!c || !c->Engine()->layers.Valid(layer_->previewLayer)) return -1;
  return layer_->previewLayer;
}
bool CPalettes::LayerPreviewShowing() { return layer_ && layer_->LayerPreviewShowing(); }
// frameGeometry includes the window frame, so this is the outer left edge.
bool CPalettes::LayerPaletteLeft(int* left) const {
  if (!layer_ || !left) return false;
  *left = layer_->frameGeometry().left();
  return true;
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

void CPalettes::BrushFormResize() {
  if (brush_) brush_->FormResize();
}
void CPalettes::BrushUpdateView() {
  if (brush_) brush_->UpdateView();
}
void CPalettes::BrushChangeMode() {
  // The control window is refreshed even when the brush palette is gone.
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

void CPalettes::ToolbarUpdateView() {
  if (toolbar_) toolbar_->UpdateView();
}
void CPalettes::ToolbarSetActiveToolAuto() {
  if (toolbar_) toolbar_->SetActiveToolAuto();
}
void CPalettes::ToolbarCheckCursorInside() {
  if (toolbar_) toolbar_->CheckCursorInside();
}

// Sets the eraser only when the host's selectPen flag is off. The toolbar redraws its active tool
// in both cases.
void CPalettes::ToolbarSelectEraserAuto() {
  if (!toolbar_) return;
  if (!toolbar_->Host()->MangaSystem().selectPen) MangaTool().SetBrushEraser();
  toolbar_->SetActiveToolAuto();
}

// The remembered tool is copied back into the global tool before SetActiveTool runs, so the
// toolbar selects that tool.
void CPalettes::ToolbarRestoreRememberedTool() {
  if (!toolbar_) return;
  MangaTool().Copy(toolbar_->rememberedTool);
  toolbar_->SetActiveTool();
}

// True only means a toolbar exists. The index is passed on as given.
bool CPalettes::ToolbarSetActiveTool(int index) {
  if (!toolbar_) return false;
  toolbar_->SetActiveTool(index, false);
  return true;
}

// Only these five palettes are saved, in the order layer, object, brush, brush control, toolbar.
void CPalettes::SaveConfigs() {
  if (layer_) layer_->SaveConfig();
  if (object_) object_->SaveConfig();
  if (brush_) {
    brush_->SaveConfig();
    // The lists are replaced atomically; a list that could not be written is
    // named, so the user knows the old one is still what the next start reads.
    brushSaveFailure.clear();
    // Both list files are tried even when the first fails. If both fail, the message is "Could not
    // save:" followed by the brush.xml path and the brush_size.xml path, one per line.
    if (!brush_->SaveBrushFile()) brushSaveFailure = brush_->SettingsFolder() + u"brush.xml";
    if (!brush_->SaveBrushSizeFile()) {
      if (!brushSaveFailure.empty()) brushSaveFailure += u"\n";
      brushSaveFailure += brush_->SettingsFolder() + u"brush_size.xml";
    }
    if (!brushSaveFailure.empty())
      ShowDialog(ToViewWindow(brush_), u"Could not save:\n" + brushSaveFailure, kDialogWarning, kDialogOk);
  }
  if (brushControl_) brushControl_->SaveConfig();
  if (toolbar_) toolbar_->SaveConfig();
}

void CPalettes::HideAll() {
  if (layer_) layer_->hide();
  if (object_) object_->hide();
  if (brush_) brush_->hide();
  if (brushControl_) brushControl_->hide();
  if (toolbar_) toolbar_->hide();
}

// Maps a Window menu item name to its palette. Null or unknown names give null, which makes
// TogglePalette do nothing and PaletteShown return -1.
TPaletteForm* CPalettes::ByItem(const char* item) const {
  if (!item) return nullptr;
  if (std::strcmp(item, "WindowLayerItem") == 0) return layer_;
  if (std::strcmp(item, "WindowObjectItem") == 0) return object_;
  if (std::strcmp(item, "WindowToolItem") == 0) return toolbar_;
  if (std::strcmp(item, "WindowBrushItem") == 0) return brush_;
  if (std::strcmp(item, "WindowBrushControlItem") == 0) return brushControl_;
  return nullptr;
}

void CPalettes::TogglePalette(const char* item) {
  if (TPaletteForm* f = ByItem(item)) f->ToggleFromMenu();
}

int CPalettes::PaletteShown(const char* item) const {
  const TPaletteForm* f = ByItem(item);
  return f ? (f->isVisible() ? 1 : 0) : -1;
}

// There is no null check, so `hide` must point to at least eight entries, because place 7 is read.
void CPalettes::HideForTab(const bool* hide) {
  if (layer_ && hide[kTabLayer]) layer_->HideForTab();
  if (object_ && hide[kTabObject]) object_->HideForTab();
  if (brush_ && hide[kTabBrush]) brush_->HideForTab();
  if (brushControl_ && hide[kTabBrushControl]) brushControl_->HideForTab();
  if (toolbar_ && hide[kTabToolbar]) toolbar_->HideForTab();
}

// Every existing palette is restored, including ones that were not hidden.
void CPalettes::RestoreFromTab() {
  if (layer_) layer_->RestoreFromTab();
  if (object_) object_->RestoreFromTab();
  if (brush_) brush_->RestoreFromTab();
  if (brushControl_) brushControl_->RestoreFromTab();
  if (toolbar_) toolbar_->RestoreFromTab();
}

void CPalettes::InitWindowPositions() {
  // The order of the reset: navigator, snap, tool options, undo, layer, object,
  // brush, brush control, colour, colour palette, tool bar.
  if (layer_) layer_->InitWindowPos();
  if (object_) object_->InitWindowPos();
  if (brush_) brush_->InitWindowPos();
  if (brushControl_) brushControl_->InitWindowPos();
  if (toolbar_) toolbar_->InitWindowPos();
}

}  // namespace sarn
