// The keyboard side of the hub and its choice of pointer shape: key-downs and
// key-ups feed the key history, which gives the temporary tool meaning of the held
// keys; after every event the canvas asks Cursor for the shape to show.

#include <cmath>

#include "engine/brush/brush_info.h"
#include "engine/brush/manga_control.h"
#include "engine/document/event_lock.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/input/event_view.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_display.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/manga_key_state.h"
#include "engine/input/manga_tool.h"
#include "engine/input/mouse_util.h"
#include "engine/input/ruler_util.h"
#include "engine/input/tablet.h"
#include "engine/util/key_sequence.h"
#include "engine/util/manga_string.h"
#include "engine/util/system.h"
#include "engine/vector/manga_vector.h"

namespace sarn {
namespace {

// True while a drag with the move tool holds the button, while the view is in a transform mode, or
// while the anchor is moving an object. Both key handlers use it to repaint the view in these
// cases, since a change of keys may change what the interaction shows.
bool RedrawForKeys(const CMangaEvent& e) {
  return (e.mouse->buttonDown && e.tool && e.tool->IsMoveMove()) ||
         (e.view && e.view->TransformMode() != 0) || e.anchor.movingObject;
}

// Returns the stroke brush only when its type is kBrushProgram and null otherwise, so callers test
// one pointer for both existence and type.
const CBrushInfo* ScriptBrush(const CMangaEvent& e) {
  const CBrushInfo* b = e.StrokeBrush();
  return b && b->type == kBrushProgram ? b : nullptr;
}

}  // namespace

TFormUpdateFlag CMangaEvent::OnKeyDown(uint16_t vk) {
  // The engine's key state is refreshed before the sequence check, so it is refreshed even for
  // keys the sequence rejects.
  if (engine) engine->UpdateKeyState();
  // A key that keySequence does not accept ends the handler here with no update flags.
  if (!keySequence.OnKeyDown(vk)) return 0;
  // This must come before the caption calls, because SetCaptionTemporary only acts when keyState
  // is 11.
  ChangeKeyState();
  TFormUpdateFlag flags = 0;
  const bool transform = view && view->TransformMode() != 0;
  // For a program brush with useBase on the brush tool outside transform mode, the base mark is
  // shown while the ellipse key is down. If the key is not down but the mark was shown, the view
  // is repainted once and the flag is dropped.
  if (const CBrushInfo* b = ScriptBrush(*this);
      b && b->useBase && tool && tool->IsBrushBrush() && !transform) {
    if (EllipseKeyDown()) {
      if (view) view->SetBaseMark(true);
      OnMark();
      baseMarkShown = true;
    } else if (baseMarkShown) {
      if (view) {
        view->SetBaseMark(true);
        view->UpdateView();
      }
      baseMarkShown = false;
    }
  }
  SetCaptionDefault();
  SetCaptionTemporary();
  CMangaAlign* align = engine ? engine->align : nullptr;
  // Clearing discards pending polygon and rounded points. If a ruler entry is in progress,
  // curvePoints is restored from curveSaved and curveEllipse from ellipseMade, which ends the
  // entry and reports fuAlignControl.
  if (modifiers->AtClearPoints()) {
    polygonPoints.clear();
    roundedPoints.clear();
    if (align && align->rulerEntry) {
      align->curvePoints = align->curveSaved;
      align->curveEllipse = align->ellipseMade;
      align->rulerEntry = false;
      flags = fuAlignControl;
    }
    if (view) view->UpdateView();
  }
  // handPrepared stays set after the first space key-down, so repeated key-downs while space is
  // held skip this full interactive redraw under the wait cursor.
  if (view && IsKeydown(CMangaKeyState::kSpace) && !handPrepared) {
    TWaitCursor wait;
    TViewRedraw r;
    r.interactive = true;
    r.forceFull = true;
    view->UpdateView(r);
    handPrepared = true;
  }
  if (brush->drawing) pendingHandUpdate = true;
  const CMangaLayer* layer = engine ? engine->ActiveLayer() : nullptr;
  // keyState 10 comes from ChangeKeyState when the straight-brush key is held with the cursor
  // inside the view. The straight preview is drawn only on non-vector layers.
  if (tool && tool->IsBrush() && keyState == 10 && layer && !layer->TypeVector()) display->DisplayStraight();
  if (tool && tool->UIShiftSnap() && mouse->buttonDown) display->DisplayLine();
  if (view) {
    if (align && align->brush == kAlignBrushRadial && align->rulerEntry) view->UpdateView();
    if (RedrawForKeys(*this)) view->UpdateView();
  }
  return flags;
}

// Base-mark cleanup runs before the sequence check, so it happens on every key-up, including
// ignored ones.
TFormUpdateFlag CMangaEvent::OnKeyUp(uint16_t vk) {
  if (engine) engine->UpdateKeyState();
  if (const CBrushInfo* b = ScriptBrush(*this)) {
    if (view) {
      view->SetBaseMark(b->useBase);
      if (b->useBase && baseMarkShown) view->UpdateView();
    }
  } else if (view) {
    view->SetBaseMark(false);
  }
  baseMarkShown = false;
  if (!keySequence.OnKeyUp(vk)) return 0;
  captionTemporary.clear();
  TFormUpdateFlag flags = 0;
  // Density kept for the tool is dropped only once Ctrl is up and no stroke is being drawn. Both
  // engine density buffers are cleared together.
  if (tool && tool->keepDensity && !brush->drawing && !IsKeydown(CMangaKeyState::kCtrl) && engine) {
    engine->density.Clear();
    engine->innerDensity.Clear();
    tool->keepDensity = false;
  }
  uint64_t held = 0;
  // A short lone tap of NonConvert resets rotation: a hold of 150 passes the under-200 test and
  // resets it, while 250 leaves rotation as it is. The tap reports fuNaviView.
  if (view && keySequence.UniqueDownUp(CMangaKeyState::kNonConvert, &held) && held < 200) {
    view->SetRotation(0.0);
    view->CorrectScrollBar();
    flags = fuNaviView;
  }
  if (handPrepared && !IsKeydown(CMangaKeyState::kSpace)) EndHandUpdate();
  // keyState still holds the value from before this release, because ChangeKeyState runs only
  // further down.
  if (keyState == 2) EndHandUpdate();
  CMangaAlign* align = engine ? engine->align : nullptr;
  if (view && align) {
    // Releasing a key abandons a curve-ruler ellipse drag and discards its points.
    if (align->brush == kAlignBrushCurve && align->ellipseDragging) {
      align->curvePoints.clear();
      align->ellipseDragging = false;
      view->UpdateView();
    }
    if (align->brush == kAlignBrushRadial && align->rulerEntry) view->UpdateView();
  }
  if (view && RedrawForKeys(*this)) view->UpdateView();
  ChangeKeyState();
  SetCaptionDefault();
  SetCaptionTemporary();
  // When NoKeydownRT reports no keys held, the sequence is emptied and the state is recomputed, so
  // no stale entry can keep a temporary tool active.
  if (keySequence.NoKeydownRT()) {
    keySequence.Clear();
    ChangeKeyState();
  }
  // The rubber band is cleared unless a Shift-snap line is still being drawn with the button down.
  if (view) {
    if (tool && tool->UIShiftSnap() && mouse->buttonDown)
      display->DisplayLine();
    else
      view->ShowRubberBand({});
  }
  return flags;
}

// Maps the modifier predicates to keyState. The first match in the chain wins, followed by
// overrides for spoit and straight brush. For example, spoit held with the stamp tool gives 9 even
// while zoom-in is held.
void CMangaEvent::ChangeKeyState() {
  const CMangaKeyState& k = *modifiers;
  int m = 0;
  if (k.OnZoomOut())
    m = 7;
  else if (k.OnZoomIn())
    m = 6;
  else if (k.OnActive())
    m = 11;
  else if (k.OnPenSize())
    m = 3;
  else if (k.OnHandRot())
    m = 2;
  else if (k.OnHandMove())
    m = 1;
  // Zoom modes take the current pointer position as their anchor.
  if (m == 6 || m == 7) {
    mouse->downClientX = static_cast<int32_t>(mouse->clientX);
    mouse->downClientY = static_cast<int32_t>(mouse->clientY);
  }
  if (k.OnSpoit()) m = tool && tool->IsBrushStamp() ? 9 : 8;
  if (view && view->CursorInside() && k.OnStraightBrush()) m = 10;
  // An unchanged state returns here, so the hand flags on mouse are toggled only on transitions.
  if (m == keyState) return;
  auto redraw = [this]() {
    if (mouse->buttonDown && view) {
      TWaitCursor wait;
      view->UpdateView();
    }
  };
  // Leaving state 1 or 2 clears the matching mouse flag and repaints the view if a button is down.
  if (keyState == 1) {
    redraw();
    mouse->handMoveKey = false;
  }
  if (keyState == 2) {
    redraw();
    mouse->handRotKey = false;
  }
  if (m == 2) mouse->handRotKey = true;
  if (m == 1) mouse->handMoveKey = true;
  keyState = m;
}

void CMangaEvent::ClearKeyState() {
  keySequence.Clear();
  ChangeKeyState();
}

void CMangaEvent::OnMark() {
  if (view) view->ShowMark(static_cast<int>(mouse->clientX), static_cast<int>(mouse->clientY));
}

// Acts only in keyState 11. It lists the layers that have a pixel under the pointer, querying with
// true first and with false if the first query finds nothing. For found layers 3 and 5 the text
// gets "[ * name3] [name5] " after the label; a layer that cannot be fetched adds an empty name.
void CMangaEvent::SetCaptionTemporary() {
  if (keyState != 11 || !engine) return;
  const int x = static_cast<int>(mouse->imageX);
  const int y = static_cast<int>(mouse->imageY);
  std::vector<int> found;
  engine->PixelGetExist(x, y, true, found);
  if (found.empty()) engine->PixelGetExist(x, y, false, found);
  std::u16string text = S(TMangaString(52)) + u" ";
  if (found.empty()) {
    text += u" [ ]";
  } else {
    for (size_t i = 0; i < found.size(); ++i) {
      const CMangaLayer* l = engine->LayerAt(found[i]);
      text += u"[";
      if (i == 0) text += u" * ";
      text += l ? l->name : u"";
      text += u"] ";
    }
  }
  captionCoord = std::move(text);
}

// ---------------------------------------------------------------- cursor

int32_t CMangaEvent::Cursor() const {
  // Without a layer, tool and view the result is 0. Below, each numbered step overwrites c when
  // its condition holds, so later steps win over earlier ones.
  const CMangaLayer* L = engine ? engine->ActiveLayer() : nullptr;
  if (!L || !tool || !view) return 0;
  // The last rule overrides every other: a running document operation.
  if (EventLocked()) return 36;
  const CMangaSystem* sys = engine->system;
  const bool selectPen = sys && sys->selectPen;
  const CMangaKeyState& k = *modifiers;
  const CMangaEventMouse& m = *mouse;
  const double px = m.imageX;
  const double py = m.imageY;
  // inDoc is true for image coordinates in [0, Width) by [0, Height).
  const bool inDoc = px >= 0 && py >= 0 && px < engine->Width() && py < engine->Height();
  const bool ctrlAlone = keySequence.JustKeydown(CMangaKeyState::kCtrl);
  const bool shiftAlone = keySequence.JustKeydown(CMangaKeyState::kShift);
  const bool rm = view->UseRM();
  const CMangaAlign* align = engine->align;
  const bool vectorish = L->TypeVector() || L->type == kLayerText || L->type == kLayerFolder;
  int32_t c = 0;
  bool brushLike = false;

  // 1. Brushes.
  if (tool->IsBrushBrush() || tool->IsBrushDot()) {
    c = tablet && tablet->opened && tablet->altitude < 0.0 ? 10 : 1;
    brushLike = true;
  } else if (tool->IsBrushStamp()) {
    c = control && control->stampMode == 1 ? 58 : (k.OnStampGet() ? 23 : 22);
    brushLike = true;
  } else if (tool->IsBrushErase()) {
    c = 10;
    brushLike = true;
  }
  // The select pen replaces whatever the brush tools chose, and it still counts as brush-like.
  if (selectPen) {
    c = sys->selectPenErase == 1 ? 10 : 1;
    brushLike = true;
  }
  // 2.
  if (tool->IsBrush() || selectPen) {
    if (k.OnEraser()) c = 32;
    // On vector, text or folder layers a brush tool other than the select pen gets 21, overriding
    // the eraser's 32.
    if (!selectPen && vectorish) c = 21;
  }
  // 3.
  if (brushLike && !(align && align->rulerEntry)) {
    if (m.buttonDown && m.button == 2 && c != 21) c = 10;
    int32_t d = c != 21 && align && align->brush != kAlignBrushNone ? 29 : c;
    if (!selectPen) {
      if (keyState == 10 && c != 21) d = L->TypeVector() ? 21 : 32;
      if (control && control->lineMode != 0) d = L->TypeVector() ? 21 : 32;
      if (SelectPixelGet() == 0) d = 27;
      // With alpha protection on, a pointer over a transparent pixel gives 27. For ofsx 10 and px
      // 5, lx is -5, which counts as off the layer and also gives 27.
      if (L->type == kLayer32bpp && L->protectAlpha) {
        const double lx = px - L->ofsx;
        const double ly = py - L->ofsy;
        // A pointer off the layer counts as transparent; nothing outside is read.
        if (!(lx >= 0 && ly >= 0 && lx < L->img32.Width() && ly < L->img32.Height()) ||
            L->img32.PixelGet(static_cast<int>(lx), static_cast<int>(ly)).a == 0)
          d = 27;
      }
    }
    c = brush->BrushIsOK() ? d : 21;
  }
  // 4.
  if (tool->IsViewMove() || m.handMoveKey) c = 3;
  if (tool->IsViewRot() || m.handRotKey) c = 59;
  // 5.
  if (tool->IsViewSpoit()) c = inDoc ? 19 : 21;
  if (tool->IsViewRuler()) c = 20;
  if (tool->IsViewZoomOut()) c = 7;
  if (tool->IsViewZoomIn()) c = 6;
  // 6.
  if (tool->IsMoveMove()) {
    if (!L->Movable())
      c = 21;
    else
      c = L->group == -1 && L->type != kLayerFolder ? 2 : 26;
    // On a non-vector layer with a pixel selection, the move tool shows 34 with Ctrl held and 33
    // otherwise, whatever movability gave.
    if (!L->TypeVector() && SelectPixelExists()) c = IsKeydown(CMangaKeyState::kCtrl) ? 34 : 33;
  } else if (tool->IsMoveRot()) {
    c = L->Rotable() ? 4 : 21;
  }
  // 7.
  if (tool->IsFill()) {
    if (tool->IsFillBucket()) {
      c = 18;
      // With bucket protect on, a black protect pixel under the pointer gives 21. The test is
      // skipped with Ctrl held or when the pointer is off the document.
      if (control && control->bucketProtect && !IsKeydown(CMangaKeyState::kCtrl) && inDoc) {
        const TBpp32 p = engine->PixelGetBucketProtect(static_cast<int>(px), static_cast<int>(py));
        if (p.r == 0 && p.g == 0 && p.b == 0) c = 21;
      }
      if (L->TypeVector()) c = 21;
    } else {
      c = 8;
    }
    // This overrides every other choice in the fill step.
    if (!RectEllipseEnabled() || L->type == kLayerText || L->type == kLayerFolder) c = 21;
  }
  // 8.
  if (tool->IsGrad()) c = vectorish ? 21 : 30;
  // 9.
  bool textObject = false;
  // textObject is kept so that the editability check in step 17 does not override an editable text
  // object.
  if (tool->IsText()) {
    int index = -1;
    textObject = CanEditTextVector(&index, false);
    if (textObject)
      c = rm ? 21 : 2;
    else
      c = L->TypeVector() ? 57 : 21;
    if (CanEditTextLayer(&index)) c = rm ? 21 : 2;
  }
  // 10.
  if ((tool->IsBrush() || tool->IsFill()) && !tool->IsBrushStamp() && k.OnSpoit()) c = 19;
  // 11.-13. Path tool.
  if (tool->IsPath()) {
    if (L->TypeVector()) {
      const CMangaVector* O = L->vectors.Current();
      int32_t value = 46;
      bool hit = false;
      if (O) {
        const bool rectLike = O->prop.TypeRect();
        // own holds when the anchor's object is the layer's current vector. Vertex tests run after
        // segment tests, so a vertex wins over a segment, and being inside the object wins over
        // both.
        const bool own = anchor.object == L->vectors.current;
        if (anchor.nearSegment && own) {
          hit = true;
          value = rectLike ? 21 : ((tool->IsPathAdd() || shiftAlone) ? 53 : 46);
        }
        if (anchor.nearVertex && own) {
          hit = true;
          value = 52;
          if (tool->IsPathDelete()) value = O->prop.TypeVertex() ? 54 : 21;
          if (tool->IsPathPick()) value = (O->prop.type == 20 || O->prop.type == 21) ? 52 : 21;
          if (ctrlAlone) value = rectLike ? 21 : 54;
          if (keySequence.JustKeydown({CMangaKeyState::kCtrl, CMangaKeyState::kAlt}) && O->prop.type == 20)
            value = 50;
          if ((tool->IsPathAdd() || tool->IsPathDelete() || tool->IsPathPick()) && rectLike) value = 21;
          if (O->prop.type == 11 || O->prop.type == 12) value = 21;
        }
        if (anchor.insideObject) {
          hit = true;
          value = 2;
        }
      }
      if (hit) {
        c = rm ? 21 : value;
      } else {
        // With no hit, value is still 46, so the result is 49 for Ctrl alone, 48 for Shift alone
        // and 46 otherwise; UseRM forces 21.
        c = ctrlAlone ? 49 : (shiftAlone ? 48 : value);
        if (rm) c = 21;
      }
    } else {
      c = 21;
      // On a raster layer with overlays, the base result is 2 inside an overlay and 0 outside. A
      // handle under the pointer, or a stretch in progress, replaces this with a handle shape.
      if (L->overlay.Exists()) {
        int idx = -1;
        c = L->overlay.IsInside(static_cast<int>(px), static_cast<int>(py), &idx) ? 2 : 0;
        const CMangaLayerOverlayData* cur = L->overlay.items.Current();
        auto handleCursor = [cur](int h) -> int32_t {
          if (cur && cur->kind == kMaterialFramePoly) return 47;
          if (CAnchorInfo::MaterialAnchorX(h)) return 55;
          if (CAnchorInfo::MaterialAnchorY(h)) return 56;
          return 47;
        };
        // OnAnchorMaterial takes a non-const event, hence the cast inside this const method.
        const int h = OnAnchorMaterial(const_cast<CMangaEvent&>(*this), static_cast<int>(m.clientX),
                                       static_cast<int>(m.clientY));
        if (h != -1) c = handleCursor(h);
        if (anchor.stretchingMaterial) c = handleCursor(anchor.materialHandle);
      }
    }
  }
  // 14.
  if (tool->IsDiv()) {
    if (L->TypeVector()) {
      const CMangaVector* O = L->vectors.Current();
      c = O && (O->prop.type == 5 || O->prop.type == 6) ? 62 : 21;
    } else {
      c = L->overlay.ExistsFrame() ? 62 : 21;
    }
  }
  // 15.
  if (tool->IsSelect() && !tool->IsSelectPen()) {
    // v offsets each selection base: 0 plain, 1 Shift alone, 2 Ctrl alone. For example, the rope
    // tool with Ctrl alone gives 39.
    const int v = ctrlAlone ? 2 : (shiftAlone ? 1 : 0);
    if (tool->IsSelectRect()) c = 12 + v;
    if (tool->IsSelectEllipse()) c = 43 + v;
    if (tool->IsSelectPolygon()) c = 40 + v;
    if (tool->IsSelectRope()) c = 37 + v;
    if (tool->IsSelectWand()) c = inDoc ? 15 + v : 21;
  }
  // 16.
  if (tool->IsSelect() && !selectPen && k.OnSelectNew() && SelectPixelExists()) c = 28;
  // 17.
  if (!textObject && tool->TypeEdit() && !Editable(m.buttonDown ? m.button : 1)) c = 21;
  // 18.
  if (view->TransformMode() != 0) {
    // A transform hit of 1 gives 2 and a hit of 2 gives 4. Otherwise the result depends on the
    // handle: 21 for none, 47 when the floating object is free, and an X or Y anchor shape when
    // there is one.
    switch (transform.hit) {
      case 1:
        c = 2;
        break;
      case 2:
        c = 4;
        break;
      default: {
        const TFloatingTransform* f = view->Floating();
        if (transform.handle == -1)
          c = 21;
        else if (f && f->free)
          c = 47;
        else
          c = transform.AnchorIndexX() ? 55 : (transform.AnchorIndexY() ? 56 : 47);
      }
    }
  }
  // 19.
  if (!tool->IsPath() && k.OnPenSize()) c = 8;
  // 20.
  if (k.OnActive()) c = 35;
  // Spoit overrides the active-layer shape except with the stamp tool.
  if (!tool->IsBrushStamp() && k.OnSpoit()) c = 19;
  // 21. The curve ruler.
  if (align && align->brush == kAlignBrushCurve && !align->rulerEntry) {
    double cx, cy;
    // The ruler's rects are in client coordinates, so the image position is converted back.
    view->ImageToClient(px, py, &cx, &cy);
    const int K = static_cast<int>(cx);
    const int J = static_cast<int>(cy);
    auto in = [K, J](const NRECT& r) {
      // An empty rect never contains the pointer.
      return r.width > 0 && r.height > 0 && K >= r.x && K < r.x + r.width && J >= r.y && J < r.y + r.height;
    };
    if (brushLike && brush->NearestSnapCurveSubdiv(nullptr) == -1) c = 27;
    if (in(align->curveBarRect)) {
      if (in(align->rotateButton.rect))
        c = 4;
      else if (in(align->closeButton.rect) || in(align->updownButton.rect) || in(align->mirrorButton.rect))
        c = 0;
      else if (K >= align->mirrorButton.rect.x + align->mirrorButton.rect.width)
        c = 2;
    }
    for (const NRECT& r : align->handleRects)
      if (in(r)) c = 0;
    if (IsKeydown(CMangaKeyState::kCtrl) && OnSnapCurveVertex() != -1) c = 52;
  }
  // 22.
  if (k.OnZoomOut())
    c = 7;
  else if (k.OnZoomIn())
    c = 6;
  else if (k.OnHandRot())
    c = 59;
  else if (k.OnHandMove())
    c = 3;
  // 23.
  if (view->OverlayButtonHit(static_cast<int>(m.clientX), static_cast<int>(m.clientY))) c = 0;
  // 24.
  if (m.buttonDown && m.button == 2 && sys && sys->rightSpoit && polygonPoints.empty()) c = 19;
  return c;
}

}  // namespace sarn
