// The layer palette's caption translator: its caption, labels, check boxes, the
// hints of its add and delete buttons and its Layer menu.
#include <vector>

#include "app/l10n/layer_str.h"
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/translators.h"
#include "engine/util/manga_string.h"

namespace sarn {

namespace {

// Where one caption goes: the component's object name, the property it sets, and the id that
// LayerCaptionIn is asked for in each language.
struct TPlace {
  const char* component;
  TCaptionProp prop;
  int id;
};

// Rows are built in this order; the ids are the kCap, kHint and kMenu constants from layer_str.h.
const TPlace kPlaces[] = {
    {"FormLayer", TCaptionProp::Caption, kCapLayer},
    {"LabelMode", TCaptionProp::Caption, kCapBlend},
    {"LabelAlpha", TCaptionProp::Caption, kCapOpacity},
    {"CheckBoxProtect", TCaptionProp::Caption, kCapLockAlpha},
    {"CheckBoxClipping", TCaptionProp::Caption, kCapClipping},
    {"CheckBoxLock", TCaptionProp::Caption, kCapLock},
    {"SpeedButtonAdd1", TCaptionProp::Hint, kHintAdd1},
    {"SpeedButtonAdd8", TCaptionProp::Hint, kHintAdd8},
    {"SpeedButtonAdd32", TCaptionProp::Hint, kHintAdd32},
    {"SpeedButtonAddVector", TCaptionProp::Hint, kHintAddVector},
    {"SpeedButtonAddCustom", TCaptionProp::Hint, kHintAddCustom},
    {"SpeedButtonAddFolder", TCaptionProp::Hint, kHintAddFolder},
    {"SpeedButtonRemove", TCaptionProp::Hint, kHintRemove},
    {"LayerItem", TCaptionProp::Caption, kMenuLayer},
    {"LayerAdd1Item", TCaptionProp::Caption, kMenuAdd1},
    {"LayerAdd8Item", TCaptionProp::Caption, kMenuAdd8},
    {"LayerAdd32Item", TCaptionProp::Caption, kMenuAdd32},
    {"LayerAddVectorItem", TCaptionProp::Caption, kMenuAddVector},
    {"LayerAddFolderItem", TCaptionProp::Caption, kMenuAddFolder},
    {"LayerAddCustomItem", TCaptionProp::Caption, kMenuAddCustom},
    {"LayerAddFileItem", TCaptionProp::Caption, kMenuAddFile},
    {"LayerCopyItem", TCaptionProp::Caption, kMenuDuplicate},
    {"LayerRasterItem", TCaptionProp::Caption, kMenuRasterize},
    {"LayerMaskItem", TCaptionProp::Caption, kMenuMask},
    {"LayerMaskInverseItem", TCaptionProp::Caption, kMenuMaskInvert},
    {"LayerPropertyItem", TCaptionProp::Caption, kMenuProperty},
    {"LayerDeleteItem", TCaptionProp::Caption, kMenuDelete},
};

const std::vector<TCaptionRow>& Rows() {
  // Built once, on the first call, from each place's English and Chinese texts. The vector is
  // fixed after that, so later calls never ask LayerCaptionIn again.
  static const std::vector<TCaptionRow> rows = [] {
    std::vector<TCaptionRow> out;
    for (const TPlace& p : kPlaces)
      out.push_back({p.component, p.prop, LayerCaptionIn(p.id, kLocaleEnglish), LayerCaptionIn(p.id, kLocaleChinese)});
    return out;
  }();
  return rows;
}

}  // namespace

void TranslateLayer() {
  // Both calls to Rows() return the same static vector, so its data and size always match. The
  // palette's own rows are applied first.
  ApplyCaptionRows(TranslatedWindow("FormLayer"), {Rows().data(), Rows().size()});
  // The window is looked up again for the second pass, which applies the layer menus' rows from
  // LayerMenuCaptionRows.
  ApplyCaptionRows(TranslatedWindow("FormLayer"), LayerMenuCaptionRows());
}

}  // namespace sarn
