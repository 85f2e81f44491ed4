#include "app/shell/single_instance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>

#include "app/shell/hand_off_queue.h"
#include "app/shell/main_form.h"
#include "engine/util/manga_string.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

// Runs the event loop until the condition holds or a generous limit passes.
template <class F>
bool WaitFor(F done, int limitMs = 20000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > limitMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Starts the real executable as a second instance and waits for it to end, keeping
// this process's event loop running meanwhile.
int RunSecondInstance(const QStringList& args, const QString& folder = QString()) {
  QProcess second;
  if (!folder.isEmpty()) second.setWorkingDirectory(folder);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), test::RuntimeDir());
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), test::ConfigHome());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  second.setProcessEnvironment(env);
  second.start(QStringLiteral(TAVRIK_APP_BIN), args);
  if (!second.waitForStarted(20000)) return -100;
  if (!WaitFor([&] { return second.state() == QProcess::NotRunning; }, 60000)) {
    second.kill();
    second.waitForFinished();
    return -101;
  }
  return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -102;
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    name_ = InstanceSocketName();
    locale_ = SLocale();
  }
  // The main window chooses the language of its run; the tests after these expect
  // the one they found.
  void TearDown() override { SetSLocale(locale_); }
  QString name_;
  int locale_ = 0;
};

TEST_F(SingleInstanceTest, TheSocketIsNamedPerUserInTheRuntimeFolder) {
  EXPECT_EQ(name_, test::RuntimeDir() + QStringLiteral("/tavrik++.instance"));
}

TEST_F(SingleInstanceTest, ASecondStartHandsItsPathToTheFirstAndEndsWithZero) {
  TMainForm form;
  CSingleInstance instance;
  ASSERT_TRUE(instance.Listen(name_));
  QObject::connect(&instance, &CSingleInstance::received, &form,
                   [&form](const QString& path) { form.ReceiveHandOff(path.toStdU16String()); });
  QSignalSpy opened(&form, &TMainForm::openRequested);

  // A long path with characters outside ASCII arrives whole.
  const QString path =
      QStringLiteral("/tmp/ページ/") + QString(600, QLatin1Char('x')) + QStringLiteral(".yrv");
  EXPECT_EQ(RunSecondInstance({path}), 0);
  ASSERT_TRUE(WaitFor([&] { return opened.count() >= 1; }));
  EXPECT_EQ(opened.at(0).at(0).toString(), path);
  EXPECT_TRUE(opened.at(0).at(1).toBool());
  EXPECT_TRUE(form.isVisible());

  // An empty argument only brings the window up.
  form.showMinimized();
  QApplication::processEvents();
  EXPECT_EQ(RunSecondInstance({}), 0);
  ASSERT_TRUE(WaitFor([&] { return !form.isMinimized(); }));
  EXPECT_EQ(opened.count(), 1);

  // A relative path means the second start's folder, not the running one's.
  EXPECT_EQ(RunSecondInstance({QStringLiteral("page.yrv")}, test::ConfigHome()), 0);
  ASSERT_TRUE(WaitFor([&] { return opened.count() >= 2; }));
  EXPECT_EQ(opened.at(1).at(0).toString(), test::ConfigHome() + QStringLiteral("/page.yrv"));
  form.close();
}

TEST_F(SingleInstanceTest, AStaleSocketIsRemovedAndTheNameTaken) {
  // A file nobody listens on, as a run that crashed leaves its socket.
  QFile stale(name_);
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();
  EXPECT_FALSE(SendToRunningInstance(name_, u"/tmp/x.yrv"));
  CSingleInstance instance;
  EXPECT_TRUE(instance.Listen(name_));
  EXPECT_TRUE(SendToRunningInstance(name_, u""));
}

TEST_F(SingleInstanceTest, AHandOffWithAnotherIdentifierIsIgnored) {
  CSingleInstance instance;
  ASSERT_TRUE(instance.Listen(name_));
  QSignalSpy received(&instance, &CSingleInstance::received);
  QLocalSocket socket;
  socket.connectToServer(name_);
  ASSERT_TRUE(socket.waitForConnected(5000));
  QByteArray bad = EncodeHandOff(u"/tmp/evil");
  bad[0] = 0x07;
  socket.write(bad);
  socket.flush();
  // A good one on a fresh connection still arrives.
  ASSERT_TRUE(SendToRunningInstance(name_, u"/tmp/good"));
  ASSERT_TRUE(WaitFor([&] { return received.count() >= 1; }));
  QApplication::processEvents();
  ASSERT_EQ(received.count(), 1);
  EXPECT_EQ(received.at(0).at(0).toString(), QStringLiteral("/tmp/good"));
}

