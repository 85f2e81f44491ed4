/*
 * Builds the main window's whole menu bar from one flat table of text lines, read in order with a
 * stack of the open submenus. Each line adds an item, a checkable item, a separator, or opens or
 * closes a submenu under the one on top of the stack. Every item and submenu is recorded by its
 * name in the returned map, so the window can later find and update items by name. Plain items
 * start disabled, and items with an empty caption start hidden.
 */
#include "app/shell/main_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <vector>

namespace sarn {

namespace {

// One line per entry: "Name|Caption" an item, "Name|Caption|c" a checkable item,
// ">Name|Caption" opens a submenu (a top-level menu at depth 0), "<" closes it,
// "-" a separator, "-Name" a named separator.
const char* const kMenu[] = {
    ">FileItem|&File",
    "FileNewItem|&New...",
    "FileNewClipItem|New via Clip&board",
    "FileNewProjectItem|New Project...",
    "FileOpenItem|&Open...",
    ">FileRecentFileItem|Recent Files",
    "ReOpenItem0|",
    "ReOpenItem1|",
    "ReOpenItem2|",
    "ReOpenItem3|",
    "ReOpenItem4|",
    "ReOpenItem5|",
    "ReOpenItem6|",
    "ReOpenItem7|",
    "ReOpenItem8|",
    "ReOpenItem9|",
    "ReOpenItem10|",
    "ReOpenItem11|",
    "ReOpenItem12|",
    "ReOpenItem13|",
    "ReOpenItem14|",
    "ReOpenItem15|",
    "<",
    ">FileRecentFolderItem|Recent Folders",
    "ReOpenFolder0|",
    "ReOpenFolder1|",
    "ReOpenFolder2|",
    "ReOpenFolder3|",
    "ReOpenFolder4|",
    "ReOpenFolder5|",
    "ReOpenFolder6|",
    "ReOpenFolder7|",
    "<",
    "-",
    "FileCloseItem|&Close",
    "FileSaveItem|&Save",
    "FileSaveAsItem|Save &As...",
    ">FileSaveAsFolderItem|Sa&ve As",
    "ReSaveFolder0|",
    "ReSaveFolder1|",
    "ReSaveFolder2|",
    "ReSaveFolder3|",
    "ReSaveFolder4|",
    "ReSaveFolder5|",
    "ReSaveFolder6|",
    "ReSaveFolder7|",
    "<",
    "-",
    ">FileRasterItem|Raster&ize",
    "FileRasterNewItem|&New Image...",
    "FileRasterClipItem|To &Clipboard...",
    "<",
    "FileSerialItem|Export Layers (Onion Skin Mode)...",
    "-",
    "FilePrintItem|&Print...",
    "-",
    ">FileTabletItem|Pen Tablet",
    "FileTabletMode0Item|Mapping -> Normal|c",
    "FileTabletMode1Item|Mapping -> Primary Display|c",
    "FileTabletMouseItem|Use Mouse Coordinates|c",
    "<",
    "-",
    "FileExitItem|E&xit",
    "<",

    ">EditItem|&Edit",
    "EditUndoItem|Undo",
    "EditRedoItem|Redo",
    "-",
    "EditCutItem|Cut",
    "EditCopyItem|Copy",
    "EditCopyCombinedItem|Copy Merged",
    "EditPasteItem|Paste",
    "EditClearItem|Clear",
    "-",
    "EditFillItem|Fill",
    "EditFillPatternItem|Fill (Pattern)...",
    "-",
    "EditCropItem|Crop",
    "EditResizeItem|Canvas Size...",
    "EditResampleItem|Image Size...",
    "EditRotateItem|Rotate",
    "-",
    "EditLayerMergeItem|Merge Layer",
    "EditDraftDeleteItem|Delete Draft Layer",
    "<",

    ">SelectItem|&Select",
    "SelectAllItem|&All",
    "SelectClearItem|&Deselect",
    "SelectInverseItem|&Invert",
    "-",
    "SelectExpandItem|&Expand...",
    "SelectContractItem|&Contract...",
    "SelectGaussItem|&Gaussian Blur...",
    "SelectRectItem|Minimum &Rect",
    "-",
    "SelectConvertItem|From Layer Image",
    "SelectConvertAddItem|From Layer Image (Add)",
    "SelectForeItem|Select Foreground Color Range",
    "-",
    "SelectTransformItem|&Transform selected image",
    "SelectBorderItem|Draw Border...",
    "-",
    "SelectAntsItem|Show Marching Ants|c",
    "SelectColorItem|Show Selection Color|c",
    "<",

    ">FilterItem|Fil&ter",
    "FilterRetryItem|Last Filter",
    "-",
    ">FilterColorItem|Color",
    "FilterColorLevelItem|Levels...",
    "FilterColorTonecurveItem|Tonecurve...",
    "FilterColorChannelItem|Channel Amplifier...",
    "FilterColorARGBItem|ARGB Transform...",
    "FilterColorHSVItem|Hue...",
    "FilterColorBalanceItem|Balance...",
    "FilterColorPosterItem|Posterization...",
    "-",
    "FilterColorMonoYItem|Monochrome/Brightness",
    "FilterColorMonoRGBItem|Monochrome/RGB",
    "<",
    ">FilterBlurItem|Blur",
    "FilterBlurGaussItem|Gaussian Blur...",
    "FilterBlurMotionItem|Motion Blur...",
    "FilterBlurRadialItem|Radial Blur...",
    "<",
    ">FilterPixelItem|Pixel",
    "FilterPixelMosaicItem|Mosaic...",
    "FilterPixelNoiseItem|Noise...",
    "<",
    ">FilterDrawItem|Draw",
    "FilterDrawConcentItem|Radial Lines...",
    "FilterDrawRyusenItem|Parallel Lines...",
    "FilterDrawUniItem|Sea Urchin Lines...",
    "-",
    "FilterDrawCloudItem|Cloud",
    "FilterDrawSandItem|Sand",
    "<",
    "<",

    ">ViewItem|&View",
    "ViewZoomInItem|Zoom &In",
    "ViewZoomOutItem|Zoom &Out",
    "ViewFitWindowItem|Adjust",
    "ViewConstItem|Zoom",
    "-",
    "ViewLeftItem|Rotate Left",
    "ViewRightItem|Rotate Right",
    "ViewAllEndItem|Reset Rotation/Flip",
    "ViewMirrorItem|Flip (Mirror)|c",
    "-",
    "ViewCheckerItem|Transparent Background|c",
    "ViewBGColorItem|Background Color...",
    "ViewOnionItem|Onion Skin Mode|c",
    "-",
    "ViewOpenFitItem|Adjust Magnification Value at Open|c",
    "ViewRulerItem|Show Ruler|c",
    "ViewGridItem|Show Grid|c",
    "ViewPixelGridItem|Show Pixel Grid|c",
    "ViewBrushSizeItem|Show Brush Size|c",
    "ViewLayerPreviewItem|Layer Preview|c",
    "ViewMultiThreadItem|Multi Threading|c",
    "<",

    ">SnapItem|S&nap",
    "SnapOffItem|Off|c",
    ">SnapBrushItem|Brush",
    "SnapBrushParaItem|Parallel|c",
    "SnapBrushCrossItem|Crisscross|c",
    "SnapBrushVanishItem|Vanishing Point|c",
    "SnapBrushRadialItem|Radial|c",
    "SnapBrushCircleItem|Circle|c",
    "SnapBrushCurveItem|Curve|c",
    "SnapBrush3DItem|3D Perspective|c",
    "<",
    ">SnapShapeItem|Shape",
    "SnapShapeGridItem|Grid|c",
    "SnapShapeCmItem|Centimeter|c",
    "SnapShapeMmItem|Millimeter|c",
    "<",
    "-",
    "SnapAddItem|Save...",
    "SnapDrawItem|Draw Curve",
    "SnapDrawIriItem|Draw Curve (FadeIn/Out)",
    "-",
    "Snap0Item|",
    "Snap1Item|",
    "Snap2Item|",
    "Snap3Item|",
    "Snap4Item|",
    "Snap5Item|",
    "Snap6Item|",
    "Snap7Item|",
    "Snap8Item|",
    "Snap9Item|",
    "<",

    ">ColorItem|&Color",
    "ColorForeBgItem|Fore/BG|c",
    "ColorTransItem|Transparent (Brush/Shape)|c",
    "ColorToggleItem|Toggle Fore/Transparent",
    "-",
    "ColorBarItem|Color Bar|c",
    "ColorWheelItem|Color Wheel|c",
    "-",
    "ColorLockPaletteItem|Lock Palette|c",
    "<",

    ">ToolItem|&Tool",
    ">ToolBrushGroupItem|Brush",
    "ToolBrushItem|Brush|c",
    "ToolEraserItem|Eraser|c",
    "ToolDotItem|Dot|c",
    "ToolStampItem|Stamp|c",
    "<",
    ">ToolShapeGroupItem|Shape",
    "ToolFillRectItem|Rectangle|c",
    "ToolFillEllipseItem|Ellipse|c",
    "ToolFillPolygonItem|Polygon|c",
    "ToolFillLineItem|Line|c",
    "ToolFrameItem|Frame|c",
    "ToolFrameRectItem|Frame Rectangle|c",
    "<",
    ">ToolSelectGroupItem|Select",
    "ToolSelectRectItem|Rectangle|c",
    "ToolSelectEllipseItem|Ellipse|c",
    "ToolSelectPolygonItem|Polygon|c",
    "ToolSelectLassoItem|Lasso|c",
    "ToolSelectMagicItem|Magic Wand|c",
    "ToolSelectPenItem|Selection Pen|c",
    "<",
    "-",
    "ToolObjectItem|Object|c",
    "ToolDivideItem|Panel Divide|c",
    "ToolBucketItem|Bucket|c",
    "ToolGradItem|Gradient|c",
    "ToolTextItem|Text|c",
    "ToolMoveItem|Move|c",
    "-",
    "ToolSpoitItem|Eyedropper|c",
    "ToolRulerItem|Ruler|c",
    "ToolHandMoveItem|Hand|c",
    "ToolHandRotItem|Hand Rotate|c",
    "<",

    ">WindowItem|&Window",
    "WindowNaviItem|Navigator|c",
    "WindowLayerItem|Layer|c",
    "WindowObjectItem|Object|c",
    "WindowBrushItem|Brush|c",
    "WindowBrushControlItem|Brush Control|c",
    "WindowColorItem|Color|c",
    "WindowPaletteItem|Palette|c",
    "WindowUndoItem|Undo|c",
    "-",
    "WindowTabItem|Hide Windows Temporary",
    "WindowTabSettingItem|Show/Hide Settings...",
    "WindowInitItem|Initialize...",
    "WindowCanvasFixItem|Save Canvas Window Position",
    "-MDIChildSepalate",
    "MDIChildItem0|",
    "MDIChildItem1|",
    "MDIChildItem2|",
    "MDIChildItem3|",
    "MDIChildItem4|",
    "<",

    ">HelpItem|&Help",
    ">HelpLangItem|Language",
    "HelpLangAutoItem|Auto|c",
    "HelpLangJapaneseItem|Japanese|c",
    "HelpLangEnglishItem|English|c",
    "HelpLangChineseItem|Chinese (Simplified)|c",
    "<",
    ">HelpDevItem|Developer",
    "HelpDevViewItem|Display Test|c",
    "HelpDevSCItem|Clear Scroll Cache",
    "HelpDevTestItem|Test...",
    "<",
    "HelpDebugViewItem|Show Debug Info|c",
    "<",
};

}  // namespace

// Example: ">FileItem|&File" opens the File menu in the bar. "FileTabletMode0Item|Mapping ->
// Normal|c" then adds a checkable item to whatever submenu is on top. "<" returns to the menu that
// holds that submenu.
std::map<QString, QAction*> BuildMainMenu(QMenuBar* bar) {
  std::map<QString, QAction*> items;
  // The top of the stack is the menu that takes new entries; its depth is the nesting level, and
  // it is empty at depth 0.
  std::vector<QMenu*> stack;
  for (const char* line : kMenu) {
    const QString entry = QString::fromUtf8(line);
    if (entry == QLatin1String("<")) {
      // Each "<" must match an earlier ">" so the stack has something to pop.
      stack.pop_back();
      continue;
    }
    // Parent is null only at depth 0, where submenus go straight into the bar.
    QMenu* parent = stack.empty() ? nullptr : stack.back();
    if (entry.startsWith(QLatin1Char('-'))) {
      QAction* sep = parent->addSeparator();
      // A bare "-" is unnamed. "-MDIChildSepalate" is stored under "MDIChildSepalate", so it can
      // be found like any item.
      if (entry.size() > 1) {
        sep->setObjectName(entry.mid(1));
        items[entry.mid(1)] = sep;
      }
      continue;
    }
    const bool submenu = entry.startsWith(QLatin1Char('>'));
    // The leading '>' is dropped before splitting, so name and caption sit at the same indices for
    // both kinds of line.
    const QStringList fields = (submenu ? entry.mid(1) : entry).split(QLatin1Char('|'));
    const QString name = fields.value(0);
    // value() gives an empty string for an absent field, so "ReOpenItem0|" has an empty caption
    // and no third field.
    const QString caption = fields.value(1);
    if (submenu) {
      QMenu* menu = parent ? parent->addMenu(caption) : bar->addMenu(caption);
      menu->setObjectName(name);
      // The menu and its menu action share the name. The map keeps the action, whose enabled state
      // governs the whole submenu.
      menu->menuAction()->setObjectName(name);
      items[name] = menu->menuAction();
      stack.push_back(menu);
      continue;
    }
    QAction* action = parent->addAction(caption);
    action->setObjectName(name);
    // Only a literal third field "c" makes the item checkable.
    action->setCheckable(fields.value(2) == QLatin1String("c"));
    // Submenu actions skip this line and stay enabled; command connections are expected to enable
    // the items they serve.
    action->setEnabled(false);
    // Items filled by index (recent lists, snap presets, canvas list) start hidden.
    if (caption.isEmpty()) action->setVisible(false);
    items[name] = action;
  }
  return items;
}

}  // namespace sarn
