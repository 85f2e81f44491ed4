/*
 * Tests CMRU, a recently-used list of paths with fixed room. Initialize binds it to a config, a
 * section and a key prefix, and Save stores the entries under prefix plus 0, 1 and so on. Add, Top
 * and Remove reorder entries[0..count) in memory, with the newest entry first. Open reads the keys
 * back, and Save writes them renumbered from 0 while erasing stale keys. One test round-trips the
 * list through a settings file in a scratch folder.
 */
#include "engine/util/mru.h"

#include <gtest/gtest.h>

#include "engine/util/config_file.h"
#include "engine/util/string_util.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using List = std::vector<std::u16string>;

class Mru : public ::testing::Test {
 protected:
  // Initialize sizes entries to the room. Calling it again with a smaller room drops the entries
  // past it.
  void Bind(int room) { mru_.Initialize(&config_, room, "Config", "MRUFiles"); }
  // Only the first count slots of entries are in use, top first; the rest of the room is spare.
  List InUse() const { return List(mru_.entries.begin(), mru_.entries.begin() + mru_.count); }
  static std::u16string P(int i) { return u"/p/" + IntToStringN(i); }
  void Fill(int n) {
    // Adding from the highest index down leaves P(0) on top and P(n-1) at the bottom.
    for (int i = n - 1; i >= 0; --i) ASSERT_TRUE(mru_.Add(P(i)));  // P(0) ends on top
  }
  bool Stored(int key, std::u16string& path) const {
    // The key is the prefix plus the number, so key 2 reads "MRUFiles2". The result is false when
    // that key is absent.
    return ConfigGetStrN(config_, "Config", "MRUFiles" + IntToString(key), path);
  }
  CConfigFile config_;
  CMRU mru_;
};

TEST_F(Mru, AddPutsNewPathsOnTop) {
  Bind(16);
  EXPECT_EQ(mru_.entries.size(), 16u);
  // An empty path is rejected and the count stays 0.
  EXPECT_FALSE(mru_.Add(u""));
  EXPECT_EQ(mru_.count, 0);
  EXPECT_TRUE(mru_.Add(u"/a"));
  EXPECT_TRUE(mru_.Add(u"/b"));
  EXPECT_TRUE(mru_.Add(u"/A"));  // exact comparison: another entry
  EXPECT_EQ(InUse(), (List{u"/A", u"/b", u"/a"}));
  EXPECT_TRUE(mru_.Exists(u"/a"));
  EXPECT_FALSE(mru_.Exists(u"/c"));
  EXPECT_FALSE(mru_.Exists(u""));
}

TEST_F(Mru, AddOfAListedPathMovesItUp) {
  Bind(16);
  Fill(8);
  // Adding a path that is already listed returns false but still moves it to the top. The count
  // stays the same and the rest keep their order.
  EXPECT_FALSE(mru_.Add(P(5)));
  EXPECT_EQ(mru_.count, 8);
  EXPECT_EQ(InUse(), (List{P(5), P(0), P(1), P(2), P(3), P(4), P(6), P(7)}));
}

TEST_F(Mru, FullListDropsTheOldest) {
  Bind(16);
  Fill(16);
  // On a full list, the new path goes on top and the bottom entry, P(15), falls off.
  EXPECT_TRUE(mru_.Add(u"/new"));
  EXPECT_EQ(mru_.count, 16);
  EXPECT_EQ(mru_.entries[0], u"/new");
  EXPECT_EQ(mru_.entries[1], P(0));
  EXPECT_EQ(mru_.entries[15], P(14));
  EXPECT_FALSE(mru_.Exists(P(15)));
}

TEST_F(Mru, TopAndRemove) {
  Bind(8);
  Fill(4);
  struct Case {
    int index;
    bool result;
    List after;
  };
  // Top(i) moves entry i to the top for 0 <= i < count. Indexes at or past count (even within the
  // room, as 4 is) and negative indexes return false and change nothing.
  const Case tops[] = {
      {0, true, {P(0), P(1), P(2), P(3)}}, {3, true, {P(3), P(0), P(1), P(2)}},
      {4, false, {P(3), P(0), P(1), P(2)}}, {-1, false, {P(3), P(0), P(1), P(2)}},
      {8, false, {P(3), P(0), P(1), P(2)}},
  };
  for (const auto& c : tops) {
    EXPECT_EQ(mru_.Top(c.index), c.result) << c.index;
    EXPECT_EQ(InUse(), c.after) << c.index;
  }
  // Out-of-range removals do nothing.
  mru_.Remove(4);
  mru_.Remove(-1);
  EXPECT_EQ(mru_.count, 4);
  mru_.Remove(1);
  EXPECT_EQ(InUse(), (List{P(3), P(1), P(2)}));
  mru_.Remove(2);
  EXPECT_EQ(InUse(), (List{P(3), P(1)}));
  // Remove lowers count but never shrinks entries.
  EXPECT_EQ(mru_.entries.size(), 8u);
}

