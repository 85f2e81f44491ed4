/*
 * Model behind the new-canvas dialog. It holds the dpi text, the layer and alpha choices, the
 * background colour and the chosen paper, and drives sizeManager, which keeps the size in pixels
 * beside a unit per axis. Bind hooks the edits and combos and starts at 2000 × 2000 pixels, 600
 * dpi. Dialog events go through Dpi and then sizeManager, and hand edits drop the paper choice.
 * LoadConfig and SaveConfig keep the state in kSection. Request turns the state into a document
 * request plus a TMangaStyle for the recent list.
 */
#include "app/shell/new_canvas_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "app/l10n/new_str.h"
#include "engine/util/code_page.h"
#include "engine/util/config_file.h"
#include "engine/util/units.h"

namespace sarn {

namespace {

struct TPaper {
  const char16_t* text;  // null: the dialog's own table, id 10 + index
  const char* width;
  const char* height;
};

// Sizes are centimetre strings that SelectPaper puts straight into the edits; the first five rows
// take their captions from NewStr(10) to NewStr(14).
constexpr TPaper kPapers[CNewCanvasModel::kPaperCount] = {
    {nullptr, "25.8", "36.4"},
    {nullptr, "21.0", "29.8"},
    {nullptr, "51.6", "36.4"},
    {nullptr, "42.0", "29.8"},
    {nullptr, "10.0", "14.8"},
    {u"A0 ( 84.1 x 118.9 cm )", "84.1", "118.9"},
    {u"A1 ( 59.4 x 84.1 cm )", "59.4", "84.1"},
    {u"A2 ( 42.0 x 59.4 cm )", "42.0", "59.4"},
    {u"A3 ( 29.7 x 42.0 cm )", "29.7", "42.0"},
    {u"A4 ( 21.0 x 29.7 cm )", "21.0", "29.7"},
    {u"A5 ( 14.8 x 21.0 cm )", "14.8", "21.0"},
    {u"A6 ( 10.5 x 14.8 cm )", "10.5", "14.8"},
    {u"A7 ( 7.4 x 10.5 cm )", "7.4", "10.5"},
    {u"A8 ( 5.2 x 7.4 cm )", "5.2", "7.4"},
    {u"B0 ( 103.0 x 145.6 cm )", "103.0", "145.6"},
    {u"B1 ( 72.8 x 103.0 cm )", "72.8", "103.0"},
    {u"B2 ( 51.5 x 72.8 cm )", "51.5", "72.8"},
    {u"B3 ( 36.4 x 51.5 cm )", "36.4", "51.5"},
    {u"B4 ( 25.7 x 36.4 cm )", "25.7", "36.4"},
    {u"B5 ( 18.2 x 25.7 cm )", "18.2", "25.7"},
    {u"B6 ( 12.8 x 18.2 cm )", "12.8", "18.2"},
    {u"B7 ( 9.1 x 12.8 cm )", "9.1", "12.8"},
    {u"B8 ( 6.4 x 9.1 cm )", "6.4", "9.1"},
};

// Halves away from zero, in 64 bits so that no typed size overflows.
long long RoundAway(double v) {
  // Non-finite input gives 0; 2.5 gives 3 and -2.5 gives -3.
  if (!std::isfinite(v)) return 0;
  v = std::clamp(v, -9.0e18, 9.0e18);
  return static_cast<long long>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

int ClampSide(double pixels) {
  // The canvas side is at least 1 and at most kMaxSide: 0.4 rounds to 0 and becomes 1.
  return static_cast<int>(std::clamp<long long>(RoundAway(pixels), 1, CNewCanvasModel::kMaxSide));
}

int TruncSide(double pixels) {
  if (!std::isfinite(pixels)) return 0;
  // Truncates toward zero where RoundAway rounds, so a width of 1999.6 pixels is saved as 1999 but
  // requested as 2000.
  return static_cast<int>(std::clamp(std::trunc(pixels), -2147483647.0, 2147483647.0));
}

}  // namespace

void CNewCanvasModel::GetTemplateSize(std::string& width, std::string& height, int index) {
  // An out-of-range index leaves both strings as the caller set them, and SelectPaper relies on
  // this for its 10.0 default.
  if (index < 0 || index >= kPaperCount) return;
  width = kPapers[index].width;
  height = kPapers[index].height;
}

std::u16string CNewCanvasModel::PaperText(int index) {
  if (index < 0 || index >= kPaperCount) return {};
  return kPapers[index].text ? kPapers[index].text : NewStr(10 + index);
}

void CNewCanvasModel::Bind(IUnitEdit* widthEdit, IUnitCombo* widthUnit, IUnitEdit* heightEdit,
                           IUnitCombo* heightUnit) {
  sizeManager.Init(widthEdit, widthUnit, heightEdit, heightUnit);
  sizeManager.widthPx = 2000.0;
  sizeManager.heightPx = 2000.0;
  sizeManager.SetDpi(600);
}

bool CNewCanvasModel::Dpi(int* dpi) const {
  int v = 0;
  const char* first = dpiText.data();
  const char* last = first + dpiText.size();
  const auto r = std::from_chars(first, last, v);
  // The whole text must be an integer: empty text, " 600" and "600dpi" all fail, while 0 and
  // negative values pass.
  if (dpiText.empty() || r.ec != std::errc() || r.ptr != last) return false;
  *dpi = v;
  return true;
}

void CNewCanvasModel::LoadConfig(const CConfigFile& c) {
  int unitX = 0, unitY = 0, width = 2000, height = 2000, dpi = 600, r = 255, g = 255, b = 255;
  ConfigGetNum(c, kSection, "UnitX", unitX);
  ConfigGetNum(c, kSection, "UnitY", unitY);
  // Pixel sizes and the dpi text change only when their key exists, so a missing key keeps what
  // Bind or an earlier call set.
  if (ConfigGetNum(c, kSection, "Width", width)) sizeManager.widthPx = width;
  if (ConfigGetNum(c, kSection, "Height", height)) sizeManager.heightPx = height;
  if (ConfigGetNum(c, kSection, "Dpi", dpi)) dpiText = std::to_string(dpi);
  ConfigGetNum(c, kSection, "Layer", layerIndex);
  ConfigGetNum(c, kSection, "Alpha", alphaIndex);
  ConfigGetNum(c, kSection, "ColorR", r);
  ConfigGetNum(c, kSection, "ColorG", g);
  ConfigGetNum(c, kSection, "ColorB", b);
  layerIndex = std::clamp(layerIndex, 0, 3);
  alphaIndex = std::clamp(alphaIndex, 0, 1);
  // Only the low 8 bits are kept: 256 reads as 0 and 511 as 255.
  bgColor.r = static_cast<uint8_t>(r & 0xFF);
  bgColor.g = static_cast<uint8_t>(g & 0xFF);
  bgColor.b = static_cast<uint8_t>(b & 0xFF);
  // Units outside the three this dialog offers read as pixels.
  if (unitX < 0 || unitX > 2) unitX = 0;
  if (unitY < 0 || unitY > 2) unitY = 0;
  // Units are applied last, with the loaded dpi text, or with 600 when that text does not parse.
  int d = 600;
  if (!Dpi(&d)) d = 600;
  sizeManager.SetUnitX(unitX, d);
  sizeManager.SetUnitY(unitY, d);
}

void CNewCanvasModel::SaveConfig(CConfigFile& c) const {
  ConfigSetNum(c, kSection, "UnitX", sizeManager.unitX);
  ConfigSetNum(c, kSection, "UnitY", sizeManager.unitY);
  ConfigSetNum(c, kSection, "Width", TruncSide(sizeManager.widthPx));
  ConfigSetNum(c, kSection, "Height", TruncSide(sizeManager.heightPx));
  int dpi = 0;
  if (Dpi(&dpi)) ConfigSetNum(c, kSection, "Dpi", dpi);
  ConfigSetNum(c, kSection, "Layer", layerIndex);
  ConfigSetNum(c, kSection, "Alpha", alphaIndex);
  ConfigSetNum(c, kSection, "ColorR", bgColor.r);
  ConfigSetNum(c, kSection, "ColorG", bgColor.g);
  ConfigSetNum(c, kSection, "ColorB", bgColor.b);
}

void CNewCanvasModel::SelectUnitX() {
  int dpi = 0;
  // With an unparsable dpi the unit change is ignored.
  if (Dpi(&dpi)) sizeManager.OnSelectUnitX(dpi);
}

void CNewCanvasModel::SelectUnitY() {
  int dpi = 0;
  if (Dpi(&dpi)) sizeManager.OnSelectUnitY(dpi);
}

void CNewCanvasModel::WidthKeyUp() {
  int dpi = 0;
  // Pixel units go ahead even with an unparsable dpi, passing 0.
  if (Dpi(&dpi) || sizeManager.unitX == kUnitPixel) sizeManager.OnWidthKeyUp(dpi);
  // A typed size no longer matches a paper, so Request then reports template -1.
  paperIndex = -1;
}

void CNewCanvasModel::HeightKeyUp() {
  int dpi = 0;
  if (Dpi(&dpi) || sizeManager.unitY == kUnitPixel) sizeManager.OnHeightKeyUp(dpi);
  paperIndex = -1;
}

bool CNewCanvasModel::UpdateDpi() {
  int dpi = 0;
  if (!Dpi(&dpi)) return false;
  sizeManager.UpdateDpi(dpi);
  paperIndex = -1;
  return true;
}

void CNewCanvasModel::SelectPaper(int index) {
  // An out-of-range index clears the paper and fills both edits with 10.0, which is taken as 10 ×
  // 10 cm.
  paperIndex = (index >= 0 && index < kPaperCount) ? index : -1;
  std::string w = "10.0", h = "10.0";
  GetTemplateSize(w, h, index);
  if (sizeManager.widthEdit) sizeManager.widthEdit->SetText(w);
  if (sizeManager.heightEdit) sizeManager.heightEdit->SetText(h);
  double wv = 0.0, hv = 0.0;
  int dpi = 0;
  // With an unparsable dpi the edits show the paper size, but the pixel size is not updated.
  if (ParseSizeText(w, &wv) && ParseSizeText(h, &hv) && Dpi(&dpi))
    sizeManager.Set(kUnitCm, kUnitCm, wv, hv, dpi);
}

void CNewCanvasModel::ApplyStyle(const TMangaStyle& style) {
  // The dpi text follows the style, so later Dpi calls agree with the size just set.
  dpiText = std::to_string(style.dpi);
  sizeManager.Set(style.widthUnit, style.heightUnit, style.width, style.height, style.dpi);
  paperIndex = -1;
}

std::u16string CNewCanvasModel::StatusCaption() const {
  // Sizes are rounded, so 1999.5 by 2000 pixels shows "2000 * 2000 pixel".
  return utf8_to_unicode(std::to_string(RoundAway(sizeManager.widthPx)) + " * " +
                         std::to_string(RoundAway(sizeManager.heightPx)) + " pixel");
}

NRECT CNewCanvasModel::PreviewPage(int pw, int ph) const {
  NRECT r{};
  const int w = std::max(1, TruncSide(sizeManager.widthPx));
  const int h = std::max(1, TruncSide(sizeManager.heightPx));
  // FitRect sizes the page, at least 1 × 1, inside the preview, and the page is then centred: pw
  // 200 and width 100 give x 50.
  FitRect(pw, ph, w, h, &r);
  r.x = pw / 2 - r.width / 2;
  r.y = ph / 2 - r.height / 2;
  return r;
}

void CNewCanvasModel::PreviewGrid(int pw, int ph, std::vector<int>* xs, std::vector<int>* ys) const {
  xs->clear();
  ys->clear();
  int dpi = 0;
  if (!Dpi(&dpi) || dpi <= 0) return;
  const NRECT r = PreviewPage(pw, ph);
  const int w = TruncSide(sizeManager.widthPx);
  const double scale = w == 0 ? 1.0 : static_cast<double>(r.width) / w;
  // One line per centimetre. At 600 dpi a centimetre is 236.22 pixels; a 2000-pixel width shown
  // 100 wide gives scale 0.05 and step about 11.81. cmW is then about 8.47, so nx is 8 and nine
  // lines are drawn.
  const double step = scale * (dpi / 2.54);
  if (step <= 0.0) return;
  const double cmW = sizeManager.widthPx / (dpi / 2.54);
  const double cmH = sizeManager.heightPx / (dpi / 2.54);
  // The preview is a few hundred pixels wide: lines past its edge are not drawn.
  const int nx = static_cast<int>(std::clamp(std::trunc(cmW), 0.0, static_cast<double>(pw)));
  const int ny = static_cast<int>(std::clamp(std::trunc(cmH), 0.0, static_cast<double>(ph)));
  for (int i = 0; i <= nx; ++i) xs->push_back(static_cast<int>(r.x + i * step));
  for (int j = 0; j <= ny; ++j) ys->push_back(static_cast<int>(r.y + j * step));
}

bool CNewCanvasModel::Request(TNewDocumentRequest* request, TMangaStyle* style) const {
  int dpi = 0;
  if (!Dpi(&dpi)) return false;
  double w = 0.0, h = 0.0;
  // Any failure leaves both outputs untouched.
  if (!sizeManager.widthEdit || !sizeManager.heightEdit) return false;
  if (!ParseSizeText(sizeManager.widthEdit->Text(), &w) || !ParseSizeText(sizeManager.heightEdit->Text(), &h))
    return false;
  request->width = ClampSide(sizeManager.widthPx);
  request->height = ClampSide(sizeManager.heightPx);
  request->dpi = dpi;
  // Indices outside 1 to 3 give kind 0.
  request->layerKind = (layerIndex >= 1 && layerIndex <= 3) ? layerIndex : 0;
  request->opaqueBackground = alphaIndex == 1;
  request->backgroundColour = bgColor;
  request->comicTemplate = paperIndex;
  // The style keeps the parsed edit values in their own units, not pixels, so the recent list
  // shows the size as typed.
  style->width = w;
  style->height = h;
  style->widthUnit = sizeManager.unitX;
  style->heightUnit = sizeManager.unitY;
  style->dpi = dpi;
  return true;
}

}  // namespace sarn
