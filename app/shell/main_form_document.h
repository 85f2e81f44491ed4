#pragma once
// The menu commands that change the whole document (flatten and render, image and
// canvas size, crop, rotation, the selection commands with a dialog, monochrome,
// cloud and sand), each on the active canvas window and doing nothing without one,
// and the dialogs they show, made on first use and hidden between uses.

#include <QPointer>

#include <functional>

#include "engine/ops/psd_export.h"
#include <string>

#include "engine/raster/image_tile.h"

class QDialog;

namespace sarn {

class CMangaEngine;
class CMangaSystem;
class TFormCanvasReso;
class TFormCanvasSize;
class TFormDither;
class TFormExport;
class TFormGridSet;
class TFormHomo;
class TFormKomaDiv;
class TFormPSDOption;
class TFormRasterizeOption;
class TFormRot;
class TFormSelectBorder;
class TFormSelectExtend;
class TFormSelectMode;
class TFormZoom;
class TMainForm;

// The dialogs, children of the main window.
TFormCanvasSize* FormCanvasSize();
TFormCanvasReso* FormCanvasReso();
TFormRot* FormRot();
TFormZoom* FormZoom();
TFormGridSet* FormGridSet();
TFormSelectExtend* FormSelectExtend();
TFormSelectBorder* FormSelectBorder();
TFormSelectMode* FormSelectMode();
TFormDither* FormDither();
TFormExport* FormExport();
TFormHomo* FormHomo();
TFormKomaDiv* FormKomaDiv();
TFormRasterizeOption* FormRasterizeOption();
TFormPSDOption* FormPSDOption();
// The PSD option dialog of a canvas window's PSD save, on its document; false when
// not confirmed.
bool PSDOptionDialog(const CMangaEngine* engine, TPSDSaveChoice* choice);
// Makes every document dialog (and the new-canvas dialog of `form`) at start-up, so
// that they exist when the translation pass runs and fill their lists in the language
// of the run.
void CreateDocumentDialogs(TMainForm* form);

// How the commands' modal steps are answered: by default a dialog runs modally (true
// for OK) and a question is a message box (true for OK). Tests and scripted runs
// replace them.
struct TDocumentCommandHooks {
  std::function<bool(QDialog* dialog)> runDialog;
  std::function<bool(const std::u16string& question)> ask;
};
TDocumentCommandHooks& DocumentCommandHooks();

// The panel-division dialog for a canvas window's "Divide Frame...": false when not
// confirmed; otherwise the rows, columns, the two gaps as typed and the unit index.
bool KomaDivDialog(const CMangaSystem* settings, int* rows, int* columns, std::u16string* marginX,
                   std::u16string* marginY, int* unit);

// The grid settings dialog filled from the shared settings; on OK the grid of its
// active page (kept to its limits) and the emphasis unit are stored. The active
// canvas is redrawn either way. False when cancelled.
bool GridSet();

// Connects and enables the menu items of these commands.
void ConnectDocumentMenus(TMainForm* form);

// -1 without a canvas or when the options dialog is cancelled or the renderer
// refuses; 32 or 8 for the image filled. *dpi gets the document's resolution.
int RenderBase(CImageTile32& out32, CImageTile8& out8, int* dpi);
void EditLayerCombine();
void RenderNew();
void RenderCopy();
void EditResample();
void EditResize();
void EditTrim();
void Rotate(int n);
void RotateLayer(int n);
void RotateLayerRad();
void SelectExtend();
void SelectShrink();
void SelectBlur();
void SelectFillBorder();
void SelectRectize();
void SelectImportLayer(int index, bool add);
void SelectForeColor();
// The selection display colours and opacities of the shared settings, asked in their
// dialog; on OK the active canvas is redrawn with them.
void SelectColorSettings();
void FilterMono(int kind);
void FilterCloudExecute(int kind);
// The dialogs the layer palette borrows: the size dialog for a layer of w x h (its
// proportions, dpi box off), the distance dialog under message captionId and the
// homogenise dialog preset from the colour; each true on OK with what it holds.
bool LayerSizeDialog(CMangaEngine* doc, int w, int h, double* newWidth, double* newHeight);
bool LayerDistanceDialog(int captionId, int* pixels);
bool LayerHomogenDialog(TBpp32 color, int* value);

}  // namespace sarn
