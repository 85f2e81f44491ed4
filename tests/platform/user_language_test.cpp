/*
 * Checks how locale names map to language ids and which of LC_ALL, LC_MESSAGES and LANG decides
 * the user's language. It also checks that a replacement source overrides the environment until
 * reset with nullptr, and how the interface font family is chosen. The LocaleVariables fixture
 * saves the three variables before each test, then restores or unsets them afterwards and resets
 * the source, so tests may change the process environment freely.
 */
#include "platform/user_language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/interface_font.h"

namespace sarn {
namespace {

TEST(UserLanguage, LocaleNamesGiveTheLanguageIdsOfTheirRegions) {
  // Matching ignores case, accepts a hyphen, and drops the encoding and the @ modifier. A Chinese
  // name without a known region, a three-letter code, a missing language and any other language
  // give 0x0409. "ja_" with an empty region still gives 0x0411.
  struct Case {
    const char* name;
    uint16_t id;
  } cases[] = {
      {"zh_TW.UTF-8", 0x0404}, {"zh_CN.UTF-8", 0x0804}, {"zh_HK", 0x0C04},     {"zh_SG.GB2312", 0x1004},
      {"zh_MO.UTF-8", 0x1404}, {"ja_JP.UTF-8", 0x0411}, {"ja", 0x0411},        {"ja_JP.eucJP@euro", 0x0411},
      {"ZH_cn.utf8", 0x0804},  {"zh-TW", 0x0404},       {"zh", 0x0409},        {"zh_XX", 0x0409},
      {"en_US.UTF-8", 0x0409}, {"de_DE", 0x0409},       {"C", 0x0409},         {"POSIX", 0x0409},
      {"", 0x0409},            {"jav_ID", 0x0409},      {"_JP", 0x0409},       {"ja_", 0x0411},
  };
  for (const Case& c : cases) EXPECT_EQ(LangIdOfLocaleName(c.name), c.id) << c.name;
}

// Restores the three variables when the test ends.
class LocaleVariables : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      const char* v = std::getenv(kNames[i]);
      // had_ separates an unset variable from one set to the empty string, so TearDown can put
      // back exactly what was there.
      had_[i] = v != nullptr;
      if (v) saved_[i] = v;
    }
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i) {
      if (had_[i])
        setenv(kNames[i], saved_[i].c_str(), 1);
      else
        unsetenv(kNames[i]);
    }
    SetUserLangIdSource(nullptr);
  }
  // nullptr unsets a variable; any string, the empty one included, sets it.
  static void Set(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* values[] = {lcAll, lcMessages, lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i])
        setenv(kNames[i], values[i], 1);
      else
        unsetenv(kNames[i]);
    }
  }
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  bool had_[3] = {};
  std::string saved_[3];
};

TEST_F(LocaleVariables, TheFirstSetOfLcAllLcMessagesAndLangDecides) {
  Set("zh_TW.UTF-8", "ja_JP.UTF-8", "en_US.UTF-8");
  EXPECT_EQ(UserDefaultLangID(), 0x0404);
  // An empty LC_ALL counts as unset, so LC_MESSAGES decides.
  Set("", "ja_JP.UTF-8", "zh_CN.UTF-8");
  EXPECT_EQ(UserLocaleName(), "ja_JP.UTF-8");
  EXPECT_EQ(UserDefaultLangID(), 0x0411);
  Set(nullptr, nullptr, "zh_CN.UTF-8");
  EXPECT_EQ(UserDefaultLangID(), 0x0804);
  Set(nullptr, nullptr, nullptr);
  // With all three unset, the name is empty and the id falls back to 0x0409.
  EXPECT_EQ(UserLocaleName(), "");
  EXPECT_EQ(UserDefaultLangID(), 0x0409);
}

TEST_F(LocaleVariables, TestsReplaceTheSource) {
  Set(nullptr, nullptr, "ja_JP.UTF-8");
  // The replacement wins over LANG until it is reset.
  SetUserLangIdSource([]() -> uint16_t { return 0x0C04; });
  EXPECT_EQ(UserDefaultLangID(), 0x0C04);
  SetUserLangIdSource(nullptr);
  EXPECT_EQ(UserDefaultLangID(), 0x0411);
}

// The results depend on the fonts installed on the machine that runs the test.
TEST(InterfaceFont, PrefersTheNamedFamilyWhenItCoversTheLanguage) {
  // fonts-noto-cjk is one of the program's dependencies.
  EXPECT_EQ(InterfaceFontFamily("Noto Sans CJK JP", "ja"), "Noto Sans CJK JP");
  EXPECT_EQ(InterfaceFontFamily("Noto Sans CJK SC", "zh-cn"), "Noto Sans CJK SC");
  // A family that is not installed, or does not cover the language, gives way to
  // one that does.
  const std::string other = InterfaceFontFamily("No Such Family 123", "ja");
  EXPECT_FALSE(other.empty());
  EXPECT_NE(other, "No Such Family 123");
  EXPECT_EQ(InterfaceFontFamily("", "zh-cn").empty(), false);
  // An empty language gives an empty family, even for an installed family.
  EXPECT_EQ(InterfaceFontFamily("Noto Sans CJK JP", ""), "");
}

}  // namespace
}  // namespace sarn
