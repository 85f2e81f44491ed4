/*
 * Implements CMangaMobile, a headless facade that owns a document engine together with its view,
 * navigator view, undo history, brush control, system settings and event hub. It forwards canvas,
 * layer, filter, transform and undo commands to those objects. Most document changes push an undo
 * record to History first and then mark the view dirty, and each filter brackets its pixel work
 * between EventFilterBefore and EventFilterAfter. CMobileUndoView is the IUndoView passed to undo
 * and redo, and it redraws on the window the last Undo or Redo stored. The destructor commits any
 * open stroke, then deletes the raw-owned objects in reverse order of creation.
 */
#include "engine/headless/manga_mobile.h"

#include <cmath>

#include "engine/brush/manga_control.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/document/undo_redo_act.h"
#include "engine/document/undo_view.h"
#include "engine/filters/filter_argb.h"
#include "engine/filters/filter_color.h"
#include "engine/filters/filter_info.h"
#include "engine/filters/filter_mono.h"
#include "engine/filters/gauss_blur.h"
#include "engine/filters/mosaic.h"
#include "engine/filters/tone_table.h"
#include "engine/filters/value_noise.h"
#include "engine/headless/mobile_event_view.h"
#include "engine/raster/image_view_win32.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_tool.h"
#include "engine/ops/event_canvas.h"
#include "engine/ops/event_layer_move.h"
#include "engine/ops/event_layer_stack.h"
#include "engine/ops/event_material.h"
#include "engine/ops/region_grow.h"
#include "engine/util/tick.h"
#include "engine/palettes/manga_navi_view.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_event.h"
#include "engine/view/manga_view_filter.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
#include "engine/view/update_view_state.h"

namespace sarn {

// What an undo or redo asks of the canvas: redraws on the window given to the call,
// and after pixels were put back the refresh of the layer and of the before-stroke
// copy the next stroke records against.
class CMobileUndoView final : public IUndoView {
 public:
  explicit CMobileUndoView(CMangaView* view) : view_(view) {}
  // Stored by Undo and Redo before each call; null until the first of them runs.
  ViewWindow window = nullptr;

  void AddDirty() override { view_->AddDirty(); }
  void UpdateView() override { view_->UpdateView(window); }
  // Redraws only the given rectangle, using the default update state.
  void UpdateViewPart(int x, int y, int w, int h) override {
    CUpdateViewState st = CUpdateViewState::Default();
    view_->UpdateViewPart(window, x, y, w, h, st);
  }
  void SetViewCenter() override { view_->SetViewCenter(); }
  // A rect is in layer coordinates. The layer, and the before-stroke copy if the layer is active,
  // refresh that area, and the view dirties it shifted by the layer's offset: a rect at (10, 20)
  // on a layer offset by (100, 0) dirties (110, 20). Without a rect, the whole layer refreshes,
  // the copy refreshes only when active is also set, and the whole view is dirtied.
  void LayerEdit(CMangaLayer* layer, const NRECT* rect, bool active) override {
    CMangaEngine* doc = view_->document;
    if (!layer || !doc) return;
    if (rect) {
      layer->OnUpdate(rect->x, rect->y, rect->width, rect->height);
      if (layer == doc->ActiveLayer()) doc->UpdateCopy(rect->x, rect->y, rect->width, rect->height);
      view_->AddDirty(rect->x + layer->ofsx, rect->y + layer->ofsy, rect->width, rect->height);
    } else {
      layer->OnUpdate();
      if (active && layer == doc->ActiveLayer()) doc->UpdateCopy();
      view_->AddDirty();
    }
    // In both cases the document is marked modified and the layer is told it was edited.
    doc->modified = true;
    layer->Edit();
  }
  // Nobody to tell without a window.
  void Message(const std::u16string&) override {}

