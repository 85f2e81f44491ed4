#pragma once
// One complete canvas without a window: a document, its undo history, event hub,
// view and navigator view, with snap, brush and colour state and engine settings of
// its own, so that nothing the main window owns is needed. On top of the wiring the
// canvas, layer and undo commands as plain methods; records it pushes itself carry
// an empty name. A window is a ViewWindow, null when there is none to show on.

#include <memory>
#include <string>

#include "engine/raster/pixel.h"
#include "engine/util/progress.h"
#include "platform/view_surface.h"

namespace sarn {

struct CFilterInfo;
class CMangaAlign;
class CMangaControl;
class CMangaEngine;
class CMangaEvent;
class CMangaNaviView;
class CMangaSystem;
class CMangaUndo;
class CImageViewWin32;
class CMangaView;
class CMobileEventView;
class CMobileUndoView;

class CMangaMobile {
 public:
  // progress is what CanvasResolution reports to (null: none shown).
  explicit CMangaMobile(ProgressCallback progress = nullptr);
  // Frees the eight objects in the reverse order of construction.
  ~CMangaMobile();
  CMangaMobile(const CMangaMobile&) = delete;
  CMangaMobile& operator=(const CMangaMobile&) = delete;

  CMangaAlign* Align = nullptr;
  CMangaControl* Control = nullptr;
  CMangaSystem* System = nullptr;
  // The undo history (named apart from the Undo command).
  CMangaUndo* History = nullptr;
  CMangaEngine* Engine = nullptr;
  CMangaView* View = nullptr;
  CMangaNaviView* NaviView = nullptr;
  CMangaEvent* Event = nullptr;

  // The client size of the view (its display buffers follow it).
  void OnResize(int width, int height);
  void OnResizeNavi(int width, int height);

  // ---- canvas: a new document empties the history and resets mirror and rotation
  bool CanvasNew(int width, int height);
  bool CanvasNew1(int width, int height);
  bool CanvasNew8(int width, int height);
  // A one-layer document of the image's pixels, shown on the window.
  bool CanvasNew(ViewWindow window, const CImageViewWin32& image);
  // 0 left, 1 right, 2 mirror, 3 upside down; other kinds change nothing.
  void CanvasRotate(int kind);
  bool CanvasResize(int width, int height, int anchor);
  bool CanvasResolution(int width, int height);

  // ---- layers (the document operations push their own records)
  void AddLayer32();
  void AddLayer1();
  void AddLayer8();
  void AddLayerFolder();
  void AddLayerText();
  void DeleteLayer();
  void LayerDuplicate();
  void LayerUpper();
  void LayerLower();
  bool CanLayerUpper() const;
  bool CanLayerLower() const;
  bool CanLayerMerge() const;
  // Merges the active layer into the one below; nothing on the bottom layer.
  void LayerMergeDown();
  void LayerMergeFolder();
  // Trims the canvas to the selection; nothing without selected pixels.
  void CanvasCrop();

  // ---- layer properties by index (0 the bottom layer). The setters that record
  // record the layer at that index; an index naming no layer changes nothing.
  void SetLayerVisible(int index, bool visible);
  void SetLayerAlpha(int index, int alpha);
  void SetLayerBlend(int index, int mode);
  void SetLayerColor(int index, TBpp32 color);
  void SetLayerName(int index, const std::u16string& name);
  void SetLayerClipping(int index, bool on);
  void SetLayerLockAlpha(int index, bool on);
  void SetFolderOpen(int index, bool open);
  bool GetFolderOpen(int index) const;
  // The folder depth of the layer.
  int GetLayerIndent(int index) const;
  bool LayerClippable(int index) const;
  bool GetLayerVisible(int index) const;
  int GetLayerAlpha(int index) const;
  int GetLayerBlend(int index) const;
  TBpp32 GetLayerColor(int index) const;
  std::u16string GetLayerName(int index) const;
  bool GetLayerClipping(int index) const;
  bool GetLayerLockAlpha(int index) const;
  // 1, 8 or 32 by the layer's depth, 0 for a folder, -1 for vector and text layers
  // (and for an index naming no layer).
  int GetLayerBpp(int index) const;

  // ---- filters on the active layer inside the selection, one record each (none
  // on a layer kind the filter does not take)
  void FilterGauss(float sigma);
  // Sizes below 1 count as 1.
  void FilterMosaic(int size);
  // 32-bit layers only; saturation and value in percent.
  void FilterHue(int hue, int saturation, int value);
  void FilterLines(int low, int middle, int high);
  // 0 grey by luma (32-bit only), 1 clouds, 2 sand; other kinds leave the pixels
  // but still record.
  void FilterSimple(int kind);

  // ---- previews on the view's filter work copy (no record)
  void SetFilterInfoPreview(CFilterInfo* info);
  void FilterGaussPreview(float sigma);
  void FilterMosaicPreview(int size);
  void FilterHuePreview(int hue, int saturation, int value);
  void FilterLinesPreview(int low, int middle, int high);

  // ---- transform of the active layer's selected part: 0 affine, 1 four corners by
  // the mesh mapping, 2 four corners by the perspective mapping
  void BeginSelectTransform(int kind);
  // True when a transform was running and is now undone.
  bool CancelSelectTransform();
  // Commits a running transform with the given sampling; the transform mode (0)
  // when none runs.
  int DoneSelectTransform(int mode);

  // Draws the marching ants of a non-empty selection on the window.
  void OnAnts(ViewWindow window);

  // The gamma of a levels control's three arrow positions: 0 with the middle at low,
  // 1 centred, towards 5 at high + 1.
  static double Gamma(int low, int middle, int high);

  // ---- undo: the type of the record undone or redone, -1 when there was none
  int Undo(ViewWindow window);
  int Redo(ViewWindow window);
  bool CanUndo() const;
  bool CanRedo() const;

 private:
  bool NewCanvas(int width, int height, int type);
  // The selection mask when something is selected, else null; *rect the area to
  // filter (the mask's allocated area, moved by the layer's offsets when shift).
  CFilterInfo FilterSetup(bool shift) const;
  void PushUndoLayerProp(int index);
  ProgressCallback progress_;
  std::unique_ptr<CMobileEventView> eventView_;
  std::unique_ptr<CMobileUndoView> undoView_;
};

}  // namespace sarn
