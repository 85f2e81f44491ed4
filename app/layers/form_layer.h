#pragma once
// The layer palette: the layer list of the active canvas with the blend mode,
// opacity and flag controls of its active layer above it, the add and remove buttons
// below and the memory figures in its status line.

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/palettes/engine_list_area.h"
#include "app/palettes/palette_form.h"
#include "engine/document/form_update_flag.h"
#include "engine/palettes/custom_layer_preset.h"
#include "engine/palettes/manga_view_layer.h"
#include "engine/util/progress.h"
#include "engine/util/scroll_bar_fit.h"
#include "engine/util/trackbar/multi_track_bar.h"

class QCheckBox;
class QComboBox;
class QDialog;
class QAction;
class QKeySequence;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollBar;
class QDialog;
class QToolButton;

namespace sarn {

class CMangaEngine;
class CMangaEvent;
class CMangaView;
class CTrackBarWidget;
class TFormCustomLayer;
class TFormLayer;
class TFormLayerHalftone;
class TFormLayerProperty;
class ITextLayerEditor;
class TMDIChild;

class TFormLayer : public TPaletteForm {
  Q_OBJECT

 public:
  TFormLayer(IPaletteHost* host, QWidget* mainWindow);
  ~TFormLayer() override;

  QMenuBar* MainMenu = nullptr;
  QMenu* LayerItem = nullptr;
  QWidget* Panel = nullptr;
  QLabel* LabelMode = nullptr;
  QComboBox* ComboBoxMode = nullptr;
  QLabel* LabelAlpha = nullptr;
  CTrackBarWidget* PaintBoxAlpha = nullptr;
  QLabel* LabelAlphaValue = nullptr;
  QCheckBox* CheckBoxProtect = nullptr;
  QCheckBox* CheckBoxClipping = nullptr;
  QCheckBox* CheckBoxLock = nullptr;
  QScrollBar* ScrollBarY = nullptr;
  TEngineListArea* ListArea = nullptr;
  QWidget* PanelLayerOp = nullptr;
  QToolButton* SpeedButtonAdd1 = nullptr;
  QToolButton* SpeedButtonAdd8 = nullptr;
  QToolButton* SpeedButtonAdd32 = nullptr;
  QToolButton* SpeedButtonAddVector = nullptr;
  QToolButton* SpeedButtonAddCustom = nullptr;
  QToolButton* SpeedButtonAddFolder = nullptr;
  QToolButton* SpeedButtonRemove = nullptr;
  QLabel* StatusBar = nullptr;

  std::unique_ptr<CMangaViewLayer> layerView;
  CMultiTrackBar alphaBar;
  TScrollBarState barState;
  int pressButton = kButtonLeft;
  int previewLayer = -1;
  uint64_t pressTick = 0;
  bool cursorInside = false;

  // The question of the remove button; tests answer it (true: OK).
  std::function<bool(const std::u16string& text)> askRemove;

  void InitWindowPos() override;
  void SaveConfig() override;
  void FormResize();
  void UpdateView();
  void UpdateControl();
  void UpdateStatus();
  void ShowActiveTop();
  void AutoScroll();
  // The same for a pointer at y of the list's coordinates.
  void AutoScrollAt(int y);
  void CheckCursorInside();
  bool CursorIsInsideView() const;
  bool LayerPreviewShowing() const { return previewLayer != -1; }
  void ClearLayerPreview();

  void AddLayer1() { AddLayer(1); }
  void AddLayer8() { AddLayer(8); }
  void AddLayer32() { AddLayer(32); }
  void AddLayerVector() { AddLayer(-1); }
  void AddLayerFolder() { AddLayer(0); }
  void RemoveLayer(bool ask);
  // A .vyp file's layers go above the document's own (one "Import Layers" record);
  // any other file is imported as an image layer. A .vyp that cannot be read is
  // reported and leaves the document and its history as they were.
  bool AddLayerFile(const std::u16string& path);
  // Files dropped on the palette, one after the other in drop order.
  void DropFiles(const std::vector<std::u16string>& paths);
  // The Layer menu's enabling, each time it opens.
  void LayerItemClick();
  QAction* MenuItem(const char* name) const;
  // "Add From File...": the file chosen (tests answer it; empty: cancelled).
  std::function<QString()> chooseFile;
  void LayerAddFileItemClick();
  // The failure message of an import; tests answer it.
  std::function<void(const std::u16string& text)> tellFailure;
  void OnDelete() { RemoveLayer(false); }
  // The property dialog on the layer at index (the text dialog on a text layer, as
  // one "Edit Text" step), not while Ctrl or Alt is held; OnProp for the active
  // layer, whatever is held. The halftone dialog on an 8-bit layer.
  void PopupProp(int index);
  void OnProp();
  void PopupHalftone(int index);
  // The two dialogs, made with the palette and kept for the run.
  TFormLayerProperty* formProperty = nullptr;
  TFormLayerHalftone* formHalftone = nullptr;
  // The text style dialog for text layers, installed by the main window; none: a
  // text layer's property command does nothing.
  ITextLayerEditor* textEditor = nullptr;
  // Shows a dialog of the palette modally (RunDialog), true for OK; tests answer instead.
  std::function<bool(QDialog& dialog)> runDialog;
  void OnProtectAlpha(bool fromControl);
  void OnLock(bool fromControl);
  void OnClipping(bool fromControl);

  // Pointer on the list, in list coordinates; buttons as TButtonType.
  void FormMouseDown(int x, int y, int button);
  void FormMouseMove(int x, int y);
  void FormMouseUp(int x, int y, int button);
  void FormDblClick();
  void ListLeft();
  // The cursor over the list for the row under the pointer and the keys held.
  void UpdateCursor();
  int cursorId = 0;

