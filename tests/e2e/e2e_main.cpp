// The main of every end-to-end test: the screen grabs want a QApplication on the
// X display xvfb-run gives.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include "e2e_driver.h"

namespace {

// At each failure, what was up and which window had the keyboard, and the screen
// as it was, so that a failure on a machine nobody watched can be read afterwards.
class CFailureWitness : public ::testing::EmptyTestEventListener {
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (!result.failed()) return;
    using namespace sarn::e2e;
    const QString name = QStringLiteral("failure_%1.png").arg(++count_);
    std::fprintf(stderr, "  at this failure: windows %s; the keyboard with \"%s\"; screen in %s\n",
                 qPrintable(Describe(TopWindows())), qPrintable(FocusedTitle()), qPrintable(name));
    Shot(Screen(), name);
  }
  int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  sarn::e2e::NoKeyRepeat();
  // Only this run's failures are to be read.
  QDir shots(sarn::e2e::ShotDir());
  for (const QString& old : shots.entryList({QStringLiteral("failure_*.png")}, QDir::Files)) shots.remove(old);
  ::testing::UnitTest::GetInstance()->listeners().Append(new CFailureWitness);
  return RUN_ALL_TESTS();
}
