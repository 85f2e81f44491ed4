/*
 * Holds the main window's messages in three sparse tables keyed by id, with gaps such as 0 to 3
 * and 7 to 11 left out. MainStr reads the UI language from SLocale and looks the id up in the
 * matching table with TextOf. MainStrEnglish reads the English table whatever the language. The
 * language switch is written out here, so a language index outside the three cases yields an empty
 * string.
 */
#include "app/l10n/main_str.h"

#include "app/l10n/text_table.h"
#include "engine/util/manga_string.h"

namespace sarn {

namespace {

// Ids a table does not list stay empty in every language; no language falls back
// to another.
const TText kJapanese[] = {
    {4, u"ウィンドウを一時的に隠す(&T)"},
    {5, u"隠したウィンドウを戻す(&T)"},
    {6, u"ファイルは他のユーザーにロックされています。\n作業を続けますか？"},
    {12, u"見つからないページがありますが、続行しますか？"},
    {13, u"続行するとページのリンクが外されます"},
    {14, u"投稿用"},
    {15, u"同人誌用"},
    {16, u"投稿用 (見開き)"},
    {17, u"同人誌用 (見開き)"},
    {18, u"クリップボードから作成"},
    {19, u"未対応の色モードです"},
    {20, u"非対応の拡張子です"},
    {21, u"色情報を無視しますか？ (省メモリ化)\n\n白が透明として扱われます"},
    {22, u"タブレットを初期化しました"},
    {23, u"タブレットは接続されていません (Wintab)"},
    {24, u"タブレット情報"},
    {25, u"ペンが認識されていません"},
    {26, u"選択領域の画像変形(&T)"},
    {27, u"変形の適用(&T)"},
    {28, u"変形を適用しますか？"},
    {29, u"ウィンドウ位置を初期化しますか？"},
    {30, u"以下のフォントが存在しません"},
    {31, u"背景"},
    {32, u"ファイルが存在しません"},
    {33, u"既に開いていますがよろしいですか？"},
    {34, u"ファイルの読み込みに失敗しました"},
    {35, u"プロジェクトの新規作成"},
    {36, u"既存のプロジェクトがあるフォルダには作成できません"},
    {37, u"Ctrl+レイヤー"},
    {38, u"Ctrl+Shift+レイヤー"},
    {39, u"未設定"},
    {40, u"プロジェクト"},
    {41, u"画像ファイル"},
    {42, u"XML パートが見つかりません"},
    {43, u"BINARY パートが見つかりません"},
    {44, u"広範囲に処理しますが、よろしいですか？"},
    {45, u"ファイルが既に存在しています"},
    {46, u"ファイルの保存に失敗しました\n\n(別名で保存できる可能性があります)"},
    {47, u"言語を切り替えるため、アプリケーションを一旦終了します。終了後、アプリケーションを立ち上げ直してください。"},
};

// Ids must match those of kJapanese one for one. These English texts are also what MainStrEnglish
// returns.
const TText kEnglish[] = {
    {4, u"Hide Windows Temporary"},
    {5, u"Restore Hidden Windows"},
    {6, u"The file is locked by other user. \n Continue?"},
    {12, u"There is a page that cannot be found. Proceed anyway?"},
    {13, u"A link will be removed if you continue."},
    {14, u"Pro Manga"},
    {15, u"Doujin Manga"},
    {16, u"Pro Manga (2-Page Spread)"},
    {17, u"Doujin Manga (2-Page Spread)"},
    {18, u"From Clipboard"},
    {19, u"Unsupported color mode"},
    {20, u"Unsupported filename extension"},
    {21, u"Ignore the color information? (memory saving mode)\n\n White will be treated as transparent."},
    {22, u"Pen Tablet have been initialized"},
    {23, u"Pen Tablet is not connected (Wintab)"},
    {24, u"Pen Tablet Information"},
    {25, u"Pen is not recognized"},
    {26, u"&Transform selected image"},
    {27, u"Apply Transform"},
    {28, u"Apply Transform?"},
    {29, u"Are you sure you want to initialize the window position?"},
    {30, u"The following font does not exist"},
    {31, u"Background"},
    {32, u"File does not exist"},
    {33, u"It is alreay opened. Proceed?"},
    {34, u"Failed to read the file"},
    {35, u"New Project"},
    {36, u"Cannot be created in a folder that contains an existed project."},
    {37, u"Ctrl+Layer"},
    {38, u"Ctrl+Shift+Layer"},
    {39, u"No Settings"},
    {40, u"Project"},
    {41, u"Image File"},
    {42, u"XML part not found"},
    {43, u"BINARY part not found"},
    {44, u"Proceed to apply in a large range?"},
    {45, u"File is already exists"},
    {46, u"Failed to save the file"},
    {47, u"In order to update the language setting, the program will be closed.  Please restart the program after closing."},
};

// Id 46 carries the save-as hint here, as in Japanese, while the English text ends before it.
const TText kChinese[] = {
    {4, u"隐藏面板(&T)"},
    {5, u"显示面板(&T)"},
    {6, u"文件被其他用户锁定了。\n您确定要继续吗?"},
    {12, u"找不到一些页面，您确定要继续吗?"},
    {13, u"继续将移除这些页面的链接"},
    {14, u"投稿漫画"},
    {15, u"同人志漫画"},
    {16, u"投稿漫画(跨页)"},
    {17, u"同人志漫画(跨页)"},
    {18, u"从剪贴板创建"},
    {19, u"不支持的颜色模式"},
    {20, u"不支持的扩展名"},
    {21, u"确定要忽略颜色信息吗?(节省内存模式)\n\n白色将被当初透明"},
    {22, u"已初始化数位板"},
    {23, u"未连接数位板(Wintab)"},
    {24, u"数位板信息"},
    {25, u"无法识别笔"},
    {26, u"变换选区图像(&T)"},
    {27, u"应用变换(&T)"},
    {28, u"确定要应用变换吗?"},
    {29, u"确定要初始化面板位置吗?"},
    {30, u"找不到下列的字体"},
    {31, u"背景"},
    {32, u"文件不存在"},
    {33, u"已经被打开，确定要继续?"},
    {34, u"未能读取文件"},
    {35, u"新建项目"},
    {36, u"无法创建在现已存在项目的文件夹"},
    {37, u"Ctrl+图层"},
    {38, u"Ctrl+Shift+图层"},
    {39, u"未设置"},
    {40, u"项目"},
    {41, u"图像文件"},
    {42, u"找不到 XML 部件"},
    {43, u"找不到二进制部件"},
    {44, u"确定要应用到这么大的范围吗?"},
    {45, u"文件已存在"},
    {46, u"未能保存文件\n\n(可尝试用另存为)"},
    {47, u"为了转换语言，需先关闭应用软件。结束后，请重新启动应用软件"},
};

}  // namespace

// Skips SLocale, so it gives the English text even when the UI runs in Japanese or Chinese; for
// instance, id 31 gives Background in every language.
std::u16string MainStrEnglish(int id) { return TextOf(kEnglish, id); }

// Example: with SLocale at kLocaleChinese, MainStr(31) looks in kChinese and returns its entry,
// while MainStr(8) returns empty because no table lists id 8.
std::u16string MainStr(int id) {
  switch (SLocale()) {
    case kLocaleJapanese:
      return TextOf(kJapanese, id);
    case kLocaleEnglish:
      return TextOf(kEnglish, id);
    case kLocaleChinese:
      return TextOf(kChinese, id);
    // Any other locale value gets an empty string rather than the English text.
    default:
      return {};
  }
}

}  // namespace sarn
