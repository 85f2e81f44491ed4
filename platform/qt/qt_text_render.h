#pragma once
// Text through QPainter onto the engine's buffers, wrapped in a QImage without a copy.

#include "platform/text_render.h"

namespace sarn {

class CQtTextRenderer final : public ITextRenderer {
 public:
  ~CQtTextRenderer() override;
  // Installs itself as the engine's text renderer; the destructor restores the
  // headless default.
  void Install();
  bool DrawString(const TTextTarget& target, int x, int y, const std::u16string& text,
                  const TTextStyle& style) override;

 private:
  bool installed_ = false;
};

}  // namespace sarn
