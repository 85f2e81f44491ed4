#include <gtest/gtest.h>

#include <cstdlib>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>

#include "app/shell/about_box.h"
#include "app/shell/form_move.h"
#include "app/shell/form_move_item.h"
#include "app/shell/form_name.h"
#include "app/shell/form_tab.h"
#include "engine/util/manga_string.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

TEST(FormMove, TypedDistancesAreKeptInPixelsUnrounded) {
  test::App();
  TFormMove dialog;
  dialog.Reset(600);
  EXPECT_EQ(dialog.EditX->text(), QStringLiteral("0"));
  dialog.ComboBoxX->setCurrentIndex(1);  // cm
  dialog.sizeManager.OnSelectUnitX(dialog.dpi);
  dialog.EditX->setText(QStringLiteral("1"));
  dialog.sizeManager.OnWidthKeyUp(dialog.dpi);
  EXPECT_NEAR(dialog.DistanceX(), 600.0 / 2.54, 1e-9);
  dialog.EditY->setText(QStringLiteral("abc"));  // not a number: nothing changes
  dialog.sizeManager.OnHeightKeyUp(dialog.dpi);
  EXPECT_DOUBLE_EQ(dialog.DistanceY(), 0.0);
  dialog.EditY->setText(QStringLiteral("12"));
  dialog.sizeManager.OnHeightKeyUp(dialog.dpi);
  EXPECT_DOUBLE_EQ(dialog.DistanceY(), 12.0);
  // The next use starts at 0 again but keeps the units.
  dialog.Reset(350);
  EXPECT_DOUBLE_EQ(dialog.DistanceX(), 0.0);
  EXPECT_EQ(dialog.ComboBoxX->currentIndex(), 1);
  EXPECT_EQ(dialog.dpi, 350);
}

TEST(FormMoveItem, OkOnlyForAnotherDestination) {
  test::App();
  TFormMoveItem dialog;
  dialog.ComboBox->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
  dialog.currentIndex = 1;
  dialog.ComboBox->setCurrentIndex(1);
  dialog.UpdateControl();
  EXPECT_FALSE(dialog.BitBtnOk->isEnabled());
  dialog.ComboBox->setCurrentIndex(2);
  EXPECT_TRUE(dialog.BitBtnOk->isEnabled());
}

TEST(SmallDialogs, CaptionsAndControls) {
  test::App();
  // The design texts are Japanese; the translation pass gives the others. An earlier
  // run in this process may have left another language.
  SetSLocale(kLocaleJapanese);
  TFormName name;
  EXPECT_EQ(name.windowTitle(), QStringLiteral("名前の指定"));
  TFormTab tab;
  EXPECT_EQ(tab.windowTitle(), QStringLiteral("隠すウィンドウの設定"));
  EXPECT_EQ(tab.CheckBoxNavi->text(), QStringLiteral("ナビゲーター"));
  EXPECT_EQ(tab.CheckBoxAlign->text(), QStringLiteral("スナップ"));
  EXPECT_EQ(tab.CheckBoxUndo->text(), QStringLiteral("取り消し/やり直し"));
  TAboutBox about;
  EXPECT_EQ(about.StatusBar->currentMessage(), ProgramVersionText());
  EXPECT_FALSE(about.Image1->pixmap().isNull());
}

TEST(AboutBox, ShowsTheBuiltVersion) {
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^tavrik\\+ version \\d+(\\.\\d+)+$"))
                  .match(ProgramVersionText())
                  .hasMatch())
      << ProgramVersionText().toStdString();
}

TEST(AboutBox, NothingOverlaps) {
  test::App();
  // The picture: the title's band is clear of every frame line, inside the picture.
  const TAboutArtLayout art = AboutArtLayout();
  const QRect picture(0, 0, 300, 200);
  EXPECT_TRUE(picture.contains(art.titleBand));
  for (const QRect& panel : art.panels) {
    const int pen = art.frameWidth;
    const QRect outer = panel.adjusted(-pen, -pen, pen, pen);
    EXPECT_TRUE(picture.contains(outer));
    EXPECT_FALSE(outer.intersects(art.titleBand));
  }
  // The box: picture, address, button and version line side by side, none cut off.
  TAboutBox about;
  about.show();
  QApplication::processEvents();
  const QWidget* parts[] = {about.Image1, about.LabelURL, about.BitBtn1, about.StatusBar};
  for (const QWidget* a : parts) {
    EXPECT_TRUE(about.rect().contains(a->geometry())) << a->metaObject()->className();
    for (const QWidget* b : parts) {
      if (a == b) continue;
      EXPECT_FALSE(a->geometry().intersects(b->geometry()));
    }
  }
  EXPECT_GE(about.StatusBar->width(), about.StatusBar->fontMetrics().horizontalAdvance(ProgramVersionText()));
  EXPECT_EQ(about.Image1->size(), QSize(300, 200));
  // The picture as shown; TAVRIK_SHOT_DIR keeps it to be looked at.
  const QImage shot = about.grab().toImage();
  EXPECT_FALSE(shot.isNull());
  if (const char* dir = std::getenv("TAVRIK_SHOT_DIR"); dir && *dir)
    shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/about_box.png"));
}

}  // namespace
}  // namespace sarn
