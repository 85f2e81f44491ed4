#include "engine/util/class_array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sarn {
namespace {

// An item that knows its name and counts how many items are alive, so that the
// tests see every deletion.
struct TItem {
  static int alive;
  char name = '?';
  TItem() { ++alive; }
  ~TItem() { --alive; }
};
int TItem::alive = 0;

using TList = class_array<TItem, 8>;
using TSelList = class_array_sel<TItem, 8>;

// A list holding items named by the letters of names, the last one current.
template <class L>
void Fill(L& list, const std::string& names) {
  for (char c : names) {
    int index = -1;
    TItem* item = list.add(&index);
    ASSERT_NE(item, nullptr);
    item->name = c;
  }
}

template <class L>
std::string Names(const L& list) {
  std::string s;
  for (int i = 0; i < list.Count(); ++i) s += list.At(i)->name;
  return s;
}

std::string Flags(const TSelList& list) {
  std::string s;
  for (int i = 0; i < list.selected.Count(); ++i) s += list.IsSelected(i) ? '1' : '0';
  return s;
}

void SetFlags(TSelList& list, const std::string& flags) {
  for (size_t i = 0; i < flags.size(); ++i) list.SetSelected(static_cast<int>(i), flags[i] == '1');
}

class ClassArrayTest : public ::testing::Test {
 protected:
  void SetUp() override { TItem::alive = 0; }
  void TearDown() override { EXPECT_EQ(TItem::alive, 0); }
};

TEST_F(ClassArrayTest, AddStoresIndexAndMakesCurrentUntilFull) {
  TList list;
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(list.Current(), nullptr);
  for (int i = 0; i < 8; ++i) {
    int index = -1;
    ASSERT_NE(list.add(&index), nullptr);
    EXPECT_EQ(index, i);
    EXPECT_EQ(list.current, i);
  }
  int index = 77;
  EXPECT_EQ(list.add(&index), nullptr);
  EXPECT_EQ(index, 77);
  EXPECT_EQ(list.Count(), 8);
  EXPECT_EQ(list.current, 7);
  EXPECT_EQ(list.At(8), nullptr);
  EXPECT_EQ(list.At(-1), nullptr);
}

TEST_F(ClassArrayTest, FullListOfTheModelsCapacity) {
  class_array<TItem, 1024> list;
  for (int i = 0; i < 1024; ++i) ASSERT_NE(list.add(nullptr), nullptr);
  EXPECT_EQ(list.add(nullptr), nullptr);
  EXPECT_EQ(list.Count(), 1024);
  EXPECT_EQ(TItem::alive, 1024);
}

TEST_F(ClassArrayTest, EraseKeepsCurrentUnlessPastTheEnd) {
  TList list;
  Fill(list, "abcde");
  // Erasing below the current item leaves the index, which now names the next item.
  list.current = 3;
  EXPECT_TRUE(list.erase(1));
  EXPECT_EQ(Names(list), "acde");
  EXPECT_EQ(list.current, 3);
  EXPECT_EQ(list.Current()->name, 'e');
  // Erasing the current top item moves current onto the new top.
  EXPECT_TRUE(list.erase(3));
  EXPECT_EQ(Names(list), "acd");
  EXPECT_EQ(list.current, 2);
  EXPECT_EQ(TItem::alive, 3);
}

TEST_F(ClassArrayTest, EraseOfTheOnlyItemLeavesCurrentZero) {
  TList list;
  Fill(list, "a");
  EXPECT_TRUE(list.erase(0));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.current, 0);
  EXPECT_EQ(list.Current(), nullptr);
}

TEST_F(ClassArrayTest, EraseRefusesBadIndexes) {
  TList list;
  EXPECT_FALSE(list.erase(0));
  Fill(list, "abc");
  for (int i : {-1, 3, 100}) {
    EXPECT_FALSE(list.erase(i));
    EXPECT_EQ(Names(list), "abc");
  }
}

struct TMoveCase {
  int to;
  int from;
  const char* expected;
};

TEST_F(ClassArrayTest, InsertMovesOneItem) {
  const TMoveCase cases[] = {
      {0, 3, "dabce"},
      {3, 0, "bcdae"},
      {4, 1, "acdeb"},
      {1, 4, "aebcd"},
  };
  for (const TMoveCase& c : cases) {
    TList list;
    Fill(list, "abcde");
    EXPECT_TRUE(list.insert(c.to, c.from));
    EXPECT_EQ(Names(list), c.expected) << c.to << " <- " << c.from;
    EXPECT_EQ(list.current, c.to);
  }
}

TEST_F(ClassArrayTest, InsertRefusals) {
  TList list;
  Fill(list, "a");
  EXPECT_FALSE(list.insert(0, 0));
  Fill(list, "bcde");
  list.current = 2;
  const TMoveCase refused[] = {{2, 2, ""}, {-1, 0, ""}, {0, 5, ""}, {5, 0, ""}};
  for (const TMoveCase& c : refused) {
    EXPECT_FALSE(list.insert(c.to, c.from));
    EXPECT_EQ(Names(list), "abcde");
    EXPECT_EQ(list.current, 2);
  }
}

struct TBlockCase {
  int to;
  int from;
  int n;
  const char* expected;
  int current;
};

