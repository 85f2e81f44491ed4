/*
 * Implements the canvas input hub. Pointer events pass straight to the owned mouse handler. Mouse
 * and pen samples become stroke points for the brush handler. Wheel, navigator and rotate requests
 * go to the bound view, and each returns refresh bits. The pointers bound by Initialize may be
 * null, so nearly every entry point checks them first and returns 0. A stroke in progress is
 * closed through the brush handler whenever the hub resets or the tool, layer state or transform
 * changes. Captions are built from a snapshot of pointer state taken by CaptionInput.
 */
#include "engine/input/manga_event.h"

#include <algorithm>
#include <cmath>

#include "engine/brush/brush_info.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/input/event_ops.h"
#include "engine/input/event_view.h"
#include "engine/input/manga_caption.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_display.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/manga_key_state.h"
#include "engine/input/manga_tool.h"
#include "engine/input/tablet.h"
#include "engine/input/view_rotate_step.h"
#include "engine/util/angle.h"
#include "engine/util/tick.h"

namespace sarn {

// Each handler gets a back-pointer to this hub. The key state reads keySequence, which is declared
// before modifiers and so is already constructed here.
CMangaEvent::CMangaEvent()
    : brush(std::make_unique<CMangaEventBrush>(this)),
      mouse(std::make_unique<CMangaEventMouse>(this)),
      display(std::make_unique<CMangaEventDisplay>(this)),
      modifiers(std::make_unique<CMangaKeyState>(&keySequence)) {
  // Runs only after all handlers exist. control is still null, so the stroke is not touched yet.
  InitStates(true);
  // The callback reads engine when it is called, not when it is made, so it follows a later
  // Initialize.
  brush->perspectiveGuides = [this] {
    return engine ? PerspectiveGuidesOf(*engine) : std::vector<TPerspectiveGuide>();
  };
}

CMangaEvent::~CMangaEvent() = default;

void CMangaEvent::Initialize(IEventView* v, CMangaEngine* document, CMangaTool* t, CMangaUndo* u,
                             CMangaControl* c, CTablet* pen) {
  view = v;
  engine = document;
  tool = t;
  undo = u;
  control = c;
  tablet = pen;
}

// The open stroke is closed at its last input point before the stroke and point lists are cleared,
// because closing commits from the stroke's contents. With all false the held keys survive.
void CMangaEvent::InitStates(bool all) {
  if (brush->drawing) brush->BrushClose(control ? control->stroke.lastInput : TStrokePoint{});
  mouse->InitStates(all);
  brush->drawing = false;
  if (control) control->stroke.Clear();
  polygonPoints.clear();
  roundedPoints.clear();
  mouse->ClearStates(all);
  if (all) {
    keyState = 0;
    keySequence.Clear();
  }
}

// Unlike InitStates, this leaves any stroke, polygon and rounded points as they are.
void CMangaEvent::ClearStates(bool all) {
  mouse->ClearStates(all);
  if (all) {
    keyState = 0;
    keySequence.Clear();
  }
}

TFormUpdateFlag CMangaEvent::OnMouseDown(int32_t button, double x, double y, double pressure) {
  return mouse->OnMouseDown(button, x, y, pressure);
}

TFormUpdateFlag CMangaEvent::OnMouseMove(int32_t button, double x, double y, double pressure) {
  return mouse->OnMouseMove(button, x, y, pressure);
}

TFormUpdateFlag CMangaEvent::OnMouseUp(int32_t button, double x, double y, double pressure) {
  return mouse->OnMouseUp(button, x, y, pressure);
}

TFormUpdateFlag CMangaEvent::OnMouseDouble() { return mouse->OnMouseDouble(); }

// Falls back to EventOps() when no operations were set on this hub.
IEventOps& CMangaEvent::Ops() const { return ops ? *ops : EventOps(); }

// While a stroke runs, its own brush info wins; otherwise the control's normal brush is used.
CBrushInfo* CMangaEvent::StrokeBrush() const {
  if (!control) return nullptr;
  return control->stroke.Info() ? control->stroke.Info() : control->BrushNormal();
}

bool CMangaEvent::UseMouseEvent() const {
  if (!control) return true;
  const CBrushInfo* b = StrokeBrush();
  return control->tabletAsMouse || !b || b->Width(1.0) > kTabletMaxWidth || b->type == kBrushBlur;
}

bool CMangaEvent::UsingTablet() const { return tablet && tablet->opened && tablet->inProximity; }

TFormUpdateFlag CMangaEvent::OnMouseBrushDraw(int32_t button, double x, double y, double pressure,
                                              bool force) {
  // Only buttons 1 and 2 draw; any other button is ignored.
  if (button != 1 && button != 2) return 0;
  if (!control || !view) return 0;
  // The pen draws through its own events; the pointer events it also causes are
  // dropped so that no point is drawn twice.
  if (!UseMouseEvent() && UsingTablet() && !force) return 0;
  TStrokePoint p;
  InitStrokePoint(p);
  view->ClientToImage(x, y, &p.x, &p.y);
  p.pressure = pressure;
  // With the pen in proximity, its altitude is used, and its pressure too unless brush pressure is
  // off, in which case pressure is a constant 1.0.
  if (UsingTablet()) {
    p.altitude = tablet->altitude;
    p.pressure = control->brushPressure ? tablet->pressure : 1.0;
  }
  // A negative altitude marks the right button; SetBrushMethod turns that into erasing.
  if (button == 2) p.altitude = -1.0;
  if (tablet) {
    p.azimuth = tablet->azimuth;
    p.twist = tablet->twist;
  }
  p.tick = static_cast<int64_t>(NTick());
  brush->BrushDraw(p, false);
  return 0;
}

TFormUpdateFlag CMangaEvent::OnBrushClose(const TStrokePoint& point) { return brush->BrushClose(point); }

TFormUpdateFlag CMangaEvent::OnTabletProximity(bool enter) {
  if (!tablet) return 0;
  tablet->OnProximity(enter);
  return 0;
}

// A packet the reader refuses produces no point; *closed stays false.
TFormUpdateFlag CMangaEvent::OnTabletPacket(const TTabletPacket& packet, bool* closed) {
  if (closed) *closed = false;
  if (!tablet || !tablet->opened) return 0;
  if (!tablet->OnPacket(packet)) return 0;
  return OnTabletMove(packet.x, packet.y, closed);
}

TFormUpdateFlag CMangaEvent::OnTabletMove(double x, double y, bool* closed) {
  bool dummy = false;
  if (!closed) closed = &dummy;
  *closed = false;
  if (!tablet || !control || !view || !std::isfinite(x) || !std::isfinite(y)) return 0;
  // The pen road is only taken when the brush is not pointer-driven, no line mode is on and no
  // transform floats.
  if (UseMouseEvent() || control->lineMode != 0 || view->TransformMode() != 0) return 0;
  const int n = control->stroke.Count();
  const double raw = tablet->pressure;
  double pressure = 1.0;
  // With brush pressure on, the first point of a stroke (n == 0) gets pressure 0.
  if (control->brushPressure) pressure = n > 0 ? raw : 0.0;
  // Small jitter is averaged over the last three positions. For example, with x 10, filtered 9 and
  // previous 8, and the stroke at 2 or more points, zoom under 2 and within 3 pixels, x becomes 9.
  // The filtered history below is updated on every call either way.
  if (n >= 2 && Distance(x - mouse->filteredX, y - mouse->filteredY) <= 3.0 && view->Zoom() < 2.0) {
    x = (x + mouse->filteredX + mouse->filteredPrevX) / 3.0;
    y = (y + mouse->filteredY + mouse->filteredPrevY) / 3.0;
  }
  mouse->filteredPrevX = mouse->filteredX;
  mouse->filteredPrevY = mouse->filteredY;
  mouse->filteredX = x;
  mouse->filteredY = y;
  TStrokePoint p;
  InitStrokePoint(p);
  view->ClientToImage(x, y, &p.x, &p.y);
  p.pressure = pressure;
  p.azimuth = tablet->azimuth;
  p.altitude = tablet->altitude;
  p.twist = tablet->twist;
  p.tick = static_cast<int64_t>(NTick());
  // A zero reading while a stroke is open lifts the pen: the stroke is closed at this point and
  // *closed reports it.
  if (n > 0 && raw == 0.0) {
    *closed = true;
    return brush->BrushClose(p);
  }
  // A zero reading with no stroke open draws nothing.
  if (raw > 0.0) brush->BrushDraw(p, false);
  return 0;
}

// A copy of the pointer's image and snapped positions at the current and press points. align is
// left null without an engine.
TCaptionInput CMangaEvent::CaptionInput() const {
  TCaptionInput in;
  in.tool = tool;
  in.control = control;
  in.keys = modifiers.get();
  in.engine = engine;
  in.align = engine ? engine->align : nullptr;
  in.view = view;
  in.imageX = mouse->imageX;
  in.imageY = mouse->imageY;
  in.pressImageX = mouse->pressImageX;
  in.pressImageY = mouse->pressImageY;
  in.snapX = mouse->snapX;
  in.snapY = mouse->snapY;
  in.pressSnapX = mouse->pressSnapX;
  in.pressSnapY = mouse->pressSnapY;
  return in;
}

void CMangaEvent::SetCaptionDefault() {
  // While drawing, both captions keep their previous text.
  if (brush->drawing) return;
  const TCaptionInput in = CaptionInput();
  captionCoord = CMangaCaption::Coord(in);
  captionDefault = CMangaCaption::Default(in);
}

void CMangaEvent::SetCaptionRect() { captionCoord = CMangaCaption::Rect(CaptionInput()); }

void CMangaEvent::SetCaptionRuler() { captionCoord = CMangaCaption::Ruler(CaptionInput()); }

void CMangaEvent::SetCaptionColor() { captionCoord = CMangaCaption::Color(CaptionInput()); }

void CMangaEvent::SetCaptionOffset() {
  std::u16string text = CMangaCaption::Offset(CaptionInput());
  // An empty offset keeps whatever captionCoord already showed.
  if (!text.empty()) captionCoord = std::move(text);
}

namespace {
// Zoom changes refresh the scroll bars, the navigator and the brush control.
constexpr TFormUpdateFlag kZoomFlags = fuScrollBar | fuNaviView | fuBrushControl;
// Below every zoom table: the view clamps it to its smallest zoom.
constexpr double kTinyZoom = 1e-6;
}  // namespace

TFormUpdateFlag CMangaEvent::OnWheelDown() {
  if (!view) return 0;
  // Wheel down steps the zoom in, keeping the point under the pointer's client position.
  view->ZoomStep(true, mouse->clientX, mouse->clientY);
  return kZoomFlags;
}

TFormUpdateFlag CMangaEvent::OnWheelUp() {
  if (!view) return 0;
  view->ZoomStep(false, mouse->clientX, mouse->clientY);
  return kZoomFlags;
}

TFormUpdateFlag CMangaEvent::OnWheelDownCenter() {
  if (!view) return 0;
  view->ZoomStepCenter(true);
  return kZoomFlags;
}

TFormUpdateFlag CMangaEvent::OnWheelUpCenter() {
  if (!view) return 0;
  view->ZoomStepCenter(false);
  return kZoomFlags;
}

TFormUpdateFlag CMangaEvent::OnSetZoom(double zoom) {
  // Non-finite or non-positive zooms are ignored without refresh bits.
  if (!view || !std::isfinite(zoom) || zoom <= 0.0) return 0;
  view->SetZoom(zoom);
  return kZoomFlags;
}

TFormUpdateFlag CMangaEvent::OnNaviMouseMove(int x, int y) {
  if (view) view->Center(x, y);
  return 0;
}

TFormUpdateFlag CMangaEvent::OnNaviZoom(int x, int y, int delta) {
  if (!view) return 0;
  // A drag past the table's end asks for the smallest zoom, never for 0 or less.
  view->SetZoom(std::max(view->Zoom() * (1.0 - delta / 100.0), kTinyZoom));
  view->Center(x, y);
  return 0;
}

TFormUpdateFlag CMangaEvent::OnNaviMouseUp() {
  if (view) view->EndDrag();
  // The next hand drag must redraw again.
  handPrepared = false;
  return 0;
}

TFormUpdateFlag CMangaEvent::EndHandUpdate() { return OnNaviMouseUp(); }

TFormUpdateFlag CMangaEvent::OnDragZoom(int imageX, int imageY, int clientX, int clientY, int delta) {
  if (!view) return 0;
  // Example: delta 25 multiplies the zoom by 0.8, and delta −25 by 1.2.
  view->SetZoom(std::max(view->Zoom() * (1.0 - delta / 125.0), kTinyZoom));
  view->MoveNA(imageX, imageY, clientX, clientY);
  return 0;
}

TFormUpdateFlag CMangaEvent::OnViewRotate(bool reverse, int step) {
  if (!view) return 0;
  constexpr double kPi = 3.14159265358979323846;
  // The view angle is in radians; the step target is computed in whole degrees and converted back.
  const int target = ViewRotateStepTarget(view->ViewAngle() * 180.0 / kPi, step, reverse, view->UseMirror());
  view->SetRotation(target * kPi / 180.0);
  view->CorrectScrollBar();
  return fuNaviView;
}

TFormUpdateFlag CMangaEvent::OnToolChanged() {
  // Does nothing unless a stroke is being drawn; otherwise the stroke is closed at its last input
  // point.
  if (!brush->drawing) return 0;
  return brush->BrushClose(control ? control->stroke.lastInput : TStrokePoint{});
}

TFormUpdateFlag CMangaEvent::OnLayerStateChanged() { return OnToolChanged(); }

TFormUpdateFlag CMangaEvent::OnTransformStart() { return OnToolChanged(); }

bool CMangaEvent::Editable(int32_t button) const {
  // Never during a floating transform or for button 4. The selection pen edits regardless of the
  // active layer and is checked before the rightSpoit rule, so its right button stays editable.
  if (!engine || (view && view->TransformMode() != 0) || button == 4) return false;
  const CMangaSystem* sys = engine->system;
  if (sys && sys->selectPen) return true;
  const int idx = engine->ActiveIndex();
  if (idx < 0 || !engine->LayerVisible(idx) || engine->LayerLocked(idx)) return false;
  return !(button == 2 && sys && sys->rightSpoit);
}

bool CMangaEvent::Selectable(int32_t button) const {
  // The same button and transform rules as Editable, but with no layer requirements and no need
  // for an engine.
  if ((view && view->TransformMode() != 0) || button == 4) return false;
  return !(button == 2 && engine && engine->system && engine->system->rightSpoit);
}

bool CMangaEvent::CursorIsInsideCanvas() const {
  if (!engine) return false;
  // Half-open bounds: an image x equal to the width is already outside.
  return mouse->imageX >= 0 && mouse->imageY >= 0 && mouse->imageX < engine->Width() &&
         mouse->imageY < engine->Height();
}

bool CMangaEvent::RectEllipseEnabled() const {
  const CMangaLayer* layer = engine ? engine->ActiveLayer() : nullptr;
  if (layer && !layer->TypeVector()) return true;
  if (!view || !view->UseRM()) return true;
  // False only when no raster layer is active, the view uses RM and the tool is one of the three
  // fills.
  return !(tool && (tool->IsFillRect() || tool->IsFillEllipse() || tool->IsFillFrameRect()));
}

int CMangaEvent::SelectPixelGet() const {
  const CMangaSelect* sel = engine ? engine->ActiveSelect() : nullptr;
  if (!sel || sel->mask.AllocatedRect().IsNull()) return 255;
  const double x = mouse->imageX;
  const double y = mouse->imageY;
  // Coordinates are truncated, so x 3.7 reads column 3; negatives are refused before the cast.
  if (!(x >= 0 && y >= 0 && x < sel->mask.Width() && y < sel->mask.Height())) return 0;
  return sel->mask.PixelGet(static_cast<int>(x), static_cast<int>(y)).v;
}

// With no allocated selection this is false, even though SelectPixelGet reports 255.
bool CMangaEvent::SelectPixelExists() const {
  const CMangaSelect* sel = engine ? engine->ActiveSelect() : nullptr;
  if (!sel || sel->mask.AllocatedRect().IsNull()) return false;
  return SelectPixelGet() != 0;
}

int CMangaEvent::SelectOp() const {
  // Subtract wins when both keys are held.
  if (modifiers->OnSelectSub()) return 2;
  return modifiers->OnSelectAdd() ? 1 : 0;
}

bool CMangaEvent::SelectKeydown() const { return modifiers->OnSelectable(); }

bool CMangaEvent::EllipseKeyDown() const { return keySequence.JustKeydown(CMangaKeyState::kCtrl); }

bool CMangaEvent::NoKeydown() const { return keySequence.NoKeydown(); }

}  // namespace sarn
