/*
 * Keeps the preferences dialog's nine texts, ids 0 to 8, in three TText tables whose rows match id
 * by id. EnvStr returns the id's text from the table that TextOfLocale chooses for the current UI
 * language.
 */
#include "app/l10n/env_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

// Id 2 names the saved file as filename_t.png in every language, so the _t suffix the user sees is
// fixed text.
const TText kJapanese[] = {
    {0, u"フォルダ名が不適切です"},
    {1, u"フォルダを作成し、そこに保存します"},
    {2, u"ファイル名_t.png として保存します"},
    {3, u"現在のブラシ設定のまま消しゴムモード"},
    {4, u"一時的に消しゴムツールに切り替える"},
    {5, u"固定ズーム"},
    {6, u"スムーズズーム"},
    {7, u"上下にドラッグ"},
    {8, u"左右にドラッグ"},
};
const TText kEnglish[] = {
    {0, u"The folder name is inappropriate."},
    {1, u"Create a folder to save a file."},
    {2, u"Save a file as filename_t.png."},
    {3, u"Eraser (Use current brush setting)"},
    {4, u"Switch to the Eraser Tool"},
    {5, u"Constant Zoom"},
    {6, u"Smooth Zoom"},
    {7, u"Up/Down Drag"},
    {8, u"Left/Right Drag"},
};
const TText kChinese[] = {
    {0, u"不当的文件夹名称"},
    {1, u"将保存于新建的文件夹内"},
    {2, u"以文件名_t.png 保存"},
    {3, u"用当前的画笔设置切换到橡皮擦模式"},
    {4, u"暂时切换到橡皮擦工具"},
    {5, u"固定缩放"},
    {6, u"平滑缩放"},
    {7, u"上下拖动"},
    {8, u"左右拖动"},
};

}  // namespace

std::u16string EnvStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