 private:
  CMangaView* view_;
};

// The order follows the dependencies. The engine takes Align and System, the view takes the
// engine, both adapter views take the view, and Event takes all of them. The facade starts with a
// 500 x 700 32-bit canvas.
CMangaMobile::CMangaMobile(ProgressCallback progress) : progress_(progress) {
  Align = new CMangaAlign;
  Control = new CMangaControl;
  System = new CMangaSystem;
  History = new CMangaUndo;
  Engine = new CMangaEngine(Align, System);
  Engine->Initialize(500, 700, kLayer32bpp);
  // Every canvas change here is followed by UpdateCopy, keeping the before-stroke copy in step
  // with the pixels.
  Engine->UpdateCopy();
  View = new CMangaView;
  View->Initialize(Engine);
  NaviView = new CMangaNaviView;
  NaviView->OnResize(View, 128, 128, true);
  eventView_ = std::make_unique<CMobileEventView>(View, nullptr);
  undoView_ = std::make_unique<CMobileUndoView>(View);
  Event = new CMangaEvent;
  // The event hub is given the process-wide tool from MangaTool, so tool changes made through it
  // are shared outside this facade.
  Event->Initialize(eventView_.get(), Engine, &MangaTool(), History, Control, nullptr);
  // Grid, rulers and bezier drawing start switched off.
  System->grid.gridShow = false;
  System->rulerShow = false;
  Control->bezier = 0;
}

CMangaMobile::~CMangaMobile() {
  // A stroke still open is committed while its document exists.
  Event->InitStates(true);
  // Event goes first because it holds pointers to the other objects.
  delete Event;
  delete NaviView;
  delete View;
  delete Engine;
  delete History;
  delete System;
  delete Control;
  delete Align;
}

void CMangaMobile::OnResize(int width, int height) { View->event->OnResize(width, height); }
void CMangaMobile::OnResizeNavi(int width, int height) { NaviView->OnResize(View, width, height, true); }

// Clears the history first, since its steps belong to the old canvas. It also resets mirroring and
// rotation. The copy update and dirty mark run even when Initialize fails, and its result is
// returned.
bool CMangaMobile::NewCanvas(int width, int height, int type) {
  History->Clear();
  const bool ok = Engine->Initialize(width, height, type);
  Engine->UpdateCopy();
  View->info->mirrorX = 1.0;
  View->info->SetRot(0);
  View->AddDirty();
  return ok;
}

bool CMangaMobile::CanvasNew(int width, int height) { return NewCanvas(width, height, kLayer32bpp); }
bool CMangaMobile::CanvasNew1(int width, int height) { return NewCanvas(width, height, kLayer1bpp); }
bool CMangaMobile::CanvasNew8(int width, int height) { return NewCanvas(width, height, kLayer8bpp); }

// Takes the image as a CImage32 and, unlike the sized forms, redraws at once on the given window.
bool CMangaMobile::CanvasNew(ViewWindow window, const CImageViewWin32& image) {
  History->Clear();
  const bool ok = Engine->SetImage(static_cast<const CImage32&>(image));
  Engine->UpdateCopy();
  View->info->mirrorX = 1.0;
  View->info->SetRot(0);
  View->AddDirty();
  View->UpdateView(window);
  return ok;
}

void CMangaMobile::CanvasRotate(int kind) {
  // The record's rotation kind and the engine's, as the document commands use them.
  static constexpr int kRecorded[4] = {1, 0, 3, 4};
  static constexpr int kEngine[4] = {1, 0, 2, 3};
  double cx = 0.0, cy = 0.0;
  // The centre is read before the rotation and written back afterwards with the same coordinates.
  View->GetViewCenter(&cx, &cy);
  if (kind >= 0 && kind < 4) {
    History->PushUndoRotate(kUndoRotate, kRecorded[kind], "");
    Engine->Rotate(kEngine[kind], nullptr);
    Engine->UpdateCopy();
    View->AddDirty();
  }
  View->SetViewCenter(cx, cy);
}

bool CMangaMobile::CanvasResize(int width, int height, int anchor) {
  // The whole engine is recorded first, and the record is kept even if the resize fails.
  History->PushUndoCore(Engine, "");
  const bool ok = Engine->Resize(width, height, anchor, nullptr);
  Engine->UpdateCopy();
  View->AddDirty();
  return ok;
}

bool CMangaMobile::CanvasResolution(int width, int height) {
  History->PushUndoCore(Engine, "");
  // Resamples with the progress callback given to the constructor.
  const bool ok = Engine->Resample(width, height, progress_);
  Engine->UpdateCopy();
  View->AddDirty();
  return ok;
}

// The depths passed to EventLayerAdd are 32, 1 and 8; 0 adds a folder and -2 adds a text layer.
void CMangaMobile::AddLayer32() { EventLayerAdd(Event, 32); }
void CMangaMobile::AddLayer1() { EventLayerAdd(Event, 1); }
void CMangaMobile::AddLayer8() { EventLayerAdd(Event, 8); }
void CMangaMobile::AddLayerFolder() { EventLayerAdd(Event, 0); }
void CMangaMobile::AddLayerText() { EventLayerAdd(Event, -2); }
void CMangaMobile::DeleteLayer() { EventLayerRemove(Event); }
void CMangaMobile::LayerDuplicate() { EventLayerDuplicate(Event); }

void CMangaMobile::LayerUpper() { EventLayerInsertUpper(Event); }
void CMangaMobile::LayerLower() { EventLayerInsertLower(Event); }
bool CMangaMobile::CanLayerUpper() const { return Engine->CanLayerUpper(); }
bool CMangaMobile::CanLayerLower() const { return Engine->CanLayerLower(); }
bool CMangaMobile::CanLayerMerge() const { return Engine->CanCombineLayer(); }

void CMangaMobile::LayerMergeDown() {
  const int index = Engine->ActiveIndex();
  // Merges the active layer into the one below it, so index 0, with nothing below, does nothing.
  if (Engine->layers.Count() == 0 || index < 1) return;
  const CMangaLayer* upper = Engine->LayerAt(index);
  const CMangaLayer* lower = Engine->LayerAt(index - 1);
  // Layers that cannot be merged (kinds, folders, a lock) keep no step: its undo
  // would put back a layer the merge never took.
  if (!upper || !lower || !Engine->CanCombineLayer()) return;
  // Nothing is changed if the record cannot be pushed.
  if (!History->PushUndoLayerMerge(upper, index, lower, index - 1, false, "")) return;
  // A merge that ran short left both layers as they were: its step goes again.
  if (!Engine->CombineLower(index)) {
    History->WithdrawLastPush();
    return;
  }
  View->AddDirty();
}

void CMangaMobile::LayerMergeFolder() {
  // Records the whole engine, then combines the folder.
  History->PushUndoCore(Engine, "");
  Engine->CombineFolder();
}

void CMangaMobile::CanvasCrop() {
  const CMangaSelect* sel = Engine->ActiveSelect();
  // Acts only when a selection with tiles exists; the record is pushed, then the trim runs through
  // the event hub.
  if (!sel || !HasTile(sel->mask)) return;
  History->PushUndoCore(Engine, "");
  EventTrim(Event, nullptr);
}

// ---------------------------------------------------------------- layer properties

void CMangaMobile::PushUndoLayerProp(int index) {
  // The record names the layer it was taken from, so undo restores that layer.
  History->PushUndoLayerProp(index, Engine->LayerAt(index)->GetProp(), "");
}

void CMangaMobile::SetLayerVisible(int index, bool visible) {
  CMangaLayer* layer = Engine->LayerAt(index);
  if (!layer) return;
  // Visibility is changed without an undo record, unlike the other property setters below.
  layer->visible = visible;
  View->AddDirty();
}

void CMangaMobile::SetLayerAlpha(int index, int alpha) {
  CMangaLayer* layer = Engine->LayerAt(index);
  if (!layer) return;
  PushUndoLayerProp(index);
  // Only the low 8 bits are kept: 300 becomes 44.
  layer->alpha = static_cast<uint8_t>(alpha & 0xFF);
  View->AddDirty();
}

void CMangaMobile::SetLayerBlend(int index, int mode) {
  CMangaLayer* layer = Engine->LayerAt(index);
  if (!layer) return;
  PushUndoLayerProp(index);
  layer->mode = mode;
  View->AddDirty();
}

void CMangaMobile::SetLayerColor(int index, TBpp32 color) {
  CMangaLayer* layer = Engine->LayerAt(index);
  if (!layer) return;
  PushUndoLayerProp(index);
  // Colour, name and alpha lock are changed without asking for a redraw.
  layer->color = color;
}

void CMangaMobile::SetLayerName(int index, const std::u16string& name) {
  CMangaLayer* layer = Engine->LayerAt(index);
  if (!layer) return;
  PushUndoLayerProp(index);
  layer->name = name;
}

void CMangaMobile::SetLayerClipping(int index, bool on) {
  CMangaLayer* layer = Engine->LayerAt(index);
  if (!layer) return;
  PushUndoLayerProp(index);
  layer->clipping = on;
  View->AddDirty();
}

void CMangaMobile::SetLayerLockAlpha(int index, bool on) {
  CMangaLayer* layer = Engine->LayerAt(index);
  if (!layer) return;
  PushUndoLayerProp(index);
  layer->protectAlpha = on;
}

void CMangaMobile::SetFolderOpen(int index, bool open) {
  if (CMangaLayer* layer = Engine->LayerAt(index)) layer->SetOpenFolder(open);
}
bool CMangaMobile::GetFolderOpen(int index) const {
  const CMangaLayer* layer = Engine->LayerAt(index);
  return layer && layer->OpenFolder();
}
// 0 for an index that has no layer.
int CMangaMobile::GetLayerIndent(int index) const { return Engine->LayerAt(index) ? Engine->GetLevel(index) : 0; }
bool CMangaMobile::LayerClippable(int index) const { return Engine->LayerAt(index) && Engine->Clippable(index); }

bool CMangaMobile::GetLayerVisible(int index) const {
  const CMangaLayer* layer = Engine->LayerAt(index);
  return layer && layer->visible;
}
int CMangaMobile::GetLayerAlpha(int index) const {
  const CMangaLayer* layer = Engine->LayerAt(index);
  return layer ? layer->alpha : 0;
}
int CMangaMobile::GetLayerBlend(int index) const {
  const CMangaLayer* layer = Engine->LayerAt(index);
  return layer ? layer->mode : 0;
}
TBpp32 CMangaMobile::GetLayerColor(int index) const {
  const CMangaLayer* layer = Engine->LayerAt(index);
  return layer ? layer->color : TBpp32();
}
std::u16string CMangaMobile::GetLayerName(int index) const {
  const CMangaLayer* layer = Engine->LayerAt(index);
  return layer ? layer->name : std::u16string();
}
bool CMangaMobile::GetLayerClipping(int index) const {
  const CMangaLayer* layer = Engine->LayerAt(index);
  return layer && layer->clipping;
}
bool CMangaMobile::GetLayerLockAlpha(int index) const {
  const CMangaLayer* layer = Engine->LayerAt(index);
  return layer && layer->protectAlpha;
}

// -1 for no layer or a kind outside these four; a folder gives 0.
int CMangaMobile::GetLayerBpp(int index) const {
  const CMangaLayer* layer = Engine->LayerAt(index);
  if (!layer) return -1;
  switch (layer->type) {
    case kLayer1bpp: return 1;
    case kLayer8bpp: return 8;
    case kLayer32bpp: return 32;
    case kLayerFolder: return 0;
    default: return -1;
  }
}

// ---------------------------------------------------------------- filters

CFilterInfo CMangaMobile::FilterSetup(bool shift) const {
  // The active layer must exist, since it is read without a check; every filter here checks it
  // before calling.
  CFilterInfo info;
  const CMangaLayer* layer = Engine->ActiveLayer();
  const CMangaSelect* sel = Engine->ActiveSelect();
  info.ofsx = layer->ofsx;
  info.ofsy = layer->ofsy;
  // With a selection, the area is the mask's allocated rectangle in canvas coordinates, moved into
  // layer coordinates when shift is set: (300, 200) on a layer offset by (100, 50) becomes (200,
  // 150). Without a selection, the area is the whole layer, taken from the 32-bit image on 32-bit
  // layers and from the 8-bit image otherwise.
  if (sel && HasTile(sel->mask)) {
    info.mask = &sel->mask;
    info.rect = sel->mask.AllocatedRect();
    if (shift) {
      info.rect.x -= layer->ofsx;
      info.rect.y -= layer->ofsy;
    }
  } else {
    const int w = layer->type == kLayer32bpp ? layer->img32.Width() : layer->img8.Width();
    const int h = layer->type == kLayer32bpp ? layer->img32.Height() : layer->img8.Height();
    info.rect = NRECT(0, 0, w, h);
  }
  return info;
}

void CMangaMobile::FilterGauss(float sigma) {
  CMangaLayer* layer = Engine->ActiveLayer();
  if (!layer || (layer->type != kLayer32bpp && layer->type != kLayer8bpp)) return;
  CFilterInfo info = FilterSetup(true);
  EventFilterBefore(Event, "");
  if (layer->type == kLayer32bpp) {
    GaussBlurAuto(&info, layer->img32, sigma);
  } else {
    GaussBlurAuto(&info, layer->img8, sigma);
  }
  EventFilterAfter(Event);
}

void CMangaMobile::FilterMosaic(int size) {
  CMangaLayer* layer = Engine->ActiveLayer();
  if (!layer || (layer->type != kLayer32bpp && layer->type != kLayer8bpp)) return;
  // A cell needs at least one pixel.
  if (size < 1) size = 1;
  CFilterInfo info = FilterSetup(true);
  EventFilterBefore(Event, "");
  if (layer->type == kLayer32bpp) {
    CImageTile32 copy;
    // Mosaic reads from the copy and writes into the layer. If the copy fails, the filter is
    // skipped but the before and after bracket still runs.
    if (copy.Copy(layer->img32)) Mosaic(&info, copy, layer->img32, size, size, 1);
  } else {
    CImageTile8 copy;
    if (copy.Copy(layer->img8)) Mosaic(&info, copy, layer->img8, size, size, 1);
  }
  EventFilterAfter(Event);
}

void CMangaMobile::FilterHue(int hue, int saturation, int value) {
  CMangaLayer* layer = Engine->ActiveLayer();
  if (!layer || layer->type != kLayer32bpp) return;
  CFilterInfo info = FilterSetup(false);
  EventFilterBefore(Event, "");
  // Saturation and value arrive in percent, so 50 becomes 0.5.
  FilterHSV(&info, &layer->img32, hue, saturation / 100.0, value / 100.0);
  EventFilterAfter(Event);
}

void CMangaMobile::FilterLines(int low, int middle, int high) {
  CMangaLayer* layer = Engine->ActiveLayer();
  if (!layer || layer->type != kLayer32bpp) return;
  TLevelTableInfo levels;
  levels.inLow = low;
  levels.inMid = middle;
  levels.inHigh = high;
  levels.outLow = 0;
  levels.outHigh = 255;
  // The gamma derives from where middle sits between low and high; see Gamma.
  levels.gamma = Gamma(low, middle, high);
  CFilterInfo info = FilterSetup(false);
  EventFilterBefore(Event, "");
  FilterExtractingLines(&info, &levels, &layer->img32);
  EventFilterAfter(Event);
}

void CMangaMobile::FilterSimple(int kind) {
  CMangaLayer* layer = Engine->ActiveLayer();
  if (!layer || (layer->type != kLayer32bpp && layer->type != kLayer8bpp)) return;
  CFilterInfo info = FilterSetup(false);
  CValueNoiseInfo noise;
  // Seeded from the tick, so each run gives different noise.
  noise.seed = NTick();
  EventFilterBefore(Event, "");
  // Kind 0 applies FilterMonoY to 32-bit layers only, and kinds 1 and 2 draw noise in the
  // foreground and background colours. Any other kind, or kind 0 on an 8-bit layer, still runs the
  // bracket without changing pixels.
  if (kind == 1) noise.SetCloud();
  if (kind == 2) noise.SetSand();
  if (layer->type == kLayer32bpp) {
    if (kind == 0) FilterMonoY(&info, &layer->img32);
    if (kind == 1 || kind == 2) ValueNoise32(&info, layer->img32, Control->Color(), Control->ColorBG(), &noise);
  } else if (kind == 1 || kind == 2) {
    ValueNoise8(&info, layer->img8, Control->Color8(), Control->ColorBG8(), &noise);
  }
  EventFilterAfter(Event);
}

// ---------------------------------------------------------------- previews

void CMangaMobile::SetFilterInfoPreview(CFilterInfo* info) {
  CMangaViewFilter* f = View->filter.get();
  // The preview covers the shown part of the filter's work image. The mask is the view filter's
  // mip mask only when the selection has tiles.
  info->rect = f->ShownClientFilter();
  const CMangaSelect* sel = Engine->ActiveSelect();
  info->mask = sel && HasTile(sel->mask) ? f->maskMip : nullptr;
  int x = 0, y = 0;
  f->MaskOfs(&x, &y);
  info->ofsx = x;
  info->ofsy = y;
}

void CMangaMobile::FilterGaussPreview(float sigma) {
  CMangaLayer* layer = Engine->ActiveLayer();
  if (!layer || (layer->type != kLayer32bpp && layer->type != kLayer8bpp)) return;
  CMangaViewFilter* f = View->filter.get();
  // The work image is refreshed before the area and mask are taken from it.
  f->WorkUpdate();
  CFilterInfo info;
  SetFilterInfoPreview(&info);
  // At a reduced level scale the sigma shrinks with the work image: sigma 10 at scale 0.25 gives
  // 2.5.
  if (f->levelScale < 1.0) sigma = static_cast<float>(sigma * f->levelScale);
  if (layer->type == kLayer32bpp) {
    GaussBlurAuto(&info, f->work32, sigma);
  } else {
    GaussBlurAuto(&info, f->work8, sigma);
  }
}

void CMangaMobile::FilterMosaicPreview(int size) {
  CMangaLayer* layer = Engine->ActiveLayer();
  if (!layer || (layer->type != kLayer32bpp && layer->type != kLayer8bpp)) return;
  CMangaViewFilter* f = View->filter.get();
  f->WorkUpdate();
  CFilterInfo info;
  SetFilterInfoPreview(&info);
  // Size 10 at scale 0.25 gives 2; size 3 truncates to 0 and is raised to 1.
  if (f->levelScale < 1.0) size = static_cast<int>(size * f->levelScale);
  if (size < 1) size = 1;
  if (layer->type == kLayer32bpp) {
    CImageTile32 copy;
    if (copy.Copy(f->work32)) Mosaic(&info, copy, f->work32, size, size, 1);
  } else {
    CImageTile8 copy;
    if (copy.Copy(f->work8)) Mosaic(&info, copy, f->work8, size, size, 1);
  }
}

void CMangaMobile::FilterHuePreview(int hue, int saturation, int value) {
  CMangaLayer* layer = Engine->ActiveLayer();
  if (!layer || layer->type != kLayer32bpp) return;
  CMangaViewFilter* f = View->filter.get();
  f->WorkUpdate();
  CFilterInfo info;
  SetFilterInfoPreview(&info);
  // Previews push no undo record and change only the work image.
  FilterHSV(&info, &f->work32, hue, saturation / 100.0, value / 100.0);
}

void CMangaMobile::FilterLinesPreview(int low, int middle, int high) {
  CMangaLayer* layer = Engine->ActiveLayer();
  if (!layer || layer->type != kLayer32bpp) return;
  CMangaViewFilter* f = View->filter.get();
  f->WorkUpdate();
  CFilterInfo info;
  SetFilterInfoPreview(&info);
  TLevelTableInfo levels;
  levels.inLow = low;
  levels.inMid = middle;
  levels.inHigh = high;
  levels.gamma = Gamma(low, middle, high);
  FilterExtractingLines(&info, &levels, &f->work32);
}

// ---------------------------------------------------------------- selection transform

void CMangaMobile::BeginSelectTransform(int kind) {
  CMangaViewFloating* floating = View->floating.get();
  // Nothing starts while a transform is already running.
  if (floating->TransformMode() != 0) return;
  const CMangaLayer* layer = Engine->ActiveLayer();
  if (!layer) return;
  // Each bitmap kind needs tiles, and a vector layer never transforms. Other kinds, such as
  // folders, pass this check.
  switch (layer->type) {
    case kLayer32bpp: if (!HasTile(layer->img32)) return; break;
    case kLayer8bpp: if (!HasTile(layer->img8)) return; break;
    case kLayer1bpp: if (!HasTile(layer->img1)) return; break;
    case kLayerVector: return;
    default: break;
  }
  // Kind 0 starts the plain transform, 1 the free transform, and 2 the free transform with
  // perspective; other kinds do nothing.
  if (kind == 0) {
    floating->BeginTransform();
  } else if (kind == 1 || kind == 2) {
    floating->perspective = kind == 2;
    floating->BeginTransformFree();
  }
}

bool CMangaMobile::CancelSelectTransform() {
  CMangaViewFloating* floating = View->floating.get();
  if (floating->TransformMode() == 0) return false;
  return floating->CancelTransform();
}

int CMangaMobile::DoneSelectTransform(int mode) {
  CMangaViewFloating* floating = View->floating.get();
  // Only mode 1 commits, through EventLayerTransform. Any other mode is returned as it is, so 0
  // means no transform is running.
  if (floating->TransformMode() != 1) return floating->TransformMode();
  return static_cast<int>(EventLayerTransform(Event, floating, mode));
}

void CMangaMobile::OnAnts(ViewWindow window) {
  // One phase for the process, as the ants timer keeps one.
  static int phase = 0;
  const CMangaSelect* sel = Engine->ActiveSelect();
  if (!sel || !HasTile(sel->mask)) return;
  // Floored, so a fractional offset rounds down: -0.5 becomes -1.
  const int x = static_cast<int>(std::floor(Event->SelectMoveX()));
  const int y = static_cast<int>(std::floor(Event->SelectMoveY()));
  View->event->OnAnts(window, phase, x, y, !Event->polygonPoints.empty(), false);
  // Advances once per drawn call; calls without a selection leave it as it is.
  ++phase;
}

double CMangaMobile::Gamma(int low, int middle, int high) {
  // Traced with low 0 and high 255. Middle 64 gives t = 64/256 = 0.25, so the gamma is 0.5. Middle
  // 192 gives t = 0.75, so the gamma is 0.25 * 8 + 1 = 3. A middle within 1 of the centre,
  // trunc(256 * 0.5) = 128, gives exactly 1.
  const double t = static_cast<double>(middle - low) / static_cast<double>(high + 1 - low);
  double gamma = t < 0.5 ? 2.0 * t : (t - 0.5) * 8.0 + 1.0;
  const int centre = static_cast<int>(std::trunc((low + high + 1) * 0.5));
  if (std::abs(centre - middle) < 2) gamma = 1.0;
  return gamma;
}

// ---------------------------------------------------------------- undo

int CMangaMobile::Undo(ViewWindow window) {
  // -1 when nothing can be undone; otherwise the kind UndoRedoAct reports, which stays -1 if it
  // sets none.
  if (!History->CanUndo()) return -1;
  // Stored before the call so the undo view's redraws go to this window.
  undoView_->window = window;
  int kind = -1;
  // The first argument 0 undoes, and Redo passes 1.
  UndoRedoAct(0, window, Engine, undoView_.get(), History, &kind);
  return kind;
}

int CMangaMobile::Redo(ViewWindow window) {
  if (!History->CanRedo()) return -1;
  undoView_->window = window;
  int kind = -1;
  UndoRedoAct(1, window, Engine, undoView_.get(), History, &kind);
  return kind;
}

bool CMangaMobile::CanUndo() const { return History->CanUndo(); }
bool CMangaMobile::CanRedo() const { return History->CanRedo(); }

}  // namespace sarn