// Open reads keys 0 up to room - 1 in order. It skips missing keys, non-string values and repeated
// paths, but keeps an empty string. It ignores keys at or past the room and the bare prefix.
TEST_F(Mru, OpenSkipsGapsRepeatsAndOtherTypes) {
  ConfigSetStr(config_, "Config", "MRUFiles0", "/zero");
  ConfigSetStr(config_, "Config", "MRUFiles1", "/one");
  ConfigSetStr(config_, "Config", "MRUFiles3", "/three");
  ConfigSetStr(config_, "Config", "MRUFiles4", "/one");   // repeat of key 1
  ConfigSetNum(config_, "Config", "MRUFiles5", 5);        // not a str
  ConfigSetStr(config_, "Config", "MRUFiles6", "");       // an empty text is an entry
  ConfigSetStr(config_, "Config", "MRUFiles16", "/far");  // beyond the room
  ConfigSetStr(config_, "Config", "MRUFiles", "/nokey");
  Bind(16);
  EXPECT_TRUE(mru_.Open());
  EXPECT_EQ(InUse(), (List{u"/zero", u"/one", u"/three", u""}));
}

TEST_F(Mru, SaveRenumbersAndForgetsRemovedEntries) {
  ConfigSetStr(config_, "Config", "MRUFiles0", "/zero");
  ConfigSetStr(config_, "Config", "MRUFiles1", "/one");
  ConfigSetStr(config_, "Config", "MRUFiles3", "/three");
  Bind(16);
  mru_.Open();
  mru_.Remove(2);  // "/three"
  // Save writes keys 0 to count - 1 and erases higher keys, such as the stored MRUFiles3, so a
  // later Open sees no removed path.
  EXPECT_TRUE(mru_.Save());
  std::u16string path;
  EXPECT_TRUE(Stored(0, path));
  EXPECT_EQ(path, u"/zero");
  EXPECT_TRUE(Stored(1, path));
  EXPECT_EQ(path, u"/one");
  EXPECT_FALSE(Stored(2, path));
  EXPECT_FALSE(Stored(3, path));

  CMRU again;
  again.Initialize(&config_, 16, "Config", "MRUFiles");
  again.Open();
  EXPECT_EQ(List(again.entries.begin(), again.entries.begin() + again.count), (List{u"/zero", u"/one"}));
}

TEST_F(Mru, SurvivesTheSettingsFile) {
  Bind(8);
  Fill(3);
  // A non-ASCII folder name and an '&' must survive writing to XML and reading it back.
  mru_.Add(u"/\u65e5\u672c/a & b.png");
  mru_.Save();
  testing_util::CScratchFolder dir;
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(config_.Save(dir.Wide("config.xml")));
  CConfigFile reloaded;
  ASSERT_TRUE(reloaded.Open(dir.Wide("config.xml")));
  CMRU again;
  again.Initialize(&reloaded, 8, "Config", "MRUFiles");
  again.Open();
  EXPECT_EQ(List(again.entries.begin(), again.entries.begin() + again.count),
            (List{u"/\u65e5\u672c/a & b.png", P(0), P(1), P(2)}));
}

TEST_F(Mru, RoomLimits) {
  // A room of 0 takes nothing. An unbound CMRU has Open and Save return true, while Add fails.
  Bind(0);
  EXPECT_FALSE(mru_.Add(u"/a"));
  EXPECT_EQ(mru_.count, 0);
  Bind(3);
  Fill(3);
  Bind(2);  // shrinking drops the entries beyond the room
  EXPECT_EQ(InUse(), (List{P(0), P(1)}));
  EXPECT_TRUE(mru_.Add(u"/x"));
  EXPECT_EQ(InUse(), (List{u"/x", P(0)}));
  CMRU unbound;
  EXPECT_TRUE(unbound.Open());
  EXPECT_TRUE(unbound.Save());
  EXPECT_FALSE(unbound.Add(u"/a"));
}

}  // namespace
}  // namespace sarn
