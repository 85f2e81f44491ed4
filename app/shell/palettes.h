/*
 * The main window's set of palette forms and its answer to CPaletteLinks. Each form is kept in a
 * guarded pointer and handed out through a getter. The link overrides are named after the palette
 * they serve, such as Layer, Object, Brush, Navi or Toolbar, and a few cover the whole set:
 * hiding, toggling, tab hiding and saving settings. Built once with the palette host and the main
 * window. Copying is deleted, and the object owns a text-layer bridge alone.
 */
#pragma once
// The palette windows the main window creates at start-up, in their fixed order,
// and the links through which it refreshes them.

#include <QPointer>

#include <memory>

#include "app/tools/form_align.h"
#include "app/brushes/form_brush.h"
#include "app/tools/form_bg_color.h"
#include "app/brushes/form_brush_control.h"
#include "app/tools/form_color.h"
#include "app/tools/form_palette.h"
#include "app/tools/form_control.h"
#include "app/tools/form_undo.h"
#include "app/layers/form_layer.h"
#include "app/tools/form_navi.h"
#include "app/objects/form_object.h"
#include "app/tools/form_toolbar.h"
#include "app/palettes/palette_links.h"
#include "app/shell/text_layer_bridge.h"

// Only a pointer to the main window passes through this header, so a forward declaration is
// enough.
class QWidget;

namespace sarn {

// Both are used only as pointers here, as the constructor's host and the lookup's result.
class IPaletteHost;
class TPaletteForm;

// Final, so the virtual link calls below have no further overrides to reach.
class CPalettes final : public CPaletteLinks {
 public:
  CPalettes(IPaletteHost* host, QWidget* mainWindow);
  ~CPalettes() override;
  // The unique_ptr member already rules out copying; deleting both operations states it for the
  // whole class.
  CPalettes(const CPalettes&) = delete;
  CPalettes& operator=(const CPalettes&) = delete;

  // Each getter turns a QPointer into a raw pointer, which is null once Qt has deleted that form,
  // so callers must test it before use.
  TFormLayer* Layer() const { return layer_; }
  TFormObject* Object() const { return object_; }
  TFormToolbar* Toolbar() const { return toolbar_; }
  TFormBrush* Brush() const { return brush_; }
  TFormBrushControl* BrushControl() const { return brushControl_; }
  TFormColor* Color() const { return color_; }
  TFormPalette* Palette() const { return palette_; }
  TFormBgColor* BgColor() const { return bgColor_; }
  TFormNavi* Navi() const { return navi_; }
  TFormAlign* AlignForm() const { return align_; }
  TFormControl* Control() const { return control_; }
  TFormUndo* Undo() const { return undo_; }

  // The CPaletteLinks overrides begin here. The name prefix tells which palette a call is meant
  // for; the public save-failure strings sit among them.
  void LayerUpdateView() override;
  void LayerUpdateControl() override;
  void LayerFormResize() override;
  void LayerUpdateStatus() override;
  void LayerShowActiveTop() override;
  void LayerAutoScroll() override;
  void LayerCheckCursorInside() override;
  int LayerPreviewIndex() override;
  bool LayerPreviewShowing() override;
  // Gives its answer in two parts: the bool result, and the value written through `left`.
  bool LayerPaletteLeft(int* left) const override;
  bool LayerRunAction(const char* action) override;
  void ShowCommandKey(const char* action, const QKeySequence& key) override;
  void LayerPopupHalftone(int layerIndex) override;
  void LayerPopupProp(int layerIndex) override;
  void ObjectUpdateView() override;
  void ObjectFormResize() override;
  void ObjectAutoScroll() override;
  void ObjectCheckCursorInside() override;
  void ObjectSetClipboardCopy() override;
  void ObjectSetClipboardCut() override;
  void ObjectPasteClipboard() override;
  bool ObjectClipboardIsVector() override;
  void ObjectChangeCutState() override;
  void ObjectDeleteItemClick() override;
  void ObjectAddText(int x, int y) override;
  void ObjectPopupProp(int index) override;
  void BrushFormResize() override;
  void BrushUpdateView() override;
  void BrushChangeMode() override;
  void BrushAutoScroll() override;
  void BrushCheckCursorInside() override;
  void BrushPrev() override;
  void BrushNext() override;
  void BrushLarge() override;
  void BrushSmall() override;
  void BrushDropScript(const std::u16string& path) override;
  bool BrushPropPopupTexture() override;
  bool BrushPatternCurrent() const override;
  void BrushControlTakeBrushSize() override;
  void BrushControlFormResize() override;
  void BrushControlUpdateView() override;
  void BrushControlUpdateCaption(int value) override;
  void BrushControlCheckCursorInside() override;
  // Why the brush list file could not be saved at exit ("" when it was).
  std::u16string brushSaveFailure;
  void ColorUpdateView() override;
  void ColorOnSpoit() override;
  void PaletteCheckCursorInside() override;
  void PaletteUpdateCombo() override;
  int ColorPickerType() const override;
  void ColorSetPickerType(int type) override;
  void ColorPickerSlots(int kind) override;
  int PaletteLocked() const override;
  void PaletteToggleLock() override;
  // Takes the paper colour as one 32-bit word and returns an int result.
  int BgColorExecute(uint32_t paperWord) override;
  // Why a swatch file could not be saved at exit ("" when all were).
  std::u16string paletteSaveFailure;
  void NaviUpdateView() override;
  void NaviFormResize() override;
  void NaviUpdateToolbar() override;
  void NaviUpdateControl() override;
  void NaviCheckDirty() override;
  void NaviFpsCaption(int ms) override;
  void NaviClearCaption() override;
  void NaviAddLog() override;
  void AlignUpdateControl() override;
  void AlignUpdateView() override;
  CMangaAlign* Align() override;
  void ControlUpdateView() override;
  void ControlSetFillWidth() override;
  bool ControlTextAA() const override;
  void UndoUpdateControl() override;
  void ToolbarUpdateView() override;
  void ToolbarSetActiveToolAuto() override;
  void ToolbarReselectTool() override;
  void ToolbarCheckCursorInside() override;
  void ToolbarSelectEraserAuto() override;
  void ToolbarRestoreRememberedTool() override;
  void SaveConfigs() override;
  void HideAll() override;
  void TogglePalette(const char* item) override;
  int PaletteShown(const char* item) const override;
  // Takes an array of choices, one flag per option, and is named as the partner of RestoreFromTab.
  void HideForTab(const bool* hideChoices) override;
  void RestoreFromTab() override;
  void InitWindowPositions() override;
  bool ToolbarSetActiveTool(int index) override;

 private:
  // The lookup behind the methods that take an item string, giving the palette through its shared
  // TPaletteForm base.
  TPaletteForm* ByItem(const char* item) const;

  // QPointer is used rather than a plain pointer. It clears itself when the widget it watches is
  // destroyed, so none of these fields can dangle.
  QPointer<TFormNavi> navi_;
  QPointer<TFormAlign> align_;
  QPointer<TFormLayer> layer_;
  QPointer<TFormObject> object_;
  // The layer palette's road to the object palette's text dialog.
  std::unique_ptr<CTextLayerBridge> textLayer_;
  QPointer<TFormToolbar> toolbar_;
  QPointer<TFormBrush> brush_;
  QPointer<TFormBrushControl> brushControl_;
  QPointer<TFormColor> color_;
  QPointer<TFormPalette> palette_;
  QPointer<TFormBgColor> bgColor_;
  QPointer<TFormControl> control_;
  QPointer<TFormUndo> undo_;
};

}  // namespace sarn
