/*
 * Paints the brush control's client image and turns mouse input into brush changes. UpdateView
 * composes the preview square, the three icons, the three sliders and one row per parameter into
 * `image`. OnMouseDown chooses what is being dragged, either a slider row or an option track, and
 * toggles check boxes. It then calls OnMouseMove at once, so a click applies a value without any
 * motion. OnMouseMove writes into `brush` while `pressed` is set, and OnMouseUp clears every drag
 * state.
 */
#include "engine/palettes/manga_brush_control_view.h"

#include <algorithm>
#include <cmath>

#include "engine/brush/brush_info.h"
#include "engine/draw/fill_circle_flat.h"
#include "engine/palettes/brush_control_model.h"
#include "engine/palettes/brush_parameter_names.h"
#include "engine/util/manga_string.h"
#include "engine/util/string_util.h"
#include "engine/util/ui_color.h"

namespace sarn {

namespace {

constexpr uint32_t kGrey = 0xFF808080u;

// Half-open test: the right and bottom edges of the rectangle fall outside.
bool Inside(const NRECT& r, int x, int y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// Linear blend per channel, t from 0 (a) to 255 (b). The result is always opaque.
TBpp32 Mix(TBpp32 a, TBpp32 b, int t) {
  auto m = [t](int x, int y) { return static_cast<uint8_t>(x + (y - x) * t / 255); };
  return TBpp32(m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), 255);
}

// Corner coordinates are inclusive. The side columns are drawn only when at least one row lies
// between top and bottom.
void Frame(CImage32* img, int x0, int y0, int x1, int y1, TBpp32 c, uint8_t op) {
  img->Fill(x0, y0, x1 - x0 + 1, 1, c, op);
  img->Fill(x0, y1, x1 - x0 + 1, 1, c, op);
  if (y1 - y0 > 1) {
    img->Fill(x0, y0 + 1, 1, y1 - y0 - 1, c, op);
    img->Fill(x1, y0 + 1, 1, y1 - y0 - 1, c, op);
  }
}

}  // namespace

CMangaBrushControlView::CMangaBrushControlView() {
  // The preview area is a fixed 64 pixels tall. OnResize later replaces the image size.
  image.Resize(212, kPreview);
  preview.Resize(kPreview, kPreview);
}

NRECT CMangaBrushControlView::SliderRect(int row) {
  return NRECT(kSliderX, 4 + 20 * row, kSliderW, kSliderH);
}

NRECT CMangaBrushControlView::OptionTrackRect(int i) { return NRECT(83, 65 + 16 * i, 100, 14); }

void CMangaBrushControlView::OnResize(int width, int height) {
  image.Resize(std::max(width, 1), std::max(height, 1));
}

int CMangaBrushControlView::ClientHeight() const {
  // The rows start at y 65 and are 16 pixels apart, so three parameters need 65 + 48 = 113 pixels.
  // With no parameters the height is 64, just the preview.
  const int n = brush ? std::clamp(brush->property.count, 0, CBrushProperty::kMax) : 0;
  return n == 0 ? 64 : 65 + 16 * n;
}

void CMangaBrushControlView::DrawSlider(int row, double fraction) {
  const NRECT r = SliderRect(row);
  const int w = r.width;
  image.Fill(r.x, r.y, w, kSliderH, TBpp32(0xFFFFFFFFu), 255);
  // The filled part sits inside the 1-pixel frame and is rounded to a whole pixel. A 120-pixel
  // slider at 0.25 fills 29.5 + 0.5 = 30 pixels.
  const int filled = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * (w - 2) + 0.5);
  image.Fill(r.x + 1, r.y + 1, filled, kSliderH - 2, UIColorHighlight(), 255);
  Frame(&image, r.x, r.y, r.x + r.width - 1, r.y + r.height - 1, TBpp32(0xFF606060u), 255);
}

