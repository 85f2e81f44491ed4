#include "app/shell/single_instance.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>

#include "app/shell/main_form.h"
#include "tests/app/app_env.h"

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
  }
  QString name_;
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
