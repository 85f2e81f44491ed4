#include "app/shell/lock_info.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace sarn {
namespace {

// A file that cannot be opened reads as "<missing>" rather than as empty bytes, so a missing lock
// file never passes for the empty one expected in the last test.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class LockInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QDir(dir_.path()).mkpath(QStringLiteral("settings"));
    QDir(dir_.path()).mkpath(QStringLiteral("share"));
    // The trailing slash matters: ListPath appends "lock.xml" directly to this string.
    settings_ = (dir_.path() + QStringLiteral("/settings/")).toStdU16String();
    share_ = dir_.path() + QStringLiteral("/share/");
    // Each test starts with locking enabled and the name "abcd"; the disabled case builds its own
    // fresh CLockInfo instead.
    lock_.enabled = true;
    lock_.userName = u"abcd";
  }
  std::u16string Doc(const char* name) const { return (share_ + QString::fromLatin1(name)).toStdU16String(); }
  QString ListPath() const { return QString::fromStdU16String(settings_) + QStringLiteral("lock.xml"); }
  std::vector<std::u16string> List() const {
    std::vector<std::u16string> list;
    CLockInfo::GetLockList(settings_, list);
    return list;
  }

  QTemporaryDir dir_;
  std::u16string settings_;
  QString share_;
  CLockInfo lock_;
};

TEST_F(LockInfoTest, TakeAndGiveBackWritesTheLockFileAndTheList) {
  const std::u16string doc = Doc("p1.vyp");
  EXPECT_TRUE(lock_.LockAdd(settings_, doc));
  const QString lockFile = share_ + QStringLiteral("p1.vyp.lock");
  // Eight bytes, two per character with the low byte first, which ReadLockUser turns back into
  // "abcd".
  EXPECT_EQ(ReadAll(lockFile), QByteArray("a\0b\0c\0d\0", 8));
  // The list records the path of the lock file, not of the document, inside a single Files
  // element.
  EXPECT_EQ(ReadAll(ListPath()),
            QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Files>\n    <File name=\"") +
                lockFile.toUtf8() + QByteArray("\"/>\n</Files>\n"));
  EXPECT_EQ(CLockInfo::ReadLockUser(lockFile.toStdU16String()), u"abcd");

  lock_.LockRelease(settings_, doc);
  EXPECT_FALSE(QFile::exists(lockFile));
  // Releasing the last lock leaves the list as an empty Files element; only LockReleaseAll deletes
  // the file.
  EXPECT_EQ(ReadAll(ListPath()), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Files/>\n"));
}

TEST_F(LockInfoTest, SecondTakeKeepsOneEntryAndDoesNotRewrite) {
  const std::u16string doc = Doc("p1.vyp");
  ASSERT_TRUE(lock_.LockAdd(settings_, doc));
  lock_.userName = u"zz";
  // The second take still succeeds under another name, but the lock file keeps its 8 bytes, not
  // the 4 that "zz" would give, so it was not rewritten.
  EXPECT_TRUE(lock_.LockAdd(settings_, doc));
  EXPECT_EQ(List().size(), 1u);
  EXPECT_EQ(ReadAll(share_ + QStringLiteral("p1.vyp.lock")).size(), 8);
}

TEST_F(LockInfoTest, AnotherUsersLockIsNeverOverwrittenNorDeleted) {
  const QString lockFile = share_ + QStringLiteral("p1.vyp.lock");
  {
    QFile f(lockFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("x\0y\0", 4));
  }
  // The lock file already holds "xy", so the take fails and lists nothing, and the release below
  // leaves that file's bytes as they were.
  EXPECT_FALSE(lock_.LockAdd(settings_, Doc("p1.vyp")));
  EXPECT_TRUE(List().empty());
  lock_.LockRelease(settings_, Doc("p1.vyp"));
  EXPECT_EQ(ReadAll(lockFile), QByteArray("x\0y\0", 4));
  EXPECT_EQ(CLockInfo::ReadLockUser(lockFile.toStdU16String()), u"xy");
}

TEST_F(LockInfoTest, UntitledAndDisabledTakeNothing) {
  EXPECT_FALSE(lock_.LockAdd(settings_, u"Untitled"));
  EXPECT_FALSE(QFile::exists(ListPath()));
  CLockInfo off;
  off.userName = u"abcd";
  EXPECT_FALSE(off.LockAdd(settings_, Doc("p1.vyp")));
  EXPECT_FALSE(QFile::exists(share_ + QStringLiteral("p1.vyp.lock")));
  EXPECT_FALSE(QFile::exists(ListPath()));
}

TEST_F(LockInfoTest, ReleaseAllRemovesOnlyListedLockFilesAndTheList) {
  ASSERT_TRUE(lock_.LockAdd(settings_, Doc("a.vyp")));
  ASSERT_TRUE(lock_.LockAdd(settings_, Doc("b.yrv")));
  // An entry without ".lock" in it names no lock file and is never deleted.
  const QString plain = share_ + QStringLiteral("plain.vyp");
  // The file is created only so that the test can see it survives LockReleaseAll.
  QFile(plain).open(QIODevice::WriteOnly);
  std::vector<std::u16string> list = List();
  list.push_back(plain.toStdU16String());
  ASSERT_TRUE(CLockInfo::SaveLockList(settings_, list));

  CLockInfo::LockReleaseAll(settings_);
  EXPECT_FALSE(QFile::exists(share_ + QStringLiteral("a.vyp.lock")));
  EXPECT_FALSE(QFile::exists(share_ + QStringLiteral("b.yrv.lock")));
  EXPECT_TRUE(QFile::exists(plain));
  EXPECT_FALSE(QFile::exists(ListPath()));
}

TEST_F(LockInfoTest, DamagedListCountsAsEmpty) {
  // The cases are an empty file, cut-off XML and a different root element; each reads as an empty
  // list, and a later take still works and lists one entry.
  for (const char* text : {"", "<Files><File name=", "<Other><File name=\"x\"/></Other>"}) {
    QFile f(ListPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    EXPECT_TRUE(List().empty()) << text;
  }
  EXPECT_TRUE(lock_.LockAdd(settings_, Doc("p1.vyp")));
  EXPECT_EQ(List().size(), 1u);
}

TEST_F(LockInfoTest, EmptyUserNameGivesAnEmptyLockFile) {
  lock_.userName.clear();
  EXPECT_TRUE(lock_.LockAdd(settings_, Doc("e.vyp")));
  // An empty name writes a zero-byte lock file, which reads back as an empty user.
  EXPECT_EQ(ReadAll(share_ + QStringLiteral("e.vyp.lock")), QByteArray());
  EXPECT_EQ(CLockInfo::ReadLockUser((share_ + QStringLiteral("e.vyp.lock")).toStdU16String()), u"");
}

}  // namespace
}  // namespace sarn
