#pragma once
// The 3D object window's messages (ids 0 .. 21): tool hints, rotate and camera
// status texts, the names of new objects (12 .. 17, the same in every language)
// and its two captions. Ids 18 and 19 hold nothing.

#include <string>

namespace sarn {

// The text of the id in the current UI language (ids 12 .. 17 at any language
// index); empty for any other id.
std::u16string Object3DStr(int id);

}  // namespace sarn
