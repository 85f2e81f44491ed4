/*
 * Keeps the tool options palette's list item texts in Japanese, English and Chinese TText tables
 * with the same ids. ControlStr looks the id up through TextOfLocale in the table of the current
 * UI language. By their texts, the ids fall into groups: 0 and 1 are stamp kinds, 2 to 4 are
 * edges, 5 and 6 are sample sources, 7 to 14 are gradient shapes, repeats and colours, and 20 to
 * 26 are drawing shapes. Ids 15 to 19 are absent and give empty.
 */
#include "app/l10n/control_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"コピー"},
    {1, u"パターン"},
    {2, u"ソリッド"},
    {3, u"なめらか"},
    {4, u"ディザ合成"},
    {5, u"統合画像"},
    {6, u"アクティブレイヤー"},
    {7, u"線形"},
    {8, u"円形"},
    {9, u"円形２"},
    {10, u"クランプ"},
    {11, u"繰り返し"},
    {12, u"ミラー"},
    {13, u"前景～背景"},
    {14, u"前景色のみ"},
    {20, u"フリーハンド"},
    {21, u"直線"},
    {22, u"折れ線"},
    {23, u"多角形"},
    {24, u"矩形"},
    {25, u"楕円"},
    {26, u"曲線"},
};

const TText kEnglish[] = {
    {0, u"Copy"},      {1, u"Pattern"},      {2, u"Solid"},     {3, u"Soft"},           {4, u"Dither"},
    {5, u"Merged"},    {6, u"Active Layer"}, {7, u"Linear"},    {8, u"Circle"},         {9, u"Circle2"},
    {10, u"Clamp"},    {11, u"Repeat"},      {12, u"Mirror"},   {13, u"Fore/BG Color"}, {14, u"Fore Color"},
    {20, u"Freehand"}, {21, u"Line"},        {22, u"Polyline"}, {23, u"Polygon"},       {24, u"Rect"},
    {25, u"Ellipse"},  {26, u"Curve"},
};

const TText kChinese[] = {
    {0, u"仿制图章"}, {1, u"图案图章"},        {2, u"硬边"},      {3, u"柔和"},
    {4, u"仿色"},     {5, u"拼合图像"},        {6, u"当前图层"},  {7, u"线性"},
    {8, u"径向"},     {9, u"径向 2"},          {10, u"固定"},     {11, u"重复"},
    {12, u"镜像"},    {13, u"前景色～背景色"}, {14, u"仅前景色"}, {20, u"手绘"},
    {21, u"直线"},    {22, u"折线"},           {23, u"多边形"},   {24, u"矩形"},
    {25, u"椭圆"},    {26, u"曲线"},
};

}  // namespace

std::u16string ControlStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
