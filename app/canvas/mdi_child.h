#pragma once
// A canvas window: one document inside the main window's MDI area. It owns the
// document, holds its undo history, input hub and view, and routes every pointer,
// pen, wheel and key event of its canvas to the hub; it keeps its caption, status
// bar, scroll bars and cursor current. What it needs of the main window it asks
// through the installed canvas host.

#include <QMdiSubWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/canvas/canvas_event_view.h"
#include "app/canvas/canvas_undo_view.h"
#include "app/canvas/manga_view_bcb.h"
#include "app/canvas/tablet_adapter.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_undo.h"
#include "engine/document/memory_rollback.h"
#include "engine/input/manga_event.h"
#include "engine/ops/save_road.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;
class QScrollBar;
class QStatusBar;
class QTabletEvent;
class QToolButton;

namespace sarn {

class CCanvasWidget;

class TMDIChild : public QMdiSubWindow {
  Q_OBJECT

 public:
  // Makes its own empty default document bound to the shared settings.
  explicit TMDIChild(CMangaSystem* system, QWidget* parent = nullptr);
  ~TMDIChild() override;

  // ---- memory
  // Watches one command on this document (a menu command, a filter) for memory that
  // runs out; EndWatch after it takes back what the command recorded when it ran
  // short, redraws, and tells the user once. EndWatch returns true then.
  // The watch is made in place: under a shortage, watching must not itself allocate.
  void WatchMemory(std::optional<CMemoryRollback>& watch);
  bool EndWatch(CMemoryRollback& rollback, int flags = 0);

  // ---- life cycle and refresh entry points
  // Takes the document (the one held before is deleted) and shows it.
  void SetCore(std::unique_ptr<CMangaEngine> engine);
  CMangaEngine* Engine() const { return core.get(); }
  // Redraws the canvas and its caption (nothing while the document is busy).
  virtual void UpdateView();
  // Redraws after a change that invalidates every cache.
  void UpdateViewDirty();
  // Shows the last composed picture again, also while the document is busy.
  void UpdateDisplay();
  // Draws what an update could not draw for want of memory (the canvas asks at its
  // repaints); true when the view has all of its picture now.
  bool DrawPendingPicture();
  // Sizes the view to the canvas area and redraws.
  virtual void FormResize();
  // Places the window by the configured placement, shifted 25 pixels right and down
  // for every other canvas window of the area.
  void FormPlace();
  bool CanUndo() const;
  bool CanRedo() const;
  // One undo (mode 0) or redo (mode 1) through the window's view; the refresh flags.
  int UndoRedo(int mode);
  double MousePressure() const { return 1.0; }

  // ---- what the main window calls
  virtual void ResizeScrollBar();
  virtual void CorrectScrollBar();
  // Shows one layer over the canvas for the layer palette's hover preview.
  virtual void DisplayLayerPreview(int layerIndex);
  // Forgets the keys held on the window's input.
  virtual void ClearKeyState();
  // Releases every key the window's input holds that the keyboard no longer holds:
  // its release went to another window (a dialog) and never reached this one.
  void ReleaseKeysUp();
  // Resets the pointer, stroke and (with keys) key state; a stroke is committed first.
  virtual void InitStates(bool withKeys);
  virtual void ClearScrollCache();
  // Draws the selection's marching ants at the given phase.
  virtual void DrawAnts(int phase);
  // A key going down or up on the window's input (a Windows virtual-key number);
  // returns the refresh flags.
  virtual int KeyDown(int virtualKey);
  virtual int KeyUp(int virtualKey);
  // Shows the cursor the window's input asks for and rewrites the caption.
  virtual void UpdateCursorAndCaption();
  // Ends the free transform, keeping or dropping its result.
  virtual void ApplyTransform();
  virtual void CancelTransform();
  // After an Apply or a Cancel: the panel stays while the transform is still pending.
  void KeepPendingTransform();
  // A brush stroke or a hand drag is running; a button is held on the canvas.
  virtual bool StrokeOrHandActive() const;
  virtual bool DragInProgress() const;
  // Commits a stroke in progress before a tool or layer change; the refresh flags.
  int ToolChanged();
  int LayerStateChanged();

