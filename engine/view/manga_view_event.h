#pragma once
// The view commands: move, centre, zoom, rotate, mirror, fit and resize the view,
// each followed by a redraw, and the marching ants of the active selection.

#include "platform/view_surface.h"

namespace sarn {

class CMangaView;

class CMangaViewEvent {
 public:
  // The selection outline is drawn into the saved picture above this many segments.
  static constexpr int kDirectAntsMax = 19999;

  explicit CMangaViewEvent(CMangaView* v) : view(v) {}
  CMangaViewEvent(const CMangaViewEvent&) = delete;
  CMangaViewEvent& operator=(const CMangaViewEvent&) = delete;

  CMangaView* view = nullptr;
  int pointerX = 0;
  int pointerY = 0;
  int antsBuffered = 0;

  void OnMouseMove(int x, int y) {
    pointerX = x;
    pointerY = y;
  }
  void OnResize(int w, int h);
  void OnCenter(ViewWindow hwnd, double ix, double iy);
  void OnMove(ViewWindow hwnd, double ix, double iy, int cx, int cy);
  // The live picture of a drag zoom: no smoothing, no vector layers.
  void OnMoveNA(ViewWindow hwnd, double ix, double iy, int cx, int cy);
  void OnZoomIn(ViewWindow hwnd);
  void OnZoomOut(ViewWindow hwnd);
  void OnZoomIn(ViewWindow hwnd, int x, int y);
  void OnZoomOut(ViewWindow hwnd, int x, int y);
  void OnZoom(ViewWindow hwnd, double z);
  // Fits the canvas into the window (no redraw).
  void OnZoomAdjust();
  void OnSetRot(ViewWindow hwnd, double angle, bool ignored, bool noQuick);
  void OnAddRot(ViewWindow hwnd, double delta);
  void OnClearRotMirror(ViewWindow hwnd);
  void OnReverse(ViewWindow hwnd);
  // Draws the active selection's marching ants; false when there is nothing to draw.
  // (ox, oy) moves them by whole image pixels (a selection being dragged); force draws
  // them also when the display mode shows only the tint.
  bool OnAnts(ViewWindow hwnd, int phase, int ox, int oy, bool force, bool keepSaved);

 private:
  bool antsOnWindow_ = false;  // the last OnAnts drew pixels straight onto the window

  enum class TZoomStep { kIn, kOut };
  void ZoomAboutCenter(ViewWindow hwnd, TZoomStep step);
  void ZoomAboutPoint(ViewWindow hwnd, int x, int y, TZoomStep step);
  void ClampToCanvas(double* ix, double* iy) const;
};

// Normalises an angle once: below 0 adds 2pi, then at or above 2pi subtracts it.
double NormalizeRotOnce(double angle);

}  // namespace sarn
