/*
 * Turns a CTextBalloon into a 32-bit picture or a 1-bit mask. Measure converts the balloon's sizes
 * to whole pixels and sets up a CTextRender with them. It also records each line's width and
 * height in a TBlock. DrawLines then writes each line's coverage into an 8-bit mask through that
 * same renderer, so both must use one renderer and run in that order. The 32-bit path colours the
 * mask (with an outline when edgePixel is positive), turns it for vertical writing and rotates it;
 * the 1-bit path thresholds it. Each final size is checked against kMaxImageSide before drawing,
 * and out is replaced only at the very end, so a false return leaves it as it was.
 */
#include "engine/vector/text_balloon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/filters/extend.h"
#include "engine/raster/blt_info.h"
#include "engine/raster/blt_rot.h"
#include "engine/raster/image8.h"
#include "engine/raster/rect.h"
#include "engine/raster/rotate.h"
#include "engine/util/units.h"
#include "engine/vector/text_render.h"

namespace sarn {
namespace {

constexpr double kMaxPointPixels = 512.0;

// A size in whole pixels: points converted (and held to 512), pixels as they are,
// truncated toward zero. False when the value is not a finite number.
bool SizeInPixels(double v, int32_t unit, int dpi, int* out) {
  // Refused here because std::clamp passes NaN through unchanged, so NaN must not reach the clamp
  // and the cast to int below.
  if (!std::isfinite(v)) return false;
  double p = v;
  if (unit != 1) {
    p = Inch2Pixel(v / 72.0, dpi);
    if (p > kMaxPointPixels) p = kMaxPointPixels;
  }
  // Anything beyond these bounds makes an image too large to be made anyway.
  p = std::clamp(p, -1.0e9, 1.0e9);
  *out = static_cast<int>(std::trunc(p));
  return true;
}

// The lines measured and placed; sizes in 64 bits so that no sum can wrap.
struct TBlock {
  int s = 0;
  int lm = 0;
  std::vector<int64_t> widths;
  std::vector<int64_t> heights;
  int64_t width = 0;
  int64_t height = 0;
};

// False when the character size is not a number or exceeds kMaxImageSide, when a line cannot be
// measured, or when the block grows past kMaxImageSide; block is then only partly filled. On
// success the renderer keeps its font settings for DrawLines.
bool Measure(const CTextBalloon& b, int dpi, CTextRender* render, TBlock* block) {
  int s = 0;
  int cm = 0;
  int lm = 0;
  if (!SizeInPixels(b.cs, b.unit, dpi, &s)) return false;
  // Margins that are not numbers are no margins.
  if (!SizeInPixels(b.cm, b.unit, dpi, &cm)) cm = 0;
  if (!SizeInPixels(b.lm, b.unit, dpi, &lm)) lm = 0;
  if (s > CTextBalloon::kMaxImageSide) return false;
  render->SetFont(b.font, b.charset);
  render->SetBold(b.bold);
  render->SetItalic(b.italic);
  render->SetStrikeOut(b.strike);
  render->SetUnderline(b.under);
  render->SetCharSize(s);
  render->SetCharMargin(cm);
  block->s = s;
  block->lm = lm;
  for (const std::u16string& line : b.lines) {
    NRECT r;
    if (!render->Measure(line, &r)) return false;
    // The width is the line's right edge, never below 0: a rect at x 2 with width 40 gives 42. The
    // sum is taken in 64 bits so that a huge x plus width cannot wrap.
    const int64_t w = std::max<int64_t>(0, static_cast<int64_t>(r.x) + r.width);
    block->widths.push_back(w);
    block->heights.push_back(r.height);
    block->width = std::max(block->width, w);
    block->height += r.height + (lm >= 0 ? lm : 0);
    // Stop early on blocks that can never be made.
    if (block->width > CTextBalloon::kMaxImageSide || block->height > CTextBalloon::kMaxImageSide) return false;
  }
  // Italic text gains half the character size in width (s 24 adds 12). This can push the block
  // over the limit, so the limit is tested once more below.
  if (b.italic) block->width += s / 2;
  return block->width <= CTextBalloon::kMaxImageSide && block->height <= CTextBalloon::kMaxImageSide;
}

// Draws every line's coverage into mask at its place, shifted by (e, e).
void DrawLines(const CTextBalloon& b, const TBlock& block, CTextRender* render, int e, CImage8* mask) {
  int64_t y = 0;
  for (size_t i = 0; i < b.lines.size(); ++i) {
    int64_t x = 0;
    if (b.align == 1) {
      x = block.width / 2 - block.widths[i] / 2;
    } else if (b.align == 2) {
      x = block.width - block.widths[i];
    }
    render->DrawString(mask, b.lines[i], static_cast<int>(x + e), static_cast<int>(y + e), nullptr, true);
    y += block.heights[i] + block.lm;
  }
}

}  // namespace

std::u16string CTextBalloon::Line(int i) const {
  if (i < 0 || i >= LineNum()) return {};
  return lines[static_cast<size_t>(i)];
}

// The separator goes only between lines: "a", "b", "c" with "/" give "a/b/c"; no lines give an
// empty string.
std::u16string CTextBalloon::JoinedText(const std::u16string& separator) const {
  std::u16string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += separator;
    out += lines[i];
  }
  return out;
}