  // ---- the Edit and Convert menus and the colour pop-up (layer_menu_commands.cpp)
  QMenu* EditItem = nullptr;
  QMenu* EditRotateItem = nullptr;
  QMenu* ConvertItem = nullptr;
  QMenu* PopupMenu = nullptr;
  // An item of any of the palette's menus by its object name.
  QAction* AnyMenuItem(const char* name) const;
  // Each menu's enabling, when it opens.
  void EditItemClick();
  void ConvertItemClick();
  // The entry points of the main window's layer actions, run without the menus' tests.
  void OnMergeDown();
  void OnMergeFolder();
  void OnDuplicate();
  void OnRasterize();
  void OnMask();
  void OnMaskInv();
  void OnFore2Layer();
  void OnLayer2Fore();
  // The entry point of the main window's action of that name; false for none.
  bool RunAction(const char* action);
  // Shows the key of a main-window command beside the item that runs it here.
  void ShowCommandKey(const char* action, const QKeySequence& key);
  void EditStretchItemClick();
  void EditRotateMirrorItemClick();
  void EditRotateUpsideItemClick();
  // 0 right, 1 left, 2 half a turn.
  void EditRotateQuarterClick(int n);
  void EditRotateRadItemClick();
  void EditExpandItemClick();
  void EditContractItemClick();
  void EditHomogenItemClick();
  void EtcDetailViewItemClick();
  void Convert1bppItemClick();
  void Convert8bppItemClick();
  void Convert32bppItemClick();
  void ConvertHalftoneItemClick();
  void ConvertAlphaItemClick();
  void ConvertBrightItemClick();
  void FixHalftone();
  void To1bpp();
  void To8bpp(bool applyLayerColor);
  void To32bpp();
  // The colour pop-up over the list row at the release point (global coordinates);
  // its items act on that row's layer.
  void PopupColorMenu(const QPoint& globalPos);
  void PopupFore2LayerClick();
  void PopupLayer2ForeClick();
  // The colour window follows the foreground colour; the undo buttons follow the
  // history. Set by the palettes' owner.
  std::function<void()> colorFollows;
  std::function<void()> undoFollows;
  // Opens a pop-up menu; tests look at it instead.
  std::function<void(QMenu* menu, const QPoint& globalPos)> popupMenu;

  // ---- custom layer presets (form_layer_custom.cpp)
  TCustomLayers customLayers;
  QMenu* LayerAddCustomItem = nullptr;
  QMenu* PopupMenuCustom = nullptr;
  std::array<QAction*, kCustomLayerSlots> addCustomItems{};
  std::array<QAction*, kCustomLayerSlots> popupCustomItems{};
  TFormCustomLayer* FormCustomLayer();
  void AddCustomLayer(int slot);
  void SpeedButtonAddCustomClick();
  void LayerAddCustomCurrentItemClick();

 protected:
  void AfterKey() override {
    UpdateView();
    UpdateCursor();
  }
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // PopupProp without its test of the held keys.
  void OpenProp(int index);
  void FormCreate();
  void MakeDialogs();
  // PopupProp on a text layer.
  void PopupText(TMDIChild* canvas, int index);
  void MakeIcons();
  void MakeMenu();
  // The captions, hints and menu items in the design language.
  void SetDesignCaptions();
  void AddLayer(int code);
  bool TransformPending() const;
  TMDIChild* AC() const;
  CMangaView* ActView() const;
  CMangaEngine* Engine() const;
  void ApplyScrollBar();
  void ComboBoxModeSelect(int index);
  void AlphaDown(int x, int y);
  void AlphaMove(int x, int y);
  void AlphaUp(int x, int y);
  void CarryOut(const CMangaViewLayerEvent& request);
  void MakeEditMenus();
  void MakeCustomMenus();
  void LayerCommandItemsEnable();
  // A question of the commands; true for OK or Yes.
  bool Ask(const std::u16string& text, bool yesNo);
  bool RunDialog(QDialog& dialog);
  void SetMenuDesignCaptions();
  void FillCustomItems(const std::array<QAction*, kCustomLayerSlots>& items);
  // The layer of the list row under the cursor, or -1.
  int RowUnderCursor() const;
  // Merges and Duplicate: the operation, then the stack's refresh.
  void StackCommand(void (*event)(CMangaEvent*));
  // The flips, under the wait cursor, refreshed as the operation says.
  void FlipCommand(TFormUpdateFlag (*event)(CMangaEvent*));
  void MaskCommand(bool invert);
  // Expand and Contract: the distance dialog, then the operation under progress.
  void DistanceCommand(int captionId, void (*event)(CMangaEvent*, int, ProgressCallback));
  // A conversion this palette records itself (the active layer, before the change),
  // under the wait cursor and progress.
  void RecordedConvert(const char* label, const std::function<void(CMangaEngine*, ProgressCallback)>& work);
  void Fore2Layer(int index);
  void Layer2Fore(int index);
  // Progress with a window that cannot be cancelled around work.
  template <class TWork>
  void WithProgress(TWork work);

  int popupRow_ = -1;
  TFormCustomLayer* formCustomLayer_ = nullptr;

  std::array<CImage32, 7> layerIconImages_;
  std::array<CImage32, 2> pinImages_;
  CImage32 draftImage_, lockImage_, clipImage_;
  std::array<CImage32, 2> folderImages_;
  std::u16string statusText_;
};

}  // namespace sarn
