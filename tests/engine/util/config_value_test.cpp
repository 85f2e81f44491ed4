/*
 * Tests CConfigValue directly. Each setter changes the name, the type and its own field, while the
 * other fields keep what earlier setters stored, and Copy takes every field. String setters store
 * UTF-8 whichever form they are given.
 */
#include "engine/util/config_value.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

TEST(ConfigValue, SettersChangeOnlyNameTypeAndTheirField) {
  CConfigValue v;
  EXPECT_EQ(v.type, CConfigValue::TypeNone);
  EXPECT_TRUE(v.name.empty());
  v.SetNum("n", 7);
  v.SetReal("r", 2.5);
  v.SetBool("b", true);
  v.SetBin("x", {1, 2});
  v.SetStr("s", "text");
  EXPECT_EQ(v.name, "s");
  EXPECT_EQ(v.type, CConfigValue::TypeStr);
  // The other fields keep what earlier setters put there.
  EXPECT_EQ(v.number, 7);
  EXPECT_EQ(v.real, 2.5);
  EXPECT_TRUE(v.flag);
  EXPECT_EQ(v.bytes, (std::vector<uint8_t>{1, 2}));

  CConfigValue copy;
  // Copy carries over the text and the bytes as well, not only the fields of the current type.
  copy.Copy(v);
  EXPECT_EQ(copy.name, "s");
  EXPECT_EQ(copy.text, "text");
  EXPECT_EQ(copy.bytes, v.bytes);
}

TEST(ConfigValue, StringsAreStoredAsUtf8) {
  struct Case {
    int kind;  // 0 SJIS, 1 wide
    std::string sjis;
    std::u16string wide;
    std::string utf8;
  };
  const Case cases[] = {
      {0, "\x93\xFA\x96\x7B", u"", "\xE6\x97\xA5\xE6\x9C\xAC"},
      {1, "", u"\u65e5\u672c", "\xE6\x97\xA5\xE6\x9C\xAC"},
      {0, "plain", u"", "plain"},
      {1, "", u"", ""},
  };
  for (const auto& c : cases) {
    CConfigValue v;
    if (c.kind == 0) {
      // The SJIS and wide setters must both end with the same UTF-8 in `text`. Empty input gives
      // empty text.
      v.SetStrSJIS("k", c.sjis);
    } else {
      v.SetStrW("k", c.wide);
    }
    EXPECT_EQ(v.type, CConfigValue::TypeStr);
    EXPECT_EQ(v.text, c.utf8);
  }
}

}  // namespace
}  // namespace sarn
