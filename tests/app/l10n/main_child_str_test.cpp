// The main window's and the canvas window's message tables: sampled ids in the
// three languages, exactly as the windows show them, spaces and line breaks included.

#include <gtest/gtest.h>

#include "app/l10n/child_str.h"
#include "app/l10n/main_str.h"
#include "engine/util/manga_string.h"

namespace sarn {
namespace {

// One sampled message id with its exact text in each language. ExpectTable picks the text by
// locale index 0, 1 and 2, so the fields must stay in the order japanese, english, chinese.
struct TMainChildCase {
  int id;
  const char16_t* japanese;
  const char16_t* english;
  const char16_t* chinese;
};

// Each case is checked under all three locales in turn, and the whole text is compared, so a stray
// space or line break fails. The failure message names the id and the locale index. The table is
// passed as a function so one helper serves both windows.
void ExpectTable(std::u16string (*table)(int), const TMainChildCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const TMainChildCase& c = cases[i];
    const char16_t* texts[] = {c.japanese, c.english, c.chinese};
    for (int locale = 0; locale < 3; ++locale) {
      SetSLocale(locale);
      EXPECT_EQ(table(c.id), texts[locale]) << "id " << c.id << " language " << locale;
    }
  }
  // The loop leaves the run in locale 2, so English is set back and later tests do not inherit the
  // last language checked.
  SetSLocale(kLocaleEnglish);
}

// Ids 7 and 11 are gaps that answer empty in every language. Ids -1 and 1000 lie outside the table
// and must also give an empty text rather than fail.
TEST(MainChildStr, MainWindowTexts) {
  const TMainChildCase cases[] = {
      {4, u"ウィンドウを一時的に隠す(&T)", u"Hide Windows Temporary", u"隐藏面板(&T)"},
      {6, u"ファイルは他のユーザーにロックされています。\n作業を続けますか？",
       u"The file is locked by other user. \n Continue?", u"文件被其他用户锁定了。\n您确定要继续吗?"},
      {7, u"", u"", u""},
      {11, u"", u"", u""},
      {21, u"色情報を無視しますか？ (省メモリ化)\n\n白が透明として扱われます",
       u"Ignore the color information? (memory saving mode)\n\n White will be treated as transparent.",
       u"确定要忽略颜色信息吗?(节省内存模式)\n\n白色将被当初透明"},
      {23, u"タブレットは接続されていません (Wintab)", u"Pen Tablet is not connected (Wintab)",
       u"未连接数位板(Wintab)"},
      {31, u"背景", u"Background", u"背景"},
      {33, u"既に開いていますがよろしいですか？", u"It is alreay opened. Proceed?", u"已经被打开，确定要继续?"},
      {37, u"Ctrl+レイヤー", u"Ctrl+Layer", u"Ctrl+图层"},
      {42, u"XML パートが見つかりません", u"XML part not found", u"找不到 XML 部件"},
      {46, u"ファイルの保存に失敗しました\n\n(別名で保存できる可能性があります)", u"Failed to save the file",
       u"未能保存文件\n\n(可尝试用另存为)"},
      {47, u"言語を切り替えるため、アプリケーションを一旦終了します。終了後、アプリケーションを立ち上げ直してください。",
       u"In order to update the language setting, the program will be closed.  Please restart the program after "
       u"closing.",
       u"为了转换语言，需先关闭应用软件。结束后，请重新启动应用软件"},
      {-1, u"", u"", u""},
      {1000, u"", u"", u""},
  };
  // std::size counts the array, so a case can be added without touching a count.
  ExpectTable(MainStr, cases, std::size(cases));
}

// Ids 10 and 20 share one text, so the table is not assumed to hold each text once. Ids 8 and 38
// answer empty in all three languages.
TEST(MainChildStr, CanvasWindowTexts) {
  const TMainChildCase cases[] = {
      {0, u"ラスタライズ用のメモリが足りません", u"Insufficient memory to rasterize.", u"内存不足以处理栅格化"},
      {3, u"バックアップに失敗しました\n\n- ディスク容量が不足している\n- ディスクが書き込み禁止になっている\n\n可能性があります",
       u"Failed to backup.\n\nDisk capacity may be insufficient, or a disk may be write-protected.",
       u"未能备份，可能是\n\n- 磁盘空间不足\n- 磁盘禁止写入"},
      {6, u" (反転)", u" (Invert)", u" (翻转)"},
      {8, u"", u"", u""},
      {10, u"スナップしない", u"Snap Off", u"关闭对齐"},
      {20, u"スナップしない", u"Snap Off", u"关闭对齐"},
      {23, u"ルーラーでスナップ (mm)", u"Ruler Snap (mm)", u"对齐到标尺(mm)"},
      {30, u"選択領域の回転・拡縮・移動 (頂点をCtrl ドラッグで自由変形)",
       u"Transform Image (Apply Free Transform by moving a vertex while holding down the Ctrl key.)",
       u"旋转、缩放和移动选区图像(按住 Ctrl 并拖动顶点可自由变换)"},
      {36, u"バイリニア (滑らか)", u"Bilinear (Smooth)", u"两次线性 (平滑)"},
      {37, u"バイキュービック (シャープ)", u"Bicubic (Sharp)", u"两次立方 (锐利)"},
      {38, u"", u"", u""},
  };
  ExpectTable(ChildStr, cases, std::size(cases));
}

}  // namespace
}  // namespace sarn
