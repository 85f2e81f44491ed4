#pragma once
// The document operations behind the tool gestures' interface: each call runs the
// operation of this library and reports whether it recorded a change. Operations
// that belong to other parts of the library keep the headless default until they
// are provided.

#include "engine/input/event_ops.h"

namespace sarn {

class CEventOpsImpl : public CEventOpsHeadless {
 public:
  bool EventFillPolygon(CMangaEvent& event, const TPointList& points, TBpp32 color, uint8_t density) override;
  bool EventFillLine(CMangaEvent& event, const TPointList& points, TBpp32 color, uint8_t density) override;
  bool EventFillFrame(CMangaEvent& event, const TPointList& points, TBpp32 color, uint8_t density) override;
  bool EventSelectPolygon(CMangaEvent& event, const TPointList& points, TSelectOp op) override;
  bool EventFillBrush(CMangaEvent& event, const TPointList& points, bool taper, bool smooth) override;
  bool EventFillRect(CMangaEvent& event, double x, double y, double w, double h, double vw, double vh,
                     TBpp32 color, uint8_t alpha) override;
  bool EventFillEllipse(CMangaEvent& event, double x, double y, double w, double h, double vw, double vh,
                        TBpp32 color, uint8_t alpha) override;
  bool EventFillFrameRect(CMangaEvent& event, double x, double y, double w, double h, double vw, double vh,
                          TBpp32 color, uint8_t alpha) override;
  bool EventSelectRect(CMangaEvent& event, double x, double y, double w, double h, double vw, double vh,
                       TSelectOp op) override;
  bool EventSelectEllipse(CMangaEvent& event, double x, double y, double w, double h, double vw, double vh,
                          TSelectOp op) override;
  bool EventSelectWand(CMangaEvent& event, int x, int y, TSelectOp op, int grow, ProgressCallback progress) override;
  bool EventSelectMove(CMangaEvent& event, int dx, int dy) override;
  bool EventSelectClear(CMangaEvent& event) override;
  bool EventFillGrad(CMangaEvent& event, int x0, int y0, int x1, int y1, ProgressCallback progress) override;
  // alpha is not used: the bucket paints its region at full coverage.
  bool EventFillBucket(CMangaEvent& event, int x, int y, TBpp32 color, uint8_t alpha, int grow,
                       ProgressCallback progress) override;
  bool EventDivFrame(CMangaEvent& event, int x0, int y0, int x1, int y1, bool ctrl) override;
  TFormUpdateFlag EventPathRect(CMangaEvent& event, int cx, int cy, int w, int h, int op) override;
  TFormUpdateFlag EventLayerMove(CMangaEvent& event, bool apply) override;
  // The lifted part of the hub's view (nothing without one).
  TFormUpdateFlag EventLayerMovePart(CMangaEvent& event) override;
  TFormUpdateFlag EventLayerRotate(CMangaEvent& event, double cx, double cy) override;
  bool EventDeleteMaterial(CMangaEvent& event, const std::string& label) override;
  bool EventUpperMaterial(CMangaEvent& event, const std::string& label) override;
  bool EventLowerMaterial(CMangaEvent& event, const std::string& label) override;
  void VectorEdit(CMangaEvent& event, CMangaLayer* layer, int objectIndex) override;
};

// One instance for the application to install with SetEventOps at start-up.
CEventOpsImpl& DocumentEventOps();

}  // namespace sarn
