/*
 * Sets the enabled, checked and caption state of the main menus from one snapshot of the program.
 * GatherMenuState reads the snapshot from the main form, the global settings, the palettes, the
 * current tool and the active canvas. One Apply function per menu then writes it through a lookup
 * by item name. Each Apply function first switches its items off and then turns back on only what
 * the snapshot allows, so a state left from an earlier document never lingers. ConnectMenuState
 * makes a menu refresh just before it opens. It also installs an application-wide filter that
 * refreshes every menu before a key is matched, because disabled actions ignore their shortcuts.
 */
#include "app/shell/main_menu_state.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>

#include <tinyxml2.h>

#include "app/canvas/canvas_host.h"
#include "app/canvas/mdi_child.h"
#include "app/l10n/main_str.h"
#include "app/shell/file_types.h"
#include "app/shell/filter_commands.h"
#include "app/shell/main_form.h"
#include "app/shell/progress.h"
#include "app/shell/recent_menu.h"
#include "app/shell/tool_index.h"
#include "engine/brush/manga_control.h"
#include "engine/input/manga_tool.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/snap_data.h"
#include "engine/util/manga_string.h"
#include "engine/util/xml_file.h"
#include "engine/view/manga_view_info.h"
#include "platform/clipboard.h"
#include "platform/qt/qt_text.h"

