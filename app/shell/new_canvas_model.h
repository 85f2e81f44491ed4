#pragma once
// What the new-canvas dialog computes from its fields, without a window: the size
// kept in pixels and shown in a unit, the paper presets, the resolution text, the
// status line, the page preview's geometry and the request File > New builds from.
// The dialog binds the size fields through the unit-control interfaces and keeps
// the other fields here.

#include <string>
#include <vector>

#include "app/shell/manga_styles.h"
#include "engine/raster/pixel.h"
#include "engine/raster/rect.h"
#include "engine/util/unit_size_manager.h"

namespace sarn {

class CConfigFile;

// What File > New creates from the size page.
struct TNewDocumentRequest {
  int width = 0;  // pixels, 1 .. 32760
  int height = 0;
  int dpi = 600;
  int layerKind = 0;  // 0 1 bit, 1 8 bit, 2 32 bit, 3 vector
  bool opaqueBackground = false;
  TBpp32 backgroundColour;
  int comicTemplate = -1;  // the paper preset, -1 when none
};

class CNewCanvasModel {
 public:
  static constexpr int kPaperCount = 23;
  static constexpr int kMaxSide = 32760;
  static constexpr const char* kSection = "NewWindow";

  // The paper table in centimetres ("25.8", "36.4" for index 0); other indexes
  // leave both strings as they are.
  static void GetTemplateSize(std::string& width, std::string& height, int index);
  // The text of paper preset `index` (ids 10-14 of the dialog's table, then the A
  // and B sizes).
  static std::u16string PaperText(int index);

  // Binds the size fields; both units go to pixel and both sizes to 2000.
  void Bind(IUnitEdit* widthEdit, IUnitCombo* widthUnit, IUnitEdit* heightEdit, IUnitCombo* heightUnit);
  // Reads section "NewWindow" (missing keys keep their defaults) and shows the
  // size in the units read.
  void LoadConfig(const CConfigFile& config);
  // Writes section "NewWindow" in the order of its keys; "Dpi" only when the
  // resolution text is an integer.
  void SaveConfig(CConfigFile& config) const;

  // The resolution text as a decimal integer; false when it is not one.
  bool Dpi(int* dpi) const;

  // ---- handlers
  void SelectUnitX();
  void SelectUnitY();
  // Typing in a size field: the pixel value follows a text that parses; the paper
  // selection is cleared either way.
  void WidthKeyUp();
  void HeightKeyUp();
  // The resolution changed: physical sizes keep their size; false (nothing
  // changed) when the text is not an integer.
  bool UpdateDpi();
  // A paper preset chosen: both units go to cm and the sizes to the paper's.
  void SelectPaper(int index);
  // A style preset applied: its resolution, units and size.
  void ApplyStyle(const TMangaStyle& style);

  // The status line of the size page: "4961 * 7016 pixel".
  std::u16string StatusCaption() const;
  // The page inside a preview of pw x ph: the fitted, centred rectangle.
  NRECT PreviewPage(int pw, int ph) const;
  // The grid lines of that page, one per centimetre: x positions of the vertical
  // lines and y positions of the horizontal ones. Empty without a resolution.
  void PreviewGrid(int pw, int ph, std::vector<int>* xs, std::vector<int>* ys) const;

  // What OK on the size page asks for, sizes rounded halves away from zero and
  // clamped to 1 .. 32760; the preset to remember goes to *style. False, with
  // nothing to create, when a size or the resolution text is not a number.
  bool Request(TNewDocumentRequest* request, TMangaStyle* style) const;

  CUnitSizeManager sizeManager;
  std::string dpiText = "600";
  int paperIndex = -1;  // -1: no selection
  int layerIndex = 2;
  int alphaIndex = 0;  // 0 transparent, 1 colour
  TBpp32 bgColor = TBpp32(0xFF, 0xFF, 0xFF, 0xFF);
};

}  // namespace sarn