// The receiving side as the program wires it, with an opener that shows a modal box
// for every path, as a missing or damaged file does.
class HandOffWhileBusyTest : public SingleInstanceTest {
 protected:
  void SetUp() override {
    SingleInstanceTest::SetUp();
    ASSERT_TRUE(instance_.Listen(name_));
    QObject::connect(&instance_, &CSingleInstance::received, &queue_, &CHandOffQueue::Add);
  }
  void Open(const QString& path) {
    opened_.push_back(path);
    ++depth_;
    maxDepth_ = std::max(maxDepth_, depth_);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("tavrik+"),
                    path + QStringLiteral("\n\nFile does not exist"), QMessageBox::Ok);
    QTimer::singleShot(0, &box, [this, &box] {
      if (whileBoxUp_) whileBoxUp_();
      whileBoxUp_ = nullptr;
      box.accept();
    });
    box.exec();
    --depth_;
  }
  // The server side's connections still open.
  int Connections() const { return static_cast<int>(instance_.findChildren<QLocalSocket*>().size()); }

  CSingleInstance instance_;
  CHandOffQueue queue_{[this](const QString& path) { Open(path); }};
  QStringList opened_;
  int depth_ = 0;
  int maxDepth_ = 0;
  std::function<void()> whileBoxUp_;
};

TEST_F(HandOffWhileBusyTest, TheSenderGoingWhileTheBoxIsUpHarmsNothing) {
  // The sender stays connected until the box for its path is up, then goes: its
  // connection closes and is deleted from inside the box's event loop.
  QLocalSocket sender;
  sender.connectToServer(name_);
  ASSERT_TRUE(sender.waitForConnected(5000));
  sender.write(EncodeHandOff(u"/tmp/missing.yrv"));
  ASSERT_TRUE(sender.waitForBytesWritten(5000));
  bool socketGone = false;
  whileBoxUp_ = [&] {
    sender.disconnectFromServer();
    socketGone = WaitFor([&] { return Connections() == 0; });
  };
  ASSERT_TRUE(WaitFor([&] { return opened_.size() == 1 && depth_ == 0; }));
  EXPECT_TRUE(socketGone);
  // The program still takes hand-offs afterwards.
  ASSERT_TRUE(SendToRunningInstance(name_, u"/tmp/next.yrv"));
  ASSERT_TRUE(WaitFor([&] { return opened_.size() == 2 && depth_ == 0; }));
  WaitFor([] { return false; }, 300);
  EXPECT_EQ(opened_, (QStringList{QStringLiteral("/tmp/missing.yrv"), QStringLiteral("/tmp/next.yrv")}));
}

TEST_F(HandOffWhileBusyTest, AStartDuringABoxWaitsForItAndOpensOnce) {
  int openedWhileUp = -1;
  whileBoxUp_ = [&] {
    // A later start arrives while the first path's box is up.
    ASSERT_TRUE(SendToRunningInstance(name_, u"/tmp/second.yrv"));
    ASSERT_TRUE(WaitFor([&] { return queue_.Pending() == 1; }));
    WaitFor([] { return false; }, 500);
    openedWhileUp = static_cast<int>(opened_.size());
  };
  ASSERT_TRUE(SendToRunningInstance(name_, u"/tmp/first.yrv"));
  ASSERT_TRUE(WaitFor([&] { return opened_.size() == 2 && depth_ == 0; }));
  WaitFor([] { return false; }, 300);
  EXPECT_EQ(openedWhileUp, 1);
  EXPECT_EQ(maxDepth_, 1) << "a path was opened from inside another one's box";
  EXPECT_EQ(opened_, (QStringList{QStringLiteral("/tmp/first.yrv"), QStringLiteral("/tmp/second.yrv")}));
}

TEST_F(HandOffWhileBusyTest, APathWaitsWhileAnotherModalWindowIsUp) {
  QMessageBox other(QMessageBox::Question, QStringLiteral("tavrik+"), QStringLiteral("Proceed?"),
                    QMessageBox::Yes | QMessageBox::No);
  int openedWhileUp = -1;
  QTimer::singleShot(0, &other, [&] {
    EXPECT_TRUE(SendToRunningInstance(name_, u"/tmp/page.yrv"));
    WaitFor([&] { return queue_.Pending() == 1; });
    WaitFor([] { return false; }, 500);
    openedWhileUp = static_cast<int>(opened_.size());
    other.accept();
  });
  other.exec();
  ASSERT_TRUE(WaitFor([&] { return opened_.size() == 1 && depth_ == 0; }));
  EXPECT_EQ(openedWhileUp, 0);
  EXPECT_EQ(queue_.Pending(), 0);
}

TEST(HandOff, DecodingWaitsForWholeMessagesAndRefusesBadOnes) {
  QByteArray bytes = EncodeHandOff(u"/a") + EncodeHandOff(u"");
  std::u16string path;
  QByteArray part = bytes.left(5);
  EXPECT_EQ(DecodeHandOff(part, path), 0);
  EXPECT_EQ(DecodeHandOff(bytes, path), 1);
  EXPECT_EQ(path, u"/a");
  EXPECT_EQ(DecodeHandOff(bytes, path), 1);
  EXPECT_EQ(path, u"");
  EXPECT_TRUE(bytes.isEmpty());
  // A length beyond the limit is refused before anything is buffered.
  QByteArray huge = EncodeHandOff(u"");
  huge[11] = 0x01;
  EXPECT_EQ(DecodeHandOff(huge, path), -1);
  QByteArray wrong = QByteArray::fromHex("0748064800");
  EXPECT_EQ(DecodeHandOff(wrong, path), -1);
}

}  // namespace
}  // namespace sarn
