// The display names of the catalogued commands and the naming of the table's
// entries; none of it needs the editor's window.
#include "app/settings/form_shortcut.h"

#include "app/l10n/shortcut_menu_str.h"
#include "app/l10n/shortcut_str.h"
#include "app/l10n/toolbar_str.h"
#include "app/settings/shortcut_catalogue.h"
#include "engine/util/manga_string.h"

namespace sarn {

namespace {

// One display name per command in each language; NameOf picks one by the current locale.
struct TCommandName {
  const char16_t* english;
  const char16_t* japanese;
};

// Translate indexes each table by a command's position among the catalogue ids that begin with its
// category word, so entries must follow catalogue order.
const TCommandName kFileNames[] = {
    {u"New", u"新規作成"},
    {u"New Project", u"新規プロジェクト"},
    {u"New via Clipboard", u"クリップボードから新規作成"},
    {u"Open", u"開く"},
    {u"Save", u"保存"},
    {u"Save As", u"名前をつけて保存"},
    {u"Close", u"閉じる"},
    {u"New Image (Rasterize)", u"新規画像として書き出す (ラスタライズ)"},
    {u"To Clipboard (Rasterize)", u"結果をクリップボードにコピー (ラスタライズ)"},
    {u"Print", u"印刷"},
    {u"Settings", u"環境設定"},
};

const TCommandName kEditNames[] = {
    {u"Undo", u"取り消し"},
    {u"Redo", u"やり直し"},
    {u"Cut", u"切り取り"},
    {u"Copy", u"コピー"},
    {u"Paste", u"貼り付け"},
    {u"Fill", u"塗りつぶし"},
    {u"Fill Pattern", u"パターン塗りつぶし"},
    {u"Clear", u"クリア"},
    {u"Crop", u"選択範囲で切り抜く"},
    {u"Image Size", u"画像解像度の変更"},
    {u"Canvas Size", u"キャンバスサイズの変更"},
    {u"Rotate Left (90 deg)", u"左に90度回転"},
    {u"Rotate Right (90 deg)", u"右に90度回転"},
    {u"Rotate 180 deg", u"180度回転"},
    {u"Flip Horizontally", u"左右反転"},
    {u"Flip Vertically", u"上下反転"},
    {u"Merge Layer", u"レイヤーの統合"},
    {u"Delete Draft Layer", u"下書きレイヤーの削除"},
};

const TCommandName kSelectNames[] = {
    {u"All", u"全て選択"},
    {u"Deselect", u"解除"},
    {u"Invert", u"反転"},
    {u"Expand", u"領域の拡張"},
    {u"Contract", u"領域の収縮"},
    {u"Gaussian", u"ガウスぼかし"},
    {u"Minimum Rect", u"矩形化"},
    {u"Transform", u"選択領域の画像変形"},
    {u"Draw Border", u"選択境界の描画"},
};

// Last Filter, listed first among the commands, is the last of the names.
const TCommandName kFilterNames[] = {
    {u"Levels", u"レベル補正"},
    {u"Tonecurve", u"トーンカーブ"},
    {u"Channel Amplifier", u"チャンネル増幅"},
    {u"ARGB Transform", u"ARGB変換"},
    {u"Hue", u"色相"},
    {u"Color Balance", u"カラーバランス"},
    {u"Monochrome (Y)", u"モノクロ化/輝度"},
    {u"Monochrome (RGB)", u"モノクロ化/RGB平均"},
    {u"Posterization", u"ポスタリゼーション"},
    {u"Gaussian Blur", u"ガウスぼかし"},
    {u"Motion Blur", u"モーションブラー"},
    {u"Radial Blur", u"ラディアルブラー"},
    {u"Mosaic", u"モザイク"},
    {u"Noise", u"ノイズ"},
    {u"Radial Lines", u"集中線"},
    {u"Parallel Lines", u"流線"},
    {u"Sea Urchin Lines", u"ウニフラッシュ"},
    {u"Cloud", u"雲模様"},
    {u"Sand", u"砂模様"},
    {u"Last Filter", u"フィルタの再実行"},
};

const TCommandName kViewNames[] = {
    {u"Zoom In", u"ズームイン"},
    {u"Zoom Out", u"ズームアウト"},
    {u"Adjust", u"ウィンドウに合わせる"},
    {u"Set Zoom 100%", u"表示倍率設定 100%"},
    {u"Rotate Left", u"左回転"},
    {u"Reset Rotation/Flip", u"回転・反転の解除"},
    {u"Rotate Right", u"右回転"},
    {u"Flip (Mirror)", u"左右反転"},
    {u"Show Ruler", u"ルーラーの表示"},
    {u"Show Grid", u"グリッドの表示"},
    {u"Show Pixel Grid", u"拡大時のピクセル単位グリッドの表示"},
    {u"Transparent Background", u"透明背景"},
    {u"Background Color", u"背景色の指定"},
    {u"Onion Skin Mode", u"オニオンスキンモード"},
};

const TCommandName kSnapNames[] = {
    {u"Off", u"Off"},
    {u"Parallel", u"平行スナップ"},
    {u"Crisscross", u"縦横スナップ"},
    {u"Vanishing Point", u"消失点スナップ"},
    {u"Radial", u"放射状スナップ"},
    {u"Circle", u"同心円スナップ"},
    {u"Curve", u"曲線スナップ"},
    {u"3D Perspective", u"3Dスナップ"},
    {u"Grid", u"グリッド"},
    {u"cm", u"cm"},
    {u"mm", u"mm"},
    {u"Draw Curve", u"曲線スナップを描画"},
    {u"Draw Curve (FadeIn/Out)", u"曲線スナップを描画 (入り抜き)"},
    {u"Save", u"ブラシスナップの保存"},
};

const TCommandName kColorNames[] = {
    {u"Initialize", u"色の初期化"},
    {u"Exchange Fore/BG", u"前景・背景色の交換"},
    {u"Fore/BG", u"前景色・背景色"},
    {u"Transparent (Brush)", u"透明色"},
    {u"Toggle Fore/Transparent", u"前景色・背景色と透明色をトグル"},
};

const TCommandName kLayerNames[] = {
    {u"Add (1bpp)", u"追加・1bpp"},
    {u"Add (8bpp)", u"追加・8bpp"},
    {u"Add (32bpp)", u"追加・32bpp"},
    {u"Add (Vector)", u"追加・ベクター"},
    {u"Add (Folder)", u"追加・フォルダー"},
    {u"Duplicate", u"複製"},
    {u"Rasterize", u"ラスタライズ"},
    {u"Mask", u"下のレイヤーのマスクにする"},
    {u"Invert Mask", u"下のレイヤーの逆マスクにする"},
    {u"Merge Down", u"下のレイヤーに統合"},
    {u"Merge Folder", u"フォルダ内の結合"},
    {u"Fore Color to Layer Color", u"前景色をレイヤーカラーに"},
    {u"Layer Color to Fore Color", u"レイヤーカラーを前景色に"},
    {u"Lock Alpha (Property)", u"透明度保護 (プロパティ)"},
    {u"Clipping (Property)", u"クリッピング (プロパティ)"},
    {u"Lock (Property)", u"ロック (プロパティ)"},
    {u"Property", u"プロパティ"},
};

// Only four names, so a fifth Brush command would get an empty name from NameOf.
const TCommandName kBrushNames[] = {
    {u"Prev Brush", u"前のブラシを選択"},
    {u"Next Brush", u"次のブラシを選択"},
    {u"Large Size", u"直径を大きくする"},
    {u"Samll Size", u"直径を小さくする"},
};

// An index out of range gives an empty name instead of reading past the table; any locale other
// than Japanese gets the English name.
template <size_t N>
std::u16string NameOf(const TCommandName (&names)[N], int index) {
  if (index < 0 || static_cast<size_t>(index) >= N) return {};
  return SLocale() == kLocaleJapanese ? names[index].japanese : names[index].english;
}

// The ten categories in the editor's order: the word that begins their ids and the
// name of a command by its index in the category.
struct TCategory {
  // The prefix that Translate matches against catalogue ids.
  const char16_t* word;
  std::u16string (*name)(int index);
};

// The index of an entry is also the MS id of its category heading, and Translate relies on Filter
// being index 3. Tool names come from the toolbar strings.
const TCategory kCategories[] = {
    {u"File", TFormShortcut::FileStr},     {u"Edit", TFormShortcut::EditStr},
    {u"Select", TFormShortcut::SelectStr}, {u"Filter", TFormShortcut::FilterStr},
    {u"View", TFormShortcut::ViewStr},     {u"Snap", TFormShortcut::SnapStr},
    {u"Color", TFormShortcut::ColorStr},   {u"Tool", TFormShortcut::TS},
    {u"Layer", TFormShortcut::LayerStr},   {u"Brush", TFormShortcut::BrushStr},
};

// compare clamps the length to text's size, so a text shorter than the prefix compares unequal and
// gives false.
bool BeginsWith(const std::u16string& text, const std::u16string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// These wrappers pass ids and indices through to the localisation tables unchanged; NStr converts
// Str's result to a QString.
std::u16string TFormShortcut::MS(int id) { return ShortcutMenuStr(id); }
std::u16string TFormShortcut::TS(int index) { return ToolbarStr(index); }
std::u16string TFormShortcut::Str(int id) { return ShortcutStr(id); }
QString TFormShortcut::NStr(int id) { return QString::fromStdU16String(Str(id)); }

// Each category's name function; an index outside its table gives an empty name.
std::u16string TFormShortcut::FileStr(int index) { return NameOf(kFileNames, index); }
std::u16string TFormShortcut::EditStr(int index) { return NameOf(kEditNames, index); }
std::u16string TFormShortcut::SelectStr(int index) { return NameOf(kSelectNames, index); }
std::u16string TFormShortcut::FilterStr(int index) { return NameOf(kFilterNames, index); }
std::u16string TFormShortcut::ViewStr(int index) { return NameOf(kViewNames, index); }
std::u16string TFormShortcut::SnapStr(int index) { return NameOf(kSnapNames, index); }
std::u16string TFormShortcut::ColorStr(int index) { return NameOf(kColorNames, index); }
std::u16string TFormShortcut::LayerStr(int index) { return NameOf(kLayerNames, index); }
std::u16string TFormShortcut::BrushStr(int index) { return NameOf(kBrushNames, index); }

// Walks the catalogue once per category. Each command whose id begins with the category word gets
// its localised name and heading set in the table. position counts matches in catalogue order, so
// it is the index into that category's names.
void TFormShortcut::Translate(CTavrikShortcut& table) {
  const TShortcutCommand* catalogue = ShortcutCatalogue();
  const int count = ShortcutCatalogueCount();
  // 10 is the number of entries in kCategories.
  for (int c = 0; c < 10; ++c) {
    const TCategory& category = kCategories[c];
    const std::u16string categoryText = MS(c);
    int position = 0;
    for (int i = 0; i < count; ++i) {
      const std::u16string id = catalogue[i].id;
      if (!BeginsWith(id, category.word)) continue;
      int index = position++;
      // Last Filter comes first in the list and last in the names.
      if (c == 3) index = id == u"FilterLast" ? 19 : index - 1;
      // The table receives the id, the command's name and the category heading; a category
      // function given an unknown index hands over an empty name.
      table.Translate(id, category.name(index), categoryText);
    }
  }
}

}  // namespace sarn
