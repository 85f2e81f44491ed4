/*
 * Checks that ModeString and StringMode map the twelve blend-mode words and their numbers both
 * ways, and that AAString and StringAA do the same for the three anti-aliasing words. Numbers out
 * of range print as normal or each, and any word not matched exactly, case and spacing included,
 * reads as kModeNormal or 0.
 */
#include "engine/files/layer_words.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

TEST(LayerWords, BlendModes) {
  const char* words[] = {"through", "normal", "mul", "add",  "inverse", "overlay",
                         "screen",  "light",  "dark", "diff", "dodge",   "burn"};
  for (int mode = 0; mode < 12; ++mode) {
    EXPECT_EQ(ModeString(mode), words[mode]) << mode;
    EXPECT_EQ(StringMode(words[mode]), mode) << mode;
  }
  for (int mode : {12, -1, 1000}) EXPECT_EQ(ModeString(mode), "normal") << mode;
  for (const char* text : {"Normal", "", "mul ", " mul", "multiply", "MUL", "Through"}) {
    EXPECT_EQ(StringMode(text), kModeNormal) << text;
  }
  // The view is five bytes long with a NUL after burn, so matching compares the whole view and
  // does not stop at the NUL.
  EXPECT_EQ(StringMode(std::string_view("burn\0", 5)), kModeNormal);
}

TEST(LayerWords, AntiAliasing) {
  const char* words[] = {"each", "on", "off"};
  for (int aa = 0; aa < 3; ++aa) {
    EXPECT_EQ(AAString(aa), words[aa]);
    EXPECT_EQ(StringAA(words[aa]), aa);
  }
  for (int aa : {3, -1}) EXPECT_EQ(AAString(aa), "each");
  for (const char* text : {"ON", "Off", "", "on ", "true"}) EXPECT_EQ(StringAA(text), 0) << text;
}

}  // namespace
}  // namespace sarn
