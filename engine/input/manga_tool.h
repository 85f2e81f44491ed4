#pragma once
// The tool the user has chosen: a kind and, per kind, the sub-mode last chosen for
// it, so that returning to a kind brings back its previous sub-mode. One instance
// serves the whole application; palettes and menus set it, the canvas reads it.

#include <cstdint>

namespace sarn {

class CMangaControl;

class CMangaTool {
 public:
  // Tool kinds (2 is unused).
  static constexpr int32_t kBrush = 0;
  static constexpr int32_t kFill = 1;
  static constexpr int32_t kPath = 3;
  static constexpr int32_t kDiv = 4;
  static constexpr int32_t kSelect = 5;
  static constexpr int32_t kMove = 6;
  static constexpr int32_t kView = 7;
  static constexpr int32_t kText = 8;
  static constexpr int32_t kGrad = 9;
  static constexpr int32_t kExt = 10;

  // The edge pen keeps its density buffers from the last stroke for the next one.
  bool keepDensity = false;
  int32_t kind = kBrush;
  int32_t brushMode = 0;  // 0 brush, 1 dot pen, 2 stamp, 3 eraser
  int32_t fillMode = 0;   // 0 rectangle, 1 ellipse, 2 polygon, 3 line, 4 bucket, 5 frame, 6 rectangular frame
  int32_t selectMode = 0;  // 0 rectangle, 1 ellipse, 2 polygon, 3 lasso, 4 magic wand, 5 selection pen
  int32_t pathMode = 0;    // 0 select and operate, 1 add vertex, 2 delete vertex, 3 reshape line
  int32_t moveMode = 0;    // 0 move, 1 rotate
  int32_t viewMode = 0;    // 0 hand move, 1 hand rotate, 2 colour picker, 3 zoom in, 4 zoom out, 5 ruler
  int32_t extId = 0;       // the extension tool of kind 10

  // Everything but keepDensity.
  void Copy(const CMangaTool& other);

  void SetBrushNormal() { SetKindMode(kBrush, &brushMode, 0); }
  void SetBrushDot() { SetKindMode(kBrush, &brushMode, 1); }
  void SetBrushStamp() { SetKindMode(kBrush, &brushMode, 2); }
  void SetBrushEraser() { SetKindMode(kBrush, &brushMode, 3); }
  void SetFillRect() { SetKindMode(kFill, &fillMode, 0); }
  void SetFillEllipse() { SetKindMode(kFill, &fillMode, 1); }
  void SetFillPolygon() { SetKindMode(kFill, &fillMode, 2); }
  void SetFillLine() { SetKindMode(kFill, &fillMode, 3); }
  void SetFillBucket() { SetKindMode(kFill, &fillMode, 4); }
  void SetFillFrame() { SetKindMode(kFill, &fillMode, 5); }
  void SetFillFrameRect() { SetKindMode(kFill, &fillMode, 6); }
  void SetPath() { kind = kPath; }
  void SetDiv() { kind = kDiv; }
  void SetSelectRect() { SetKindMode(kSelect, &selectMode, 0); }
  void SetSelectEllipse() { SetKindMode(kSelect, &selectMode, 1); }
  void SetSelectPolygon() { SetKindMode(kSelect, &selectMode, 2); }
  void SetSelectRope() { SetKindMode(kSelect, &selectMode, 3); }
  void SetSelectWand() { SetKindMode(kSelect, &selectMode, 4); }
  void SetSelectPen() { SetKindMode(kSelect, &selectMode, 5); }
  void SetMove() { SetKindMode(kMove, &moveMode, 0); }
  void SetRot() { SetKindMode(kMove, &moveMode, 1); }
  void SetViewMove() { SetKindMode(kView, &viewMode, 0); }
  void SetViewRot() { SetKindMode(kView, &viewMode, 1); }
  void SetViewSpoit() { SetKindMode(kView, &viewMode, 2); }
  void SetViewZoomIn() { SetKindMode(kView, &viewMode, 3); }
  void SetViewZoomOut() { SetKindMode(kView, &viewMode, 4); }
  void SetViewRuler() { SetKindMode(kView, &viewMode, 5); }
  void SetText() { kind = kText; }
  void SetGrad() { kind = kGrad; }

