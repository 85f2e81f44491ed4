#pragma once
// A width/height pair of size fields (an edit box and a unit combo each) whose
// true value is kept in pixels and shown in the unit chosen: pixels, centimetres,
// inches or percent of a reference size, at the document's resolution.

#include <string>

#include "platform/unit_controls.h"

namespace sarn {

// Indices of the unit combo's items, in the order the combos list them.
enum TSizeUnit : int { kUnitPixel = 0, kUnitCm = 1, kUnitInch = 2, kUnitPercent = 3 };

// Parses a number typed by the user (C locale, surrounding blanks allowed, an
// optional sign, decimals and exponent). False for anything else, including
// infinities, NaN and values out of the double range.
bool ParseSizeText(const std::string& text, double* value);

class CUnitSizeManager {
 public:
  CUnitSizeManager() = default;

  // Binds the controls (any may be null) and selects "pixel" in each combo;
  // unitX and unitY are not touched.
  void Init(IUnitEdit* widthEdit, IUnitCombo* widthUnit, IUnitEdit* heightEdit, IUnitCombo* heightUnit);

  // `value` in `unit` to pixels; percent refers to refWidth (isX) or refHeight.
  double PixelSize(double value, int dpi, int unit, bool isX) const;
  // The text shown for a pixel value in `unit`: pixels rounded half away from
  // zero, other units with at most two decimals; empty for an unknown unit or a
  // value that has no finite form (a percentage of a zero reference).
  std::string SizeStr(double pixels, int dpi, int unit, bool isX) const;

  // The combo's selection changed: rewrites the edit from the pixel value in the
  // new unit (whole pixels are truncated here, not rounded).
  void OnSelectUnitX(int dpi);
  void OnSelectUnitY(int dpi);
  // Shows the value in `unit` and selects that combo item.
  void SetUnitX(int unit, int dpi);
  void SetUnitY(int unit, int dpi);
  // The user typed: the pixel value follows the text; text that is not a number
  // changes nothing, and the text is never rewritten here.
  void OnWidthKeyUp(int dpi);
  void OnHeightKeyUp(int dpi);

  // Sets a value given in `unit`; the result also becomes the 100 percent
  // reference. Nothing happens unless both controls of that side are bound.
  void SetX(int unit, double value, int dpi);
  void SetY(int unit, double value, int dpi);
  void Set(int unitX, int unitY, double width, double height, int dpi);
  // Sets a pixel value and shows it in the current unit; the reference stays.
  void SetX(double pixels, int dpi);
  void SetY(double pixels, int dpi);

  // The pixel sizes stay; the texts are rewritten for the new resolution.
  void SetDpi(int dpi);
  // The physical sizes (cm, inch) stay; the pixel sizes follow the resolution.
  // Nothing changes when a text is not a number.
  void UpdateDpi(int dpi);

  // The controls belong to the dialog; the manager only refers to them.
  IUnitEdit* widthEdit = nullptr;
  IUnitEdit* heightEdit = nullptr;
  IUnitCombo* widthUnit = nullptr;
  IUnitCombo* heightUnit = nullptr;
  double refWidth = 512.0;
  double refHeight = 512.0;
  int unitX = kUnitPixel;
  int unitY = kUnitPixel;
  double widthPx = 512.0;
  double heightPx = 512.0;

 private:
  // One side's fields, so that X and Y share one implementation.
  struct Side {
    IUnitEdit*& edit;
    IUnitCombo*& combo;
    double& ref;
    int& unit;
    double& px;
    bool isX;
  };
  Side SideOf(bool isX);
  void OnSelectUnit(bool isX, int dpi);
  void SetUnit(bool isX, int unit, int dpi);
  void OnKeyUp(bool isX, int dpi);
  void SetWithUnit(bool isX, int unit, double value, int dpi);
  void SetPixels(bool isX, double pixels, int dpi);
  // The text after a unit switch: pixels truncated, other units as SizeStr.
  std::string SwitchStr(double pixels, int dpi, int unit, bool isX) const;
};

}  // namespace sarn
