#pragma once
// A font source of fixed-advance boxes that keeps every line it drew: each font is
// opened for one line, so the characters drawn through one font make one text.

#include <memory>
#include <string>
#include <vector>

#include "platform/font_source.h"

namespace sarn::testing {

class CBoxFontSource final : public IFontSource {
 public:
  struct TLine {
    std::u16string text;
    int size = 0;
    bool bold = false;
  };
  std::vector<TLine> lines;

  std::vector<std::u16string> Faces() override { return {u"Box"}; }
  std::unique_ptr<IFont> Open(const TFontSpec& spec) override {
    return std::make_unique<CBox>(this, spec.cellHeight, spec.bold);
  }
  bool Wrote(const std::u16string& text) const {
    for (const TLine& l : lines)
      if (l.text == text) return true;
    return false;
  }

 private:
  class CBox final : public IFont {
   public:
    CBox(CBoxFontSource* owner, int cell, bool bold) : owner_(owner), cell_(cell), bold_(bold) {}
    int CellHeight() const override { return cell_; }
    int Ascent() const override { return cell_ * 4 / 5; }
    int Advance(char32_t) const override { return cell_ / 2; }
    void DrawChar(const TCoverageTarget& t, int x, int y, char32_t ch) const override {
      if (!drawn_) {
        owner_->lines.push_back({u"", cell_, bold_});
        drawn_ = true;
      }
      owner_->lines.back().text += static_cast<char16_t>(ch);
      if (ch == u' ') return;
      // Bold boxes fill their whole advance, regular ones leave a gap.
      for (int yy = y + cell_ / 5; yy < y + cell_; ++yy)
        for (int xx = x + (bold_ ? 0 : 1); xx < x + cell_ / 2; ++xx)
          if (xx >= 0 && yy >= 0 && xx < t.width && yy < t.height) t.bits[yy * t.stride + xx] = 255;
    }

   private:
    CBoxFontSource* owner_;
    int cell_;
    bool bold_;
    mutable bool drawn_ = false;
  };
};

}  // namespace sarn::testing
