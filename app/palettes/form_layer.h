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
#include "engine/palettes/manga_view_layer.h"
#include "engine/util/scroll_bar_fit.h"
#include "engine/util/trackbar/multi_track_bar.h"

class QCheckBox;
class QComboBox;
class QDialog;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollBar;
class QToolButton;

namespace sarn {

class CMangaEngine;
class CMangaView;
class CTrackBarWidget;
class TFormLayer;
class TFormLayerHalftone;
class TFormLayerProperty;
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
  // The property dialog on the layer at index (the active one); OnProp for the
  // active layer. The halftone dialog on an 8-bit layer.
  void PopupProp(int index);
  void OnProp();
  void PopupHalftone(int index);
  // The two dialogs, made with the palette and kept for the run.
  TFormLayerProperty* formProperty = nullptr;
  TFormLayerHalftone* formHalftone = nullptr;
  // Runs one of them modally; tests answer it (true: OK).
  std::function<bool(QDialog* dialog)> runDialog;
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
  void FormCreate();
  void MakeDialogs();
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

  std::array<CImage32, 7> layerIconImages_;
  std::array<CImage32, 2> pinImages_;
  CImage32 draftImage_, lockImage_, clipImage_;
  std::array<CImage32, 2> folderImages_;
  std::u16string statusText_;
};

}  // namespace sarn
