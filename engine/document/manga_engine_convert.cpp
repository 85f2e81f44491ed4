#include "engine/document/manga_engine.h"

namespace sarn {

void CMangaEngine::ConvertLayerTo1bpp(CMangaLayer*, ProgressCallback) {}
void CMangaEngine::ConvertLayerTo8bpp(CMangaLayer*, bool, ProgressCallback) {}
void CMangaEngine::ConvertLayerTo32bpp(CMangaLayer*, ProgressCallback) {}
void CMangaEngine::ConvertLayerDisableAlpha(ProgressCallback) {}
void CMangaEngine::ConvertLayerBright(TBpp32, ProgressCallback) {}
void CMangaEngine::ConvertFixHalftone(ProgressCallback) {}
void CMangaEngine::ForceColorLayer() {}
void CMangaEngine::ForceGrayLayer() {}

}  // namespace sarn
