// The progress bracket closes whichever way the work leaves it, once, on the link
// it opened.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/document/progress_link.h"
#include "tests/engine/document/fakes.h"

namespace sarn {
namespace {

using Calls = std::vector<std::string>;

bool Go(CProgressCallbackInfo) { return true; }

// Work that leaves early when told to, and otherwise reports and finishes.
int Work(bool early, ProgressCallback* seen) {
  CProgressBracket bracket(true);
  *seen = bracket.Callback();
  if (early) return 1;
  return 2;
}

TEST(ProgressBracket, ClosesOnEveryWayOut) {
  {
    testing::CRecordingProgressLink link;
    link.callback = &Go;
    ProgressCallback seen = nullptr;
    EXPECT_EQ(Work(true, &seen), 1);
    EXPECT_EQ(seen, &Go);
    EXPECT_EQ(Work(false, &seen), 2);
    const Calls twice = {"BeforeProgress(true)", "MangaCallback", "AfterProgress",
                         "BeforeProgress(true)", "MangaCallback", "AfterProgress"};
    EXPECT_EQ(link.calls, twice);
  }
  {
    testing::CRecordingProgressLink link;
    try {
      CProgressBracket bracket(false);
      throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(link.calls, (Calls{"BeforeProgress(false)", "MangaCallback", "AfterProgress"}));
  }
  {
    // Closed early, it does not close again when it goes.
    testing::CRecordingProgressLink link;
    {
      CProgressBracket bracket(false);
      bracket.Close();
      bracket.Close();
      link.calls.push_back("after Close");
    }
    EXPECT_EQ(link.calls, (Calls{"BeforeProgress(false)", "MangaCallback", "AfterProgress", "after Close"}));
  }
}

TEST(ProgressBracket, NestedBracketsCloseInnerFirstAndHeadlessGivesNoCallback) {
  {
    testing::CRecordingProgressLink link;
    {
      CProgressBracket outer(true);
      {
        CProgressBracket inner(false);
      }
      link.calls.push_back("outer work");
    }
    EXPECT_EQ(link.calls, (Calls{"BeforeProgress(true)", "MangaCallback", "BeforeProgress(false)", "MangaCallback",
                                 "AfterProgress", "outer work", "AfterProgress"}));
  }
  CProgressBracket headless(true);
  EXPECT_EQ(headless.Callback(), nullptr);
}

}  // namespace
}  // namespace sarn
