/*
 * Looks up a tool's display name by tool number 0 to 25 in the current UI language. ToolbarStr
 * hands three id-to-text lists to TextOfLocale, which picks one by SLocale() and searches it by
 * id, so the order of entries does not matter.
 */
#include "app/l10n/toolbar_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"ブラシ"},       {1, u"消しゴム"},         {2, u"ドットブラシ"},      {3, u"スタンプ"},
    {4, u"矩形描画"},     {5, u"楕円描画"},         {6, u"多角形描画"},        {7, u"ライン描画"},
    {8, u"フレーム描画"}, {9, u"矩形フレーム描画"}, {10, u"オブジェクト操作"}, {11, u"フレーム分割"},
    {12, u"塗りつぶし"},  {13, u"グラデーション"},  {14, u"テキスト"},         {15, u"移動"},
    {16, u"矩形選択"},    {17, u"楕円選択"},        {18, u"多角形選択"},       {19, u"投げなわ選択"},
    {20, u"自動選択"},    {21, u"選択ペン"},        {22, u"スポイト"},         {23, u"定規"},
    {24, u"手のひら"},    {25, u"手のひら (回転)"},
};

// Worked case: in English, ToolbarStr(25) returns "Hand (Rotation)", while ToolbarStr(26) matches
// no entry and returns an empty string.
const TText kEnglish[] = {
    {0, u"Brush"},           {1, u"Eraser"},           {2, u"Dot"},
    {3, u"Stamp"},           {4, u"Fill Rect"},        {5, u"Fill Ellipse"},
    {6, u"Fill Polygon"},    {7, u"Fill Line"},        {8, u"Fill Frame"},
    {9, u"Fill Frame Rect"}, {10, u"Object"},          {11, u"Divide Frame"},
    {12, u"Bucket"},         {13, u"Gradient"},        {14, u"Text"},
    {15, u"Move"},           {16, u"Select Rect"},     {17, u"Select Ellipse"},
    {18, u"Select Polygon"}, {19, u"Lasso"},           {20, u"Select Auto"},
    {21, u"Select Pen"},     {22, u"Eyedropper"},      {23, u"Ruler"},
    {24, u"Hand"},           {25, u"Hand (Rotation)"},
};

// Every id from 0 to 25 appears once in each of the three lists, so each tool has a name in every
// supported language.
const TText kChinese[] = {
    {0, u"画笔"},        {1, u"橡皮擦"},     {2, u"点线"},      {3, u"图章"},        {4, u"矩形填充"},
    {5, u"椭圆填充"},    {6, u"多边形填充"}, {7, u"折线"},      {8, u"格子"},        {9, u"矩形格子"},
    {10, u"对象操作"},   {11, u"分割格子"},  {12, u"填充"},     {13, u"渐变"},       {14, u"文本"},
    {15, u"移动"},       {16, u"矩形选框"},  {17, u"椭圆选框"}, {18, u"多边形选框"}, {19, u"套索"},
    {20, u"魔棒"},       {21, u"选择笔"},    {22, u"吸管"},     {23, u"标尺"},       {24, u"抓手"},
    {25, u"抓手(旋转)"},
};

}  // namespace

// Builds a new std::u16string from the matched entry on each call; an unknown locale index also
// gives an empty string.
std::u16string ToolbarStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