  // ---- input routing (client pixels of the canvas)
  void FormMouseDown(int button, int x, int y);
  void FormMouseMove(int x, int y);
  void FormMouseUp(int button, int x, int y);
  void FormDblClick();
  // The text tool's release at client (x, y): a new text there when the tool may add one.
  void AddTextAt(int x, int y);
  void FormKeyDown(int virtualKey);
  void FormKeyUp(int virtualKey);
  void FormMouseWheelDown();
  void FormMouseWheelUp();
  void FormTablet(QTabletEvent* event);
  void ScrollBarScroll();
  void ZoomIn(bool centred);
  void ZoomOut(bool centred);
  void Zoom(double zoom);
  void FitWindow();
  // Whether the pointer lies inside the canvas inset by 2 pixels; the pointer
  // position is taken from the cursor, or given in client pixels.
  void CheckCursorInside();
  void CheckCursorInside(int x, int y);
  // While a drag runs past the canvas edge (wanted says whether the tool scrolls),
  // moves the view 40 pixels toward the pointer; true when it moved (the caller
  // redraws the navigator).
  bool EdgeScroll(bool wanted);
  // The current tool scrolls the canvas when its drag crosses the edge: a rectangle
  // or ellipse drag of the selection and fill tools, the gradient and the view ruler.
  bool EdgeScrollWanted();
  // Whether the release of the press the hub holds went elsewhere (see pressHeld_);
  // once seen, it holds until the next press or release on the canvas.
  bool ReleaseLost();

  // ---- caption, status bar and cursor
  void UpdateCaption();
  void UpdateCursor(int toolCursor);
  // The tool cursor the input asks for now.
  int ToolCursor() const;
  int ScreenCursorShown() const { return screenCursor_; }
  QString StatusText(int panel) const;

  // ---- saving and exporting
  // Save As: the save dialog in the folder of the document's path.
  void SaveProject();
  // Saving to a known path: message 1 for an extension that cannot be written.
  bool SaveProject(const std::u16string& path, bool addToRecent);
  // The save dialog started in the folder (empty: the folder of "LastSaveFile"), then
  // the writer road; message 4 when it failed unexplained. True when it saved.
  bool SaveProjectFolder(const std::u16string& folder);
  // The writer road; *cancelled tells a stop by the user (or a failed probe) from a
  // failure. lastSave keeps the full outcome.
  bool ExportProject(const std::u16string& path, const std::u16string& extension, bool* cancelled,
                     bool addToRecent);
  // The export settings dialog (TFormExport); false when not confirmed.
  bool ExportDialog(int* width, int* height, bool alphaPossible, bool* alphaOn, int* quality);
  TSaveResult lastSave;
  // The settings of the road ("JpegQuality", the side files). When set,
  // takeSaveOptions fills them anew before every save, so that a change of the
  // configuration acts at the next save.
  TSaveOptions saveOptions;
  std::function<void(TSaveOptions*)> takeSaveOptions;
  // "LastSaveFile": the last name chosen in the save dialog. There is one for the
  // whole program: the main window points this at its configuration's value, and a
  // window on its own keeps its own.
  std::u16string* lastSaveFile = &ownLastSaveFile_;
  // Replace the save dialog and the export dialog (tests): the chosen file name (empty
  // to cancel) from the start folder, proposed name and filter entry (1 to 7).
  std::function<std::u16string(const std::u16string& folder, const std::u16string& name, int filterIndex)>
      chooseSaveFile;
  std::function<bool(int* w, int* h, bool alphaPossible, bool* alphaOn, int* quality)> exportDialog;
  // After a successful save: the main window moves the file lock from the old path to
  // the new one and, when asked, adds it to the recent lists.
  std::function<void(const std::u16string& oldPath, const std::u16string& path, bool addToRecent)> onSaved;

  // ---- dropped files and image import
  // The files of one drop, in the order given: each ".vyp" adds its layers, any other
  // file is read as an image and becomes a new layer. Unreadable files are skipped.
  void WMDROPFILES(const std::vector<std::u16string>& names);
  // One image file as a new layer; nothing (and no message) when it cannot be read.
  void AddImage(const std::u16string& path);