void CMangaBrushControlView::UpdateView(double zoom) {
  image.Fill(TBpp32(kGrey));
  preview.Fill(TBpp32(0xFFFFFFFFu));
  // The presets name their parameters in Japanese; other languages show their own.
  WriteBrushParameterNames(brush, SLocale());
  if (brush) {
    // The radius is half the brush width on screen. When it exceeds 64 the whole square is filled
    // instead of drawing a circle.
    const double r = brush->width * zoom * 0.5;
    const uint8_t a = static_cast<uint8_t>(std::clamp(brush->alpha, 0.0, 1.0) * 255);
    CCircleInfo<TBpp32> info;
    info.colour = TBpp32(kGrey);
    info.opacity = a;
    if (r > 64) {
      preview.Fill(0, 0, kPreview, kPreview, TBpp32(kGrey), a);
    } else {
      FillCircleAA(&preview, 32.0, 32.0, r, &info);
    }
    info.colour = TBpp32(0xFF000000u);
    // The black inner disc shows the minimum width as a fraction of the radius. It is skipped at
    // 0.
    const double rm = r * brush->minR;
    if (rm > 64) {
      preview.Fill(0, 0, kPreview, kPreview, TBpp32(0xFF000000u), a);
    } else if (rm > 0) {
      FillCircleAA(&preview, 32.0, 32.0, rm, &info);
    }
    // The asterisk marks a width that differs from the saved width.
    if (brush->width != brush->savedWidth) texts_.Draw(&preview, 3, 2, u"*", 12, false, 20, 0xFF404040u);
  }
  Frame(&preview, 0, 0, kPreview - 1, kPreview - 1, TBpp32(0xFF000000u), 128);
  // A double red frame shows while the pointer is over the preview.
  if (hoverX >= 0 && hoverX < kPreview && hoverY >= 0 && hoverY < kPreview) {
    Frame(&preview, 0, 0, kPreview - 1, kPreview - 1, TBpp32(0xFFFF0000u), 96);
    Frame(&preview, 1, 1, kPreview - 2, kPreview - 2, TBpp32(0xFFFF0000u), 96);
  }
  image.Blt(0, 0, &preview);
  // The three icons: a disc, a small disc in a ring, a half-tone square.
  CCircleInfo<TBpp32> icon;
  icon.colour = TBpp32(0xFFFFFFFFu);
  FillCircleAA(&image, 73.5, 11.5, 6.5, &icon);
  FillCircleAA(&image, 73.5, 31.5, 6.5, &icon);
  icon.colour = TBpp32(0xFF000000u);
  FillCircleAA(&image, 73.5, 31.5, 3, &icon);
  image.Fill(67, 45, 14, 14, TBpp32(0xFFFFFFFFu), 255);
  image.Fill(67, 45, 7, 14, TBpp32(0xFF000000u), 128);
  // With no brush the sliders still draw, empty. The parameter rows below need a brush.
  DrawSlider(0, brush ? SizeSliderFraction(brush->width) : 0);
  DrawSlider(1, brush ? brush->minR : 0);
  DrawSlider(2, brush ? brush->alpha : 0);
  if (!brush) return;
  const TBpp32 h2 = UIColorHighlight2();
  const TBpp32 h1 = UIColorHighlight();
  for (int i = 0; i < std::clamp(brush->property.count, 0, CBrushProperty::kMax); ++i) {
    const int y = 65 + 16 * i;
    image.Fill(1, y, 80, 14, TBpp32(0xFFF0F0F0u), 255);
    texts_.Draw(&image, 4, y + 1, brush->property.name[i], 12, false, 77);
    const int lo = brush->property.minValue[i];
    const int hi = brush->property.maxValue[i];
    const int v = brush->property.value[i];
    // Option type 1 is a check box, type 2 a row of step cells, and anything else a 0..99 track.
    switch (OptionType(brush, i)) {
      case 1:
        image.Fill(83, y, 22, 15, TBpp32(0xFFFFFFFFu), 255);
        Frame(&image, 83, y, 104, y + 14, TBpp32(0xFF606060u), 255);
        if (v == 1) image.Fill(87, y + 3, 14, 9, h1, 255);
        break;
      case 2:
        // One cell per step, 10 pixels apart, with cells below v − lo filled. With lo 0, hi 4 and
        // v 2, the first two of four cells are filled.
        for (int k = 0; k < hi - lo; ++k)
          image.Fill(83 + 10 * k, y, 8, 13, k < v - lo ? Mix(h2, h1, 128) : TBpp32(0xFFFFFFFFu), 255);
        break;
      default:
        image.Fill(83, y, 100, 14, TBpp32(0xFFFFFFFFu), 255);
        // Columns 0 to v are drawn with a gradient, and the column at v itself gets the third
        // highlight colour. Values above 99 stop at column 99, with no marker.
        for (int c = 0; c <= std::min(v, 99); ++c)
          image.Fill(83 + c, y, 1, 14, c == v ? UIColorHighlight3() : Mix(h2, h1, c * 255 / 100), 255);
        Frame(&image, 82, y - 1, 183, y + 14, TBpp32(0xFF606060u), 255);
        break;
    }
    // Check boxes show no number. The other kinds print their value to the right.
    if (OptionType(brush, i) != 1)
      texts_.Draw(&image, 187, y + 2, IntToStringN(v), 12, false, 30, 0xFFFFFFFFu);
  }
}

