/*
 * Whole-document menu commands on the active canvas window, and the dialogs they borrow. Each
 * dialog sits in a file-local QPointer slot, is made on first request as a child of the main
 * window, and is reused afterwards; CreateDocumentDialogs makes them all in one go. Every modal
 * step goes through RunDialog and Ask, which defer to DocumentCommandHooks when a hook is set. A
 * command typically finds its canvas with Target, fills a request from a dialog, runs the engine
 * call inside a CProgressBracket, then refreshes the canvas with AfterEdit or FormResize.
 * ConnectDocumentMenus binds the commands to menu items.
 */
#include "app/shell/main_form_document.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>

#include "app/canvas/mdi_child.h"
#include "app/shell/dialog_text.h"
#include "app/shell/document_commands.h"
#include "app/shell/form_canvas_reso.h"
#include "app/shell/form_canvas_size.h"
#include "app/shell/form_dither.h"
#include "app/shell/object_prop_road.h"
#include "app/canvas/form_export.h"
#include "app/shell/form_grid_set.h"
#include "app/shell/form_homo.h"
#include "app/shell/form_koma_div.h"
#include "app/imageio/form_psd_option.h"
#include "app/imageio/form_rasterize_option.h"
#include "app/shell/form_rot.h"
#include "app/shell/form_select_border.h"
#include "app/shell/form_select_extend.h"
#include "app/shell/form_select_mode.h"
#include "app/shell/form_zoom.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_shortcut.h"
#include "app/shell/main_form_env.h"
#include "app/shell/progress.h"
#include "app/shell/shell_dialogs.h"
#include "engine/brush/manga_control.h"
#include "engine/document/form_update_flag.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/ops/event_canvas.h"
#include "engine/ops/event_select.h"
#include "engine/ops/op_target.h"
#include "engine/raster/clipboard_image.h"
#include "engine/raster/rect.h"
#include "engine/util/show_dialog.h"
#include "engine/util/system.h"
#include "engine/util/manga_string.h"
#include "engine/util/tick.h"

