#pragma once
// A canvas window: one document inside the main window's MDI area. This is the
// part of it the main window reaches through; drawing, input and the view come with
// the canvas window's own code.

#include <QMdiSubWindow>

#include <cstdint>
#include <memory>

#include "engine/document/manga_engine.h"

namespace sarn {

class TMDIChild : public QMdiSubWindow {
  Q_OBJECT

 public:
  // Makes its own empty default document bound to the shared settings.
  explicit TMDIChild(CMangaSystem* system, QWidget* parent = nullptr);
  ~TMDIChild() override;

  // Redraws the window and its caption (nothing while the document is busy).
  virtual void UpdateView();
  // Re-lays out the window from its client area, then redraws it.
  virtual void FormResize();
  // Refits both scroll bars to the view.
  virtual void ResizeScrollBar();
  virtual void CorrectScrollBar();
  // Shows one layer over the canvas for the layer palette's hover preview.
  virtual void DisplayLayerPreview(int layerIndex);
  // Forgets the keys held on the window's input.
  virtual void ClearKeyState();
  // Resets the pointer, stroke and (with keys) key state of the window's input.
  virtual void InitStates(bool withKeys);
  // Empties the view's cache of composed tiles.
  virtual void ClearScrollCache();
  // Draws the selection's marching ants at the given phase.
  virtual void DrawAnts(int phase);
  // A key going down or up on the window's input (a Windows virtual-key number);
  // returns the palettes to refresh.
  virtual int KeyDown(int virtualKey);
  virtual int KeyUp(int virtualKey);
  // Shows the cursor the window's input asks for and rewrites the caption.
  virtual void UpdateCursorAndCaption();
  // Ends the free transform, keeping or dropping its result.
  virtual void ApplyTransform();
  virtual void CancelTransform();
  // A brush stroke, a hand drag or another pointer drag is running.
  virtual bool StrokeOrHandActive() const { return false; }
  virtual bool DragInProgress() const { return false; }

  CMangaEngine* Engine() const { return core.get(); }
  // Takes the document (the one held before is deleted).
  void SetCore(std::unique_ptr<CMangaEngine> engine);

  std::unique_ptr<CMangaEngine> core;
  // Set once the main window has applied the view settings to a new window.
  bool viewReady = false;
  // A free transform of the floating selection is running, and it was changed.
  bool transforming = false;
  bool transformChanged = false;
  // Tick of the last key the window handled.
  uint64_t lastKeyTick = 0;
};

}  // namespace sarn
