#pragma once
// The family of the interface font for a language, chosen through fontconfig.

#include <string>

namespace sarn {

// `preferred` when an installed face of that family covers the fontconfig language
// `fcLang` ("ja", "zh-cn"); otherwise the family fontconfig matches best for a
// sans-serif face of that language, when that face covers the language; otherwise
// any installed family that covers it; empty when none does.
std::string InterfaceFontFamily(const std::string& preferred, const std::string& fcLang);

}  // namespace sarn
