#include "engine/document/manga_engine.h"

#include <gtest/gtest.h>

#include "engine/document/event_lock.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_engine_overlay.h"
#include "engine/document/manga_engine_raster.h"
#include "tests/engine/document/fakes.h"

namespace sarn {
namespace {

TEST(MangaEngineTest, ConstructionCreatesSubEnginesOwnedByTheDocument) {
  CMangaEngine engine(nullptr, nullptr);
  ASSERT_NE(engine.animation, nullptr);
  ASSERT_NE(engine.merged, nullptr);
  ASSERT_NE(engine.raster, nullptr);
  ASSERT_NE(engine.overlay, nullptr);
  EXPECT_EQ(engine.animation->engine, &engine);
  EXPECT_EQ(engine.merged->engine, &engine);
  EXPECT_EQ(engine.raster->engine, &engine);
  EXPECT_EQ(engine.overlay->engine, &engine);
  EXPECT_EQ(engine.ActiveIndex(), -1);
  EXPECT_FALSE(engine.busy);
}

TEST(EventLockTest, ScopeRestoresThePreviousState) {
  ASSERT_FALSE(EventLocked());
  {
    CEventLockScope outer;
    EXPECT_TRUE(EventLocked());
    {
      CEventLockScope inner;
      EXPECT_TRUE(EventLocked());
    }
    EXPECT_TRUE(EventLocked());
  }
  EXPECT_FALSE(EventLocked());
}

TEST(ProgressLinkTest, HeadlessDefaultAndInstalledFake) {
  EXPECT_EQ(ProgressLink().MangaCallback(), nullptr);
  {
    testing::CRecordingProgressLink fake;
    ProgressLink().BeforeProgress(false);
    ProgressLink().AfterProgress();
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"BeforeProgress(false)", "AfterProgress"}));
  }
  ProgressLink().BeforeProgress(true);  // headless again: nothing recorded anywhere
}

}  // namespace
}  // namespace sarn
