#pragma once
// The brush palette: the user's brush list with its groups and the sample stroke
// of the active brush. The palette owns the list; the drawing brush of the whole
// application is the active entry itself (SetCurrentBrush hands the control state a
// pointer into the list), so every change that can move entries ends with it.

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/palettes/engine_list_area.h"
#include "app/palettes/palette_form.h"
#include "engine/brush/brush_info.h"
#include "engine/brush/stroke_material_multi.h"
#include "engine/palettes/brush_folders.h"
#include "engine/palettes/current_texture.h"
#include "engine/palettes/manga_brush_list_view.h"
#include "engine/palettes/manga_texture_view.h"
#include "engine/util/scroll_bar_fit.h"

class QAction;
class QKeySequence;
class QDialog;
class QMenu;
class QMenuBar;
class QComboBox;
class QScrollBar;

namespace sarn {

class CMangaControl;
class CTrackBarWidget;
class TFormBrush;
class TFormBrushControl;
class TFormBrushDesign;
class TFormTextureName;
class TFormTextureProperty;
class TPaintBox;
class CPaletteLinks;

class TFormBrush : public TPaletteForm {
  Q_OBJECT

 public:
  // settingsFolder ends in '/'; empty keeps no files (the list starts built in).
  // links: the other palettes, for the default place beside the layer palette; none
  // places it as though the layer palette had its default width.
  TFormBrush(IPaletteHost* host, QWidget* mainWindow, CMangaControl* control,
             const std::u16string& settingsFolder, CPaletteLinks* links = nullptr);
  ~TFormBrush() override;

  QMenuBar* MainMenuBrush = nullptr;
  QMenu* BrushItem = nullptr;
  QMenu* ViewBrushItem = nullptr;
  QMenu* PopupMenuBrush = nullptr;
  QWidget* PanelBrush = nullptr;
  CTrackBarWidget* PaintBoxBrush = nullptr;
  QScrollBar* ScrollBarY = nullptr;
  TEngineListArea* ListArea = nullptr;

  int mode = 0;
  int brushScrollPos = 0;
  bool busy = false;
  int popupGroup = -1;
  bool brushPreview = true;
  std::unique_ptr<CMangaBrushListView> brushView;
  std::vector<CBrushInfo> brushes;
  CStrokeMaterialMulti material;
  CBitmapTipLoader tipLoader;
  std::vector<double> sizeList;
  TScrollBarState barState;
  bool cursorInside = false;
  int buttonType = kButtonLeft;
  // The brush control window that follows the current brush; not owned.
  TFormBrushControl* brushControl = nullptr;
  // The current pattern the fill panel pastes and the stamp stamps with.
  CCurrentTexture currentTexture;
  // ---- pattern mode
  QWidget* PanelPattern = nullptr;
  QComboBox* ComboBoxPattern = nullptr;
  TPaintBox* PaintBoxPattern = nullptr;
  QMenu* PatternItem = nullptr;
  QMenu* ViewPatternItem = nullptr;
  std::vector<std::u16string> patternFolders;
  std::vector<CTextureInfo> patterns;
  std::unique_ptr<CMangaTextureView> patternView;
  struct TPatternListState {
    int active = 0;
    int scroll = 0;
  };
  TPatternListState patternListState[64];
  bool patternPreview = true;
  // The pattern name dialog: true with the new name (no extension) on OK.
  std::function<bool(const std::u16string& path, std::u16string& stem)> askPatternName;
  // The destination folder of a move: its index, or -1 when cancelled.
  std::function<int(const std::vector<std::u16string>& folders, int current)> askMoveFolder;
  // Runs the fill panel; true on OK.
  std::function<bool(TFormTextureProperty* panel)> runTextureProperty;
  // Shows a folder in the system's file manager.
  std::function<void(const std::u16string& folder)> openFolder;

  std::u16string PatternRoot() const;
  std::u16string TextureFolder(int i) const;
  void ListUpTextureFolder(bool createDefaults);
  void ListUpTexture(int folder);
  void ListUpTexture();
  // Makes the active entry the current pattern unless it already is; false when it
  // could not be decoded.
  bool UpdateCurrentTexture();
  void UpdateTexturePreview();
  void UpdatePatternListState();
  void UpdateTextureCursor();
  void ComboBoxPatternSelect();
  bool AddTextureFile(const std::u16string& path);
  void TextureAddDialog();
  void PatternAddDocumentItemClick();
  void PatternMoveItemClick();
  void MoveTexture(int destination);
  void PatternNameItemClick();
  void PatternDeleteItemClick();
  void PatternFolderCreateItemClick();
  void PatternFolderOpenItemClick();
  void ViewPatternPreviewItemClick();
  void SetPatternViewMode(int m);
  // Opens the fill panel for the active pattern and pastes on OK.
  bool PropPopupTexture();
  TFormTextureProperty* TextureProperty();
  const CTextureInfo* ActivePattern() const;

