/*
 * Implements copying of the tool state, the lookup from a kind to its stored sub-mode, and the
 * questions the canvas asks about the current tool: how its input is taken and whether it snaps to
 * rulers. Every question reads only kind and the sub-mode fields, so it answers for the single
 * instance MangaTool returns.
 */
#include "engine/input/manga_tool.h"

#include "engine/brush/manga_control.h"

namespace sarn {

void CMangaTool::Copy(const CMangaTool& other) {
  kind = other.kind;
  brushMode = other.brushMode;
  fillMode = other.fillMode;
  selectMode = other.selectMode;
  pathMode = other.pathMode;
  moveMode = other.moveMode;
  viewMode = other.viewMode;
  extId = other.extId;
}

// Kinds without a sub-mode field (kDiv, kText, kGrad, kExt and any unknown value) give null, and
// both SetMode and GetMode check for that.
int32_t* CMangaTool::ModeField(int32_t toolKind) {
  switch (toolKind) {
    case kBrush:
      return &brushMode;
    case kFill:
      return &fillMode;
    case kPath:
      return &pathMode;
    case kSelect:
      return &selectMode;
    case kMove:
      return &moveMode;
    case kView:
      return &viewMode;
    default:
      return nullptr;
  }
}

// Writes into whichever field the current kind owns; for example, kind kView with mode 3 sets
// viewMode to 3.
void CMangaTool::SetMode(int32_t mode) {
  if (int32_t* field = ModeField(kind)) *field = mode;
}

int32_t CMangaTool::GetMode(int32_t toolKind) const {
  // The const_cast only lets the const getter share the lookup; the returned field is read, never
  // written.
  const int32_t* field = const_cast<CMangaTool*>(this)->ModeField(toolKind);
  return field ? *field : 0;
}

bool CMangaTool::UIPolygon(const CMangaControl& control) const {
  // For the brush, the answer comes from the control's line mode, not from brushMode, so every
  // brush sub-mode shares it.
  if (IsBrush()) return control.lineMode == 2 || control.lineMode == 3;
  return IsFillPolygon() || IsFillLine() || IsFillFrame() || IsSelectPolygon();
}

bool CMangaTool::UICurve(const CMangaControl& control) const { return IsBrush() && control.lineMode == 6; }

bool CMangaTool::UIRect() const {
  return IsFillRect() || IsFillEllipse() || IsFillFrameRect() || IsSelectRect() || IsSelectEllipse();
}

bool CMangaTool::TypeEdit() const {
  return kind == kBrush || kind == kFill || kind == kPath || kind == kMove || kind == kText || kind == kGrad;
}

bool CMangaTool::TypeBrush() const {
  return IsBrushBrush() || IsBrushStamp() || IsBrushErase() || IsSelectPen();
}

// Selection shapes snap except for the selection pen, whose strokes BrushSnappable covers instead.
bool CMangaTool::ShapeSnappable() const {
  switch (kind) {
    case kFill:
    case kPath:
    case kDiv:
    case kMove:
    case kText:
    case kGrad:
      return true;
    case kSelect:
      return !IsSelectPen();
    default:
      return false;
  }
}

// A function-local static: it is built on the first call and every later caller gets the same
// object.
CMangaTool& MangaTool() {
  static CMangaTool tool;
  return tool;
}

}  // namespace sarn
