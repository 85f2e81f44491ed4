#pragma once
// What the tool options window decides without its widgets: which panel the current
// tool shows and how high the window is then, which fill and selection options the
// tool offers, and the fill opacity from a percentage.

#include "engine/input/manga_tool.h"

namespace sarn {

enum TControlPanel : int {
  kPanelBrush,
  kPanelErase,
  kPanelDot,
  kPanelStamp,
  kPanelFill,
  kPanelPath,
  kPanelDiv,
  kPanelBucket,
  kPanelGrad,
  kPanelText,
  kPanelMove,
  kPanelSelect,
  kPanelWand,
  kPanelSelectPen,
  kPanelSpoit,
  kPanelNone,
  kPanelCount
};

constexpr int kControlWidth = 185;
// The row with the tool's picture and name above the panels.
constexpr int kControlTop = 32;
// The brush type list above the four brush tools' panels.
constexpr int kBrushTypeHeight = 28;

int ControlPanelHeight(TControlPanel panel);
// The object name of the panel's widget ("PanelFill").
const char* ControlPanelName(TControlPanel panel);
TControlPanel ControlPanelOf(const CMangaTool& tool);
// The four brush tools show the brush type list above their panel.
inline bool ControlShowsBrushType(const CMangaTool& tool) { return tool.IsBrush(); }
// The client height for the tool: the top row, the brush type list, the panel.
int ControlClientHeight(const CMangaTool& tool);
// The largest client height any tool gives the window.
int ControlTallestClientHeight();

// 0..255 from a percentage, rounded half away from zero.
int FillAlphaOfPercent(double percent);

// The options the current fill or selection tool offers. Tools of other kinds
// leave the controls as they are (applies is false).
struct TControlEnables {
  bool fillApplies = false;
  bool fillWidth = false;
  bool fillRound = false;
  bool fillSquare = false;
  bool fillAA = false;
  bool fillOddEven = false;
  bool selectApplies = false;
  bool selectOddEven = false;
  bool selectSquare = false;
  bool selectRound = false;
  bool selectAA = false;
  bool wandRef = false;
};
TControlEnables ControlEnablesOf(const CMangaTool& tool, bool fillRound, bool selectRound, int wandRefIndex);

}  // namespace sarn
