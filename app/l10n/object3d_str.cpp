/*
 * Serves the 3D object window's messages from a shared table of object names, ids 12 to 17, and
 * one table per language for the rest. Object3DStr sends ids 12 to 17 to the shared table with
 * TextOf, whatever the language. Every other id goes to TextOfLocale with the language tables.
 */
#include "app/l10n/object3d_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

// The names of new objects, the same whatever the language index.
const TText kObjectNames[] = {
    {12, u"Stage"}, {13, u"Box"}, {14, u"Plane"}, {15, u"Camera"}, {16, u"Roof"}, {17, u"Stairway"},
};

// Lists ids 0 to 11 and 20 to 21 only; ids 12 to 17 live in kObjectNames, and 18 and 19 are listed
// nowhere.
const TText kJapanese[] = {
    {0, u"[オブジェクト選択] クリックで操作対象を選択"},
    {1, u"[オブジェクトの移動] アクティブなオブジェクトを操作"},
    {2, u"[オブジェクトの回転] 画面内バーをドラッグで回転角を指定 (右クリックで0度に)"},
    {3, u"非対応のフォーマットです"},
    {4, u"回転: "},
    {5, u"前後傾き: "},
    {6, u"左右傾き: "},
    {7, u"(右クリックでリセット)"},
    {8, u"移動・回転させられません"},
    {9, u"ステージは移動・回転させられません"},
    {10, u"距離: "},
    {11, u"回転角: "},
    {20, u"カメラ操作: Space+ドラッグで回転, Space+右ドラッグで移動, Space+Ctrl+上下ドラッグで前後"},
    {21, u"オブジェクト操作: ドラッグで水平に移動, 右ドラッグで上下に移動"},
};

const TText kEnglish[] = {
    {0, u"[Select Object] Select to click an object"},
    {1, u"[Move Object] Move an active object"},
    {2, u"[Rotate Object] Specify a rotation degree by drag a bar in the screen (Right-click to make 0 degree)"},
    {3, u"Unsupported file format."},
    {4, u"Rotate: "},
    {5, u"Back/Forth Tilt: "},
    {6, u"Left/Right Tilt: "},
    {7, u"(Right-click to reset)"},
    {8, u"Cannot to move/rotate."},
    {9, u"Cannot move/rotate the stage"},
    {10, u"Distance: "},
    {11, u"Rotate Angle: "},
    {20, u"Camera Op: Space+Drag to Rotate, Space+RightDrag to Move, Space+Ctrl+Up/Down Drag to Zoom"},
    {21, u"Object Op: Drag to move horizontal, RightDrag to move vertical"},
};

const TText kChinese[] = {
    {0, u"[选择对象] 单击以选择操作的对象"},
    {1, u"[移动对象] 移动当前的对象"},
    {2, u"[旋转对象] 拖动屏幕内的栏以指定旋转角度(右键单击为 0 度)"},
    {3, u"不支持的格式"},
    {4, u"旋转: "},
    {5, u"前后倾斜: "},
    {6, u"左右倾斜: "},
    {7, u"(右键单击重置)"},
    {8, u"无法移动/旋转"},
    {9, u"无法移动/旋转舞台"},
    {10, u"距离: "},
    {11, u"旋转角度: "},
    {20, u"摄影机操作: 空格+拖动以旋转，空格+右键拖动以移动，空格+Ctrl+上下拖动以缩放"},
    {21, u"对象操作: 拖动以水平移动，右键拖动以上下移动"},
};

}  // namespace

std::u16string Object3DStr(int id) {
  // The range test must match kObjectNames. An id added there outside 12 to 17 would be looked for
  // in the language tables, which do not list it.
  if (id >= 12 && id <= 17) return TextOf(kObjectNames, id);
  // For example, id 20 gives the camera hint in the current language, while id 18 is in no table.
  return TextOfLocale(kJapanese, kEnglish, kChinese, id);
}

}  // namespace sarn
