/*
 * Fills a blend combo for a layer and selects its mode through LayerMode2Index: a folder's list
 * starts with string 98 and then strings 99 to 109, twelve entries, against eleven for other
 * layers.
 */
#include "app/layers/blend_combo.h"

#include <QComboBox>

#include "app/layers/layer_palette_model.h"
#include "engine/document/manga_layer.h"
#include "engine/util/manga_string.h"

namespace sarn {

void SetBlendCombo(QComboBox* box, const CMangaLayer* layer) {
  box->clear();
  if (layer->type == kLayerFolder) box->addItem(QString::fromStdU16String(S(TMangaString(98))));
  for (int i = 99; i <= 109; ++i) box->addItem(QString::fromStdU16String(S(TMangaString(i))));
  box->setCurrentIndex(LayerMode2Index(layer));
}

}  // namespace sarn