void CMangaBrushControlView::OnMouseDown(int x, int y, TButtonType button) {
  pressed = true;
  // The last slider row containing the press wins. Rows are 15 pixels tall every 20, so at most
  // one matches.
  sliderDrag = 0;
  for (int row = 0; row < 3; ++row) {
    if (Inside(SliderRect(row), x, y)) sliderDrag = row + 1;
  }
  if (brush) {
    for (int i = 0; i < std::clamp(brush->property.count, 0, CBrushProperty::kMax); ++i) {
      const int kind = OptionType(brush, i);
      if (kind == 1) {
        // The check box flips on the press alone. Its 22x15 box is narrower than the track
        // rectangle the other kinds use.
        if (Inside(NRECT(83, 65 + 16 * i, 22, 15), x, y))
          brush->property.value[i] = brush->property.value[i] == 0 ? 1 : 0;
      } else if (Inside(OptionTrackRect(i), x, y)) {
        dragOption = i;
        optionDrag = true;
      }
    }
  }
  // Forwarding the press applies the value under the pointer straight away.
  OnMouseMove(x, y, button);
}

void CMangaBrushControlView::OnMouseMove(int x, int y, TButtonType) {
  hoverX = x;
  hoverY = y;
  if (!brush || !pressed) return;
  // f can fall outside 0..1. Minimum width and opacity clamp it, and the size goes through
  // SizeSliderValue.
  const double f = static_cast<double>(x - kSliderX) / kSliderW;
  if (sliderDrag == 1) brush->SetR(SizeSliderValue(f));
  if (sliderDrag == 2) brush->minR = std::clamp(f, 0.0, 1.0);
  if (sliderDrag == 3) brush->alpha = std::clamp(f, 0.0, 1.0);
  if (optionDrag && dragOption >= 0 && dragOption < CBrushProperty::kMax) {
    // d is the pixel distance from the track's left edge. Step options use 10 pixels per step,
    // matching the cells drawn, and other options take d directly.
    const int d = x - 83;
    if (OptionType(brush, dragOption) == 2) {
      brush->property.value[dragOption] = brush->property.minValue[dragOption] + d / 10;
    } else {
      brush->property.value[dragOption] = d;
    }
    brush->property.Force();
  }
}

void CMangaBrushControlView::OnMouseUp(int, int, TButtonType) {
  // Ends every drag. The next press starts from a clean state.
  pressed = false;
  optionDrag = false;
  dragOption = -1;
  sliderDrag = 0;
}

}  // namespace sarn
