#pragma once
// A font source for tests: every character a box of fixed advance, so that layouts
// can be checked to the pixel without real fonts. Installed for the fixture's life.
// It records the fonts opened and, for each opened font, the characters it drew as
// one line (the renderer opens one font per line).

#include <memory>
#include <string>
#include <vector>

#include "platform/font_source.h"

namespace sarn::test {

class CBoxFontSource final : public IFontSource {
 public:
  struct TLine {
    int x = 0;  // the first character's cell
    int y = 0;
    std::u16string text;
    int size = 0;  // cell height
    bool bold = false;
    std::vector<int> xs;  // every character's cell
  };

  // 0: half the cell height.
  int advance = 0;
  // Characters from here on advance a whole cell (a full-width character).
  char32_t wideFrom = 0x1100;
  std::vector<TFontSpec> opened;
  std::vector<TLine> lines;
  std::vector<std::u16string> faces{u"Box", u"@Box"};

  CBoxFontSource() { SetFontSource(this); }
  ~CBoxFontSource() override { SetFontSource(nullptr); }
  CBoxFontSource(const CBoxFontSource&) = delete;
  CBoxFontSource& operator=(const CBoxFontSource&) = delete;

  std::vector<std::u16string> Faces() override { return faces; }
  std::unique_ptr<IFont> Open(const TFontSpec& spec) override {
    opened.push_back(spec);
    return std::make_unique<CFont>(this, spec);
  }

  // True when some line with this text was drawn, wherever it stood.
  bool Wrote(const std::u16string& text) const {
    for (const TLine& l : lines)
      if (l.text == text) return true;
    return false;
  }
  // True when some line with this text was drawn with its first cell at x.
  bool Has(int x, const std::u16string& text) const {
    for (const TLine& l : lines)
      if (l.x == x && l.text == text) return true;
    return false;
  }

 private:
  class CFont final : public IFont {
   public:
    CFont(CBoxFontSource* owner, const TFontSpec& spec) : owner_(owner), spec_(spec) {}
    int CellHeight() const override { return spec_.cellHeight; }
    int Ascent() const override { return spec_.cellHeight * 4 / 5; }
    int Advance(char32_t ch) const override {
      if (ch >= owner_->wideFrom) return spec_.cellHeight;
      return owner_->advance > 0 ? owner_->advance : spec_.cellHeight / 2;
    }
    // A box one pixel inside the cell, so that neighbours stay apart.
    void DrawChar(const TCoverageTarget& t, int x, int y, char32_t ch) const override {
      if (line_ < 0) {
        owner_->lines.push_back({x, y, u"", spec_.cellHeight, spec_.bold, {}});
        line_ = static_cast<int>(owner_->lines.size()) - 1;
      }
      TLine& line = owner_->lines[static_cast<size_t>(line_)];
      if (ch < 0x10000) line.text.push_back(static_cast<char16_t>(ch));
      line.xs.push_back(x);
      const int adv = Advance(ch);
      for (int yy = y + 1; yy < y + spec_.cellHeight - 1; ++yy) {
        for (int xx = x + 1; xx < x + adv - 1; ++xx) {
          const int px = xx - t.originX;
          const int py = yy - t.originY;
          if (px < 0 || py < 0 || px >= t.width || py >= t.height) continue;
          t.bits[static_cast<size_t>(py) * t.stride + px] = 255;
        }
      }
    }

   private:
    CBoxFontSource* owner_;
    TFontSpec spec_;
    mutable int line_ = -1;
  };
};

}  // namespace sarn::test
