/*
 * Serves the engine's fixed UI messages from a table of 112 rows, one per numeric id, each holding
 * Japanese, English and Simplified Chinese text. Row bounds-checks an id, the S_JPN, S_EN and S_CH
 * accessors copy one column out, and S picks the column by the process-wide language index before
 * passing the text through SReplace. SReplace fills "%0", "%1" and "%2" from the three parameter
 * slots that SParam sets. The slots keep their contents across calls, so a caller sets them before
 * calling S for a message that has markers.
 */
#include "engine/util/manga_string.h"

#include <cstddef>
#include <utility>

namespace sarn {
namespace {

// One row per message id: Japanese, English, Simplified Chinese.
struct TMessageRow {
  // Null-terminated UTF-16 literal with static storage; the accessors copy it into a new
  // std::u16string, so no caller holds a pointer into the table.
  const char16_t* jpn;
  // Chosen by S when the language index is 1.
  const char16_t* en;
  // Chosen by S when the language index is 2.
  const char16_t* ch;
};

// Indexed directly by the id, so the row position is the id, as the comment above each row gives
// it. Several ids carry identical text (22 and 85, 25 and 44, 27 and 47), so callers select by id,
// not by text.
constexpr TMessageRow kMessages[kMangaStringCount] = {
    // 0
    {u"不透明度を維持しますか？",
     u"Keep the opacity?",
     u"确定要保持不透明度吗?"},
    // 1
    {u"ウィンドウの位置を初期化しますか？",
     u"Initialize the window position?",
     u"确定要初始化窗口位置吗?"},
    // 2
    {u"編集中...",
     u"Editing...",
     u"正在编辑..."},
    // 3
    {u"キーが押されています",
     u"key is being pressed.",
     u"键已被按下"},
    // 4
    {u"%0のコピー",
     u"Copy of %0",
     u"%0 副本"},
    // 5
    {u"のコピー",
     u"Copy of",
     u"副本"},
    // 6
    {u"画像サイズの変更",
     u"Change Canvas Size",
     u"更改画布尺寸"},
    // 7
    {u"画像解像度の変更",
     u"Change Image Size",
     u"更改图像尺寸"},
    // 8
    {u"レイヤーの拡大縮小",
     u"Scale Layer Size",
     u"缩放图层"},
    // 9
    {u"塗りつぶし",
     u"Fill",
     u"填充"},
    // 10
    {u"選択",
     u"Select",
     u"选择"},
    // 11
    {u"矩形",
     u"Rect",
     u"矩形"},
    // 12
    {u"矩形 (角丸)",
     u"Rect (Round)",
     u"圆角矩形"},
    // 13
    {u"楕円",
     u"Ellipse",
     u"椭圆"},
    // 14
    {u"多角形",
     u"Polygon",
     u"多边形"},
    // 15
    {u"ライン",
     u"Line",
     u"折线"},
    // 16
    {u"バケツ",
     u"Bucket",
     u"油漆桶"},
    // 17
    {u"ストローク",
     u"Stroke",
     u"笔画"},
    // 18
    {u"画像",
     u"Image",
     u"图像"},
    // 19
    {u"フレーム",
     u"Frame",
     u"格子"},
    // 20
    {u"矩形フレーム",
     u"Frame Rect",
     u"矩形格子"},
    // 21
    {u"漫画補助線",
     u"Comic Guide",
     u"漫画辅助线"},
    // 22
    {u"3Dパース",
     u"3D Perspective",
     u"3D 透视"},
    // 23
    {u"位置",
     u"Position",
     u"位置"},
    // 24
    {u"貼り付け",
     u"Paste",
     u"粘贴"},
    // 25
    {u"範囲",
     u"Range",
     u"范围"},
    // 26
    {u"サイズ",
     u"Size",
     u"大小"},
    // 27
    {u"度",
     u"deg",
     u"度"},
    // 28
    {u"レイヤー",
     u"Layer",
     u"图层"},
    // 29
    {u"フォルダー",
     u"Folder",
     u"文件夹"},
    // 30
    {u"存在しないフォントのため、編集するとスタイルが崩れる可能性がありますが、宜しいですか？",
     u"The font used in the document does not exist in the program.  If you edit it, the font style may corrupt. Do you want to proceed?",
     u"文档中使用了本地不存在的字体。继续编辑有可能会损坏样式，您确定要继续吗?"},
    // 31
    {u"選択領域の拡張",
     u"Expand Selection",
     u"扩展选区"},
    // 32
    {u"選択領域の収縮",
     u"Contract Selection",
     u"收缩选区"},
    // 33
    {u"選択範囲をガウスぼかし",
     u"Gaussian Blur to Selection",
     u"将选区高斯模糊"},
    // 34
    {u"選択境界を描画",
     u"Draw Selection Outline ",
     u"描边选区 "},
    // 35
    {u"画像領域の拡張",
     u"Expand Image Area",
     u"扩展图像区域"},
    // 36
    {u"画像領域の収縮",
     u"Contract Image Area",
     u"收缩图像区域"},
    // 37
    {u"拡大処理をしますが宜しいですか？",
     u"Proceed to expand?",
     u"确定要扩展画布吗?"},
    // 38
    {u"幅",
     u"Width",
     u"宽度"},
    // 39
    {u"頂点",
     u"Vertex",
     u"顶点"},
    // 40
    {u"テキスト",
     u"Text",
     u"文本"},
    // 41
    {u"テキスト (AA)",
     u"Text (AA)",
     u"文本(AA)"},
    // 42
    {u"二値化設定",
     u"Binarization Setting",
     u"二值化设置"},
    // 43
    {u"移動量",
     u"Move Distance",
     u"移动量"},
    // 44
    {u"範囲",
     u"Range",
     u"范围"},
    // 45
    {u"距離",
     u"Distance",
     u"距离"},
    // 46
    {u"角度",
     u"Angle",
     u"角度"},
    // 47
    {u"度",
     u"deg",
     u"度"},
    // 48
    {u"統合色RGB",
     u"Merged RGB Color",
     u"图像颜色 RGB"},
    // 49
    {u"32bppレイヤー RGB/A",
     u"32bpp Layer RGB/A",
     u"32bpp 图层 RGB/A"},
    // 50
    {u"8bppレイヤー 濃度",
     u"8bpp Layer Density",
     u"8bpp 图层 浓度"},
    // 51
    {u"1bppレイヤー 濃度",
     u"1bpp Layer Density",
     u"1bpp 图层 浓度"},
    // 52
    {u"画素をクリックでレイヤー選択",
     u"Select a layer by clicking on a visible pixel",
     u"点击像素可选择图层"},
    // 53
    {u"+Shiftで追加、+Ctrlで削除",
     u"Add with holding down Shift, Delete with holding down Ctrl",
     u"按住 Shift 添加，按住 Ctrl 删除"},
    // 54
    {u"[回転表示中] 無変換キー、または回転操作時のダブルクリックで回転表示の解除",
     u"[While Displaying the Rotation] Release the rotation display by double-click. ",
     u"[现已旋转视图] 用旋转工具双击可取消旋转 "},
    // 55
    {u"ドラッグしないでボタン離すとブラシサイズをリセット",
     u"Reset the brush size by releasing a button without dragging",
     u"未进行拖动就松开按键可重置画笔大小"},
    // 56
    {u"+Shiftで移動方向制限。選択範囲内なら部分移動、+Ctrlでコピー。",
     u"Restrict the move direction by holding down the Shift key.  Partial move within the selected area, Copy with the Ctrl key.",
     u"按住 Shift 限制移动方向。在选区内开始移动可只移动选区内容，按住 Ctrl 可复制"},
    // 57
    {u"Shift＋クリックで直線描画、Ctrl＋Alt＋ドラッグでブラシサイズ変更",
     u"Draw a straight line by holding down Shift, Change a brush size by holding down Ctrl, Alt, and drag",
     u"Shift＋单击可绘制直线，Ctrl＋Alt＋拖动可更改画笔大小"},
    // 58
    {u"Alt＋クリックで参照元取得",
     u"Obtain the reference source by Alt+Click",
     u"Alt＋单击可获得取样源"},
    // 59
    {u"レイヤーがロックされているので編集できません",
     u"Cannot edit because the layer is locked",
     u"无法编辑，图层已被锁定"},
    // 60
    {u"テキストはベクターレイヤーに追加できます",
     u"Text can be added to a vector layer.",
     u"只能在矢量图层中添加文本"},
    // 61
    {u"分割ツールはベクターレイヤーに使用します",
     u"Split tool is available for a vector layer.",
     u"分割工具只可用于矢量图层"},
    // 62
    {u"4点クリックで消失点を指定",
     u"Determine a vanishing point with 4-point click",
     u"单击四个点来指定消失点"},
    // 63
    {u"Ctrl＋ドラッグで楕円スナップ作成",
     u"Create ellipse snap by Ctrl + drag",
     u"Ctrl＋拖动可创建椭圆尺子"},
    // 64
    {u"Ctrl キーを押しながらで、15度刻みの回転",
     u"Rotate every 15 degrees by holding down the Ctrl key.",
     u"按住 Ctrl 可按 15 度的增量旋转"},
    // 65
    {u"Ctrl＋ドラッグでスナップ頂点の移動、右クリックからスナップ設定",
     u"Move snap vertex by Ctrl + drag",
     u"Ctrl＋拖动可移动尺子的顶点，右键单击可设置尺子"},
    // 66
    {u"[ふちペン] Ctrlキーを押しながらでエッジを保持して描画",
     u"[Edge Pen] Draw with an edge by holding down the Ctrl key.",
     u"[描边笔] 按住 Ctrl 可保持边线地进行绘画"},
    // 67
    {u"[ふちペン] 不透明ブラシの場合、エッジを保持して描画できます",
     u"[Edge Pen] Opaque brush enables you to draw with an edge.",
     u"[描边笔] 使用不透明画笔时，可保持边线地进行绘画"},
    // 68
    {u"Ctrl+クリックで基点指定",
     u"Ctrl+Click to set base point",
     u"Ctrl+单击设置基点"},
    // 69
    {u"+Shiftで縦横に移動方向制限",
     u"Restrict the move direction with the Shift key",
     u"按住 Shift 将移动限制为纵横方向"},
    // 70
    {u"[保護] 黒い部分の塗りつぶしは保護されています (Ctrlキーで一時的に無効)",
     u"[Protection] An area filled with black is protected. (Temporarily invalid with the Ctrl key)",
     u"[保护] 禁止对黑色区域进行填充(按住 Ctrl 可暂时禁用)"},
    // 71
    {u"+Shiftで水平・垂直に操作",
     u"Move Horizontally/Perpendicularly by holding down Shift",
     u"按住 Shift 可在水平/垂直上移动"},
    // 72
    {u"+Shiftで頂点追加、+Ctrlで頂点削除、Ctrl+Alt+左右ドラッグで太さ調整",
     u"Add a vertex with the Shift key, Delete a vertex with the Ctrl key, Adjust a thickness with Ctrl+Alt+drag right/left",
     u"按住 Shift 添加顶点，按住 Ctrl 删除顶点，Ctrl+Alt+左右拖动可调整粗细"},
    // 73
    {u"頂点間をクリックで頂点追加",
     u"Click between vertexes to add a vertex",
     u"在顶点之间单击可添加顶点"},
    // 74
    {u"頂点をクリックで頂点削除",
     u"Click a vertex to delete",
     u"单击顶点可删除顶点"},
    // 75
    {u"ドラッグで線の変形",
     u"Drag to transform a line",
     u"拖动可变形线条"},
    // 76
    {u"頂点を左右ドラッグで太さの調整",
     u"Drag a vertex to adjust a thickness ",
     u"向左右拖动顶点可调整粗细 "},
    // 77
    {u"回転表示中はオブジェクト操作できません",
     u"Cannot to control an object while displaying the rotation.",
     u"无法在旋转视图时操作对象"},
    // 78
    {u"ドラッグで分割、+Ctrlでマージンなしで分割、+Shiftで自由な角度",
     u"Drag to split, Split without margin with the Ctrl key, Free angle with the Shift key",
     u"拖动可分割，按住 Ctrl 可无边距分割，按住 Shift 可任意角度分割"},
    // 79
    {u"クリックで拡大、",
     u"Click to ZoomIn, ",
     u"单击放大, "},
    // 80
    {u"クリックで縮小、",
     u"Click to ZoomOut, ",
     u"单击缩小, "},
    // 81
    {u"上下ドラッグで拡大/縮小",
     u"Upper/Lower drag to ZoomIn/Out",
     u"上下拖动可放大/缩小"},
    // 82
    {u"左右ドラッグで拡大/縮小",
     u"Left/Right drag to ZoomIn/Out",
     u"左右拖动可放大/缩小"},
    // 83
    {u"平行線",
     u"Parallel",
     u"平行线"},
    // 84
    {u"縦横",
     u"Crisscross",
     u"纵横"},
    // 85
    {u"3Dパース",
     u"3D Perspective",
     u"3D 透视"},
    // 86
    {u"放射状",
     u"Radial",
     u"放射线"},
    // 87
    {u"同心円",
     u"Circle",
     u"同心圆"},
    // 88
    {u"曲線",
     u"Curve",
     u"曲线"},
    // 89
    {u"消失点",
     u"Vanishing Point",
     u"消失点"},
    // 90
    {u"グリッド",
     u"Grid",
     u"网格"},
    // 91
    {u"ルーラー(cm)",
     u"Ruler (cm)",
     u"标尺(cm)"},
    // 92
    {u"ルーラー(mm)",
     u"Ruler (mm)",
     u"标尺(mm)"},
    // 93
    {u"テキストオブジェクトの編集",
     u"Edit Text Object",
     u"编辑文字对象"},
    // 94
    {u"テキストオブジェクトの追加",
     u"Add Text Object",
     u"添加文本对象"},
    // 95
    {u"テキストオブジェクトの編集 (複数設定)",
     u"Edit Text Objects",
     u"编辑多个文字对象"},
    // 96
    {u"残り %0 秒",
     u"Remaining %0 seconds",
     u"剩余 %0 秒"},
    // 97
    {u"%0 秒経過",
     u"%0 seconds elapsed",
     u"经过 %0 秒"},
    // 98
    {u"通過",
     u"Through",
     u"穿透"},
    // 99
    {u"通常",
     u"Normal",
     u"正常"},
    // 100
    {u"乗算",
     u"Multiply",
     u"正片叠底"},
    // 101
    {u"加算・発光",
     u"Add/Emission",
     u"线性减淡/发光"},
    // 102
    {u"反転",
     u"Invert",
     u"反相"},
    // 103
    {u"オーバーレイ",
     u"Overlay",
     u"叠加"},
    // 104
    {u"スクリーン",
     u"Screen",
     u"滤色"},
    // 105
    {u"比較 (明)",
     u"Lighten",
     u"变亮"},
    // 106
    {u"比較 (暗)",
     u"Darken",
     u"变暗"},
    // 107
    {u"差の絶対値",
     u"Difference",
     u"差值"},
    // 108
    {u"覆い焼き",
     u"Dodge",
     u"减淡"},
    // 109
    {u"焼き込み",
     u"Burn",
     u"加深"},
    // 110
    {u"マスク",
     u"Mask",
     u"蒙版"},
    // 111
    {u"逆マスク",
     u"Mask (Invert)",
     u"反向蒙版"},
};

// The language index and the parameters are plain process-wide values; only the
// user-interface thread touches them.
int g_locale = 0;
// Slot i is what "%i" becomes in SReplace; a slot is empty until SParam sets it, so an unset
// marker is removed rather than left as "%0".
std::u16string g_params[3];

// The one bounds check shared by all three accessors, so each of them returns empty instead of
// reading past the table.
const TMessageRow* Row(TMangaString id) {
  // Compared as unsigned so that a negative id falls outside the table too.
  const auto index = static_cast<unsigned int>(id);
  // Example: id 112 and id -1 (4294967295 after the cast) both give nullptr, while id 111 gives
  // the last row.
  if (index >= static_cast<unsigned int>(kMangaStringCount)) return nullptr;
  return &kMessages[index];
}

}  // namespace

std::u16string S_JPN(TMangaString id) {
  const TMessageRow* row = Row(id);
  // No Japanese entry in the table is empty, so an empty result here means the id was out of
  // range.
  return row ? std::u16string(row->jpn) : std::u16string();
}

std::u16string S_EN(TMangaString id) {
  const TMessageRow* row = Row(id);
  return row ? std::u16string(row->en) : std::u16string();
}

std::u16string S_CH(TMangaString id) {
  const TMessageRow* row = Row(id);
  return row ? std::u16string(row->ch) : std::u16string();
}

// Starting from the Japanese text means a language whose column comes back empty still shows
// something.
std::u16string S(TMangaString id) {
  // Japanese is the fallback for every other language index.
  std::u16string text = S_JPN(id);
  if (g_locale == 1) {
    std::u16string en = S_EN(id);
    // The English column has no empty entries, so this test fails only for an out-of-range id,
    // where the Japanese text is empty too and S returns an empty string.
    if (!en.empty()) text = std::move(en);
  } else if (g_locale == 2) {
    std::u16string ch = S_CH(id);
    if (!ch.empty()) text = std::move(ch);
  }
  // Substitution runs on every message; texts without markers come back unchanged, and those with
  // markers take whatever SParam last stored, even from an earlier message.
  SReplace(text);
  return text;
}

// Typical use: SParam(0, name) and then S(TMangaString(4)) with the language index at 1 gives
// "Copy of name".
void SParam(int index, const std::u16string& text) {
  // A negative index wraps to a large unsigned value, so it fails the test below in the same way
  // as 3 or more.
  const auto slot = static_cast<unsigned int>(index);
  if (slot < 3u) g_params[slot] = text;
}

// Example with slot 0 holding "A": "%0 %0" becomes "A %0", "%5" stays "%5", and a lone "%" at the
// end is copied as it is.
void SReplace(std::u16string& text) {
  // One pass over the template, copying parameters in without looking at them again:
  // a parameter that holds "%1" (a layer name, say) stays as it is. Each marker is
  // filled at its first occurrence only.
  std::u16string out;
  // Reserving the template's size covers short or empty parameters without reallocating.
  out.reserve(text.size());
  bool filled[3] = {false, false, false};
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "%" in the last position has no digit after it and is copied literally.
    if (text[i] == u'%' && i + 1 < text.size()) {
      // The char16_t subtraction is done in int; a character below '0' gives a negative value that
      // the unsigned cast makes huge, so only '0', '1' and '2' pass the check below.
      const unsigned int slot = static_cast<unsigned int>(text[i + 1] - u'0');
      // A repeated marker finds its slot already filled and falls through, so its "%" and digit
      // are copied one character at a time.
      if (slot < 3u && !filled[slot]) {
        filled[slot] = true;
        out += g_params[slot];
        // Skips the digit as well as the "%", so "%%0" yields "%" followed by parameter 0.
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  // The template stays unchanged for the whole pass and is swapped for the result only at the end.
  text = std::move(out);
}

// Stored without validation; S treats any value other than 1 and 2 as Japanese.
void SetSLocale(int locale) { g_locale = locale; }

// Returns the value as stored, so after SetSLocale(7) this reports 7 while S shows Japanese.
int SLocale() { return g_locale; }

}  // namespace sarn
