#pragma once
// What the main window asks of the palette windows when it refreshes them. Each
// method is one palette operation; the palettes answer by overriding them. Until a
// palette exists its operations do nothing.

#include <cstdint>
#include <string>

class QKeySequence;

namespace sarn {

class CMangaAlign;

class CPaletteLinks {
 public:
  virtual ~CPaletteLinks() = default;

  // Layer palette.
  virtual void LayerUpdateView() {}
  virtual void LayerUpdateControl() {}
  virtual void LayerFormResize() {}
  virtual void LayerUpdateStatus() {}
  virtual void LayerShowActiveTop() {}
  virtual void LayerAutoScroll() {}
  virtual void LayerCheckCursorInside() {}
  // The layer under the palette's cursor for the canvas hover preview (-1 none).
  virtual int LayerPreviewIndex() { return -1; }
  virtual bool LayerPreviewShowing() { return false; }
  // The layer palette's left edge, for the object palette's default place (false
  // while there is no layer palette); the halftone settings of a layer.
  virtual bool LayerPaletteLeft(int* /*left*/) const { return false; }
  virtual void LayerPopupHalftone(int /*layerIndex*/) {}
  // The property dialog of a layer (the text dialog for a text layer).
  virtual void LayerPopupProp(int /*layerIndex*/) {}
  // A main-window layer action ("ActionLayerDup", ...) run by the layer palette;
  // false when the palette has no such command.
  virtual bool LayerRunAction(const char* /*action*/) { return false; }
  // The key of a main-window command ("ActionLayerAdd1", "ActionBrushNext", ...),
  // shown beside the palettes' menu items that run the same command.
  virtual void ShowCommandKey(const char* /*action*/, const QKeySequence& /*key*/) {}
  // Object palette.
  virtual void ObjectUpdateView() {}
  virtual void ObjectFormResize() {}
  virtual void ObjectAutoScroll() {}
  virtual void ObjectCheckCursorInside() {}
  // The Edit menu on vector layers: the selected objects go to the clipboard as a
  // copy or a cut, or the clipboard's objects are pasted; whether the clipboard
  // holds objects; the cut marks follow the clipboard after a raster copy.
  virtual void ObjectSetClipboardCopy() {}
  virtual void ObjectSetClipboardCut() {}
  virtual void ObjectPasteClipboard() {}
  virtual bool ObjectClipboardIsVector() { return false; }
  virtual void ObjectChangeCutState() {}
  // The Edit menu's Clear on a vector layer; the canvas's text tool placing a text
  // at image (x, y); the property dialog of object index (-1 none).
  virtual void ObjectDeleteItemClick() {}
  virtual void ObjectAddText(int /*x*/, int /*y*/) {}
  virtual void ObjectPopupProp(int /*index*/) {}
  // Brush palette.
  virtual void BrushFormResize() {}
  virtual void BrushUpdateView() {}
  virtual void BrushChangeMode() {}
  virtual void BrushAutoScroll() {}
  virtual void BrushCheckCursorInside() {}
  // The main window's brush actions.
  virtual void BrushPrev() {}
  virtual void BrushNext() {}
  virtual void BrushLarge() {}
  virtual void BrushSmall() {}
  // A brush script opened through the main window.
  virtual void BrushDropScript(const std::u16string& /*path*/) {}
  // The pattern fill panel for the active pattern; whether a pattern is active.
  virtual bool BrushPropPopupTexture() { return false; }
  virtual bool BrushPatternCurrent() const { return false; }
  // Brush control window: the size slider takes the current brush's size.
  virtual void BrushControlTakeBrushSize() {}
  virtual void BrushControlFormResize() {}
  virtual void BrushControlUpdateView() {}
  virtual void BrushControlUpdateCaption(int /*value*/) {}
  virtual void BrushControlCheckCursorInside() {}
  // Colour palette and colour-palette window.
  virtual void ColorUpdateView() {}
  virtual void ColorOnSpoit() {}
  virtual void PaletteCheckCursorInside() {}
  // The swatch palette's slot list shows the slots' names anew.
  virtual void PaletteUpdateCombo() {}
  // The colour picker's layout (0 bar, 1 wheel; -1 no colour window): setting it
  // re-lays the picker out.
  virtual int ColorPickerType() const { return -1; }
  virtual void ColorSetPickerType(int /*type*/) {}
  // The picker's slots follow the colours: 0 reset (foreground first), 1 swapped.
  virtual void ColorPickerSlots(int /*kind*/) {}
  // The swatch palette's lock (-1 no swatch palette).
  virtual int PaletteLocked() const { return -1; }
  virtual void PaletteToggleLock() {}
  // The paper colour dialog, loaded with the paper colour and shown modally; while
  // open it writes the picked colour into the active document. 1 OK, 0 cancelled
  // (the colour was put back), -1 there is no dialog.
  virtual int BgColorExecute(uint32_t /*paperWord*/) { return -1; }
  // Navigator.
  virtual void NaviUpdateView() {}
  virtual void NaviFormResize() {}
  virtual void NaviUpdateToolbar() {}
  virtual void NaviUpdateControl() {}
  virtual void NaviCheckDirty() {}
  virtual void NaviFpsCaption(int /*ms*/) {}
  virtual void NaviClearCaption() {}
  virtual void NaviAddLog() {}
  // Snap palette; it owns the snap state every document points to (none until it
  // exists).
  virtual void AlignUpdateControl() {}
  virtual void AlignUpdateView() {}
  virtual CMangaAlign* Align() { return nullptr; }
  // Tool-option palette.
  virtual void ControlUpdateView() {}
  virtual void ControlSetFillWidth() {}
  // The text tool's anti-aliasing option (on until the tool-option palette exists).
  virtual bool ControlTextAA() const { return true; }
  // Tool palette: redraw; show the current tool as active without remembering it.
  virtual void ToolbarUpdateView() {}
  virtual void ToolbarSetActiveToolAuto() {}
  // The current tool selected again, as the user would (after settings it reads
  // changed).
  virtual void ToolbarReselectTool() {}
  virtual void ToolbarCheckCursorInside() {}
  // The pen turned over: the eraser becomes the current tool, shown as active
  // without being remembered; turned back: the remembered tool comes back and is
  // remembered again. Both redraw the brush palette.
  virtual void ToolbarSelectEraserAuto() {}
  virtual void ToolbarRestoreRememberedTool() {}
  // Undo palette.
  virtual void UndoUpdateControl() {}

  // At the main window's close: every palette puts its section into the
  // configuration store (in the fixed order undo, navigator, layer, project,
  // object, text object, brush with its list files, brush control, align, tool
  // options, colour, colour-palette window, tools, new-canvas, PSD and web export
  // dialogs), and later the palettes are hidden.
  virtual void SaveConfigs() {}
  virtual void HideAll() {}

  // The Window menu: toggles the palette of that menu item (shown when hidden,
  // hidden when shown, the wish following); whether it is shown (-1: no such
  // palette yet).
  virtual void TogglePalette(const char* /*item*/) {}
  virtual int PaletteShown(const char* /*item*/) const { return -1; }
  // The temporary hide: the palettes whose hide choice is set (the twelve choices in
  // their saved order) are hidden; the restore gives every palette its wish.
  virtual void HideForTab(const bool* /*hideChoices*/) {}
  virtual void RestoreFromTab() {}
  // Every palette back to its default place, shown.
  virtual void InitWindowPositions() {}
  // A tool chosen by the user (Tool menu, keys): through the tool bar; false while
  // there is no tool bar.
  virtual bool ToolbarSetActiveTool(int /*index*/) { return false; }
};

}  // namespace sarn
