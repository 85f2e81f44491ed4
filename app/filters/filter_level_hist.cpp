#include "app/filters/filter_level_hist.h"

#include "engine/document/manga_layer.h"

namespace sarn {

void LevelHistograms(CMangaLayer* layer, TLevelHistograms* h) {
  *h = TLevelHistograms{};
  if (!layer) return;
  // The layer keeps the same four tables from the same level for the object
  // palette; counting them again here also refreshes that copy.
  layer->UpdateHistogram();
  h->all = layer->histogram[0];
  h->r = layer->histogram[1];
  h->g = layer->histogram[2];
  h->b = layer->histogram[3];
}

void DrawLevelHistogram(const TLevelHistograms& h, int choice, double lo, double hi, CImage32* image) {
  const int from = static_cast<int>(lo);
  const int to = static_cast<int>(hi + 1.0);
  if (choice == 0) {
    DrawHistogram(h.all.data(), image, 1.0, Bpp32(0xFF000000), from, to);
  } else {
    DrawHistogram(h.r.data(), h.g.data(), h.b.data(), image, 1.0, from, to);
  }
}

}  // namespace sarn
