/*
 * Maps virtual-key codes to fixed display names. Scattered codes go through a switch, and
 * contiguous blocks are looked up in constant tables indexed from the block's first code. Any code
 * outside both gives an empty string.
 */
#include "engine/input/vk_string.h"

#include <array>
#include <string_view>

namespace sarn {
namespace {

// Each table is indexed by the code minus its block's first code, so its size and order must match
// its range exactly; kNav covers codes 32 to 40.
constexpr std::array<std::u16string_view, 9> kNav = {u"Space", u"PageUp", u"PageDown", u"End", u"Home",
                                                     u"Left",  u"Up",     u"Right",    u"Down"};
constexpr std::array<std::u16string_view, 6> kEdit = {u"Print",  u"Execute", u"Snapshot",
                                                      u"Insert", u"Delete",  u"Help"};
constexpr std::array<std::u16string_view, 6> kPad = {u"*", u"+", u",", u"-", u".", u"/"};
constexpr std::array<std::u16string_view, 18> kHigh = {
    u"Shift(L)",       u"Shift(R)",         u"Ctrl(L)",         u"Ctrl(R)",         u"Alt(L)",
    u"Alt(R)",         u"Browser Back",     u"Browser Forward", u"Browser Refresh", u"Browser Stop",
    u"Browser Search", u"Browser Favorite", u"Browser Home",    u"Volume Mute",     u"Volume Down",
    u"Volume Up",      u"Media Next",       u"Media Prev"};
constexpr std::array<std::u16string_view, 6> kHigher = {
    u"Media Stop", u"Media Play/Stop", u"Launch Mail", u"Launch Select", u"App1", u"App2"};

}  // namespace

std::u16string VKString(uint16_t vk) {
  switch (vk) {
    case 3:
      return u"Break";
    case 8:
      return u"BackSpace";
    case 9:
      return u"Tab";
    case 13:
      return u"Enter";
    case 16:
      return u"Shift";
    case 17:
      return u"Ctrl";
    case 18:
      return u"Alt";
    case 19:
      return u"Pause";
    case 27:
      return u"Esc";
    case 28:
      return u"変換";
    case 29:
      return u"無変換";
    case 91:
      return u"Windows(Left)";
    case 92:
      return u"Windows(Right)";
    case 93:
      return u"Application";
    case 95:
      return u"Sleep";
    case 144:
      return u"NumLock";
    case 145:
      return u"ScrollLock";
    default:
      break;
  }
  // Codes outside the blocks, such as 41 or 58 to 64, fall through to the empty result.
  if (vk >= 32 && vk <= 40) return std::u16string(kNav[vk - 32]);
  if (vk >= 42 && vk <= 47) return std::u16string(kEdit[vk - 42]);
  // Here the code equals the character itself, so 65 gives "A" and 48 gives "0".
  if ((vk >= 48 && vk <= 57) || (vk >= 65 && vk <= 90)) return std::u16string(1, static_cast<char16_t>(vk));
  // Example: code 99 gives "Num3".
  if (vk >= 96 && vk <= 105) return u"Num" + std::u16string(1, static_cast<char16_t>(u'0' + vk - 96));
  if (vk >= 106 && vk <= 111) return std::u16string(kPad[vk - 106]);
  if (vk >= 112 && vk <= 135) {
    // n is 1 for code 112, so 112 gives F1 and 135 gives F24; numbers of 10 or more get their tens
    // digit first.
    const int n = vk - 111;
    std::u16string name = u"F";
    if (n >= 10) name += static_cast<char16_t>(u'0' + n / 10);
    name += static_cast<char16_t>(u'0' + n % 10);
    return name;
  }
  // kHigh holds 18 names for codes 160 to 177, and kHigher holds 6 for codes 178 to 183.
  if (vk >= 160 && vk <= 177) return std::u16string(kHigh[vk - 160]);
  if (vk >= 178 && vk <= 183) return std::u16string(kHigher[vk - 178]);
  return {};
}

}  // namespace sarn
