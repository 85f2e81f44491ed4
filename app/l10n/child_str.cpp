/*
 * Keeps the canvas window's messages, menu items and transform dialog captions in Japanese,
 * English and Chinese TText tables, looked up by id. ChildStr passes all three tables to
 * TextOfLocale, which chooses one by the current UI language. ChildStrEnglish reads the English
 * table through TextOf whatever the language is. All three tables list the same ids: 0 to 6, then
 * 10 to 37, with 7 to 9 absent.
 */
#include "app/l10n/child_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

// Ids a table does not list stay empty in every language; no language falls back
// to another.
const TText kJapanese[] = {
    {0, u"ラスタライズ用のメモリが足りません"},
    {1, u"このファイル形式は上書き保存できません"},
    {2, u"レイヤー統合状態で保存されますがよろしいですか？"},
    {3, u"バックアップに失敗しました\n\n- ディスク容量が不足している\n- ディスクが書き込み禁止になっている\n\n可能性があります"},
    {4, u"保存に失敗しました\n\n- ディスク容量が不足している\n- ディスクが書き込み禁止になっている\n- ファイル名が不正である\n\n可能性があります"},
    {5, u"閉じる前に保存しますか？"},
    {6, u" (反転)"},
    {10, u"スナップしない"},
    {11, u"平行にスナップ"},
    {12, u"縦横にスナップ"},
    {13, u"消失点スナップ"},
    {14, u"放射状にスナップ"},
    {15, u"同心円にスナップ"},
    {16, u"曲線にスナップ"},
    {17, u"3Dパースにスナップ"},
    {18, u"スナップの方向を指定"},
    {19, u"スナップの中心をここに設定"},
    {20, u"スナップしない"},
    {21, u"グリッドでスナップ"},
    {22, u"ルーラーでスナップ (cm)"},
    {23, u"ルーラーでスナップ (mm)"},
    {24, u"曲線スナップの回転中心をここに設定"},
    {25, u"曲線スナップの回転中心を解除"},
    {26, u"曲線スナップの全長を固定"},
    {27, u"コマを横に分割"},
    {28, u"コマを縦に分割"},
    {29, u"コマを分割..."},
    {30, u"選択領域の回転・拡縮・移動 (頂点をCtrl ドラッグで自由変形)"},
    {31, u"パース補正"},
    {32, u"フィルタリング"},
    {33, u"適用"},
    {34, u"キャンセル"},
    {35, u"ニアレストネイバー"},
    {36, u"バイリニア (滑らか)"},
    {37, u"バイキュービック (シャープ)"},
};

// Ids 3 and 4 give their reasons in a single sentence here, while the Japanese and Chinese texts
// put each reason on its own line after \n.
const TText kEnglish[] = {
    {0, u"Insufficient memory to rasterize."},
    {1, u"This file format cannot be overwritten."},
    {2, u"Proceed to save a file with merged layers condition?"},
    {3, u"Failed to backup.\n\nDisk capacity may be insufficient, or a disk may be write-protected."},
    {4, u"Failed to save.\n\nDisk capacity may be insufficient, a disk may be write-protected, or a file name may be improper."},
    {5, u"Save before closing?"},
    {6, u" (Invert)"},
    {10, u"Snap Off"},
    {11, u"Parallel Snap"},
    {12, u"Crisscross Snap"},
    {13, u"Vanishing Point Snap"},
    {14, u"Radial Snap"},
    {15, u"Circle Snap"},
    {16, u"Curve Snap"},
    {17, u"3D Snap"},
    {18, u"Snap Direction"},
    {19, u"Set Snap Center"},
    {20, u"Snap Off"},
    {21, u"Grid Snap"},
    {22, u"Ruler Snap (cm)"},
    {23, u"Ruler Snap (mm)"},
    {24, u"Set Center of Curve Snap"},
    {25, u"Clear Center of Curve Snap"},
    {26, u"Fix Length of Curve Snap"},
    {27, u"Divide Frame Row"},
    {28, u"Divide Frame Column"},
    {29, u"Divide Frame..."},
    {30, u"Transform Image (Apply Free Transform by moving a vertex while holding down the Ctrl key.)"},
    {31, u"Perspective"},
    {32, u"Filtering"},
    {33, u"Apply"},
    {34, u"Cancel"},
    {35, u"Nearest neighbor"},
    {36, u"Bilinear (Smooth)"},
    {37, u"Bicubic (Sharp)"},
};

// Ids 10 and 20 carry the same text in every language because they open two separate groups, 10 to
// 19 and 20 to 26, so a caller must use the id from its own group.
const TText kChinese[] = {
    {0, u"内存不足以处理栅格化"},
    {1, u"无法覆盖保存该文件格式"},
    {2, u"确定要在保存之前合并图层吗?"},
    {3, u"未能备份，可能是\n\n- 磁盘空间不足\n- 磁盘禁止写入"},
    {4, u"未能保存，可能是\n\n- 磁盘空间不足\n- 磁盘禁止写入\n- 文件名错误"},
    {5, u"要在关闭之前保存吗?"},
    {6, u" (翻转)"},
    {10, u"关闭对齐"},
    {11, u"对齐到平行"},
    {12, u"对齐到纵横"},
    {13, u"对齐到消失点"},
    {14, u"对齐到放射线"},
    {15, u"对齐到同心圆"},
    {16, u"对齐到曲线"},
    {17, u"对齐到 3D 透视"},
    {18, u"指定对齐方向"},
    {19, u"设置对齐的中心点"},
    {20, u"关闭对齐"},
    {21, u"对齐到网格"},
    {22, u"对齐到标尺(cm)"},
    {23, u"对齐到标尺(mm)"},
    {24, u"将曲线尺的旋转中心设置于此"},
    {25, u"解除曲线尺的旋转中心"},
    {26, u"固定曲线尺的长度"},
    {27, u"横向分割格子"},
    {28, u"纵向分割格子"},
    {29, u"分割格子..."},
    {30, u"旋转、缩放和移动选区图像(按住 Ctrl 并拖动顶点可自由变换)"},
    {31, u"修正透视"},
    {32, u"筛选"},
    {33, u"应用"},
    {34, u"取消"},
    {35, u"最邻近"},
    {36, u"两次线性 (平滑)"},
    {37, u"两次立方 (锐利)"},
};

}  // namespace

// Reads kEnglish only, whatever the UI language; an id without a row, such as 7 or 38, gives
// empty.
std::u16string ChildStrEnglish(int id) { return TextOf(kEnglish, id); }

// kChildStrCount, 38, is one past the highest id, 37; ids 7 to 9 fall inside that range but have
// no row.
std::u16string ChildStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
