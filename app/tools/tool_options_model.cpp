/*
 * Maps a tool state to its options panel through a table of heights and object names, sums the
 * window's client height for a tool or for the tallest case, and works out which fill and
 * selection options apply. Panel lookups return 0 and an empty name outside the enum range, and
 * ControlPanelOf ends with kPanelNone for anything unmatched.
 */
#include "app/tools/tool_options_model.h"

#include <algorithm>
#include <cmath>

namespace sarn {

namespace {

struct TPanelRow {
  const char* name;
  int height;
};

// Ordered exactly as TControlPanel, which indexes it.
const TPanelRow kPanels[kPanelCount] = {
    {"PanelBrush", 82},  {"PanelErase", 88},  {"PanelDot", 37},       {"PanelStamp", 117},
    {"PanelFill", 129},  {"PanelPath", 94},   {"PanelDiv", 94},       {"PanelBucket", 110},
    {"PanelGrad", 85},   {"PanelText", 36},   {"PanelMove", 36},      {"PanelSelect", 81},
    {"PanelWand", 111},  {"PanelSelectPen", 79}, {"PanelSpoit", 59},  {"PanelNone", 33},
};

}  // namespace

int ControlPanelHeight(TControlPanel panel) {
  return panel >= 0 && panel < kPanelCount ? kPanels[panel].height : 0;
}

const char* ControlPanelName(TControlPanel panel) {
  return panel >= 0 && panel < kPanelCount ? kPanels[panel].name : "";
}

// Checks go from the specific to the general within each kind; a brush that is none of stamp,
// erase or dot gets the plain brush panel.
TControlPanel ControlPanelOf(const CMangaTool& t) {
  if (t.IsBrush()) {
    if (t.IsBrushStamp()) return kPanelStamp;
    if (t.IsBrushErase()) return kPanelErase;
    if (t.IsBrushDot()) return kPanelDot;
    return kPanelBrush;
  }
  if (t.IsFill()) return t.IsFillBucket() ? kPanelBucket : kPanelFill;
  if (t.IsGrad()) return kPanelGrad;
  if (t.IsSelect()) {
    if (t.IsSelectWand()) return kPanelWand;
    if (t.IsSelectPen()) return kPanelSelectPen;
    return kPanelSelect;
  }
  if (t.IsPath()) return kPanelPath;
  if (t.IsView()) return t.IsViewSpoit() ? kPanelSpoit : kPanelNone;
  if (t.IsMove()) return kPanelMove;
  if (t.IsDiv()) return kPanelDiv;
  if (t.IsText()) return kPanelText;
  return kPanelNone;
}

int ControlClientHeight(const CMangaTool& tool) {
  // Brush: 32 + 82 + 28 = 142.
  const int h = kControlTop + ControlPanelHeight(ControlPanelOf(tool));
  return ControlShowsBrushType(tool) ? h + kBrushTypeHeight : h;
}

// Brush-kind panels add the type list: Stamp gives 32 + 28 + 117 = 177, above Fill's 32 + 129 =
// 161, so 177 is returned.
int ControlTallestClientHeight() {
  int tallest = 0;
  for (int i = 0; i < kPanelCount; ++i) {
    const auto panel = static_cast<TControlPanel>(i);
    const bool brushKind = panel == kPanelBrush || panel == kPanelErase || panel == kPanelDot || panel == kPanelStamp;
    tallest = std::max(tallest, kControlTop + (brushKind ? kBrushTypeHeight : 0) + ControlPanelHeight(panel));
  }
  return tallest;
}

int FillAlphaOfPercent(double percent) {
  // 50 percent gives 127.5, rounded to 128.
  return static_cast<int>(std::lround(percent / 100.0 * 255.0));
}

TControlEnables ControlEnablesOf(const CMangaTool& t, bool fillRound, bool selectRound, int wandRefIndex) {
  // Tools that are neither fill nor select get every field false.
  TControlEnables e;
  if (t.IsFill()) {
    e.fillApplies = true;
    e.fillWidth = t.IsFillLine() || t.IsFillFrame() || t.IsFillFrameRect();
    e.fillRound = t.IsFillPolygon() || t.IsFillRect();
    e.fillSquare = t.IsFillRect() || t.IsFillEllipse() || t.IsFillFrameRect();
    // Antialiasing is turned off only for a rectangle fill whose corners are not rounded.
    e.fillAA = !(t.IsFillRect() && !fillRound);
    e.fillOddEven = t.IsFillPolygon();
  }
  if (t.IsSelect()) {
    e.selectApplies = true;
    e.selectOddEven = t.IsSelectPolygon() || t.IsSelectRope();
    e.selectSquare = t.IsSelectRect() || t.IsSelectEllipse();
    e.selectRound = t.IsSelectPolygon() || t.IsSelectRect();
    e.selectAA = !(t.IsSelectRect() && !selectRound);
    // The wand reference applies only while the reference choice is at index 0.
    e.wandRef = wandRefIndex == 0;
  }
  return e;
}

}  // namespace sarn