  // ---- context menus and the transform panel
  // Fills a context menu's items on first use, then sets every caption in the current
  // language, the check marks and the enabled states (just before it opens).
  void PrepareMenu(QMenu* menu);
  // Runs the menu item with the object name (as a click on it would).
  void MenuItemClick(const QString& itemName);
  // The two-way and the dialog division of the frame under the pointer.
  void DivFrameRect(bool rows);
  void DivFrameRectN();
  // Turns the floating transform by 15 degrees.
  void TransformRot(bool right);
  // Where the context menu was asked for: the press and the pointer in image pixels.
  double pressImageX = 0.0;
  double pressImageY = 0.0;
  double pointerImageX = 0.0;
  double pointerImageY = 0.0;
  // The parallel ruler's direction is picked from the document point (x, y) (without
  // arguments: the last press); the palette and the canvas show it. StartRulerNone
  // switches brush snapping off and ends the picking.
  void StartRulerDirection(int x, int y);
  void StartRulerDirection();
  void StartRulerNone();
  // What the panel division and the floating transform do; they belong to the frame
  // operations and the floating pixels. Unset: the division items stay disabled and the
  // panel's buttons only end the transform.
  std::function<bool(int x, int y)> canDivFrameRect;
  std::function<int(int x, int y, bool rows)> divFrameRect;
  // The division dialog: false when not confirmed; otherwise rows, columns, the two
  // margin texts and the unit index.
  std::function<bool(int* rows, int* columns, std::u16string* marginX, std::u16string* marginY, int* unit)>
      komaDivDialog;
  // The PSD option dialog of the save road (the shell owns it); unset, a PSD save is
  // cancelled.
  std::function<bool(TPSDSaveChoice* choice)> psdOptionDialog;
  std::function<int(int x, int y, int rows, int columns, int marginX, int marginY, int unit)> divFrameRectN;
  std::function<void(double step)> transformRotate;
  std::function<void(bool perspective)> transformPerspective;
  std::function<int(int filterIndex)> applyTransform;
  std::function<void()> cancelTransform;
  // Sets the hooks above to the document operations.
  void ConnectDocumentOperations();

  // ---- debug logs (shown only while the debug log window is)
  // After a stroke (print: a brush stroke was open): its timings; the slots are
  // cleared in every case.
  void StrokeDebugLog(bool print);
  // While Space is held over the canvas: the scroll cache's figures as the log's label.
  void ScrollDebugLog(bool show);

  // ---- hooks for the integrator and the tests
  // Drawn over the canvas after the composed picture (rubber bands).
  void SetPaintHook(std::function<void(QPainter&)> hook);
  // Shows a context menu at a screen point; the default runs the menu modally.
  std::function<void(QMenu* menu, const QPoint& screen)> popupMenu;
  // The save road of the close question: saving to the document's path (true when
  // saved), and the Save As dialog for a document never saved. Unset, a save fails
  // and the window stays open.
  std::function<bool(const std::u16string& path)> saveProject;
  std::function<void()> saveProjectAs;

  CCanvasWidget* Canvas() const { return canvas_; }
  ViewWindow Window() const;

  std::unique_ptr<CMangaEngine> core;
  CMangaUndo undo;
  CMangaEvent event;
  CMangaViewBCB view;
  // Set once the main window has applied the view settings to a new window.
  bool viewReady = false;
  // A free transform of the floating selection is running, and it was changed.
  bool transforming = false;
  bool transformChanged = false;
  // Tick of the last key the window handled.
  uint64_t lastKeyTick = 0;
  uint64_t activatedTick = 0;
  int buttonType = 1;
  uint64_t middleDownTick = 0;
  int downX = 0;
  int downY = 0;
  bool cursorInside = false;

  QStatusBar* StatusBar = nullptr;
  QScrollBar* ScrollBarX = nullptr;
  QScrollBar* ScrollBarY = nullptr;
  QWidget* PanelTransform = nullptr;
  QLabel* LabelTransform = nullptr;
  QToolButton* SpeedButtonLeft = nullptr;
  QToolButton* SpeedButtonRight = nullptr;
  QCheckBox* CheckBoxPersp = nullptr;
  QComboBox* ComboBoxFilter = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  QMenu* PopupMenuBrush = nullptr;
  QMenu* PopupMenuShape = nullptr;
  QMenu* PopupMenuDiv = nullptr;

