#pragma once
// What a canvas window asks of the main window, which lives above it: the refresh
// dispatcher, the main status bar, the placement of new windows, the shared tool and
// pen state, and whether a progress window or a layer hover preview is up. The main
// window installs its own at start-up; the default does nothing, so a canvas window
// also works on its own (tests record the calls with their own host).

#include <QRect>

#include <string>

namespace sarn {

class CMangaAlign;
class CMangaControl;
class CTablet;

class ICanvasHost {
 public:
  virtual ~ICanvasHost() = default;
  // The refresh dispatcher: palettes and the active canvas as the flags say.
  virtual void FormUpdate(int /*flags*/) {}
  // The main window's status panels 0 (pointer information) and 1 (tool hint).
  virtual void SetStatusText(int /*panel*/, const std::u16string& /*text*/) {}
  // The configured placement of canvas windows (left, top, width, height).
  virtual QRect ChildPlacement() const { return QRect(0, 0, 550, 550); }
  // A progress window is shown: a long operation pumps events.
  virtual bool ProgressVisible() const { return false; }
  // The layer palette shows its hover preview over the canvas.
  virtual bool LayerPreviewShowing() const { return false; }
  // Recomputes the shared brush state from the tool before a press reaches the hub.
  virtual void UpdateIriNuki() {}
  // Navigator and undo palette refreshes after input.
  virtual void NaviUpdateView() {}
  virtual void NaviUpdateControl() {}
  // The time a hand move of the view took, for the navigator's frame-time readout,
  // and the end of the hand move.
  virtual void NaviFpsCaption(int /*ms*/) {}
  virtual void NaviClearCaption() {}
  // The view-drawing timings to the debug log, after a hand move by key.
  virtual void NaviAddLog() {}
  // The snap palette redraws its icons (the ruler changed from the canvas).
  virtual void AlignUpdateView() {}
  virtual void UndoUpdateControl() {}
  // The text tool placed a new text at image (x, y); a text object was double-clicked.
  virtual void ObjectAddText(int /*x*/, int /*y*/) {}
  virtual void ObjectPopupProp(int /*index*/) {}
  // A text layer was double-clicked: its text dialog.
  virtual void LayerPopupProp(int /*index*/) {}
  // Shared state the windows' hubs are bound to; never null.
  virtual CMangaControl* Control();
  virtual CTablet* Tablet();
  virtual CMangaAlign* Align();
};

// The installed host (a do-nothing default until SetCanvasHost is called).
ICanvasHost& CanvasHost();
// Installs a host (nullptr restores the default). The caller keeps it alive until it
// is replaced.
void SetCanvasHost(ICanvasHost* host);

}  // namespace sarn
