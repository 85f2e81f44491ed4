#pragma once
// The object palette's messages (ids 0 .. 5): its captions by what it shows, the
// names of the stretch records and the failed-open message.

#include <string>

namespace sarn {

constexpr int kObjectStrCount = 6;

// The text of the id in the current UI language; empty outside the ids.
std::u16string ObjectStr(int id);

}  // namespace sarn
