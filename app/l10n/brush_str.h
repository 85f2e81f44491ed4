#pragma once
// The brush and pattern palette's texts (ids 0 .. 40; 25 .. 29 are empty): the
// names of the brushes it creates, its questions and messages, its captions in
// brush and pattern mode, and the filters of its open dialogs.

#include <string>

namespace sarn {

// The open dialog's filter for adding a brush script ("description|*.bs").
constexpr int kBrushStrScriptFilter = 15;
// The open dialog's filter for adding a bitmap brush.
constexpr int kBrushStrImageFilter = 16;

// The text of the id in the current UI language; empty for any other id.
std::u16string BrushStr(int id);

}  // namespace sarn
