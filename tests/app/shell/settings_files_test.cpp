// The main window's settings files over a run: files it cannot read are kept aside
// and reported once at start-up, a failed write at close is reported by name, and
// the save road takes its side-file options from the configuration at each save.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "app/canvas/mdi_child.h"
#include "app/shell/main_form.h"
#include "engine/document/manga_engine.h"
#include "engine/util/config_file.h"
#include "engine/util/manga_string.h"
#include "platform/dialog_services.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

QString SettingsDirOfRun() { return test::ConfigHome() + QStringLiteral("/tavrik++"); }
QString InSettings(const char* name) { return SettingsDirOfRun() + QLatin1Char('/') + QString::fromLatin1(name); }

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// The copies kept beside a settings file.
QStringList KeptCopies(const char* name) {
  return QDir(SettingsDirOfRun()).entryList({QString::fromLatin1(name) + QStringLiteral(".*-*")}, QDir::Files);
}

class SettingsFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    // The main window chooses the language of its run; the tests after these expect
    // the one they found.
    locale_ = SLocale();
    SetDialogServices(&dialogs_);
    QDir().mkpath(SettingsDirOfRun());
    RemoveSettings();
  }
  void TearDown() override {
    form_.reset();
    SetDialogServices(nullptr);
    SetSLocale(locale_);
    RemoveSettings();
  }
  static void RemoveSettings() {
    for (const char* name : {"config.xml", "label.xml", "shortcut.xml"}) {
      QFile::remove(InSettings(name));
      for (const QString& kept : KeptCopies(name)) QFile::remove(SettingsDirOfRun() + QLatin1Char('/') + kept);
    }
  }

  test::CRecordingDialogs dialogs_;
  std::unique_ptr<TMainForm> form_;
  int locale_ = 0;
};

TEST_F(SettingsFilesTest, UnreadableFilesAreKeptAsideAndReportedOnceThenReplaced) {
  const QByteArray cut =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n    <MainWindow>\n"
      "        <JpegQuality type=\"num\" value=\"61\" />\n        <Lang";
  const QByteArray foo = "<?xml version=\"1.0\"?>\n<Foo><Palette><A type=\"str\" value=\"x\"/></Palette></Foo>\n";
  const QByteArray junk = QByteArray("\x00\x01 shortcuts? no", 16);
  Write(InSettings("config.xml"), cut);
  Write(InSettings("label.xml"), foo);
  Write(InSettings("shortcut.xml"), junk);

  form_ = std::make_unique<TMainForm>();
  ASSERT_EQ(dialogs_.texts.size(), 1u);
  const QString message = QString::fromStdU16String(dialogs_.texts[0]);
  struct TKeptFile {
    const char* name;
    const QByteArray* bytes;
  } files[] = {{"config.xml", &cut}, {"label.xml", &foo}, {"shortcut.xml", &junk}};
  for (const TKeptFile& f : files) {
    const QStringList kept = KeptCopies(f.name);
    ASSERT_EQ(kept.size(), 1) << f.name;
    EXPECT_EQ(Bytes(SettingsDirOfRun() + QLatin1Char('/') + kept[0]), *f.bytes) << f.name;
    EXPECT_TRUE(message.contains(kept[0])) << message.toStdString();
  }
  // The run starts from what could be read and the defaults.
  EXPECT_EQ(form_->MainConfig.JpegQuality, 61);
  EXPECT_EQ(form_->MainConfig.PaletteLabel[1], u"A");
  EXPECT_EQ(form_->TavrikShortcut.GetShortcut(u"FileNew"), u"Ctrl+N");

  form_->close();
  form_.reset();
  EXPECT_EQ(dialogs_.texts.size(), 1u);
  // Written anew and readable; the kept copies are as they were.
  CConfigFile config;
  EXPECT_EQ(config.Load(InSettings("config.xml").toStdU16String()), TSettingsFileState::Read);
  CConfigFile label;
  EXPECT_EQ(label.Load(InSettings("label.xml").toStdU16String()), TSettingsFileState::Read);
  CTavrikShortcut shortcuts;
  EXPECT_EQ(shortcuts.Open(InSettings("shortcut.xml").toStdU16String()), TSettingsFileState::Read);
  for (const TKeptFile& f : files) EXPECT_EQ(KeptCopies(f.name).size(), 1) << f.name;

  // The next start has nothing to report.
  form_ = std::make_unique<TMainForm>();
  EXPECT_EQ(dialogs_.texts.size(), 1u);
  form_->close();
}

TEST_F(SettingsFilesTest, AFailedWriteAtCloseIsReportedByName) {
  form_ = std::make_unique<TMainForm>();
  ASSERT_TRUE(dialogs_.texts.empty());
  const QString unwritable = SettingsDirOfRun() + QStringLiteral("/no such folder/config.xml");
  form_->MainConfig.ConfigPath = unwritable.toStdU16String();
  form_->close();
  ASSERT_EQ(dialogs_.texts.size(), 1u);
  const QString message = QString::fromStdU16String(dialogs_.texts[0]);
  EXPECT_TRUE(message.contains(unwritable)) << message.toStdString();
  EXPECT_FALSE(message.contains(QStringLiteral("label.xml")));
}

TEST_F(SettingsFilesTest, TheSideFileOptionsActAtTheNextSave) {
  QTemporaryDir docs;
  form_ = std::make_unique<TMainForm>();
  TMDIChild* child = form_->CreateDocument(40, 30, 300, kLayer32bpp, false, TBpp32(), -1);
  ASSERT_NE(child, nullptr);
  const std::u16string path = docs.filePath(QStringLiteral("page.vyp")).toStdU16String();

  form_->MainConfig.ThumbSave = false;
  form_->MainConfig.AutoBackup = false;
  ASSERT_TRUE(form_->SaveChildAs(child, path));
  EXPECT_FALSE(QDir(docs.filePath(QStringLiteral("thumbs"))).exists());

  // Changed while the window is open: the next save follows.
  form_->MainConfig.ThumbSave = true;
  form_->MainConfig.ThumbFolderName = u"thumbs";
  form_->MainConfig.AutoBackup = true;
  form_->MainConfig.AutoBackupFolderName = u"older";
  ASSERT_TRUE(form_->SaveChildAs(child, path));
  EXPECT_EQ(QDir(docs.filePath(QStringLiteral("thumbs"))).entryList(QDir::Files).size(), 1);
  EXPECT_EQ(QDir(docs.filePath(QStringLiteral("older"))).entryList(QDir::Files).size(), 1);

  // A folder name that would leave the document's folder is not taken.
  form_->MainConfig.AutoBackupFolderName = u"../escape";
  ASSERT_TRUE(form_->SaveChildAs(child, path));
  EXPECT_FALSE(QDir(docs.filePath(QStringLiteral("../escape"))).exists());
  EXPECT_TRUE(dialogs_.texts.empty());

  form_->MDIArea()->closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  form_->close();
}

}  // namespace
}  // namespace sarn
