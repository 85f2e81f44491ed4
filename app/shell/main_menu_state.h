#pragma once
// When each main-menu item is offered: every top-level menu recomputes its items'
// enabled state, check marks and some captions each time it opens. The situation is
// gathered from the main window into one plain record, so that the rules can be
// applied (and checked) without a live document.

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QAction;

namespace sarn {

class TMainForm;
struct CSnapData;

struct TMenuState {
  bool canvas = false;        // a canvas window is active
  bool busy = false;          // the progress window is up
  bool transforming = false;  // a free transform is pending
  // The active layer: kind 0 1-bit, 1 8-bit, 2 32-bit, 3 vector, 4 text, 5 folder.
  int layerKind = 2;
  bool layerLocked = false;
  int objectCount = 0;  // objects of a vector layer
  int layerCount = 1;
  bool draftExists = false;
  bool nonDraftExists = true;
  bool selected = false;     // the active selection holds any pixel
  int shape = 0;             // 0 none, 1 rectangle, 2 other, 3 whole canvas
  bool antsOutline = false;  // the active selection has a marching-ants outline
  bool canUndo = false;
  bool canRedo = false;
  // The clipboard was asked (a menu opening). A key refresh leaves it alone, and
  // the items that depend on it then stay available for their keys.
  bool clipboardAsked = true;
  bool clipboardXml = false;
  bool clipboardImage = false;
  bool clipboardVectors = false;
  bool patternCurrent = false;  // the brush palette has a current pattern
  bool canTransformLayer = false;
  bool canLayerToSelect = false;
  int lastFilter = 0;
  // Document and view.
  std::u16string documentPath;
  bool onion = false;
  bool mirrored = false;
  bool rotated = false;
  bool checker = true;
  // Settings.
  int tabletMode = 0;
  int selectDisplay = 1;
  bool fitOnOpen = false;
  bool rulerShow = false;
  bool gridShow = false;
  bool pixelGrid = false;
  bool brushSizeShow = false;
  bool layerPreview = false;
  bool multiThread = false;
  bool selectPen = false;
  // Recent lists.
  std::vector<std::u16string> recentFiles;
  std::vector<std::u16string> recentFolders;
  // Snap: brush and shape snap modes, ruler set-up running, the curve ruler, the
  // tool kind in use, the document's saved rulers.
  int alignBrush = 0;
  int alignShape = 0;
  bool alignSetting = false;
  int curvePoints = 0;
  bool curveEllipse = false;
  bool brushTool = true;
  bool selectOrFillTool = false;
  std::vector<CSnapData> snaps;
  // Colour and tool.
  bool colourTransparent = false;
  int colorPickerType = -1;  // the colour window's picker layout; -1 no colour window
  int paletteLocked = -1;    // the swatch palette's lock; -1 no swatch palette
  int tool = 0;  // the Tool menu's number of the current tool, -1 none
};

using TMenuItemLookup = std::function<QAction*(const QString& name)>;

// Removes a bracketed accelerator mark "(&X)" from a caption.
QString RemoveKakko(const QString& caption);
// The Snap menu caption of saved ruler i.
QString SnapPresetCaption(int index, const CSnapData& snap);

void ApplyFileMenuState(const TMenuItemLookup& item, const TMenuState& s);
void ApplyEditMenuState(const TMenuItemLookup& item, const TMenuState& s);
void ApplySelectMenuState(const TMenuItemLookup& item, const TMenuState& s, const QString& transformCaption,
                          const QString& applyCaption);
void ApplyFilterMenuState(const TMenuItemLookup& item, const TMenuState& s);
void ApplyViewMenuState(const TMenuItemLookup& item, const TMenuState& s);
void ApplySnapMenuState(const TMenuItemLookup& item, const TMenuState& s);
void ApplyColorMenuState(const TMenuItemLookup& item, const TMenuState& s);
void ApplyToolMenuState(const TMenuItemLookup& item, const TMenuState& s);

// The situation of the main window and its active canvas window now (the clipboard
// only when asked).
TMenuState GatherMenuState(const TMainForm& form, bool withClipboard = true);
// Recomputes the items of one top-level menu ("FileItem", "EditItem", ...); a menu
// being opened also redraws the canvas as every menu command does.
void UpdateMenuState(TMainForm& form, const QString& menu, bool opening = true);
// Hooks the opening of the File, Edit, Select, Filter, View, Snap, Color and Tool menus.
void ConnectMenuState(TMainForm& form);

}  // namespace sarn