double CTextBalloon::SizeToPixel(double v, int dpi) const {
  if (unit == 1) return v;
  const double p = Inch2Pixel(v / 72.0, dpi);
  return p > kMaxPointPixels ? kMaxPointPixels : p;
}

bool CTextBalloon::UpdateImage(CImage32* out, int dpi) const {
  if (out == nullptr) return false;
  if (lines.empty()) {
    if (!out->Resize(1, 1)) return false;
    out->Fill(TBpp32());
    return true;
  }
  CTextRender render;
  render.SetAA(aa);
  TBlock block;
  if (!Measure(*this, dpi, &render, &block)) return false;
  // A negative edgePixel counts as none. The outline gets e pixels on each side, so a block 100
  // wide with e 3 makes a mask 106 wide.
  const int64_t e = std::max<int32_t>(0, edgePixel);
  const int64_t sw = block.width + 2 * e;
  const int64_t sh = block.height + 2 * e;
  if (sw > kMaxImageSide || sh > kMaxImageSide) return false;
  const double rot = std::isfinite(rotRad) ? rotRad : 0.0;
  // The final size first, so that nothing is drawn for an image that cannot be made.
  int fw = static_cast<int>(column ? sh : sw);
  int fh = static_cast<int>(column ? sw : sh);
  if (rot != 0.0) {
    NRECT r(0, 0, fw, fh);
    double bw = 0;
    double bh = 0;
    MinRotRect(&r, rot, &bw, &bh);
    // Written as !(... <= ...) so that a NaN extent is refused as well.
    if (!(std::ceil(bw) <= kMaxImageSide) || !(std::ceil(bh) <= kMaxImageSide)) return false;
    fw = std::max(1, static_cast<int>(std::ceil(bw)));
    fh = std::max(1, static_cast<int>(std::ceil(bh)));
  }

  CImage8 mask;
  if (!mask.Resize(static_cast<int>(sw), static_cast<int>(sh)) || mask.width != sw || mask.height != sh) return false;
  mask.Fill(TBpp8(0));
  DrawLines(*this, block, &render, static_cast<int>(e), &mask);

  CImage32 image;
  if (!image.Resize(static_cast<int>(sw), static_cast<int>(sh)) || image.width != sw || image.height != sh)
    return false;
  // With anti-aliasing and no outline, each pixel is the text colour with the mask coverage as its
  // alpha. Otherwise the outline colour is laid down through a copy of the mask, grown by e when e
  // is positive. The text colour then goes over it through the mask itself.
  if (aa && e == 0) {
    // The text colour alone, its alpha the coverage.
    for (int y = 0; y < image.height; ++y) {
      const TBpp8* m = mask.PixelAddress(0, y);
      TBpp32* d = image.PixelAddress(0, y);
      for (int x = 0; x < image.width; ++x) d[x] = TBpp32(color.b, color.g, color.r, m[x].v);
    }
  } else {
    CImage8 dilated;
    if (!dilated.Copy(mask)) return false;
    if (e > 0 && !Extend(&dilated, static_cast<int>(e), nullptr)) return false;
    image.Fill(TBpp32());
    CBltInfo<TBpp32> info;
    info.type = kBltNormalDA;
    info.color = edgeColor;
    image.Blt(&info, 0, 0, &dilated);
    info.color = color;
    image.Blt(&info, 0, 0, &mask);
  }
  if (column) {
    CImage32 work;
    RotRight(&image, &work, nullptr);
    if (image.width != sh || image.height != sw) return false;  // the turn could not be made
  }
  if (rot != 0.0) {
    CImage32 turned;
    if (!turned.Resize(fw, fh) || turned.width != fw || turned.height != fh) return false;
    turned.Fill(TBpp32());
    BltRot(&turned, &image, -rot, 1.0, aa, nullptr, 0, 0, fw, fh, static_cast<int>(image.width * 0.5),
           static_cast<int>(image.height * 0.5));
    return out->MoveFrom(turned);
  }
  return out->MoveFrom(image);
}

bool CTextBalloon::UpdateImage(CImage1* out, int dpi) const {
  if (out == nullptr) return false;
  if (lines.empty()) {
    if (!out->Resize(1, 1)) return false;
    out->Fill(TBpp1(0));
    return true;
  }
  CTextRender render;
  render.SetAA(false);
  TBlock block;
  if (!Measure(*this, dpi, &render, &block)) return false;
  const int w = static_cast<int>(block.width);
  const int h = static_cast<int>(block.height);
  CImage8 mask;
  if (!mask.Resize(w, h) || mask.width != w || mask.height != h) return false;
  mask.Fill(TBpp8(0));
  DrawLines(*this, block, &render, 0, &mask);
  CImage1 image;
  if (!image.Resize(w, h) || image.width != w || image.height != h) return false;
  image.Fill(TBpp1(0));
  for (int y = 0; y < h; ++y) {
    const TBpp8* m = mask.PixelAddress(0, y);
    for (int x = 0; x < w; ++x) {
      if (m[x].v >= 128) image.PixelSetNC(x, y, TBpp1(1));
    }
  }
  if (column) {
    CImage1 work;
    RotRight(&image, &work, nullptr);
    if (image.width != h || image.height != w) return false;
  }
  return out->Copy(image);
}

}  // namespace sarn
