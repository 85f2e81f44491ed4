/*
 * Exports the animation's export layers as numbered PNG files in a folder, one file per frame.
 * ExportLayers first checks every target name and stops before writing anything if one of them
 * exists. It then rasterizes each layer into a tiled image, flattens it over the background colour
 * unless the checker background is on, and saves it. When it stops, the name of the file in
 * question goes to `problem` if that pointer is given.
 */
#include "app/shell/export_layers.h"

#include <QFileInfo>
#include <QString>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/imageio/png_encoder.h"
#include "engine/raster/image_tile.h"

namespace sarn {

namespace {

// Lays every tile of the grid over an opaque background colour.
void ComposeOverBackground(CImageTile32& image, TBpp32 background) {
  for (int row = 0; row < image.Rows(); ++row) {
    for (int col = 0; col < image.Cols(); ++col) {
      CImage32* tile = image.TileAlloc(col, row);
      // A null tile is skipped and stays as it is.
      if (!tile) continue;
      for (int y = 0; y < 128; ++y) {
        TBpp32* p = tile->PixelAddress(0, y);
        for (int x = 0; x < 128; ++x) {
          const int a = p[x].a;
          // This blends over the background with rounding: c = 255, a = 128, bg = 0 gives (32640 +
          // 127) / 255 = 128.
          auto mix = [a](int c, int bg) { return static_cast<uint8_t>((c * a + bg * (255 - a) + 127) / 255); };
          // The channels are passed in the order blue, green, red, and the result is made fully
          // opaque.
          p[x] = TBpp32(mix(p[x].b, background.b), mix(p[x].g, background.g), mix(p[x].r, background.r), 255);
        }
      }
    }
  }
}

}  // namespace

std::u16string ExportLayerFileName(const std::u16string& folder, int index) {
  std::u16string digits;
  for (char c : std::to_string(index)) digits += static_cast<char16_t>(c);
  while (digits.size() < 3) digits.insert(digits.begin(), u'0');
  return folder + digits + u".png";
}

TExportLayersResult ExportLayers(CMangaEngine& document, const std::u16string& folder, std::u16string* problem) {
  const std::vector<int> frames = document.animation->GetExportLayerIndex();
  // Every name is checked before any file is written, so an existing file stops the export with
  // nothing changed on disk.
  for (size_t i = 0; i < frames.size(); ++i) {
    const std::u16string name = ExportLayerFileName(folder, static_cast<int>(i));
    if (QFileInfo::exists(QString::fromStdU16String(name))) {
      if (problem) *problem = name;
      return TExportLayersResult::kExists;
    }
  }
  for (size_t i = 0; i < frames.size(); ++i) {
    const std::u16string name = ExportLayerFileName(folder, static_cast<int>(i));
    CImageTile32 image;
    // A failed Resize is reported as a write failure for that frame's file.
    bool ok = image.Resize(document.width, document.height);
    if (ok) {
      document.raster->RasterizeFolder(&image, document.LayerAt(frames[i]));
      if (!document.checkerBG) ComposeOverBackground(image, document.bgColor);
      ok = SavePng32(name, image, nullptr);
    }
    // A frame that cannot be written stops the export and is named, rather than
    // leaving a gap in the numbered sequence unnoticed.
    if (!ok) {
      if (problem) *problem = name;
      return TExportLayersResult::kWriteFailed;
    }
  }
  return TExportLayersResult::kDone;
}

}  // namespace sarn
