#include "platform/freetype_font_source.h"

namespace sarn {

struct CFreeTypeFontSource::TImpl {};

CFreeTypeFontSource::CFreeTypeFontSource() : impl_(std::make_unique<TImpl>()) {}
CFreeTypeFontSource::~CFreeTypeFontSource() = default;

std::vector<std::u16string> CFreeTypeFontSource::Faces() { return {}; }

std::unique_ptr<IFont> CFreeTypeFontSource::Open(const TFontSpec& /*spec*/) { return nullptr; }

bool CFreeTypeFontSource::Resolve(const std::u16string&, bool, bool, std::string*, int*, bool*, bool*) {
  return false;
}

}  // namespace sarn
