#pragma once
// The progress window's caption and button in the user-interface languages.

#include <string>

namespace sarn {

constexpr int kProgressStrCaption = 0;
constexpr int kProgressStrCancel = 1;

// The text of the id in the current UI language (SLocale); empty for an unknown id
// or language index.
std::u16string ProgressStr(int id);

}  // namespace sarn
