/*
 * Measures and draws one line a character at a time. Each Layout call opens a font from the
 * current settings and walks the UTF-16 text, joining surrogate pairs. It steps by each advance
 * plus the character margin and unions the cells into the covered rectangle. The 8-bit DrawString
 * hands its target straight to Layout. The 32-bit one runs Layout twice: first to measure, then
 * into a scratch coverage image over the reachable part of dst, which is blended in color_.
 * DrawStringAlign measures first and then places the line. Settings are plain fields read on each
 * call.
 */
#include "engine/vector/text_render.h"

#include <algorithm>
#include <climits>

#include "platform/font_source.h"

namespace sarn {
namespace {

// Larger cells than any image the engine may make are no text at all.
constexpr int kMaxCell = 32760;

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// A null image, or one without pixels, gives a target with no bits, which Layout takes as
// measuring only.
TCoverageTarget TargetOf(CImage8* image) {
  TCoverageTarget t;
  if (image == nullptr || image->pixels == nullptr) return t;
  t.bits = reinterpret_cast<uint8_t*>(image->pixels);
  t.width = image->width;
  t.height = image->height;
  t.stride = image->stride;
  return t;
}

// Straight-alpha "over" of colour at coverage cov.
void BlendCoverage(TBpp32* d, TBpp32 c, int cov) {
  const int a = (cov * c.a + 127) / 255;
  if (a == 0) return;
  const int da = d->a * (255 - a) / 255;
  const int oa = a + da;
  d->b = static_cast<uint8_t>((c.b * a + d->b * da + oa / 2) / oa);
  d->g = static_cast<uint8_t>((c.g * a + d->g * da + oa / 2) / oa);
  d->r = static_cast<uint8_t>((c.r * a + d->r * da + oa / 2) / oa);
  d->a = static_cast<uint8_t>(oa);
}

}  // namespace

CTextRender::CTextRender() { Clear(); }
CTextRender::~CTextRender() = default;

void CTextRender::Clear() {
  source_ = kTextRenderFace;
  face_.clear();  // the default face, one that covers Japanese
  charset_ = 128;
  bold_ = italic_ = underline_ = strikeOut_ = aa_ = false;
  color_ = TBpp32(0xFF000000u);
  bgColor_ = TBpp32(0xFFFFFFFFu);
  charSize_ = 10;
  charMargin_ = 0;
}

// A font is opened anew for every call and may be null. The face is set only for kTextRenderFace,
// and a character size of 0 or less becomes a cell of 1.
std::unique_ptr<IFont> CTextRender::OpenFont() const {
  TFontSpec spec;
  if (source_ == kTextRenderFace) spec.face = face_;
  spec.cellHeight = std::clamp(charSize_, 1, kMaxCell);
  spec.bold = bold_;
  spec.italic = italic_;
  spec.underline = underline_;
  spec.strikeOut = strikeOut_;
  spec.aa = aa_;
  return FontSource().Open(spec);
}

bool CTextRender::Layout(const std::u16string& text, int x, int y, NRECT* covered, CImage8* target) {
  if (covered) covered->SetNull();
  std::unique_ptr<IFont> font = OpenFont();
  if (!font) return false;
  const int cell = font->CellHeight();
  const TCoverageTarget t = TargetOf(target);
  // 64-bit sums: a long line with a huge margin must not wrap around.
  int64_t cx = x;
  // These stay crossed when no character has a positive width, which leads to the empty-line cell
  // below.
  int64_t left = INT64_MAX;
  int64_t right = INT64_MIN;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t ch = text[i];
    // A surrogate pair is one character: its advance and margin go to the first unit.
    if (IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1])) {
      // For example, D800 followed by DC00 gives 0x10000.
      ch = 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    const int adv = std::max(0, font->Advance(ch));
    // A negative margin shortens the step to the next character but not this cell: advance 10 with
    // margin -4 covers 10 pixels and moves on by 6.
    const int64_t w = static_cast<int64_t>(adv) + (charMargin_ >= 0 ? charMargin_ : 0);
    if (w > 0) {
      left = std::min(left, cx);
      right = std::max(right, cx + w);
    }
    // A character is not drawn once its position no longer fits an int, though it is still
    // measured.
    if (t.bits && cx > INT_MIN && cx < INT_MAX) font->DrawChar(t, static_cast<int>(cx), y, ch);
    cx += static_cast<int64_t>(adv) + charMargin_;
  }
  if (covered) {
    if (left > right) {
      covered->Set(x, y, 1, cell);
    } else {
      // Both ends are held to half the int range so that r - l fits in 32 bits.
      const int64_t l = std::clamp<int64_t>(left, INT_MIN / 2, INT_MAX / 2);
      const int64_t r = std::clamp<int64_t>(right, l, INT_MAX / 2);
      covered->Set(static_cast<int32_t>(l), y, static_cast<int32_t>(std::min<int64_t>(r - l, INT_MAX / 2)), cell);
    }
  }
  return true;
}

