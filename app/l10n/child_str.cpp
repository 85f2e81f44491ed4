#include "app/l10n/child_str.h"

#include <utility>

#include "engine/util/manga_string.h"

namespace sarn {
namespace {

const std::pair<int, const char16_t*> kEnglish[] = {
    {0, u"Insufficient memory to rasterize."},
    {1, u"This file format cannot be overwritten."},
    {2, u"Proceed to save a file with merged layers condition?"},
    {3, u"Failed to backup.\n\nDisk capacity may be insufficient, or a disk may be write-protected."},
    {4,
     u"Failed to save.\n\nDisk capacity may be insufficient, a disk may be write-protected, or a file name "
     u"may be improper."},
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
    {33, u"Apply"},
    {34, u"Cancel"},
    {35, u"Nearest neighbor"},
    {36, u"Bilinear (Smooth)"},
    {37, u"Bicubic (Sharp)"},
};

const std::pair<int, const char16_t*> kJapanese[] = {
    {0, u"ラスタライズ用のメモリが足りません"},
    {1, u"このファイル形式は上書き保存できません"},
    {2, u"レイヤー統合状態で保存されますがよろしいですか？"},
    {3,
     u"バックアップに失敗しました\n\n- ディスク容量が不足している\n- "
     u"ディスクが書き込み禁止になっている\n\n可能性があります"},
    {4,
     u"保存に失敗しました\n\n- ディスク容量が不足している\n- ディスクが書き込み禁止になっている\n- "
     u"ファイル名が不正である\n\n可能性があります"},
};

const std::pair<int, const char16_t*> kChinese[] = {
    {0, u"内存不足以处理栅格化"},
    {1, u"无法覆盖保存该文件格式"},
    {2, u"确定要在保存之前合并图层吗?"},
    {3, u"未能备份，可能是\n\n- 磁盘空间不足\n- 磁盘禁止写入"},
    {4, u"未能保存，可能是\n\n- 磁盘空间不足\n- 磁盘禁止写入\n- 文件名错误"},
};

template <size_t N>
const char16_t* Find(const std::pair<int, const char16_t*> (&table)[N], int id) {
  for (const auto& [key, text] : table) {
    if (key == id) return text;
  }
  return nullptr;
}

}  // namespace

std::u16string ChildStrEnglish(int id) {
  const char16_t* text = Find(kEnglish, id);
  return text ? text : std::u16string();
}

std::u16string ChildStr(int id) {
  const char16_t* text = nullptr;
  if (SLocale() == kLocaleJapanese) text = Find(kJapanese, id);
  if (SLocale() == kLocaleChinese) text = Find(kChinese, id);
  // The other languages' texts of the window's own controls are not in the table
  // yet; English keeps the controls labelled.
  return text ? std::u16string(text) : ChildStrEnglish(id);
}

}  // namespace sarn