TEST_F(ClassArrayTest, InsertsMovesABlock) {
  const TBlockCase cases[] = {
      {5, 0, 2, "cdeab", 4}, {0, 3, 2, "deabc", 1}, {4, 1, 2, "adbce", 3},
      {2, 0, 2, "abcde", 1},  // the target right above the block: no change, still true
      {0, 4, 1, "eabcd", 0},
  };
  for (const TBlockCase& c : cases) {
    TList list;
    Fill(list, "abcde");
    EXPECT_TRUE(list.inserts(c.to, c.from, c.n));
    EXPECT_EQ(Names(list), c.expected) << c.to << " <- " << c.from << " x" << c.n;
    EXPECT_EQ(list.current, c.current);
  }
}

TEST_F(ClassArrayTest, InsertsRefusals) {
  TList list;
  Fill(list, "abcde");
  list.current = 1;
  const TBlockCase refused[] = {
      {1, 1, 2, "", 0},                     // target equals start
      {-1, 0, 1, "", 0}, {6, 0, 1, "", 0},  // target past the top
      {0, 5, 1, "", 0},                     // start past the end
      {0, 4, 2, "", 0},                     // block running past the end
      {2, 1, 3, "", 0},                     // target inside the block
      {0, 1, 0, "", 0},                     // empty block
  };
  for (const TBlockCase& c : refused) {
    EXPECT_FALSE(list.inserts(c.to, c.from, c.n)) << c.to << " <- " << c.from << " x" << c.n;
    EXPECT_EQ(Names(list), "abcde");
    EXPECT_EQ(list.current, 1);
  }
}

TEST_F(ClassArrayTest, ClearDeletesEverythingAndKeepsCurrent) {
  TList list;
  Fill(list, "abc");
  list.current = 1;
  list.clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.current, 1);
  EXPECT_EQ(TItem::alive, 0);
  Fill(list, "x");
  EXPECT_EQ(Names(list), "x");
}

TEST_F(ClassArrayTest, SelectionAddLeavesOnlyTheNewObjectSelected) {
  TSelList list;
  Fill(list, "abc");
  SetFlags(list, "111");
  int index = -1;
  TItem* item = list.add(&index);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(list.current, 3);
  EXPECT_EQ(list.selected.current, 3);
  EXPECT_EQ(Flags(list), "0001");
}

TEST_F(ClassArrayTest, SelectionAddOnAFullListStillAdjusts) {
  TSelList list;
  Fill(list, "abcdefgh");
  SetFlags(list, "01100000");
  list.current = 1;
  EXPECT_EQ(list.add(nullptr), nullptr);
  EXPECT_EQ(list.Count(), 8);
  EXPECT_EQ(Flags(list), "01000000");
}

TEST_F(ClassArrayTest, SelectionAddAtAPosition) {
  TSelList list;
  Fill(list, "abc");
  // At position 0 the new object becomes item 0, current and the only selected one.
  TItem* first = list.add(0);
  ASSERT_NE(first, nullptr);
  first->name = 'n';
  EXPECT_EQ(Names(list), "nabc");
  EXPECT_EQ(list.current, 0);
  EXPECT_EQ(Flags(list), "1000");
  // At the old count it is appended.
  TItem* last = list.add(4);
  last->name = 'z';
  EXPECT_EQ(Names(list), "nabcz");
  EXPECT_EQ(list.current, 4);
  EXPECT_EQ(Flags(list), "00001");
  // On an empty list the object is simply the first.
  TSelList empty;
  ASSERT_NE(empty.add(0), nullptr);
  EXPECT_EQ(empty.Count(), 1);
  EXPECT_EQ(Flags(empty), "1");
}

TEST_F(ClassArrayTest, SelectAdjust) {
  TSelList list;
  Fill(list, "abcd");
  // Flags set but not on the current object: the highest selected becomes current.
  SetFlags(list, "0110");
  list.current = 0;
  list.select_adjust();
  EXPECT_EQ(list.current, 2);
  EXPECT_EQ(list.selected.current, 2);
  EXPECT_EQ(Flags(list), "0110");
  // The current object among the selected: nothing changes.
  list.current = 1;
  list.select_adjust();
  EXPECT_EQ(list.current, 1);
  // No flag: exactly the current object becomes selected.
  SetFlags(list, "0000");
  list.select_adjust();
  EXPECT_EQ(Flags(list), "0100");
  EXPECT_EQ(list.selected.current, 1);
  // An invalid current index with no flag changes nothing.
  SetFlags(list, "0000");
  list.current = 9;
  list.select_adjust();
  EXPECT_EQ(Flags(list), "0000");
  EXPECT_EQ(list.current, 9);
}

TEST_F(ClassArrayTest, SelectToSetsOrTogglesTheRange) {
  TSelList list;
  Fill(list, "abcdef");
  SetFlags(list, "010000");
  list.current = 1;
  list.select_to(4, true);
  EXPECT_EQ(Flags(list), "011110");
  EXPECT_EQ(list.current, 4);
  EXPECT_EQ(list.selected.current, 4);

  SetFlags(list, "010100");
  list.current = 1;
  list.select_to(4, false);
  EXPECT_EQ(Flags(list), "001010");
  // Current (1) lost its flag: the highest selected object becomes current.
  EXPECT_EQ(list.current, 4);
}

TEST_F(ClassArrayTest, SelectionListErasesWithItsFlags) {
  TSelList list;
  Fill(list, "abc");
  SetFlags(list, "101");
  EXPECT_TRUE(list.erase(0));
  EXPECT_TRUE(list.selected.erase(0));
  EXPECT_EQ(Names(list), "bc");
  EXPECT_EQ(Flags(list), "01");
  EXPECT_EQ(list.SelectedCount(), 1);
  list.clear();
  EXPECT_EQ(list.selected.Count(), 0);
  EXPECT_EQ(TItem::alive, 0);
}

}  // namespace
}  // namespace sarn
