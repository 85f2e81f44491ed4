// The caption rows of the layer palette's Edit and Convert menus, colour pop-up and
// custom-preset item, and the custom layer dialog's translator.
#include <vector>

#include "app/l10n/layer_menu_str.h"
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/translators.h"

namespace sarn {

namespace {

std::vector<TCaptionRow> RowsOf(TDesignCaptions table) {
  std::vector<TCaptionRow> rows;
  for (size_t i = 0; i < table.count; ++i) {
    const TDesignCaption& c = table.rows[i];
    rows.push_back({c.component, TCaptionProp::Caption, c.english, c.chinese});
  }
  return rows;
}

}  // namespace

TCaptionTable LayerMenuCaptionRows() {
  static const std::vector<TCaptionRow> rows = RowsOf(LayerMenuCaptions());
  return {rows.data(), rows.size()};
}

TCaptionTable CustomLayerCaptionRows() {
  static const std::vector<TCaptionRow> rows = RowsOf(CustomLayerCaptions());
  return {rows.data(), rows.size()};
}

void TranslateCustomLayer() { ApplyCaptionRows(TranslatedWindow("FormCustomLayer"), CustomLayerCaptionRows()); }

}  // namespace sarn
