#include "platform/text_render.h"

namespace sarn {
namespace {

// Without a window system there are no fonts to draw with.
class CHeadlessText final : public ITextRenderer {
 public:
  bool DrawString(const TTextTarget&, int, int, const std::u16string&, const TTextStyle&) override {
    return false;
  }
};

CHeadlessText g_headless;
ITextRenderer* g_renderer = &g_headless;

}  // namespace

ITextRenderer& TextRenderer() { return *g_renderer; }

void SetTextRenderer(ITextRenderer* renderer) { g_renderer = renderer ? renderer : &g_headless; }

}  // namespace sarn
