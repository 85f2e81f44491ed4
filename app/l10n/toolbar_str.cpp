#include "app/l10n/toolbar_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"ブラシ"},    {1, u"消しゴム"},         {2, u"ドット"},        {3, u"スタンプ"},
    {4, u"矩形塗り"},  {5, u"楕円塗り"},         {6, u"多角形塗り"},    {7, u"直線"},
    {8, u"コマ枠"},    {9, u"矩形コマ枠"},       {10, u"オブジェクト"}, {11, u"コマ分割"},
    {12, u"バケツ"},   {13, u"グラデーション"},  {14, u"テキスト"},     {15, u"移動"},
    {16, u"矩形選択"}, {17, u"楕円選択"},        {18, u"多角形選択"},   {19, u"投げ縄"},
    {20, u"自動選択"}, {21, u"選択ペン"},        {22, u"スポイト"},     {23, u"定規"},
    {24, u"手のひら"}, {25, u"手のひら (回転)"},
};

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

const TText kChinese[] = {
    {0, u"画笔"},         {1, u"橡皮擦"},     {2, u"点"},        {3, u"印章"},        {4, u"矩形填充"},
    {5, u"椭圆填充"},     {6, u"多边形填充"}, {7, u"直线"},      {8, u"画框"},        {9, u"矩形画框"},
    {10, u"对象"},        {11, u"分割画框"},  {12, u"油漆桶"},   {13, u"渐变"},       {14, u"文字"},
    {15, u"移动"},        {16, u"矩形选择"},  {17, u"椭圆选择"}, {18, u"多边形选择"}, {19, u"套索"},
    {20, u"自动选择"},    {21, u"选择笔"},    {22, u"吸管"},     {23, u"标尺"},       {24, u"抓手"},
    {25, u"抓手 (旋转)"},
};

const TText kCaption[] = {{0, u"ツール"}};
const TText kCaptionEnglish[] = {{0, u"Tools"}};
const TText kCaptionChinese[] = {{0, u"工具"}};

}  // namespace

std::u16string ToolbarStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

std::u16string TranslateToolCaption() { return TextOfLocale(kCaption, kCaptionEnglish, kCaptionChinese, 0); }

}  // namespace sarn