  // The sub-mode of the current kind; kinds without sub-modes ignore it.
  void SetMode(int32_t mode);
  // The stored sub-mode of a kind; 0 for kinds without sub-modes.
  int32_t GetMode(int32_t toolKind) const;

  bool IsBrush() const { return kind == kBrush; }
  bool IsBrushBrush() const { return IsBrush() && brushMode == 0; }
  bool IsBrushDot() const { return IsBrush() && brushMode == 1; }
  bool IsBrushStamp() const { return IsBrush() && brushMode == 2; }
  bool IsBrushErase() const { return IsBrush() && brushMode == 3; }
  bool IsFill() const { return kind == kFill; }
  bool IsFillRect() const { return IsFill() && fillMode == 0; }
  bool IsFillEllipse() const { return IsFill() && fillMode == 1; }
  bool IsFillPolygon() const { return IsFill() && fillMode == 2; }
  bool IsFillLine() const { return IsFill() && fillMode == 3; }
  bool IsFillBucket() const { return IsFill() && fillMode == 4; }
  bool IsFillFrame() const { return IsFill() && fillMode == 5; }
  bool IsFillFrameRect() const { return IsFill() && fillMode == 6; }
  bool IsPath() const { return kind == kPath; }
  bool IsPathVertex() const { return IsPath() && pathMode == 0; }
  bool IsPathAdd() const { return IsPath() && pathMode == 1; }
  bool IsPathDelete() const { return IsPath() && pathMode == 2; }
  bool IsPathPick() const { return IsPath() && pathMode == 3; }
  bool IsDiv() const { return kind == kDiv; }
  bool IsSelect() const { return kind == kSelect; }
  bool IsSelectRect() const { return IsSelect() && selectMode == 0; }
  bool IsSelectEllipse() const { return IsSelect() && selectMode == 1; }
  bool IsSelectPolygon() const { return IsSelect() && selectMode == 2; }
  bool IsSelectRope() const { return IsSelect() && selectMode == 3; }
  bool IsSelectWand() const { return IsSelect() && selectMode == 4; }
  bool IsSelectPen() const { return IsSelect() && selectMode == 5; }
  bool IsMove() const { return kind == kMove; }
  bool IsMoveMove() const { return IsMove() && moveMode == 0; }
  bool IsMoveRot() const { return IsMove() && moveMode == 1; }
  bool IsView() const { return kind == kView; }
  bool IsViewMove() const { return IsView() && viewMode == 0; }
  bool IsViewRot() const { return IsView() && viewMode == 1; }
  bool IsViewSpoit() const { return IsView() && viewMode == 2; }
  bool IsViewZoomIn() const { return IsView() && viewMode == 3; }
  bool IsViewZoomOut() const { return IsView() && viewMode == 4; }
  bool IsViewRuler() const { return IsView() && viewMode == 5; }
  bool IsText() const { return kind == kText; }
  bool IsGrad() const { return kind == kGrad; }
  bool IsExt(int32_t id) const { return kind == kExt && extId == id; }

  // The tool takes its points one click at a time.
  bool UIPolygon(const CMangaControl& control) const;
  // The brush draws a curve through clicked points.
  bool UICurve(const CMangaControl& control) const;
  // The tool drags out a rectangle-like shape.
  bool UIRect() const;
  // Shift snaps the drag direction.
  bool UIShiftSnap() const { return IsGrad() || IsViewRuler() || IsDiv(); }
  // The tool edits the document.
  bool TypeEdit() const;
  // The tool lays brush strokes (not the dot pen).
  bool TypeBrush() const;
  // The tool may run a brush script.
  bool TypeBrushScript() const { return IsBrushBrush() || IsSelectPen(); }
  // Brush strokes of this tool may follow rulers.
  bool BrushSnappable() const { return IsBrush() || IsSelectPen(); }
  // Shapes of this tool may follow rulers.
  bool ShapeSnappable() const;

 private:
  void SetKindMode(int32_t k, int32_t* field, int32_t mode) {
    kind = k;
    *field = mode;
  }
  int32_t* ModeField(int32_t toolKind);
};

// The application's one tool state.
CMangaTool& MangaTool();

}  // namespace sarn
