/*
 * Converts between a layer's blend mode and its index in the blend list, and formats the opacity
 * text and the memory figures of the palette's status line.
 */
#include "app/layers/layer_palette_model.h"

#include <cstdio>

#include "engine/document/manga_layer.h"

namespace sarn {

namespace {

std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

}  // namespace

int LayerMode2Index(const CMangaLayer* layer) {
  if (!layer) return 0;
  // A null layer gives 0. A folder's mode is its index, while other layers shift down by one, so
  // mode 1 becomes index 0.
  return layer->type == kLayerFolder ? layer->mode : layer->mode - 1;
}

int Index2LayerMode(int index, bool isFolder) {
  if (isFolder) return index >= 0 && index <= 11 ? index : kModeNormal;
  return index >= 0 && index <= 10 ? index + 1 : kModeNormal;
}

std::u16string Per(double alpha) {
  return Ascii(std::to_string(static_cast<int>(alpha / 255.0 * 100.0))) + u"%";
}

std::u16string LayerStatusText(int64_t undoBytes, int64_t engineBytes, int64_t viewBytes) {
  std::string undo;
  if (undoBytes > 0 && undoBytes <= 0x9FFFFF) {
    char buf[32];
    // Two decimals with a point whatever the process locale says.
    const int64_t hundredths = (undoBytes * 100 + 524288) / 1048576;
    std::snprintf(buf, sizeof buf, "%lld.%02lld", static_cast<long long>(hundredths / 100),
                  static_cast<long long>(hundredths % 100));
    undo = buf;
  } else {
    // Zero, negative and larger amounts show truncated whole MiB.
    undo = std::to_string(undoBytes / 1048576);
  }
  const int64_t total = (engineBytes + undoBytes + viewBytes) / 1048576;
  return Ascii("Undo " + undo + "MB / Total " + std::to_string(total) + "MB");
}

}  // namespace sarn
