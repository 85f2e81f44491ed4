#pragma once
// The rubber bands of one canvas: turns the current drag (the pointer dispatch's
// press and pointer positions, the entered points, the tool options) into the
// outline figures in client pixels and hands them to the view, which re-shows the
// last composed image and draws them over it. The document is never touched.

#include "engine/input/rubber_band.h"

namespace sarn {

class CMangaEvent;

class CMangaEventDisplay {
 public:
  explicit CMangaEventDisplay(CMangaEvent* owner) : event(owner) {}

  CMangaEvent* event = nullptr;

  // The straight brush segment from the last brush point to the pointer (nothing
  // over the view while a ruler is entered).
  void DisplayStraight();
  // The rectangle or ellipse being dragged; nothing at all (not even the re-show)
  // while the hub disables those bands.
  void DisplayRect();
  void DisplayEllipse();
  // The entered points and the edge to the pointer, closed back to the first point
  // when asked.
  void DisplayPolygon(bool closed);
  // The line from the press, axis-locked as the tool's Shift rule says.
  void DisplayLine();
  // The curve through the entered points and the pointer.
  void DisplayCurve();

  // The figures alone, without showing them (the Display operations show these).
  TRubberBand StraightBand() const;
  TRubberBand RectBand() const;
  TRubberBand EllipseBand() const;
  TRubberBand PolygonBand(bool closed) const;
  TRubberBand LineBand() const;
  TRubberBand CurveBand() const;

 private:
  void Show(const TRubberBand& band) const;
  // The start and signed size of a rectangle or ellipse drag in client pixels, with
  // the fixed-aspect and from-centre options applied; false during a selection drag
  // (the band is empty then).
  bool DragBox(bool pathCase, double* sx, double* sy, double* w, double* h) const;
};

}  // namespace sarn