namespace sarn {

namespace {

// QPointer clears itself when its dialog is deleted, so the next call builds a fresh one instead
// of returning a dangling pointer. The parent is whatever MainForm() returns at that moment.
template <class TForm>
TForm* Lazy(QPointer<TForm>& slot) {
  if (!slot) slot = new TForm(MainForm());
  return slot;
}

// One slot per dialog, read only through the accessors below.
QPointer<TFormCanvasSize> gCanvasSize;
QPointer<TFormCanvasReso> gCanvasReso;
QPointer<TFormRot> gRot;
QPointer<TFormZoom> gZoom;
QPointer<TFormGridSet> gGridSet;
QPointer<TFormSelectExtend> gSelectExtend;
QPointer<TFormSelectBorder> gSelectBorder;
QPointer<TFormSelectMode> gSelectMode;
QPointer<TFormDither> gDither;
QPointer<TFormExport> gExport;
QPointer<TFormHomo> gHomo;
QPointer<TFormKomaDiv> gKomaDiv;
QPointer<TFormRasterizeOption> gRasterizeOption;
QPointer<TFormPSDOption> gPSDOption;

// A set hook answers instead of the dialog. Otherwise the dialog runs modally and only Accepted
// counts, so closing the window reads as a cancel.
bool RunDialog(QDialog* dialog) {
  TDocumentCommandHooks& h = DocumentCommandHooks();
  if (h.runDialog) return h.runDialog(dialog);
  return dialog->exec() == QDialog::Accepted;
}

// The default is an information box with OK and Cancel; only OK answers true.
bool Ask(const std::u16string& question) {
  TDocumentCommandHooks& h = DocumentCommandHooks();
  if (h.ask) return h.ask(question);
  return ShowDialog(nullptr, question, kDialogInformation, kDialogOkCancel) == kDialogResultOk;
}

// The active canvas window with its document, once a pending free transform has
// been settled; none otherwise.
TMDIChild* Target(bool endTransform = true) {
  TMainForm* main = MainForm();
  if (!main) return nullptr;
  TMDIChild* child = main->AC();
  if (!child || !child->Engine()) return nullptr;
  // A transform that refuses to end aborts the command. RenderBase passes false, so rendering
  // leaves a pending transform alone.
  if (endTransform && !main->EndTransforming()) return nullptr;
  return child;
}

// The canvas, the document's modified mark and the palettes after a document-wide
// change.
void AfterEdit(TMDIChild* child, bool recentre) {
  // Only the size-changing commands (resize, crop) recentre the view.
  if (recentre) child->view.SetViewCenter();
  child->FormResize();
  child->Engine()->Edit();
  if (TMainForm* main = MainForm()) main->FormUpdate(fuNaviResize | fuLayerView | fuLayerResize | fuObjectResize);
}

// Runs after each hooked menu command unless its hook was registered with after = false.
void AfterMenu() {
  if (TMainForm* main = MainForm()) main->AfterSelectMenu();
}

// Resizes the flat image first so every PixelAddress below is in range, then copies one pixel at a
// time; a 3 x 2 tile takes six copies.
template <class TTile, class TFlat>
void ToFlat(const TTile& tile, TFlat* flat) {
  flat->Resize(tile.Width(), tile.Height());
  for (int y = 0; y < tile.Height(); ++y)
    for (int x = 0; x < tile.Width(); ++x) *flat->PixelAddress(x, y) = tile.PixelGet(x, y);
}

// The distance dialog with a caption; 0 when cancelled.
int AskDistance(int captionId) {
  TFormSelectExtend* form = FormSelectExtend();
  // The caption is set before UpdateCaption so the dialog's own labels follow the new title.
  form->setWindowTitle(QString::fromStdU16String(S(TMangaString(captionId))));
  form->UpdateCaption();
  // A cancel returns 0, the same as a typed 0; callers treat anything not above 0 as "do nothing".
  if (!RunDialog(form)) return 0;
  return form->Position();
}

// Shared by extend, shrink and blur: `event` receives the canvas event, the distance and the
// progress callback.
template <class TEvent>
void SelectWithDistance(int captionId, TEvent event) {
  TMDIChild* child = Target();
  if (!child) return;
  const int n = AskDistance(captionId);
  if (n <= 0) return;
  CProgressBracket bracket(false);
  event(&child->event, n, bracket.Callback());
  // The canvas is redrawn while the progress bracket is still open, and the bracket closes last.
  child->FormResize();
  bracket.Close();
}

}  // namespace

// Each accessor hands back the same dialog on every call until that dialog is destroyed.
TFormCanvasSize* FormCanvasSize() { return Lazy(gCanvasSize); }
TFormCanvasReso* FormCanvasReso() { return Lazy(gCanvasReso); }
TFormRot* FormRot() { return Lazy(gRot); }
TFormZoom* FormZoom() { return Lazy(gZoom); }
TFormGridSet* FormGridSet() { return Lazy(gGridSet); }
TFormSelectExtend* FormSelectExtend() { return Lazy(gSelectExtend); }
TFormSelectBorder* FormSelectBorder() { return Lazy(gSelectBorder); }
TFormSelectMode* FormSelectMode() { return Lazy(gSelectMode); }
TFormDither* FormDither() { return Lazy(gDither); }
TFormExport* FormExport() {
  TFormExport* form = Lazy(gExport);
  // The status line shows the active document's size; kept without one.
  if (TMDIChild* child = ActChild(); child && child->Engine()) {
    form->width = child->Engine()->width;
    form->height = child->Engine()->height;
  }
  return form;
}
TFormHomo* FormHomo() { return Lazy(gHomo); }
TFormKomaDiv* FormKomaDiv() { return Lazy(gKomaDiv); }
TFormPSDOption* FormPSDOption() {
  // Not built through Lazy, because the constructor also takes the config store, and there is none
  // without a main window.
  if (!gPSDOption) {
    TMainForm* main = MainForm();
    gPSDOption = new TFormPSDOption(main ? &main->MainConfig.ConfigStore : nullptr, main);
  }
  return gPSDOption;
}

bool PSDOptionDialog(const CMangaEngine* engine, TPSDSaveChoice* choice) {
  TFormPSDOption* form = FormPSDOption();
  // The choice is written back only on OK; after a cancel it is left exactly as the caller passed
  // it in.
  form->Prepare(engine, *choice);
  if (!RunDialog(form)) return false;
  form->Read(choice);
  return true;
}

TFormRasterizeOption* FormRasterizeOption() {
  if (!gRasterizeOption) {
    TMainForm* main = MainForm();
    gRasterizeOption = new TFormRasterizeOption(main ? &main->MainConfig.ConfigStore : nullptr, main);
  }
  return gRasterizeOption;
}

// The export dialog goes through Lazy directly, skipping FormExport's size fill, since no document
// exists yet.
void CreateDocumentDialogs(TMainForm* form) {
  FormCanvasSize();
  FormCanvasReso();
  FormRot();
  FormZoom();
  FormGridSet();
  FormSelectExtend();
  FormSelectBorder();
  FormSelectMode();
  FormDither();
  Lazy(gExport);
  FormHomo();
  FormKomaDiv();
  FormRasterizeOption();
  FormPSDOption();
  FormName();
  FormTab();
  FormMove();
  FormMoveItem();
  FormEnv();
  InstallObjectPropRoad();
  // Without a main window the new-canvas and project dialogs are skipped; the rest are still made.
  if (form) {
    form->FormNew();
    form->FormProject();
  }
  FormShortcut();
}

TDocumentCommandHooks& DocumentCommandHooks() {
  // A single instance, made on the first call; empty members mean the default behaviour is used.
  static TDocumentCommandHooks hooks;
  return hooks;
}

// ---- flatten and render

// The request of the dialog's fields; false when the depth index is neither 0 nor
// 1. A box size that is not a whole number leaves the result at its rendered size.
bool RasterizeRequest(const TFormRasterizeOption* form, TRenderRequest* r) {
  r->depth = form->ComboBoxBpp->currentIndex();
  // Any other index, such as -1 from an empty combo box, rejects the whole request.
  if (r->depth != 0 && r->depth != 1) return false;
  r->forceMono = form->CheckBoxColor->isChecked();
  r->ignoreHalftone = form->CheckBoxHalftone->isChecked();
  // Resizing stays off unless the box is checked and both width and height parse as integers.
  r->resize = false;
  if (form->CheckBoxResize->isChecked()) {
    const auto w = ParseIntText(form->EditWidth->text().toStdString());
    const auto h = ParseIntText(form->EditHeight->text().toStdString());
    if (w && h) {
      r->resize = true;
      r->width = *w;
      r->height = *h;
    }
  }
  return true;
}

int RenderBase(CImageTile32& out32, CImageTile8& out8, int* dpi) {
  TMDIChild* child = Target(false);
  if (!child) return -1;
  CMangaEngine* engine = child->Engine();
  // The resolution is written before the dialog, so a caller sees the document's dpi even when the
  // dialog is cancelled.
  if (dpi) *dpi = engine->dpi;
  TFormRasterizeOption* form = FormRasterizeOption();
  form->ComboBoxBpp->setEnabled(true);
  // Preselects index 1 when the document's UsedColor is 8 and index 0 otherwise. The halftone and
  // colour boxes are enabled only when the document has such layers.
  form->ComboBoxBpp->setCurrentIndex(engine->UsedColor() == 8 ? 1 : 0);
  form->CheckBoxHalftone->setEnabled(engine->IncludeHalftone());
  form->CheckBoxColor->setEnabled(engine->IncludeColoredLayer());
  if (!RunDialog(form)) return -1;
  TRenderRequest request;
  if (!RasterizeRequest(form, &request)) return -1;
  CProgressBracket bracket(false);
  // The renderer's return value goes straight to the caller: the depth it filled, or its refusal.
  const int result = RenderDocument(engine, request, out32, out8, bracket.Callback());
  bracket.Close();
  return result;
}

// Same dialog preset as RenderBase, but the layers are merged in place, with undo, instead of
// being rendered out.
void EditLayerCombine() {
  TMDIChild* child = Target();
  if (!child) return;
  CMangaEngine* engine = child->Engine();
  TFormRasterizeOption* form = FormRasterizeOption();
  form->ComboBoxBpp->setEnabled(true);
  form->ComboBoxBpp->setCurrentIndex(engine->UsedColor() == 8 ? 1 : 0);
  form->CheckBoxHalftone->setEnabled(engine->IncludeHalftone());
  form->CheckBoxColor->setEnabled(engine->IncludeColoredLayer());
  if (!RunDialog(form)) return;
  TRenderRequest request;
  if (!RasterizeRequest(form, &request)) return;
  CursorHandle cursor = BeginWaitCursor();
  CProgressBracket bracket(false);
  const bool done = CombineLayers(engine, &child->undo, request, bracket.Callback());
  bracket.Close();
  // The wait cursor is restored whether or not the merge happened.
  if (done) AfterEdit(child, false);
  EndWaitCursor(cursor);
}

void RenderNew() {
  CImageTile32 out32;
  CImageTile8 out8;
  int dpi = 600;
  const int depth = RenderBase(out32, out8, &dpi);
  TMainForm* main = MainForm();
  if (depth < 0 || !main) return;
  // An 8-bit result opens as an 8-bit canvas and anything else as a 32-bit one, both at the
  // document's dpi.
  if (depth == 8) {
    CImage8 flat;
    ToFlat(out8, &flat);
    main->CreateNewChild(nullptr, &flat, nullptr, dpi);
  } else {
    CImage32 flat;
    ToFlat(out32, &flat);
    main->CreateNewChild(&flat, nullptr, nullptr, dpi);
  }
  main->RefreshAll();
}

void RenderCopy() {
  CImageTile32 out32;
  CImageTile8 out8;
  int dpi = 600;
  const int depth = RenderBase(out32, out8, &dpi);
  if (depth < 0) return;
  CursorHandle cursor = BeginWaitCursor();
  // The tiled image goes to the clipboard as it is, without flattening.
  if (depth == 8) SetClipboard(&out8);
  else SetClipboard(&out32);
  EndWaitCursor(cursor);
}

// ---- size

void EditResample() {
  TMDIChild* child = Target();
  if (!child) return;
  CMangaEngine* engine = child->Engine();
  TFormCanvasReso* form = FormCanvasReso();
  // Mode 0 with the dpi box enabled; the layer palette's size dialog uses mode 1 with it disabled.
  form->Fill(engine, engine->width, engine->height, 0, true);
  form->setWindowTitle(QString::fromStdU16String(S(TMangaString(7))));
  form->Initialize();
  if (!RunDialog(form)) return;
  // The typed dpi text is copied into the model before Dpi() reads it.
  form->model.dpiText = form->EditDpi->text().toStdString();
  const int dpi = form->Dpi();
  int w = 0, h = 0;
  form->model.Result(&w, &h);
  bool accepted = true;
  // The question is asked only when the pixel size changes, and an empty question means no asking
  // at all.
  if (w != engine->width || h != engine->height) {
    const std::u16string q = ExpandQuestion(engine->width, engine->height, w, h);
    // The answer is passed on to ResampleDocument as `accepted`; it does not cancel the command
    // here.
    if (!q.empty()) accepted = Ask(q);
  }
  TMainForm* main = MainForm();
  const bool lackFont = main && main->LackFont(*engine);
  CursorHandle cursor = BeginWaitCursor();
  CProgressBracket bracket(false);
  const TResampleResult r = ResampleDocument(engine, &child->undo, w, h, dpi, accepted, lackFont, bracket.Callback());
  bracket.Close();
  EndWaitCursor(cursor);
  // The view is recentred only when the result is kResampleSize; the rest of the refresh runs
  // whatever the result.
  if (r == kResampleSize) child->view.SetViewCenter();
  child->FormResize();
  if (main) main->FormUpdate(fuNaviResize | fuLayerResize | fuObjectResize);
  // The dither settings are updated with the document's dpi after the resample.
  if (engine->system) FormDither()->DitherUpdate(&engine->system->dither, engine->dpi, false);
}

void EditResize() {
  TMDIChild* child = Target();
  if (!child) return;
  CMangaEngine* engine = child->Engine();
  TFormCanvasSize* form = FormCanvasSize();
  form->setWindowTitle(QString::fromStdU16String(S(TMangaString(6))));
  form->Fill(engine);
  if (!RunDialog(form)) return;
  int w = 0, h = 0;
  form->model.Result(&w, &h);
  const std::u16string q = ExpandQuestion(engine->width, engine->height, w, h);
  // Unlike the resample, declining the question here cancels the resize.
  if (!q.empty() && !Ask(q)) return;
  CursorHandle cursor = BeginWaitCursor();
  CProgressBracket bracket(false);
  // The anchor from the dialog decides which side of the canvas grows or shrinks.
  const bool done = ResizeDocument(engine, &child->undo, w, h, form->model.anchor, bracket.Callback());
  bracket.Close();
  EndWaitCursor(cursor);
  if (done) AfterEdit(child, true);
}

void EditTrim() {
  TMDIChild* child = Target();
  if (!child) return;
  CursorHandle cursor = BeginWaitCursor();
  CProgressBracket bracket(false);
  const bool done = TrimDocument(&child->event, bracket.Callback());
  // The refresh happens inside the open progress bracket, before it closes.
  if (done) AfterEdit(child, true);
  bracket.Close();
  EndWaitCursor(cursor);
}

// ---- rotation

void Rotate(int n) {
  TMDIChild* child = Target();
  if (!child) return;
  CProgressBracket bracket(false);
  // EventRotate returns the palette update flags for the turn it made; the menu maps 0 right, 1
  // left, 2 mirror, 3 upside down and 4 half turn.
  const int flags = EventRotate(&child->event, n);
  if (TMainForm* main = MainForm()) main->FormUpdate(flags);
  bracket.Close();
}

void RotateLayer(int n) {
  TMDIChild* child = Target();
  if (!child) return;
  CProgressBracket bracket(false);
  // Turns only the active layer, with undo, refreshing the canvas when it did.
  const bool done = RotateLayerQuarter(child->Engine(), &child->undo, n);
  bracket.Close();
  if (done) AfterEdit(child, false);
}

void RotateLayerRad() {
  TMDIChild* child = Target();
  if (!child) return;
  CMangaLayer* layer = child->Engine()->ActiveLayer();
  // A locked layer is refused before the dialog asks for an angle it would not take.
  if (!LayerChangeable(layer)) return;
  TFormRot* form = FormRot();
  // The preview fits the layer into the dialog's preview box; the max(..., 1) guards keep empty
  // layers and zero-sized fits from giving zero-sized images.
  NRECT r;
  FitRect(form->previewView.width(), form->previewView.height(), std::max(layer->Width(), 1),
          std::max(layer->Height(), 1), &r);
  CImage32 t32(std::max(r.width, 1), std::max(r.height, 1));
  CImage8 t8(std::max(r.width, 1), std::max(r.height, 1));
  layer->UpdateThumb(&t32, &t8);
  form->source.Resize(t32.width, t32.height);
  // One- and 8-bit thumbnails are inverted into opaque grey, so a stored 0 shows as 255 (white).
  // 32-bit and vector layers are copied as they are.
  if (layer->type == kLayer1bpp || layer->type == kLayer8bpp) {
    for (int y = 0; y < t8.height; ++y)
      for (int x = 0; x < t8.width; ++x) {
        const int v = 255 - t8.PixelAddress(x, y)->v;
        *form->source.PixelAddress(x, y) = TBpp32(uint8_t(v), uint8_t(v), uint8_t(v), 255);
      }
  } else if (layer->type == kLayer32bpp || layer->type == kLayerVector) {
    form->source.Copy(t32);
  }
  // The angle starts at 0 each time, and a cancel or an untouched 0 leaves the layer unchanged.
  form->EditDeg->setText(QStringLiteral("0"));
  form->model.angle = 0.0;
  if (!RunDialog(form) || form->Angle() == 0.0) return;
  CProgressBracket bracket(false);
  const bool done = RotateLayerAngle(child->Engine(), &child->undo, form->Angle(), form->CheckBoxAA->isChecked(),
                                     bracket.Callback());
  bracket.Close();
  if (done) AfterEdit(child, false);
}

// ---- selection

void SelectExtend() { SelectWithDistance(31, EventSelectExtend); }
void SelectShrink() { SelectWithDistance(32, EventSelectShrink); }
void SelectBlur() { SelectWithDistance(33, EventSelectGauss); }

void SelectFillBorder() {
  TMDIChild* child = Target();
  if (!child) return;
  TFormSelectBorder* form = FormSelectBorder();
  form->setWindowTitle(QString::fromStdU16String(S(TMangaString(34))));
  form->UpdateCaption();
  if (!RunDialog(form)) return;
  CProgressBracket bracket(false);
  // Uses the current drawing colour, or opaque black when the canvas has no control.
  const TBpp32 colour = child->event.control ? child->event.control->Color() : TBpp32(0, 0, 0, 255);
  EventFillSelectBorder(&child->event, colour, form->ComboBox->currentIndex(), form->Position(), bracket.Callback());
  child->FormResize();
  bracket.Close();
}

void SelectRectize() {
  TMDIChild* child = Target();
  if (!child) return;
  CProgressBracket bracket(false);
  EventSelectRectize(&child->event, bracket.Callback());
  child->FormResize();
  bracket.Close();
}

void SelectImportLayer(int index, bool add) {
  TMDIChild* child = Target();
  if (!child) return;
  CProgressBracket bracket(false);
  // A -1 index comes from the menu when the canvas has no layers.
  EventSelectImportLayer(&child->event, index, 0, add, bracket.Callback());
  child->FormResize();
  bracket.Close();
}

void SelectForeColor() {
  TMDIChild* child = Target();
  if (!child) return;
  // Runs without a progress bracket; only the wait cursor shows the work.
  CursorHandle cursor = BeginWaitCursor();
  EventSelectForeColor(&child->event);
  EndWaitCursor(cursor);
  child->FormResize();
}

void SelectColorSettings() {
  TMainForm* main = MainForm();
  if (!main) return;
  CMangaSystem& sys = main->MangaSystem;
  TFormSelectMode* form = FormSelectMode();
  // The dialog is loaded from the shared settings and written back only on OK, so a cancel changes
  // nothing.
  form->emphasisBar->setValue(sys.selectColorAlpha);
  form->emphasisColor = sys.selectColor;
  form->quickMaskBar->setValue(sys.quickMaskAlpha);
  form->quickMaskColor = sys.quickMaskColor;
  form->UpdateView();
  if (!RunDialog(form)) return;
  sys.selectColorAlpha = static_cast<uint8_t>(form->emphasisBar->value());
  sys.selectColor = form->emphasisColor;
  sys.quickMaskAlpha = static_cast<uint8_t>(form->quickMaskBar->value());
  sys.quickMaskColor = form->quickMaskColor;
  // Only the active canvas is redrawn; other canvases pick the colours up on their next redraw.
  if (TMDIChild* child = main->AC(); child && child->Engine()) child->FormResize();
}

// ---- filters

void FilterMono(int kind) {
  TMDIChild* child = Target();
  if (!child) return;
  CProgressBracket bracket(false);
  // Resized after closing the bracket, the reverse of SelectWithDistance's order.
  MonoLayer(&child->event, kind, bracket.Callback());
  bracket.Close();
  child->FormResize();
}

void FilterCloudExecute(int kind) {
  TMDIChild* child = Target();
  if (!child) return;
  int w = 0, h = 0;
  // CloudArea gives the area to fill. A large area asks first, and declining cancels the command.
  CloudArea(child->Engine(), &w, &h);
  if (CloudNeedsAsk(w, h) && !Ask(CloudQuestion(w, h))) return;
  CProgressBracket bracket(false);
  // The current tick is passed along with the kind.
  CloudLayer(&child->event, kind, NTick(), bracket.Callback());
  bracket.Close();
  child->UpdateView();
}

// ---- grid settings

bool GridSet() {
  TMainForm* main = MainForm();
  if (!main) return false;
  CMangaSystem& settings = main->MangaSystem;
  TFormGridSet* form = FormGridSet();
  form->SetTexts(GridSetFill(settings.grid, settings.gridZoom));
  const bool ok = RunDialog(form);
  // Settings are stored only on OK, but the canvas is redrawn either way.
  if (ok) GridSetApply(form->Texts(), &settings.grid, &settings.gridZoom);
  // The grid is drawn over the page: shown again either way.
  if (TMDIChild* child = main->AC(); child && child->Engine()) child->UpdateView();
  return ok;
}

// ---- menus

void ConnectDocumentMenus(TMainForm* form) {
  // A missing menu item is skipped quietly. Each click runs the command through RunWatched with
  // the canvas active at that moment, then AfterMenu unless `after` is false.
  auto hook = [form](const char* name, std::function<void()> fn, bool after = true) {
    QAction* a = form->Item(QString::fromLatin1(name));
    if (!a) return;
    a->setEnabled(true);
    QObject::connect(a, &QAction::triggered, form, [form, fn, after] {
      RunWatched(form->AC(), fn);
      if (after) AfterMenu();
    });
  };
  hook("FileRasterNewItem", RenderNew);
  hook("FileRasterClipItem", RenderCopy);
  hook("EditLayerMergeItem", EditLayerCombine);
  hook("EditResampleItem", EditResample);
  hook("EditResizeItem", EditResize);
  hook("EditCropItem", EditTrim);
  hook("SelectExpandItem", SelectExtend);
  hook("SelectContractItem", SelectShrink);
  hook("SelectGaussItem", SelectBlur);
  hook("SelectRectItem", SelectRectize);
  // Registered without AfterMenu.
  hook("SelectBorderItem", SelectFillBorder, false);
  // Reads the active index at click time; gives -1 without a canvas, a document or any layers.
  auto activeIndex = [] {
    TMDIChild* child = MainForm() ? MainForm()->AC() : nullptr;
    return child && child->Engine() && child->Engine()->layers.Count() > 0 ? child->Engine()->ActiveIndex() : -1;
  };
  hook("SelectConvertItem", [activeIndex] { SelectImportLayer(activeIndex(), false); });
  hook("SelectConvertAddItem", [activeIndex] { SelectImportLayer(activeIndex(), true); });
  hook("SelectForeItem", SelectForeColor);
  // Needs no canvas: the colours are the program's, shown on every canvas.
  hook("SelectSettingItem", SelectColorSettings);
  hook("ViewGridSetItem", [] { GridSet(); });

  // The canvas turns of the Edit menu's "Rotate" submenu.
  const std::pair<const char*, int> turns[] = {{"EditRotateRightItem", 0},
                                               {"EditRotateLeftItem", 1},
                                               {"EditRotateMirrorItem", 2},
                                               {"EditRotateUpsideItem", 3},
                                               {"EditRotate180Item", 4}};
  for (const auto& [name, n] : turns) {
    // `n = n` copies the value because a structured binding cannot be captured directly before
    // C++20.
    hook(name, [n = n] { Rotate(n); });
  }
  // The submenu's parent item is enabled separately, because hook only touches the named leaf
  // items.
  if (QAction* rotate = form->Item(QStringLiteral("EditRotateItem"))) rotate->setEnabled(true);
}

bool KomaDivDialog(const CMangaSystem* settings, int* rows, int* columns, std::u16string* marginX,
                   std::u16string* marginY, int* unit) {
  TFormKomaDiv* form = FormKomaDiv();
  // The settings pointer is handed to the dialog before it runs.
  form->settings = settings;
  if (!RunDialog(form)) return false;
  *rows = form->UpDownRow->value();
  *columns = form->UpDownColumn->value();
  *marginX = QString::number(form->UpDownFrameMarginX->value()).toStdU16String();
  *marginY = QString::number(form->UpDownFrameMarginY->value()).toStdU16String();
  *unit = form->ComboBoxFrameMarginUnit->currentIndex();
  return true;
}

// ---- the layer palette's dialogs

bool LayerSizeDialog(CMangaEngine* doc, int w, int h, double* newWidth, double* newHeight) {
  TFormCanvasReso* form = FormCanvasReso();
  // Mode 1 with the dpi box disabled, sized to the layer's w x h rather than the document.
  form->Fill(doc, w, h, 1, false);
  form->setWindowTitle(QString::fromStdU16String(S(TMangaString(8))));
  form->Initialize();
  if (!RunDialog(form)) return false;
  *newWidth = form->model.sizeManager.widthPx;
  *newHeight = form->model.sizeManager.heightPx;
  return true;
}

bool LayerDistanceDialog(int captionId, int* pixels) {
  *pixels = AskDistance(captionId);
  return *pixels > 0;
}

bool LayerHomogenDialog(TBpp32 color, int* value) {
  TFormHomo* form = FormHomo();
  // The dialog is preset from the colour's packed word value.
  form->Init(color.Word());
  if (!RunDialog(form)) return false;
  *value = form->Value();
  return true;
}

}  // namespace sarn
