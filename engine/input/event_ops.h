#pragma once
// The document operations that tool gestures commit: fills, selections, gradients,
// bucket and wand, layer and part moves, panel division and material edits. They
// live in the operations library above the input library, which implements this
// interface and installs it at start-up; until then (tests, command-line use) the
// headless default does nothing and reports that nothing changed. Each operation
// pushes its own undo record.
//
// Points are image pixels; colours are the tool's colour (0 for a transparent fill).
// Operations documented to return refresh bits return them; the others return true
// when they changed the document.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/document/form_update_flag.h"
#include "engine/raster/pixel.h"
#include "engine/raster/vector2.h"
#include "engine/util/progress.h"

namespace sarn {

class CMangaEvent;
class CMangaLayer;

// How a selection shape combines with the selection: from the held keys, Ctrl alone
// subtracts, Shift alone adds, anything else replaces.
using TSelectOp = int32_t;
constexpr TSelectOp soNew = 0;
constexpr TSelectOp soAdd = 1;
constexpr TSelectOp soSub = 2;

using TPointList = std::vector<CVector2<double>>;

class IEventOps {
 public:
  virtual ~IEventOps() = default;

  // ---- committed point lists
  // Fills the polygon, strokes the polyline with the fill line width, or draws the
  // polygon frame into the active layer.
  virtual bool EventFillPolygon(CMangaEvent& event, const TPointList& points, TBpp32 color, uint8_t density) = 0;
  virtual bool EventFillLine(CMangaEvent& event, const TPointList& points, TBpp32 color, uint8_t density) = 0;
  virtual bool EventFillFrame(CMangaEvent& event, const TPointList& points, TBpp32 color, uint8_t density) = 0;
  // Makes, adds to or subtracts from the selection with the polygon.
  virtual bool EventSelectPolygon(CMangaEvent& event, const TPointList& points, TSelectOp op) = 0;
  // One stroke of the current brush along the points into the active layer.
  virtual bool EventFillBrush(CMangaEvent& event, const TPointList& points, bool taper, bool smooth) = 0;

  // ---- rectangle-like shapes: the press point and the signed drag (x, y, w, h)
  // and the size as seen on screen (vw, vh), in image pixels. A vector layer gets
  // the matching object instead of pixels.
  virtual bool EventFillRect(CMangaEvent& event, double x, double y, double w, double h, double vw, double vh,
                             TBpp32 color, uint8_t alpha) = 0;
  virtual bool EventFillEllipse(CMangaEvent& event, double x, double y, double w, double h, double vw, double vh,
                                TBpp32 color, uint8_t alpha) = 0;
  virtual bool EventFillFrameRect(CMangaEvent& event, double x, double y, double w, double h, double vw, double vh,
                                  TBpp32 color, uint8_t alpha) = 0;
  virtual bool EventSelectRect(CMangaEvent& event, double x, double y, double w, double h, double vw, double vh,
                               TSelectOp op) = 0;
  virtual bool EventSelectEllipse(CMangaEvent& event, double x, double y, double w, double h, double vw, double vh,
                                  TSelectOp op) = 0;

  // Selects the vector objects with an anchor inside the client rectangle (negative
  // sizes normalised): op 0 replaces, 1 adds, 2 toggles.
  virtual TFormUpdateFlag EventPathRect(CMangaEvent& event, int cx, int cy, int w, int h, int op) = 0;
  // Divides the frames of the active layer along the line; nothing while the event
  // lock is held or when both points coincide.
  virtual bool EventDivFrame(CMangaEvent& event, int x0, int y0, int x1, int y1, bool ctrl) = 0;

  // ---- seeds and drags
  virtual bool EventSelectWand(CMangaEvent& event, int x, int y, TSelectOp op, int grow,
                               ProgressCallback progress) = 0;
  // Moves the selection mask by whole pixels.
  virtual bool EventSelectMove(CMangaEvent& event, int dx, int dy) = 0;
  virtual bool EventSelectClear(CMangaEvent& event) = 0;
  // A gradient along the line on the active layer.
  virtual bool EventFillGrad(CMangaEvent& event, int x0, int y0, int x1, int y1, ProgressCallback progress) = 0;
  virtual bool EventFillBucket(CMangaEvent& event, int x, int y, TBpp32 color, uint8_t alpha, int grow,
                               ProgressCallback progress) = 0;