bool CTextRender::DrawString(CImage8* dst, const std::u16string& text, int x, int y, NRECT* covered, bool draw) {
  return Layout(text, x, y, covered, draw ? dst : nullptr);
}

bool CTextRender::DrawString(CImage32* dst, const std::u16string& text, int x, int y, NRECT* covered,
                             bool draw) {
  NRECT cov;
  if (!Layout(text, x, y, &cov, nullptr)) {
    if (covered) covered->SetNull();
    return false;
  }
  if (covered) *covered = cov;
  if (!draw || dst == nullptr || dst->pixels == nullptr) return true;
  // The coverage is drawn into a scratch image over the part of dst the line can
  // reach (a slanted glyph may lean out of its cell by up to half a cell), then
  // blended in the text colour.
  const int64_t slack = cov.height;
  const int64_t x0 = std::max<int64_t>(0, static_cast<int64_t>(cov.x) - slack);
  const int64_t x1 = std::min<int64_t>(dst->width, static_cast<int64_t>(cov.x) + cov.width + slack);
  const int64_t y0 = std::max<int64_t>(0, cov.y);
  const int64_t y1 = std::min<int64_t>(dst->height, static_cast<int64_t>(cov.y) + cov.height);
  if (x0 >= x1 || y0 >= y1) return true;
  CImage8 scratch;
  if (!scratch.Resize(static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)) ||
      scratch.width != x1 - x0 || scratch.height != y1 - y0)
    return false;
  scratch.Fill(TBpp8(0));
  // The second pass draws at (x - x0, y - y0), so scratch pixel (0, 0) lies on dst pixel (x0, y0).
  Layout(text, static_cast<int>(x - x0), static_cast<int>(y - y0), nullptr, &scratch);
  for (int yy = 0; yy < scratch.height; ++yy) {
    const TBpp8* s = scratch.PixelAddress(0, yy);
    TBpp32* d = dst->PixelAddress(static_cast<int>(x0), static_cast<int>(y0) + yy);
    for (int xx = 0; xx < scratch.width; ++xx) {
      const int c = s[xx].v;
      if (c) BlendCoverage(d + xx, color_, c);
    }
  }
  return true;
}

bool CTextRender::DrawStringAlign(CImage32* dst, const std::u16string& text, const NRECT& box,
                                  TTextRenderAlign align, NRECT* covered) {
  NRECT m;
  if (!Measure(text, &m)) {
    if (covered) covered->SetNull();
    return false;
  }
  // An align outside 0 to 8 is clamped. With align 5 (col 2, row 1), box (10, 10, 100, 40) and a
  // 30 x 12 line: x = 10 + 100 - 30 = 80 and y = 10 + 20 - 6 = 24.
  const int a = std::clamp<int>(align, 0, 8);
  const int col = a % 3;
  const int row = a / 3;
  const int x = col == 0 ? box.x : (col == 1 ? box.x + box.width / 2 - m.width / 2 : box.x + box.width - m.width);
  const int y = row == 0 ? box.y : (row == 1 ? box.y + box.height / 2 - m.height / 2 : box.y + box.height - m.height);
  return DrawString(dst, text, x, y, covered, true);
}

}  // namespace sarn