  // Why the list file could not be read at start-up ("" when it could).
  std::u16string loadProblem;

  // ---- what the user answers; tests set them.
  std::function<bool(const std::u16string& text)> askDelete;
  // The name dialog: true with the edited name on OK.
  std::function<bool(std::u16string& name)> askName;
  // The open-file dialog with the filter (empty: cancelled).
  std::function<std::u16string(const std::u16string& filter)> chooseFile;
  std::function<void(const std::u16string& text)> tellMessage;
  // Shows a modal dialog; true on OK.
  std::function<bool(QDialog* dialog)> runDialog;

  TFormBrushDesign* Design();
  CMangaControl* Control() const { return control_; }
  const std::u16string& SettingsFolder() const { return settingsFolder_; }
  std::u16string BrushScriptFolder() const;
  std::u16string BitmapBrushFolder() const;

  void InitWindowPos() override;
  void SaveConfig() override;
  // brush.xml (deleted for an empty list) and brush_size.xml; false when either
  // could not be written.
  bool SaveBrushFile();
  bool SaveBrushSizeFile();
  bool OpenBrushFile(int* active);

  void FormResize();
  void UpdateView();
  void UpdateControl();
  void UpdateCaption();
  void ChangeMode();
  void ChangeMode(int m);
  void CheckCursorInside();
  void AutoScroll();
  // Scrolls the list so that the active brush's row is seen (nothing when it has none).
  void ShowActiveRow();
  void SetCurrentBrush();
  CBrushInfo* CurrentBrush();

  // ---- commands
  void OnNextBrush();
  void OnPrevBrush();
  void OnLargeSize();
  void OnSmallSize();
  bool NewBrushDialog(const CBrushInfo& templ);
  bool PropPopupBrush();
  void BrushItemClick();
  void BrushAddItemClick();
  void BrushAddGroupItemClick();
  void BrushCopyItemClick();
  void BrushDeleteItemClick();
  void BrushSizeListItemClick();
  void ViewBrushPreviewItemClick();
  void RenameGroupItemClick();
  void DeleteGroupItemClick();
  void InsertGroup(int n);
  // Enables the group menu for the group under the pointer; popupGroup follows.
  void PreparePopup();
  QAction* MenuItem(const char* name) const;
  // Shows the key of a main-window command beside the item that runs it here.
  void ShowCommandKey(const char* action, const QKeySequence& key);

  // ---- imports
  void BrushAddScriptItemClick();
  void BrushAddBtiampItemClick();
  // A script file as a new brush through the design dialog; copied into the script
  // folder only on OK.
  bool DropBrushScript(const std::u16string& path);
  // An image or a document as a bitmap brush: checked, copied into the bitmap
  // folder under a new name, and designed; the copy is removed when the dialog is
  // cancelled or anything failed.
  bool AddBrushBitmap(const std::u16string& path);
  void DropFiles(const std::vector<std::u16string>& paths);

  // ---- pointer on the list, in window client coordinates
  void FormMouseDown(int x, int y, int button);
  void FormMouseMove(int x, int y);
  void FormMouseUp(int x, int y, int button);
  void FormDblClick();
  int ListTop() const;
  int MenuHeight() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void FormCreate();
  void MakeMenu();
  void ApplyScrollBar();
  void LoadBrushes();
  bool Run(QDialog* dialog);
  void Tell(const std::u16string& text);
  bool ScriptWorks(const std::u16string& path, std::string* error);
  void ShowErrorBS(const std::string& error, const std::u16string& name);
  void StepSize(bool up);
  void CreatePatternSide();
  void MakePatternMenu();
  void PatternMouseDown(int x, int y);
  int PatternPanelHeight() const { return patternPreview ? 90 : 24; }

  CPaletteLinks* links_;
  CMangaControl* control_;
  std::u16string settingsFolder_;
  std::unique_ptr<TFormBrushDesign> design_;
  std::unique_ptr<TFormTextureProperty> textureProperty_;
};

}  // namespace sarn