  // The filter last chosen in any window's transform panel.
  static int transformFilterIndex;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void FormCreate(CMangaSystem* system);
  // The close question; false keeps the window open.
  bool FormCloseQuery();
  // Tells the frame which of its title-bar buttons the pointer is over.
  void RefreshFrameHover();
  void BindDocument();
  // Input that must wait: the document is busy, a filter preview or a progress window
  // is up, or another handler of this window is still running.
  bool Refused() const;
  void Dispatch(int flags);
  // Runs one input through the hub and dispatches its flags; memory that ran out on
  // the way takes back what the gesture recorded and is told (child_gesture.cpp).
  // A release passes the watch its press opened, so that a stroke whose moves ran
  // short is taken back whole and told of once.
  // The gesture is called through a plain reference, not a std::function, which may
  // allocate for its captures.
  template <class F>
  void DispatchGesture(F&& gesture, CMemoryRollback* across = nullptr) {
    DispatchGestureCall(&gesture, [](void* g) { return static_cast<int>((*static_cast<std::decay_t<F>*>(g))()); },
                        across);
  }
  void DispatchGestureCall(void* gesture, int (*call)(void*), CMemoryRollback* across);
  // A pointer move through the hub, watched for memory: a stroke whose move runs
  // short stops drawing until its release.
  int StrokeMove(int x, int y);
  void ContextMenu(int button, int x, int y);
  void PlaceTransformPanel();
  // Takes the rubber band off the canvas once no drag or point entry runs.
  void ClearIdleRubberBand();
  // Draws the ants again at the phase of their last drawing.
  void RedrawAnts();

  CCanvasWidget* canvas_ = nullptr;
  QLabel* panels_[5] = {};
  CCanvasEventView eventView_;
  CCanvasUndoView undoView_;
  CTabletAdapter tablet_;
  // The watch a press opens for its stroke, closed at the release, and whether one
  // of the stroke's moves ran short.
  std::optional<CMemoryRollback> pressWatch_;
  bool strokeShort_ = false;
  int screenCursor_ = 0;
  // The press's button was held as the window system saw it when the press came:
  // when it no longer is while the hub still holds it, its release went elsewhere
  // (a message box the press showed took it).
  bool pressHeld_ = false;
  bool releaseLost_ = false;
  int depth_ = 0;
  int antsPhase_ = 0;  // the phase the ants were last drawn at
  bool placed_ = false;
  bool panelShown_ = false;
  std::u16string ownLastSaveFile_;
};

// Runs one command of a window (a menu item, a filter, a save) watched for memory,
// child being the document it works on (null: none). Nothing it throws goes on
// into the event loop; when memory ran short, the steps it recorded on that
// document are taken back, and "Not enough memory" with the amount is shown once.
void RunWatched(TMDIChild* child, const std::function<void()>& command);

// The title of a document at a zoom: "name - path ( 33% )", or "Untitled ( 100% )"
// for a document never saved.
std::u16string ChildCaption(const std::u16string& path, double zoom);
// Status panel texts: zoom percent (with the mirror marker), pixel size, centimetre
// size with the given decimal separator, resolution.
std::u16string ZoomPanelText(double zoom, bool mirrored);
std::u16string PixelPanelText(int w, int h);
std::u16string CmPanelText(int w, int h, int dpi, char16_t decimalPoint);
std::u16string DpiPanelText(int dpi);
// Whether a release opens a context menu: a right release exactly at its press, or a
// middle release within 9 pixels and 299 ms of its press; never with a modifier held.
bool ContextMenuWanted(int button, int x, int y, int downX, int downY, uint64_t now, uint64_t middleDownTick,
                       bool noKeyHeld);
// The angle step of a rotate button: 15 degrees, negated in a mirrored view and for
// the left button.
double TransformRotStep(bool right, bool mirrored);
// The margins of the division dialog as whole numbers. False, naming the field
// (0 for x, 1 for y) in *badField, when one is not an integer; nothing is then
// divided, so a typing slip in one field never zeroes the other.
bool ParseFrameMargins(const std::u16string& x, const std::u16string& y, int* marginX, int* marginY,
                       int* badField);
// The edge scroll of a pointer at client (x, y) of a w x h canvas: 40 pixels toward
// an edge the pointer is at or beyond.
void EdgeScrollStep(int x, int y, int w, int h, int* dx, int* dy);

}  // namespace sarn
