/*
 * Declares CPalettes, the CPaletteLinks implementation that creates the five palette windows and
 * deletes them when it is destroyed. The accessors return a window or null, because each window is
 * tracked by a QPointer. Copying is disabled, since two copies would delete the same windows.
 * brushSaveFailure is rebuilt by each SaveConfigs run and holds the paths of the brush list files
 * that failed to save, one per line.
 */
#pragma once
// The palette windows the main window creates at start-up, in their fixed order,
// and the links through which it refreshes them.

#include <QPointer>

#include "app/palettes/form_brush.h"
#include "app/palettes/form_brush_control.h"
#include "app/palettes/form_layer.h"
#include "app/palettes/form_object.h"
#include "app/palettes/form_toolbar.h"
#include "app/palettes/palette_links.h"

class QWidget;

namespace sarn {

class IPaletteHost;
class TPaletteForm;

// Links it does not override, such as colour and navigator, keep their empty defaults from
// CPaletteLinks.
class CPalettes final : public CPaletteLinks {
 public:
  CPalettes(IPaletteHost* host, QWidget* mainWindow);
  ~CPalettes() override;
  CPalettes(const CPalettes&) = delete;
  CPalettes& operator=(const CPalettes&) = delete;

  // Each accessor may return null after its window has been destroyed.
  TFormLayer* Layer() const { return layer_; }
  TFormObject* Object() const { return object_; }
  TFormToolbar* Toolbar() const { return toolbar_; }
  TFormBrush* Brush() const { return brush_; }
  TFormBrushControl* BrushControl() const { return brushControl_; }

  void LayerUpdateView() override;
  void LayerUpdateControl() override;
  void LayerFormResize() override;
  void LayerUpdateStatus() override;
  void LayerShowActiveTop() override;
  void LayerAutoScroll() override;
  void LayerCheckCursorInside() override;
  int LayerPreviewIndex() override;
  bool LayerPreviewShowing() override;
  bool LayerPaletteLeft(int* left) const override;
  void ObjectUpdateView() override;
  void ObjectFormResize() override;
  void ObjectAutoScroll() override;
  void ObjectCheckCursorInside() override;
  void ObjectSetClipboardCopy() override;
  void ObjectSetClipboardCut() override;
  void ObjectPasteClipboard() override;
  bool ObjectClipboardIsVector() override;
  void ObjectChangeCutState() override;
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
  void BrushControlTakeBrushSize() override;
  void BrushControlFormResize() override;
  void BrushControlUpdateView() override;
  void BrushControlUpdateCaption(int value) override;
  void BrushControlCheckCursorInside() override;
  // Why the brush list file could not be saved at exit ("" when it was).
  std::u16string brushSaveFailure;
  void ToolbarUpdateView() override;
  void ToolbarSetActiveToolAuto() override;
  void ToolbarCheckCursorInside() override;
  void ToolbarSelectEraserAuto() override;
  void ToolbarRestoreRememberedTool() override;
  void SaveConfigs() override;
  void HideAll() override;
  void TogglePalette(const char* item) override;
  int PaletteShown(const char* item) const override;
  void HideForTab(const bool* hideChoices) override;
  void RestoreFromTab() override;
  void InitWindowPositions() override;
  bool ToolbarSetActiveTool(int index) override;

 private:
  // Looks up a Window menu item name and returns null for null or unknown names.
  TPaletteForm* ByItem(const char* item) const;

  // Each pointer reads null once its window is deleted; every forwarding method relies on this
  // check.
  QPointer<TFormLayer> layer_;
  QPointer<TFormObject> object_;
  QPointer<TFormToolbar> toolbar_;
  QPointer<TFormBrush> brush_;
  QPointer<TFormBrushControl> brushControl_;
};

}  // namespace sarn
