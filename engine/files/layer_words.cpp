/*
 * Maps layer blend modes and anti-aliasing settings to and from their document words through two
 * tables indexed by value. Writing falls back to a default index for an out-of-range value, and
 * reading falls back to a default for unknown text.
 */
#include "engine/files/layer_words.h"

#include <iterator>

namespace sarn {
namespace {

// Indexed by mode.
constexpr std::string_view kModeWords[] = {"through", "normal", "mul",  "add",  "inverse", "overlay",
                                           "screen",  "light",  "dark", "diff", "dodge",   "burn"};
// Keeps the word table in step with the mode enumeration: a mode added without its word stops the
// build.
static_assert(std::size(kModeWords) == kModeBurn + 1);

constexpr std::string_view kAAWords[] = {"each", "on", "off"};

}  // namespace

std::string ModeString(TLayerMode mode) {
  if (mode < 0 || mode >= static_cast<TLayerMode>(std::size(kModeWords))) mode = kModeNormal;
  return std::string(kModeWords[mode]);
}

TLayerMode StringMode(std::string_view text) {
  for (size_t i = 0; i < std::size(kModeWords); ++i) {
    if (text == kModeWords[i]) return static_cast<TLayerMode>(i);
  }
  return kModeNormal;
}

std::string AAString(TLayerAA aa) {
  if (aa < 0 || aa >= static_cast<TLayerAA>(std::size(kAAWords))) aa = 0;
  return std::string(kAAWords[aa]);
}

TLayerAA StringAA(std::string_view text) {
  for (size_t i = 0; i < std::size(kAAWords); ++i) {
    if (text == kAAWords[i]) return static_cast<TLayerAA>(i);
  }
  return 0;
}

}  // namespace sarn