namespace sarn {

namespace {


// A name the lookup cannot find is skipped without any effect.
void Enable(const TMenuItemLookup& item, const char* name, bool on) {
  if (QAction* a = item(QString::fromLatin1(name))) a->setEnabled(on);
}

// Making the item checkable first lets the tick show even on an item the table built as a plain
// one.
void Check(const TMenuItemLookup& item, const char* name, bool on) {
  if (QAction* a = item(QString::fromLatin1(name))) {
    a->setCheckable(true);
    a->setChecked(on);
  }
}

// A missing item counts as disabled.
bool IsEnabled(const TMenuItemLookup& item, const char* name) {
  QAction* a = item(QString::fromLatin1(name));
  return a && a->isEnabled();
}

// True only for the three bitmap layer kinds; vector, text and folder layers are excluded.
bool Raster(int kind) { return kind == kLayer1bpp || kind == kLayer8bpp || kind == kLayer32bpp; }

// The filters that both 32 bpp and 8 bpp layers accept.
const char* const kGeneralFilters[] = {
    "FilterColorPosterItem", "FilterBlurGaussItem",   "FilterBlurMotionItem", "FilterBlurRadialItem",
    "FilterPixelMosaicItem", "FilterPixelNoiseItem",  "FilterDrawConcentItem", "FilterDrawRyusenItem",
    "FilterDrawUniItem",     "FilterDrawCloudItem",   "FilterDrawSandItem",
};

}  // namespace

// Removes one bracketed pair holding exactly two characters. For "Mosaic (&M)...", '(' is at 7 and
// ')' at 10, a distance of 3, so four characters go and "Mosaic ..." is left. Any other shape of
// caption comes back unchanged.
QString RemoveKakko(const QString& caption) {
  const int open = caption.indexOf(QLatin1Char('('));
  const int close = caption.indexOf(QLatin1Char(')'));
  if (open < 0 || close < 0 || close - open != 3) return caption;
  QString out = caption;
  out.remove(open, 4);
  return out;
}

// Presets 0 to 8 get the accelerator digits 1 to 9 and preset 9 gets 0. The result reads "&<digit>
// <type> : <name>".
QString SnapPresetCaption(int index, const CSnapData& snap) {
  static constexpr int kTypeNames[] = {83, 86, 87, 88, 89};
  const QString digit = QString::number(index < 9 ? index + 1 : 0);
  const QString type =
      snap.type >= 0 && snap.type < 5 ? Q(S(static_cast<TMangaString>(kTypeNames[snap.type]))) : QString();
  return QStringLiteral("&") + digit + QLatin1Char(' ') + type + QStringLiteral(" : ") + Q(snap.name);
}

void ApplyFileMenuState(const TMenuItemLookup& item, const TMenuState& s) {
  static const char* const kDocumentItems[] = {"FileSaveItem",      "FileSaveAsItem",    "FileSaveAsFolderItem",
                                               "FileRasterNewItem", "FileRasterClipItem", "FilePrintItem",
                                               "FileCloseItem",     "FileSerialItem"};
  // All document items go off first and come back below only when a canvas exists and no progress
  // is showing.
  for (const char* name : kDocumentItems) Enable(item, name, false);
  Enable(item, "FileNewItem", !s.busy);
  // When the clipboard was not asked (the key-binding refresh), the item stays enabled so its key
  // works; the command reports an unusable clipboard itself.
  Enable(item, "FileNewClipItem", !s.busy && (s.clipboardImage || !s.clipboardAsked));
  Enable(item, "FileOpenItem", !s.busy);
  Enable(item, "FilePrintSetItem", !s.busy);
  Check(item, "FileTabletMode0Item", s.tabletMode == 0);
  Check(item, "FileTabletMode1Item", s.tabletMode == 1);
  if (!s.busy && s.canvas) {
    const std::u16string ext = LowerExt(s.documentPath);
    // A document still titled "Untitled" can always be saved; otherwise its extension must be a
    // savable type.
    const bool savable = s.documentPath == u"Untitled" || IsSavableExt(ext);
    Enable(item, "FileSaveItem", savable && !s.transforming);
    for (const char* name : {"FileSaveAsItem", "FileSaveAsFolderItem", "FileRasterNewItem", "FileRasterClipItem",
                             "FilePrintItem", "FileCloseItem"})
      Enable(item, name, !s.transforming);
    Enable(item, "FileSerialItem", !s.transforming && s.onion);
  }
  const int files = static_cast<int>(s.recentFiles.size());
  Enable(item, "FileRecentFileItem", files > 0);
  // Sixteen slots, matching ReOpenItem0 to ReOpenItem15. Slots past the list's length are hidden
  // and disabled.
  for (int i = 0; i < 16; ++i) {
    QAction* a = item(QStringLiteral("ReOpenItem%1").arg(i));
    if (!a) continue;
    a->setVisible(i < files);
    a->setEnabled(i < files);
    if (i < files) a->setText(Q(RecentFilePrefix(i) + s.recentFiles[i]));
  }
  const int folders = static_cast<int>(s.recentFolders.size());
  Enable(item, "FileRecentFolderItem", folders > 0);
  // Save As Folder stays enabled only if the test above allowed it and at least one recent folder
  // exists.
  if (IsEnabled(item, "FileSaveAsFolderItem")) Enable(item, "FileSaveAsFolderItem", folders > 0);
  for (int i = 0; i < 8; ++i) {
    // Both the reopen slots and the save slots show the same recent folder list, with the same
    // prefixes.
    for (const char* name : {"ReOpenFolder%1", "ReSaveFolder%1"}) {
      QAction* a = item(QString::fromLatin1(name).arg(i));
      if (!a) continue;
      a->setVisible(i < folders);
      a->setEnabled(i < folders);
      if (i < folders) a->setText(Q(RecentFolderPrefix(i) + s.recentFolders[i]));
    }
  }
}

void ApplyEditMenuState(const TMenuItemLookup& item, const TMenuState& s) {
  static const char* const kItems[] = {
      "EditUndoItem",      "EditRedoItem",        "EditCopyItem",       "EditCopyCombinedItem",
      "EditCutItem",       "EditPasteItem",       "EditCropItem",       "EditLayerMergeItem",
      "EditDraftDeleteItem", "EditFillItem",      "EditFillPatternItem", "EditClearItem",
      "EditResizeItem",    "EditResampleItem",    "EditRotateItem"};
  for (const char* name : kItems) Enable(item, name, false);
  // Without a canvas, while busy or during a transform, every Edit item stays off.
  if (!s.canvas || s.busy || s.transforming) return;
  const int kind = s.layerKind;
  const bool vector = kind == kLayerVector;
  // Raster, text and folder layers always count as having content; a vector layer needs at least
  // one object.
  const bool hasContent = !vector || s.objectCount > 0;
  Enable(item, "EditUndoItem", s.canUndo);
  Enable(item, "EditRedoItem", s.canRedo);
  Enable(item, "EditCopyItem", hasContent);
  Enable(item, "EditCopyCombinedItem", hasContent);
  bool cut = false;
  // Text and folder layers never cut. A vector layer needs objects, ignoring its lock. Other
  // layers need a selection and an unlocked layer.
  if (kind != kLayerText && kind != kLayerFolder) cut = vector ? s.objectCount > 0 : s.selected && !s.layerLocked;
  Enable(item, "EditCutItem", cut);
  // An unasked clipboard is treated as holding data, as for New via Clipboard.
  const bool held = s.clipboardXml || s.clipboardImage || !s.clipboardAsked;
  const bool paste = vector ? !s.layerLocked && (held || s.clipboardVectors) : held;
  Enable(item, "EditPasteItem", paste);
  Enable(item, "EditFillPatternItem", Raster(kind) && !s.layerLocked && s.patternCurrent);
  Enable(item, "EditLayerMergeItem", s.layerCount > 1);
  Enable(item, "EditDraftDeleteItem", s.draftExists && s.nonDraftExists);
  Enable(item, "EditCropItem", s.selected);
  Enable(item, "EditFillItem", Raster(kind) && !s.layerLocked);
  Enable(item, "EditClearItem", hasContent);
  // Canvas Size, Image Size and Rotate only need a document that is not busy or transforming.
  for (const char* name : {"EditResizeItem", "EditResampleItem", "EditRotateItem"}) Enable(item, name, true);
}

void ApplySelectMenuState(const TMenuItemLookup& item, const TMenuState& s, const QString& transformCaption,
                          const QString& applyCaption) {
  static const char* const kItems[] = {"SelectAllItem",     "SelectClearItem",   "SelectInverseItem",
                                       "SelectExpandItem",  "SelectContractItem", "SelectGaussItem",
                                       "SelectRectItem",    "SelectConvertItem", "SelectConvertAddItem",
                                       "SelectForeItem",    "SelectTransformItem", "SelectBorderItem"};
  for (const char* name : kItems) Enable(item, name, false);
  // selectDisplay 1 shows the ants, 2 the colour and 3 both, so 3 ticks both items.
  Check(item, "SelectAntsItem", s.selectDisplay == 1 || s.selectDisplay == 3);
  Check(item, "SelectColorItem", s.selectDisplay == 2 || s.selectDisplay == 3);
  QAction* transform = item(QStringLiteral("SelectTransformItem"));
  // The normal caption is restored each time, so an apply caption from an earlier transform does
  // not remain.
  if (transform && !transformCaption.isEmpty()) transform->setText(transformCaption);
  if (!s.canvas) return;
  // During a transform, the transform item, now captioned for applying, is the only Select command
  // enabled.
  if (s.transforming) {
    if (transform) {
      if (!applyCaption.isEmpty()) transform->setText(applyCaption);
      transform->setEnabled(true);
    }
    return;
  }
  Enable(item, "SelectAllItem", true);
  Enable(item, "SelectForeItem", true);
  for (const char* name : {"SelectClearItem", "SelectInverseItem", "SelectExpandItem", "SelectContractItem",
                           "SelectGaussItem"})
    Enable(item, name, s.selected);
  Enable(item, "SelectBorderItem", s.selected && Raster(s.layerKind));
  Enable(item, "SelectTransformItem", s.canTransformLayer);
  Enable(item, "SelectConvertItem", s.canLayerToSelect);
  Enable(item, "SelectConvertAddItem", s.canLayerToSelect);
  // A selection of kind 1 or 3 gets no minimum rectangle.
  Enable(item, "SelectRectItem", s.selected && s.shape != 1 && s.shape != 3);
}

void ApplyFilterMenuState(const TMenuItemLookup& item, const TMenuState& s) {
  // The four filter submenus are always enabled; their items are what change.
  for (const char* name : {"FilterColorItem", "FilterBlurItem", "FilterPixelItem", "FilterDrawItem"})
    Enable(item, name, true);
  Enable(item, "FilterRetryItem", false);
  // Filters are numbered 1 to 19, and FilterItemName maps each number to its item.
  for (int n = 1; n <= 19; ++n) Enable(item, FilterItemName(n), false);
  if (!s.busy && s.canvas && !s.transforming && !s.layerLocked) {
    switch (s.layerKind) {
      case kLayer32bpp:
        for (const char* name : {"FilterColorTonecurveItem", "FilterColorLevelItem", "FilterColorChannelItem",
                                 "FilterColorHSVItem", "FilterColorBalanceItem", "FilterColorMonoYItem",
                                 "FilterColorMonoRGBItem"})
          Enable(item, name, true);
        for (const char* name : kGeneralFilters) Enable(item, name, true);
        // ARGB Transform is off while the selection has an ants outline.
        Enable(item, "FilterColorARGBItem", !s.antsOutline);
        break;
      case kLayer8bpp:
        Enable(item, "FilterColorTonecurveItem", true);
        Enable(item, "FilterColorLevelItem", true);
        for (const char* name : kGeneralFilters) Enable(item, name, true);
        break;
      // A 1 bpp layer accepts only noise and the three line drawings.
      case kLayer1bpp:
        for (const char* name : {"FilterPixelNoiseItem", "FilterDrawConcentItem", "FilterDrawRyusenItem",
                                 "FilterDrawUniItem"})
          Enable(item, name, true);
        break;
      default:
        break;
    }
  }
  // Last Filter runs after the enabling above, so it takes the enabled state and caption of the
  // remembered filter, with its bracketed accelerator removed.
  if (s.lastFilter < 1 || s.lastFilter > 19) return;
  QAction* source = item(QString::fromLatin1(FilterItemName(s.lastFilter)));
  QAction* retry = item(QStringLiteral("FilterRetryItem"));
  if (!source || !retry) return;
  retry->setEnabled(source->isEnabled());
  retry->setText(RemoveKakko(source->text()));
}

void ApplyViewMenuState(const TMenuItemLookup& item, const TMenuState& s) {
  for (const char* name : {"ViewZoomInItem", "ViewZoomOutItem", "ViewFitWindowItem", "ViewConstItem",
                           "ViewLeftItem", "ViewAllEndItem", "ViewRightItem", "ViewMirrorItem", "ViewCheckerItem",
                           "ViewBGColorItem", "ViewOnionItem"})
    Enable(item, name, false);
  // The checker tick is cleared for the no-canvas case and set again from the document below.
  Check(item, "ViewCheckerItem", false);
  Check(item, "ViewOpenFitItem", s.fitOnOpen);
  Check(item, "ViewRulerItem", s.rulerShow);
  Check(item, "ViewGridItem", s.gridShow);
  Check(item, "ViewPixelGridItem", s.pixelGrid);
  Check(item, "ViewBrushSizeItem", s.brushSizeShow);
  Check(item, "ViewLayerPreviewItem", s.layerPreview);
  Check(item, "ViewMultiThreadItem", s.multiThread);
  if (!s.canvas) return;
  for (const char* name : {"ViewZoomInItem", "ViewZoomOutItem", "ViewFitWindowItem", "ViewConstItem",
                           "ViewMirrorItem", "ViewCheckerItem", "ViewLeftItem", "ViewRightItem", "ViewOnionItem"})
    Enable(item, name, true);
  Check(item, "ViewMirrorItem", s.mirrored);
  // Reset is useful only once the view is rotated or mirrored.
  Enable(item, "ViewAllEndItem", s.rotated || s.mirrored);
  Check(item, "ViewCheckerItem", s.checker);
  Check(item, "ViewOnionItem", s.onion);
  // The background colour is not shown under the transparent checkerboard, so its item goes off
  // then.
  Enable(item, "ViewBGColorItem", !s.checker);
}

void ApplySnapMenuState(const TMenuItemLookup& item, const TMenuState& s) {
  static const char* const kBrush[] = {"SnapBrushParaItem",   "SnapBrushXyItem", "SnapBrushVanishItem",
                                       "SnapBrushRadialItem", "SnapBrushCircleItem", "SnapBrushCurveItem",
                                       "SnapBrush3DItem"};
  // alignBrush 0 is off, and values 1 to 7 tick kBrush[0] to kBrush[6]. alignShape works the same
  // way with the three shape items.
  for (int i = 0; i < 7; ++i) Check(item, kBrush[i], s.alignBrush == i + 1);
  const bool brushOn = s.brushTool || s.selectPen;
  Enable(item, "SnapBrushItem", brushOn);
  static const char* const kShape[] = {"SnapShapeGridItem", "SnapShapeCmItem", "SnapShapeMmItem"};
  for (int i = 0; i < 3; ++i) Check(item, kShape[i], s.alignShape == i + 1);
  const bool shapeOn = s.selectOrFillTool && !s.selectPen;
  Enable(item, "SnapShapeItem", shapeOn);
  // Off is ticked for whichever group the current tool uses when that group's value is 0.
  Check(item, "SnapOffItem", (shapeOn && s.alignShape == 0) || (brushOn && s.alignBrush == 0));
  const int b = s.alignBrush;
  // Only the brush snaps at positions 1, 3, 4, 5 and 6 (Parallel, Vanishing Point, Radial, Circle,
  // Curve) can be saved as presets, and not while a ruler is being set.
  const bool storable = !s.alignSetting && (b == 1 || b == 3 || b == 4 || b == 5 || b == 6) && s.canvas;
  // Drawing the curve needs the Curve snap with at least three points on a bitmap layer. The fade
  // version also refuses an ellipse curve.
  const bool curve = storable && b == 6 && s.curvePoints >= 3 && Raster(s.layerKind);
  Enable(item, "SnapAddItem", storable);
  Enable(item, "SnapDrawItem", curve);
  Enable(item, "SnapDrawIriItem", curve && !s.curveEllipse);
  // Ten preset slots, shown only with a canvas, and only as many as the document has snaps.
  for (int i = 0; i < 10; ++i) {
    QAction* a = item(QStringLiteral("Snap%1Item").arg(i));
    if (!a) continue;
    const bool shown = s.canvas && i < static_cast<int>(s.snaps.size());
    a->setVisible(shown);
    a->setEnabled(shown);
    if (shown) a->setText(SnapPresetCaption(i, s.snaps[i]));
  }
}

void ApplyColorMenuState(const TMenuItemLookup& item, const TMenuState& s) {
  for (const char* name : {"ColorForeBgItem", "ColorTransItem", "ColorToggleItem"}) Enable(item, name, true);
  Check(item, "ColorForeBgItem", !s.colourTransparent);
  Check(item, "ColorTransItem", s.colourTransparent);
  // A negative picker type or palette lock means the palette cannot say, and the item goes off.
  Enable(item, "ColorBarItem", s.colorPickerType >= 0);
  Enable(item, "ColorWheelItem", s.colorPickerType >= 0);
  Check(item, "ColorBarItem", s.colorPickerType == 0);
  Check(item, "ColorWheelItem", s.colorPickerType == 1);
  Enable(item, "ColorLockPaletteItem", s.paletteLocked >= 0);
  Check(item, "ColorLockPaletteItem", s.paletteLocked == 1);
}

void ApplyToolMenuState(const TMenuItemLookup& item, const TMenuState& s) {
  for (const char* name : {"ToolBrushGroupItem", "ToolShapeGroupItem", "ToolSelectGroupItem"}) Enable(item, name, true);
  // Every tool item is enabled, and only the one whose index matches the current tool is ticked.
  for (int i = 0; i < kToolCount; ++i) {
    Enable(item, ToolItemName(i), true);
    Check(item, ToolItemName(i), s.tool == i);
  }
}

namespace {

// True only when the clipboard's text parses as XML. Empty text or no clipboard gives false.
bool ClipboardIsXML() {
  const QClipboard* clip = QGuiApplication::clipboard();
  if (!clip) return false;
  const QString text = clip->text();
  if (text.isEmpty()) return false;
  tinyxml2::XMLDocument doc;
  const QByteArray bytes = text.toUtf8();
  return LoadXmlText(bytes.constData(), static_cast<size_t>(bytes.size()), &doc);
}

// True as soon as any tile of the mask is set. A mask with no rows or columns gives false.
bool AnyTile(const CImageTile8& mask) {
  for (int r = 0; r < mask.Rows(); ++r)
    for (int c = 0; c < mask.Cols(); ++c)
      if (mask.TileGet(c, r)) return true;
  return false;
}

}  // namespace

// The settings, tool and palette fields are always filled. The document fields are filled only
// when the active child has an engine; otherwise they keep TMenuState's defaults.
TMenuState GatherMenuState(const TMainForm& form, bool withClipboard) {
  TMenuState s;
  TMDIChild* child = form.AC();
  s.busy = ProgressVisible();
  const CMangaSystem& sys = form.MangaSystem;
  s.selectDisplay = sys.selectDisplay;
  s.fitOnOpen = sys.fitZoom;
  s.rulerShow = sys.rulerShow;
  s.gridShow = sys.grid.gridShow;
  s.pixelGrid = sys.gridZoomEnabled;
  s.brushSizeShow = sys.brushSizeShow;
  s.layerPreview = sys.layerPreview;
  s.multiThread = sys.multiThread;
  s.selectPen = sys.selectPen;
  s.tabletMode = form.MainConfig.TabletMode;
  s.lastFilter = form.lastFilter;
  for (int i = 0; i < form.MRUFiles.count; ++i) s.recentFiles.push_back(form.MRUFiles.entries[i]);
  for (int i = 0; i < form.MRUFolders.count; ++i) s.recentFolders.push_back(form.MRUFolders.entries[i]);
  if (const CMangaAlign* align = CanvasHost().Align()) {
    s.alignBrush = align->Brush();
    s.alignShape = align->Shape();
    s.alignSetting = align->rulerEntry;
    s.curvePoints = static_cast<int>(align->curvePoints.size());
    s.curveEllipse = align->curveEllipse;
  }
  // Without the clipboard, clipboardImage, clipboardXml and clipboardVectors keep their defaults,
  // and clipboardAsked tells the Apply functions not to trust them.
  s.clipboardAsked = withClipboard;
  if (withClipboard) {
    // Through the clipboard layer the paste reads from, which knows our own bitmap
    // format as well as other programs' images.
    IClipboard& clip = ClipboardService();
    if (clip.Open()) {
      // The bitmap format counts as an image, whichever program put it there.
      s.clipboardImage = clip.HasFormat(TClipFormat::Dib);
      clip.Close();
    }
    s.clipboardXml = ClipboardIsXML();
    s.clipboardVectors = form.Palettes().ObjectClipboardIsVector();
  }
  s.patternCurrent = form.Palettes().BrushPatternCurrent();
  const CMangaTool& tool = MangaTool();
  s.tool = ToolIndexOf(tool);
  s.brushTool = tool.IsBrush();
  s.selectOrFillTool = tool.IsSelect() || tool.IsFill();
  if (const CMangaControl* control = CanvasHost().Control()) s.colourTransparent = control->transparentColor;
  s.colorPickerType = form.Palettes().ColorPickerType();
  s.paletteLocked = form.Palettes().PaletteLocked();
  if (!child || !child->core) return s;
  CMangaEngine* doc = child->core.get();
  s.canvas = true;
  s.transforming = child->transforming;
  s.canUndo = child->CanUndo();
  s.canRedo = child->CanRedo();
  s.documentPath = doc->title;
  s.checker = doc->checkerBG;
  s.onion = doc->animation && doc->animation->enabled;
  s.snaps = doc->snaps;
  s.layerCount = doc->layers.Count();
  s.draftExists = false;
  s.nonDraftExists = false;
  // A document with only draft layers, or none at all, leaves Delete Draft Layer off.
  for (int i = 0; i < doc->layers.Count(); ++i) {
    if (doc->LayerDraft(i))
      s.draftExists = true;
    else
      s.nonDraftExists = true;
  }
  if (const CMangaLayer* layer = doc->ActiveLayer()) {
    s.layerKind = layer->type;
    s.layerLocked = layer->locked;
    s.objectCount = layer->vectors.Count();
  }
  if (const CMangaSelect* sel = doc->ActiveSelect()) {
    // `selected` means at least one mask tile is set, not merely that a selection object exists.
    s.selected = AnyTile(sel->mask);
    s.shape = sel->kind;
    s.antsOutline = sel->ants.Count() > 0;
  }
  s.canTransformLayer = doc->CanTransformLayer();
  s.canLayerToSelect = doc->CanLayerToSelect();
  if (child->view.info) {
    // A negative scale on either axis means the view is flipped.
    s.mirrored = child->view.info->mirrorX < 0 || child->view.info->mirrorY < 0;
    s.rotated = child->view.info->rot != 0.0;
  }
  return s;
}

namespace {

// Window and Help are absent, so their items are not refreshed here.
const char* const kStateMenus[] = {"FileItem", "EditItem", "SelectItem", "FilterItem",
                                   "ViewItem", "SnapItem", "ColorItem",  "ToolItem"};

}  // namespace

void UpdateMenuState(TMainForm& form, const QString& menu, bool opening) {
  // The lookup goes through the form's item map, so each Apply function works only by name.
  const TMenuItemLookup item = [&form](const QString& name) { return form.Item(name); };
  // Asking the clipboard can wait on another program: only when a menu opens.
  const TMenuState s = GatherMenuState(form, opening);
  struct DisableNotBuilt {
    const TMenuItemLookup& item;
    // Runs after the chosen Apply function, and for any menu name, even one matching no branch
    // below.
    ~DisableNotBuilt() {
      // Filter items whose dialogs are not there yet stay disabled whatever the
      // document's state.
      for (int n = 1; n <= 19; ++n)
        if (!FilterCommandBuilt(FilterItemName(n))) Enable(item, FilterItemName(n), false);
    }
  } notBuilt{item};
  if (menu == QLatin1String("FileItem")) {
    ApplyFileMenuState(item, s);
  } else if (menu == QLatin1String("EditItem")) {
    ApplyEditMenuState(item, s);
  } else if (menu == QLatin1String("SelectItem")) {
    ApplySelectMenuState(item, s, form.NStr(26), form.NStr(27));
  } else if (menu == QLatin1String("FilterItem")) {
    ApplyFilterMenuState(item, s);
  } else if (menu == QLatin1String("ViewItem")) {
    ApplyViewMenuState(item, s);
    // Only the View menu, and only when it actually opens, calls AfterSelectMenu.
    if (opening) form.AfterSelectMenu();
  } else if (menu == QLatin1String("SnapItem")) {
    ApplySnapMenuState(item, s);
  } else if (menu == QLatin1String("ColorItem")) {
    ApplyColorMenuState(item, s);
  } else if (menu == QLatin1String("ToolItem")) {
    ApplyToolMenuState(item, s);
  }
}

namespace {

// Key bindings trigger the menu items' actions, which Qt ignores while disabled: so
// before a key is matched against the bindings, every menu is brought up to date as
// if it had been opened.
class CMenuStateRefresher : public QObject {
 public:
  // Parented to the form, so Qt deletes it along with the window.
  explicit CMenuStateRefresher(TMainForm* form) : QObject(form), form_(form) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // forwarding_ lets the event resent below pass straight through instead of being caught again.
    if (event->type() != QEvent::ShortcutOverride || forwarding_) return QObject::eventFilter(watched, event);
    // An open menu (or a list dropped down) takes the keys itself: its letters choose
    // its items. The command keys, which reach the main window from every window
    // of the program, stand aside: the popup sees the key first, as it would have
    // (a list takes Return there), and then no shortcut has it.
    if (QApplication::activePopupWidget()) {
      forwarding_ = true;
      QCoreApplication::sendEvent(watched, event);
      forwarding_ = false;
      // Accepting a ShortcutOverride keeps the key from every shortcut, so it arrives at the popup
      // as an ordinary key press.
      event->accept();
      return true;
    }
    // A modal dialog takes the keys itself.
    if (!busy_ && !QApplication::activeModalWidget()) {
      busy_ = true;
      for (const char* name : kStateMenus) UpdateMenuState(*form_, QString::fromLatin1(name), false);
      busy_ = false;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  TMainForm* form_;
  bool busy_ = false;
  bool forwarding_ = false;
};

}  // namespace

void ConnectMenuState(TMainForm& form) {
  // Filtering the whole application lets keys typed in any window, palettes included, refresh the
  // menus first.
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(new CMenuStateRefresher(&form));
  for (const char* name : kStateMenus) {
    QAction* top = form.Item(QString::fromLatin1(name));
    if (!top || !top->menu()) continue;
    const QString menu = QString::fromLatin1(name);
    QObject::connect(top->menu(), &QMenu::aboutToShow, &form, [&form, menu] { UpdateMenuState(form, menu); });
    // Each menu is brought up to date once at connection, so its items have a state before it
    // first opens.
    UpdateMenuState(form, menu);
  }
}

}  // namespace sarn
