/*
 * Holds three sets of three-language TText tables, one set for each lookup. BrushStr reads the
 * brush and pattern palette's texts, BrushDesignStr the design dialog's brush kinds, and
 * BrushControlStr the control window's status texts. Each function hands its Japanese, English and
 * Chinese tables with the id to TextOfLocale, which picks one by the current UI language. Within a
 * set the three tables list the same ids, so a text that exists in one language exists in all
 * three.
 */
#include "app/l10n/brush_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

// Ids 13 and 25 to 29 have no row in any language, so BrushStr gives them empty. Ids 0 to 8 are
// brush names, 9 to 24 are questions, messages and captions, and 30 to 40 are further brush names.
const TText kBrushJapanese[] = {
    {0, u"ペン"},
    {1, u"ペン（入り抜き）"},
    {2, u"鉛筆"},
    {3, u"エアブラシ"},
    {4, u"水彩"},
    {5, u"ふちペン"},
    {6, u"ぼかし"},
    {7, u"指先"},
    {8, u"消しゴム"},
    {9, u"広い範囲に貼り付けますか？"},
    {10, u"ブラシを削除しますか？"},
    {11, u"同じ名前のファイルがあります。"},
    {12, u"スクリプトが正しく動作しません。"},
    {14, u"ファイル名が存在します。"},
    {15, u"ブラシスクリプト (*.bs)|*.bs"},
    {16, u"ブラシ画像 (*.bmp;*.png;*.jpg;*.vyp)|*.bmp;*.png;*.jpg;*.jpeg;*.vyp"},
    {17, u"ブラシ"},
    {18, u"パターン"},
    {19, u"ファイル名が重複しているため追加できません"},
    {20, u"対応していないファイル形式です。"},
    {21, u"パターンを削除しますか？"},
    {22, u"パターンの形式"},
    {23, u"グループ"},
    {24, u"画像サイズが大きすぎます"},
    {30, u"ビチュ"},
    {31, u"ふわふわ"},
    {32, u"カケアミ"},
    {33, u"マーカー"},
    {34, u"おさげ"},
    {35, u"水玉"},
    {36, u"海藻"},
    {37, u"対称回転"},
    {38, u"対称回転2"},
    {39, u"左右対称"},
    {40, u"トゲ"},
};

// Matches the Japanese table id by id. Ids 15 and 16 are open-dialog filters: the text before '|'
// is shown and the text after it holds the patterns. The pattern of 16 also takes *.jpeg, though
// its description does not name it.
const TText kBrushEnglish[] = {
    {0, u"Pen"},
    {1, u"Pen (FadeIn/Out)"},
    {2, u"Pencil"},
    {3, u"Airbrush"},
    {4, u"Watercolor"},
    {5, u"EdgePen"},
    {6, u"Blur"},
    {7, u"Smudge"},
    {8, u"Eraser"},
    {9, u"Proceed to paste in a large range?"},
    {10, u"Proceed to delete the brush?"},
    {11, u"The same file name exists."},
    {12, u"The script does not perform properly."},
    {14, u"The file name exists."},
    {15, u"Brush Scrpt (*.bs)|*.bs"},
    {16, u"Brush Image (*.bmp;*.png;*.jpg;*.vyp)|*.bmp;*.png;*.jpg;*.jpeg;*.vyp"},
    {17, u"Brush"},
    {18, u"Pattern"},
    {19, u"Because the file name is duplicated, it can not be added"},
    {20, u"Unsupported file format."},
    {21, u"Delete the pattern?"},
    {22, u"Pattern Format"},
    {23, u"Group"},
    {24, u"Image size is too large"},
    {30, u"Bichu"},
    {31, u"Fluffy"},
    {32, u"Kakeami"},
    {33, u"Marker"},
    {34, u"Osage"},
    {35, u"Polka dot"},
    {36, u"Seaweed"},
    {37, u"Symmetry Rot"},
    {38, u"Symmetry Rot 2"},
    {39, u"Symmetry"},
    {40, u"Thorn"},
};