  // ---- moves
  // Applies the drag offsets of the layers a drag moved and clears every layer's
  // offset.
  virtual TFormUpdateFlag EventLayerMove(CMangaEvent& event, bool apply) = 0;
  // Drops the lifted part at its new place, moved or copied.
  virtual TFormUpdateFlag EventLayerMovePart(CMangaEvent& event) = 0;
  // Commits the rotation of the selected vector objects about (cx, cy).
  virtual TFormUpdateFlag EventLayerRotate(CMangaEvent& event, double cx, double cy) = 0;

  // ---- materials of the active layer, each with its undo label
  virtual bool EventDeleteMaterial(CMangaEvent& event, const std::string& label) = 0;
  virtual bool EventUpperMaterial(CMangaEvent& event, const std::string& label) = 0;
  virtual bool EventLowerMaterial(CMangaEvent& event, const std::string& label) = 0;

  // After an object of a vector layer was edited in place: refreshes its render and
  // thumbnail, the layer and the navigator, and marks the document edited.
  virtual void VectorEdit(CMangaEvent& event, CMangaLayer* layer, int objectIndex) = 0;
};

// Does nothing; every operation reports that nothing changed.
class CEventOpsHeadless : public IEventOps {
 public:
  bool EventFillPolygon(CMangaEvent&, const TPointList&, TBpp32, uint8_t) override { return false; }
  bool EventFillLine(CMangaEvent&, const TPointList&, TBpp32, uint8_t) override { return false; }
  bool EventFillFrame(CMangaEvent&, const TPointList&, TBpp32, uint8_t) override { return false; }
  bool EventSelectPolygon(CMangaEvent&, const TPointList&, TSelectOp) override { return false; }
  bool EventFillBrush(CMangaEvent&, const TPointList&, bool, bool) override { return false; }
  bool EventFillRect(CMangaEvent&, double, double, double, double, double, double, TBpp32, uint8_t) override {
    return false;
  }
  bool EventFillEllipse(CMangaEvent&, double, double, double, double, double, double, TBpp32, uint8_t) override {
    return false;
  }
  bool EventFillFrameRect(CMangaEvent&, double, double, double, double, double, double, TBpp32, uint8_t) override {
    return false;
  }
  bool EventSelectRect(CMangaEvent&, double, double, double, double, double, double, TSelectOp) override {
    return false;
  }
  bool EventSelectEllipse(CMangaEvent&, double, double, double, double, double, double, TSelectOp) override {
    return false;
  }
  TFormUpdateFlag EventPathRect(CMangaEvent&, int, int, int, int, int) override { return 0; }
  bool EventDivFrame(CMangaEvent&, int, int, int, int, bool) override { return false; }
  bool EventSelectWand(CMangaEvent&, int, int, TSelectOp, int, ProgressCallback) override { return false; }
  bool EventSelectMove(CMangaEvent&, int, int) override { return false; }
  bool EventSelectClear(CMangaEvent&) override { return false; }
  bool EventFillGrad(CMangaEvent&, int, int, int, int, ProgressCallback) override { return false; }
  bool EventFillBucket(CMangaEvent&, int, int, TBpp32, uint8_t, int, ProgressCallback) override { return false; }
  TFormUpdateFlag EventLayerMove(CMangaEvent&, bool) override { return 0; }
  TFormUpdateFlag EventLayerMovePart(CMangaEvent&) override { return 0; }
  TFormUpdateFlag EventLayerRotate(CMangaEvent&, double, double) override { return 0; }
  bool EventDeleteMaterial(CMangaEvent&, const std::string&) override { return false; }
  bool EventUpperMaterial(CMangaEvent&, const std::string&) override { return false; }
  bool EventLowerMaterial(CMangaEvent&, const std::string&) override { return false; }
  void VectorEdit(CMangaEvent&, CMangaLayer*, int) override {}
};

// The operations every hub uses unless it was given its own (CMangaEvent::ops):
// the installed implementation, or the headless default.
IEventOps& EventOps();

// Installs the operations (nullptr restores the headless default). The caller keeps
// ownership and keeps them alive until they are replaced.
void SetEventOps(IEventOps* ops);

}  // namespace sarn