// In this table, id 30 keeps the same Latin spelling as in the English table.
const TText kBrushChinese[] = {
    {0, u"钢笔"},
    {1, u"钢笔（入笔/收笔）"},
    {2, u"铅笔"},
    {3, u"喷枪"},
    {4, u"水彩"},
    {5, u"描边笔"},
    {6, u"模糊"},
    {7, u"涂抹"},
    {8, u"橡皮擦"},
    {9, u"要在大范围内粘贴吗？"},
    {10, u"要删除笔刷吗？"},
    {11, u"存在同名文件。"},
    {12, u"脚本无法正常运行。"},
    {14, u"文件名已存在。"},
    {15, u"笔刷脚本 (*.bs)|*.bs"},
    {16, u"笔刷图像 (*.bmp;*.png;*.jpg;*.vyp)|*.bmp;*.png;*.jpg;*.jpeg;*.vyp"},
    {17, u"笔刷"},
    {18, u"图案"},
    {19, u"文件名重复，无法添加"},
    {20, u"不支持的文件格式。"},
    {21, u"要删除图案吗？"},
    {22, u"图案格式"},
    {23, u"组"},
    {24, u"图像尺寸过大"},
    {30, u"Bichu"},
    {31, u"蓬松"},
    {32, u"交叉网线"},
    {33, u"马克笔"},
    {34, u"辫子"},
    {35, u"圆点"},
    {36, u"海藻"},
    {37, u"对称旋转"},
    {38, u"对称旋转 2"},
    {39, u"对称"},
    {40, u"荆棘"},
};

// Read only by BrushDesignStr below. Id 11 is the note for a missing brush file; the rest are
// brush kinds.
const TText kDesignJapanese[] = {
    {0, u"ペン"},
    {1, u"消しゴム"},
    {2, u"水彩"},
    {3, u"エアブラシ"},
    {4, u"ふちペン"},
    {5, u"ぼかし"},
    {6, u"指先"},
    {7, u"ブラシスクリプト"},
    {8, u"ビットマップ"},
    {9, u"散布"},
    {10, u"散布水彩"},
    {11, u"ファイルが存在しません"},
    {12, u"ビットマップ水彩"},
    {13, u"パターン"},
};

const TText kDesignEnglish[] = {
    {0, u"Pen"},
    {1, u"Eraser"},
    {2, u"Watercolor"},
    {3, u"Airbrush"},
    {4, u"Edge Pen"},
    {5, u"Blur"},
    {6, u"Smudge"},
    {7, u"Brush Script"},
    {8, u"Bitmap"},
    {9, u"Scatter"},
    {10, u"Scatter Watercolor"},
    {11, u"File not found"},
    {12, u"Bitmap Watercolor"},
    {13, u"Pattern"},
};

const TText kDesignChinese[] = {
    {0, u"钢笔"},      {1, u"橡皮擦"},      {2, u"水彩"},      {3, u"喷枪"},  {4, u"描边笔"},
    {5, u"模糊"},      {6, u"涂抹"},        {7, u"笔刷脚本"},  {8, u"位图"},  {9, u"散布"},
    {10, u"散布水彩"}, {11, u"文件不存在"}, {12, u"位图水彩"}, {13, u"图案"},
};

// Read only by BrushControlStr. Id 0 is the reset notice, 1 and 5 are the hints, and 2 to 4 are
// the labels of diameter, minimum width and opacity.
const TText kControlJapanese[] = {
    {0, u"サイズをリセットしました"},
    {1, u"クリックでサイズのリセット"},
    {2, u"直径"},
    {3, u"最小径"},
    {4, u"不透明度"},
    {5, u"クリックでサイズ一覧の表示"},
};

const TText kControlEnglish[] = {
    {0, u"Size has been reset"},
    {1, u"Click to reset size"},
    {2, u"Diameter"},
    {3, u"Min Width"},
    {4, u"Opacity"},
    {5, u"Click to show size list"},
};

const TText kControlChinese[] = {
    {0, u"尺寸已重置"}, {1, u"单击以重置尺寸"}, {2, u"直径"},
    {3, u"最小宽度"},   {4, u"不透明度"},       {5, u"单击以显示尺寸列表"},
};

}  // namespace

// The three functions make the same call, and only the table set differs. The ids mean different
// things in each set: id 0 is "Pen" here and in the design set, but the reset notice in the
// control set.
std::u16string BrushStr(int id) { return TextOfLocale(kBrushJapanese, kBrushEnglish, kBrushChinese, id); }

std::u16string BrushDesignStr(int id) {
  return TextOfLocale(kDesignJapanese, kDesignEnglish, kDesignChinese, id);
}

std::u16string BrushControlStr(int id) {
  return TextOfLocale(kControlJapanese, kControlEnglish, kControlChinese, id);
}

}  // namespace sarn
